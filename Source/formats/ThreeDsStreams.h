// The byte streams lib3ds reads and writes through: a file read whole and
// bounded by its length, and the export's AtomicFile with seeking for the
// chunk lengths lib3ds patches.
#pragma once

#include "core/Array.h"
#include "formats/ThreeDsFormat.h"

#include <lib3ds/io.h>

#include <cstddef>

class AtomicFile;

// Reads a regular file whole: CannotOpen when it cannot be read, TooLong
// (reading nothing) when it holds more bytes than an Array counts.
ThreeDsProblem readWholeFile(const char* path, Array<unsigned char>& bytes);

// A Lib3dsIo over a run of bytes the stream knows the length of: seeking
// and telling are kept here, reading, writing and the error state by the
// kind of stream. A seek outside the bytes fails and moves nothing.
class ThreeDsStream {
public:
    ThreeDsStream();
    virtual ~ThreeDsStream();
    ThreeDsStream(const ThreeDsStream&) = delete;
    ThreeDsStream& operator=(const ThreeDsStream&) = delete;

    Lib3dsIo* io() const { return stream; }

protected:
    virtual bool failed() const = 0;
    virtual long length() const = 0;
    // Each answers the bytes moved at the position (which it advances); 0 on failure.
    virtual size_t readBytes(void* buffer, size_t size) = 0;
    virtual size_t writeBytes(const void* buffer, size_t size) = 0;

    long position = 0;

private:
    static Lib3dsBool error(void* self);
    static long seek(void* self, long offset, Lib3dsIoSeek origin);
    static long tell(void* self);
    static size_t read(void* self, void* buffer, size_t size);
    static size_t write(void* self, const void* buffer, size_t size);

    Lib3dsIo* stream;
};

// Reads within the bytes and nowhere else: past their end it reads zeros.
// Reading far more than the bytes hold counts as the stream's error, which
// lib3ds checks.
class ThreeDsByteReader : public ThreeDsStream {
public:
    explicit ThreeDsByteReader(const Array<unsigned char>& bytes);

protected:
    bool failed() const override { return hasFailed; }
    long length() const override { return data.count; }
    size_t readBytes(void* buffer, size_t size) override;
    size_t writeBytes(const void*, size_t) override { return 0; }

private:
    const Array<unsigned char>& data;
    // Bytes handed out so far: reading stops once lib3ds has gone over the
    // file many times, so that no chunk loop can run for ever.
    size_t delivered = 0;
    bool hasFailed = false;
};

// Appends at the end and overwrites earlier bytes through AtomicFile::writeAt.
class ThreeDsFileWriter : public ThreeDsStream {
public:
    explicit ThreeDsFileWriter(AtomicFile& target);

protected:
    bool failed() const override;
    long length() const override { return size; }
    size_t readBytes(void*, size_t) override { return 0; }
    size_t writeBytes(const void* buffer, size_t count) override;

private:
    AtomicFile& file;
    long size = 0;
};
