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

// The data folder's defaults that ship with the program, ending in '/':
// "Vanto Data" beside the executable (the build tree), else in the installed
// share folder ("../share/vanto/Vanto Data" from the executable's folder);
// empty when neither exists.
String qtShippedDataFolder();

// Installs the documents folder and program start as the core's hooks, and
// the shipped data folder as the source of a first start's defaults.
void installPlatformServices();
