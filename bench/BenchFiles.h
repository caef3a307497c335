// Files a bench writes go to a folder of the run's own under the system's
// temporary folder, removed with them when the run ends, so that two runs
// side by side never write over each other's files.
#pragma once

#include "support/TestFolders.h"

#include <string>

inline std::string benchFile(const std::string& name)
{
    static const TemporaryFolder folder;
    return folder.file(name);
}
