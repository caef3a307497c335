// The platform layer the shell installs into the core at start-up: where
// the user's documents are and how another program is started.
#pragma once

#include "core/StringArray.h"

// The toolkit's documents location ('/'-separated, UTF-8); empty when the
// platform knows none.
String qtDocumentsFolder();

// Starts program directly (never through a shell) with each argument as
// one argument, in the working folder, without waiting. False when the
// program could not be started, for instance when it does not exist.
bool qtStartProgramDetached(const String& program, const StringArray& arguments);

// Installs both as the core's documents-folder and program-start hooks.
void installPlatformServices();
