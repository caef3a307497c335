// Replaces a file only once its new content is safely on disk.
#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdio>

// Every writer of the program saves through this: the content goes to a
// temporary file in the target's folder, every write is checked, and only a
// complete, flushed and synced file is renamed over the target. A failed
// save therefore never destroys the previous file, and leaves no temporary
// file behind.
class AtomicFile {
public:
    explicit AtomicFile(const String& targetPath);
    // Removes the temporary file when commit did not succeed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file next to the target.
    // Fails (returns false) when the folder cannot take a new file.
    bool open();
    // Each write records its failure; later writes after a failure do nothing.
    bool write(const void* bytes, size_t size);
    bool writeText(const char* text);
    bool writeText(const String& text) { return writeText(text.c_str()); }
    bool failed() const { return hasFailed; }

    // Flushes, syncs and closes the temporary file, then renames it over the
    // target. Returns false when any step (or any earlier write) failed; the
    // target is then unchanged and the temporary file is removed.
    bool commit();

private:
    void discard();

    String target;
    String temporary;
    FILE* file = nullptr;
    bool hasFailed = false;
    bool committed = false;
};
