// Starting another program without waiting for it (the external renderer).
// The shell installs the platform's way of doing it at start-up; tests may
// install their own, so the core never starts anything on its own.
#pragma once

#include "core/StringArray.h"

// Starts program with the arguments, each handed over as one argument as it
// stands (no shell reads them, so blanks and quotes need no escaping), in
// the working folder, and returns without waiting. True when it started.
using ProgramStartHook = bool (*)(const String& program, const StringArray& arguments);

// A null hook restores the state before any was installed.
void setProgramStartHook(ProgramStartHook hook);

// The installed hook's answer; false when none is installed, since then
// nothing was started.
bool startProgramDetached(const String& program, const StringArray& arguments);
