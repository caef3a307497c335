// lib3ds's streams over the program's own files.
#include "formats/ThreeDsStreams.h"

#include "core/AtomicFile.h"
#include "formats/ModelStream.h"

#include <algorithm>
#include <cstring>

namespace {

// A sound file is read about once; this many passes over it mean a chunk
// loop that does not advance.
constexpr size_t kReadPasses = 16;
constexpr size_t kReadAllowance = 1 << 20;

long targetOffset(long position, long size, long offset, Lib3dsIoSeek origin)
{
    switch (origin) {
    case LIB3DS_SEEK_SET:
        return offset;
    case LIB3DS_SEEK_CUR:
        return position + offset;
    case LIB3DS_SEEK_END:
        return size + offset;
    }
    return -1;
}

} // namespace

bool readWholeFile(const char* path, Array<unsigned char>& bytes)
{
    uint64_t size = 0;
    FILE* file = openRegularFile(path, size);
    if (!file)
        return false;
    bytes.resize(static_cast<int>(std::min<uint64_t>(size, INT32_MAX)));
    const bool read = bytes.count == 0 || fread(bytes.items, 1, size_t(bytes.count), file) == size_t(bytes.count);
    fclose(file);
    return read && uint64_t(bytes.count) == size;
}

ThreeDsByteReader::ThreeDsByteReader(const Array<unsigned char>& bytes)
    : data(bytes)
    , stream(lib3ds_io_new(this, error, seek, tell, read, write))
{
}

ThreeDsByteReader::~ThreeDsByteReader()
{
    lib3ds_io_free(stream);
}

Lib3dsBool ThreeDsByteReader::error(void* self)
{
    return static_cast<ThreeDsByteReader*>(self)->failed;
}

long ThreeDsByteReader::seek(void* self, long offset, Lib3dsIoSeek origin)
{
    ThreeDsByteReader& reader = *static_cast<ThreeDsByteReader*>(self);
    const long to = targetOffset(reader.position, reader.data.count, offset, origin);
    if (to < 0 || to > reader.data.count) {
        reader.failed = true;
        return -1;
    }
    reader.position = to;
    return 0;
}

long ThreeDsByteReader::tell(void* self)
{
    return static_cast<ThreeDsByteReader*>(self)->position;
}

size_t ThreeDsByteReader::read(void* self, void* buffer, size_t size)
{
    ThreeDsByteReader& reader = *static_cast<ThreeDsByteReader*>(self);
    const size_t left = size_t(reader.data.count - reader.position);
    const size_t allowance = size_t(reader.data.count) * kReadPasses + kReadAllowance;
    if (reader.failed || size > left || reader.delivered + size > allowance) {
        reader.failed = true;
        memset(buffer, 0, size);
        return 0;
    }
    memcpy(buffer, reader.data.items + reader.position, size);
    reader.position += long(size);
    reader.delivered += size;
    return size;
}

size_t ThreeDsByteReader::write(void*, const void*, size_t)
{
    return 0;
}

ThreeDsFileWriter::ThreeDsFileWriter(AtomicFile& target)
    : file(target)
    , stream(lib3ds_io_new(this, error, seek, tell, read, write))
{
}

ThreeDsFileWriter::~ThreeDsFileWriter()
{
    lib3ds_io_free(stream);
}

Lib3dsBool ThreeDsFileWriter::error(void* self)
{
    return static_cast<ThreeDsFileWriter*>(self)->file.failed();
}

long ThreeDsFileWriter::seek(void* self, long offset, Lib3dsIoSeek origin)
{
    ThreeDsFileWriter& writer = *static_cast<ThreeDsFileWriter*>(self);
    const long to = targetOffset(writer.position, writer.size, offset, origin);
    if (to < 0 || to > writer.size)
        return -1;
    writer.position = to;
    return 0;
}

long ThreeDsFileWriter::tell(void* self)
{
    return static_cast<ThreeDsFileWriter*>(self)->position;
}

size_t ThreeDsFileWriter::read(void*, void*, size_t)
{
    return 0;
}

// Bytes before the end overwrite what lib3ds wrote there (chunk lengths);
// the rest is appended.
size_t ThreeDsFileWriter::write(void* self, const void* buffer, size_t size)
{
    ThreeDsFileWriter& writer = *static_cast<ThreeDsFileWriter*>(self);
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    const size_t inside = std::min<size_t>(size, size_t(writer.size - writer.position));
    if (inside > 0 && !writer.file.writeAt(writer.position, bytes, inside))
        return 0;
    if (size > inside && !writer.file.write(bytes + inside, size - inside))
        return 0;
    writer.position += long(size);
    writer.size = std::max(writer.size, writer.position);
    return size;
}
