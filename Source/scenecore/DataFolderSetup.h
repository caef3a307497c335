// The user's data folder made on first start from the defaults that ship
// with the program. A user's own files are never overwritten or deleted:
// only what is missing is added, so a later start after an update brings
// new default files without touching changed ones.
#pragma once

#include "core/String.h"

// The folder of shipped defaults ("Vanto Data" beside the program, or in its
// installed share folder). The shell sets it at start-up; empty (the state
// before) means there is nothing to copy, and only the folders are made.
void setShippedDataFolder(const String& folder);
const String& shippedDataFolder();

enum class DataFolderProblem {
    none,
    cannotMakeFolder, // missing and cannot be made: read-only parent, a file in its place
    cannotCopyFile, // a missing default could not be written
};

// Makes the data folder's fixed layout (Preferences/ with Icons/, Cursors/,
// Buttons/ and Presets/; Primitives/; Help/Internal/; Autosaves/) and copies
// every file of the shipped folder that the data folder lacks. Both folders
// end in '/'. Stops at the first failure and names its path; whatever was
// made before stays.
DataFolderProblem installDataFolder(const String& shipped, const String& dataFolder, String& failedPath);

// The sentence for the status bar, naming the path.
String dataFolderProblemMessage(DataFolderProblem problem, const String& path);
