// The user's documents folder, under which the data folder lives. The shell
// installs the platform's answer at start-up; tests install a folder of
// their own, so nothing here ever looks at the real home folder.
#pragma once

#include "core/String.h"

using DocumentsFolderHook = String (*)();

// A null hook restores the state before any was installed.
void setDocumentsFolderHook(DocumentsFolderHook hook);

// The installed hook's answer; empty when none is installed.
String documentsFolder();

// "Vanto Data/" under the given documents folder (backslashes read as '/');
// relative to the working folder when the documents folder is empty.
String dataFolderUnder(const String& documents);
