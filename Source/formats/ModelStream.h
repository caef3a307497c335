// The small routines every file format shares: little-endian binary numbers
// and 16-bit strings over buffered streams, text lines, byte order, and the
// layout that stores UV coordinates as positions of a flat mesh.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/RegularFile.h"
#include "core/String.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

class AtomicFile;

// A binary file read through a block buffer. A read that finds fewer bytes
// than it asks for puts the stream into its failed state: every later read
// fails too and the position reads as kFailedPosition, the largest position
// there is, so a loop that runs while the position is below a chunk's end
// stops at the first failed read.
class ModelInputStream {
public:
    static constexpr uint64_t kFailedPosition = UINT64_MAX;

    ModelInputStream() = default;
    ~ModelInputStream();
    ModelInputStream(const ModelInputStream&) = delete;
    ModelInputStream& operator=(const ModelInputStream&) = delete;

    // Opens the file for reading; false when it cannot be opened.
    bool open(const char* path);

    // Copies the next count bytes; false (and failed from now on) when fewer remain.
    bool read(void* bytes, size_t count);
    // Moves on by count bytes, stopping at the end of the file; a count of 0
    // or less moves nothing.
    void skip(int64_t count);
    // Moves to an offset at or after the current one (stops at the end of the file).
    void skipTo(uint64_t offset);

    uint64_t position() const;
    uint64_t size() const { return fileSize; }
    bool failed() const { return hasFailed; }
    // Bytes from the position to the end offset or the file's end, whichever
    // comes first; 0 once failed.
    uint64_t bytesLeftBefore(uint64_t end) const;

private:
    bool refill();

    FILE* file = nullptr;
    Array<unsigned char> buffer;
    size_t bufferFill = 0;
    size_t bufferOffset = 0;
    uint64_t bufferStart = 0; // file offset of buffer[0]
    uint64_t fileSize = 0;
    bool hasFailed = false;
};

// A binary file written through a block buffer into an AtomicFile. Bytes
// already written can be patched (chunk lengths are known only at a
// chunk's end). The first failed write is remembered.
class ModelOutputStream {
public:
    explicit ModelOutputStream(AtomicFile& target);
    ModelOutputStream(const ModelOutputStream&) = delete;
    ModelOutputStream& operator=(const ModelOutputStream&) = delete;

    void write(const void* bytes, size_t count);
    uint64_t position() const { return flushedBytes + bufferFill; }
    // Overwrites bytes at an earlier position, within what was written.
    void patch(uint64_t offset, const void* bytes, size_t count);
    // Hands the buffered bytes to the file; false when any write failed.
    bool flush();
    void markFailed() { hasFailed = true; }
    bool failed() const { return hasFailed; }

private:
    AtomicFile& file;
    Array<unsigned char> buffer;
    size_t bufferFill = 0;
    uint64_t flushedBytes = 0;
    bool hasFailed = false;
};

// 32-bit little-endian numbers. A failed read gives 0; a NaN is written and
// read as 0.0, so it never reaches a file or the scene.
float readFloat(ModelInputStream& in);
int readInt(ModelInputStream& in);
// The same from 4 bytes already read, for readers that take many numbers
// in one read.
inline int intFromFileBytes(const unsigned char* bytes)
{
    const uint32_t bits
        = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    int32_t value;
    memcpy(&value, &bits, 4);
    return value;
}
inline float floatFromFileBits(int bits)
{
    float value;
    memcpy(&value, &bits, 4);
    return std::isnan(value) ? 0.0f : value;
}
void writeFloat(ModelOutputStream& out, float value);
void writeInt(ModelOutputStream& out, int value);
void skipBytes(ModelInputStream& in, int64_t count);

// Strings as bare 16-bit little-endian units, one per character, without
// length or terminator. A character is written sign-extended (0xE9 becomes
// E9 FF) and read back from a unit's low byte; units of value 0 add
// nothing. Reading stops at the end of the file, however large the count.
String readWideString(ModelInputStream& in, uint32_t units);
void writeWideString(ModelOutputStream& out, const char* text);

// Reverses n bytes in place (between little-endian memory and big-endian files).
void byteSwap(void* bytes, int n);

// One text line without its line end: tabs are dropped, spaces until the
// first other character too. A line ends at LF, at CR (a following LF stays
// in the stream, so CR LF files yield an empty line after each line), or
// at the end of the file.
String readTextLine(FILE* file);
// Consumes spaces, tabs, LF and CR; answers the next character without
// consuming it (EOF at the end of the file).
int skipWhitespace(FILE* file);

// Files store UV coordinates (u, v, w) as points of a 10 x 10 square in the
// x-z plane around the origin with w as height; single-precision arithmetic.
Point3D uvToProxyPosition(const Point3D& uvw);
Point3D proxyPositionToUV(const Point3D& position);
