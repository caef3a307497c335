// Opening files that a path read from another file names: only regular
// files, so that a device (endless bytes) or a named pipe (a reader that
// waits forever) is refused before anything is read.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens a regular file for reading in binary mode and answers its size;
// null for anything else (a folder, a device, a pipe) or when it cannot be
// opened. Never waits for a pipe's writer.
FILE* openRegularFile(const char* path, uint64_t& size);

// Whether the path names a regular file (following links).
bool isRegularFile(const char* path);
