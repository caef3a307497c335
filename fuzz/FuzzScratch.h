// Scratch space for fuzz targets whose readers take a path: one file per
// suffix and a documents folder, private to this process, removed when the
// process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path of this process's scratch file ending in suffix (".vnb"), now
// holding exactly the given bytes.
std::string writeScratchFile(const uint8_t* data, size_t size, const char* suffix);

// Makes the program take an empty scratch folder for the user's documents
// folder, so that no target reads or writes the real one. Call before any
// manager is made.
void useScratchDocumentsFolder();
