// lib3ds's streams over the program's own files.
#include "formats/ThreeDsStreams.h"

#include "core/AtomicFile.h"
#include "formats/ModelStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A sound file is read about once; this many passes over it mean a chunk
// loop that does not advance.
constexpr size_t kReadPasses = 16;
constexpr size_t kReadAllowance = 1 << 20;

} // namespace

ThreeDsProblem readWholeFile(const char* path, Array<unsigned char>& bytes)
{
    uint64_t size = 0;
    FILE* file = openRegularFile(path, size);
    if (!file)
        return ThreeDsProblem::CannotOpen;
    if (size > uint64_t(INT_MAX)) {
        fclose(file);
        return ThreeDsProblem::TooLong;
    }
    // One buffer of the file's length, filled by the read that follows.
    bytes.reserveUninitialized(int(size));
    bytes.resize(int(size));
    const bool read = size == 0 || fread(bytes.items, 1, size_t(size), file) == size_t(size);
    fclose(file);
    return read ? ThreeDsProblem::None : ThreeDsProblem::CannotOpen;
}

ThreeDsStream::ThreeDsStream()
    : stream(lib3ds_io_new(this, error, seek, tell, read, write))
{
}

ThreeDsStream::~ThreeDsStream()
{
    lib3ds_io_free(stream);
}

Lib3dsBool ThreeDsStream::error(void* self)
{
    return static_cast<ThreeDsStream*>(self)->failed();
}

long ThreeDsStream::seek(void* self, long offset, Lib3dsIoSeek origin)
{
    ThreeDsStream& stream = *static_cast<ThreeDsStream*>(self);
    const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? stream.position : stream.length();
    const long to = base + offset;
    if (to < 0 || to > stream.length())
        return -1;
    stream.position = to;
    return 0;
}

long ThreeDsStream::tell(void* self)
{
    return static_cast<ThreeDsStream*>(self)->position;
}

size_t ThreeDsStream::read(void* self, void* buffer, size_t size)
{
    return static_cast<ThreeDsStream*>(self)->readBytes(buffer, size);
}

size_t ThreeDsStream::write(void* self, const void* buffer, size_t size)
{
    return static_cast<ThreeDsStream*>(self)->writeBytes(buffer, size);
}

ThreeDsByteReader::ThreeDsByteReader(const Array<unsigned char>& bytes)
    : data(bytes)
{
}

// Past the end the stream reads zeros, which lib3ds takes for the end of
// every chunk list, rather than failing: lib3ds keeps a trace of its chunk
// nesting across files that a failed read leaves unbalanced, and enough of
// them overrun it.
size_t ThreeDsByteReader::readBytes(void* buffer, size_t size)
{
    const size_t allowance = size_t(data.count) * kReadPasses + kReadAllowance;
    if (hasFailed || delivered + size > allowance) {
        hasFailed = true;
        memset(buffer, 0, size);
        return 0;
    }
    const size_t inside = std::min(size, size_t(data.count - position));
    memcpy(buffer, data.items + position, inside);
    memset(static_cast<unsigned char*>(buffer) + inside, 0, size - inside);
    position += long(inside);
    delivered += size;
    return size;
}

ThreeDsFileWriter::ThreeDsFileWriter(AtomicFile& target)
    : file(target)
{
}

bool ThreeDsFileWriter::failed() const
{
    return file.failed();
}

// Bytes before the end overwrite what lib3ds wrote there (chunk lengths);
// the rest is appended.
size_t ThreeDsFileWriter::writeBytes(const void* buffer, size_t count)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    const size_t inside = std::min<size_t>(count, size_t(size - position));
    if (inside > 0 && !file.writeAt(position, bytes, inside))
        return 0;
    if (count > inside && !file.write(bytes + inside, count - inside))
        return 0;
    position += long(count);
    size = std::max(size, position);
    return count;
}
