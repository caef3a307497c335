// The byte streams lib3ds reads and writes through: a file read whole and
// bounded by its length, and the export's AtomicFile with seeking for the
// chunk lengths lib3ds patches.
#pragma once

#include "core/Array.h"

#include <lib3ds/io.h>

#include <cstddef>

class AtomicFile;

// Reads a regular file whole; false when it cannot be read.
bool readWholeFile(const char* path, Array<unsigned char>& bytes);

// Reads within the bytes and nowhere else; a read past the end or a seek
// outside them counts as the stream's error, which lib3ds checks.
class ThreeDsByteReader {
public:
    explicit ThreeDsByteReader(const Array<unsigned char>& bytes);
    ~ThreeDsByteReader();
    ThreeDsByteReader(const ThreeDsByteReader&) = delete;
    ThreeDsByteReader& operator=(const ThreeDsByteReader&) = delete;

    Lib3dsIo* io() const { return stream; }

private:
    static Lib3dsBool error(void* self);
    static long seek(void* self, long offset, Lib3dsIoSeek origin);
    static long tell(void* self);
    static size_t read(void* self, void* buffer, size_t size);
    static size_t write(void* self, const void* buffer, size_t size);

    const Array<unsigned char>& data;
    long position = 0;
    // Bytes handed out so far: reading stops once lib3ds has gone over the
    // file many times, so that no chunk loop can run for ever.
    size_t delivered = 0;
    bool failed = false;
    Lib3dsIo* stream = nullptr;
};

// Appends at the end and overwrites earlier bytes through AtomicFile::writeAt.
class ThreeDsFileWriter {
public:
    explicit ThreeDsFileWriter(AtomicFile& target);
    ~ThreeDsFileWriter();
    ThreeDsFileWriter(const ThreeDsFileWriter&) = delete;
    ThreeDsFileWriter& operator=(const ThreeDsFileWriter&) = delete;

    Lib3dsIo* io() const { return stream; }

private:
    static Lib3dsBool error(void* self);
    static long seek(void* self, long offset, Lib3dsIoSeek origin);
    static long tell(void* self);
    static size_t read(void* self, void* buffer, size_t size);
    static size_t write(void* self, const void* buffer, size_t size);

    AtomicFile& file;
    long position = 0;
    long size = 0;
    Lib3dsIo* stream = nullptr;
};
