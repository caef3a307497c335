// Buffered binary streams, number and string encodings, text lines and the
// UV layout of the file formats.
#include "formats/ModelStream.h"

#include "core/AtomicFile.h"

#include <cmath>
#include <cstring>

namespace {

// Moves binary data between files and memory in blocks of 65536 bytes, and converts numbers,
// strings, text lines and UV points on the way. Reading copies out of a block that is refilled
// once used up; writing fills a block that is handed on when full. The number and wide string
// helpers go through these streams and report no errors themselves, so a caller checks the
// stream's failed state afterwards. Output still in the block reaches the file only through a
// flush, so a writer must end with one. The text line helpers work on a plain FILE instead.
constexpr size_t kBlockBytes = 1 << 16;

} // namespace

ModelInputStream::~ModelInputStream()
{
    if (file)
        fclose(file);
}

bool ModelInputStream::open(const char* path)
{
    if (file)
        return false;
    file = openRegularFile(path, fileSize);
    if (!file)
        return false;
    // refill() reads straight into buffer.items, so this reservation is the memory it relies on;
    // bufferFill, not the array's own count, tells how much is valid.
    buffer.reserve(static_cast<int>(kBlockBytes));
    return true;
}

bool ModelInputStream::refill()
{
    // The old block's length must be added before bufferFill is overwritten, or position() would
    // lose those bytes.
    bufferStart += bufferFill;
    bufferOffset = 0;
    bufferFill = file ? fread(buffer.items, 1, kBlockBytes, file) : 0;
    return bufferFill > 0;
}

bool ModelInputStream::read(void* bytes, size_t count)
{
    if (hasFailed)
        return false;
    unsigned char* to = static_cast<unsigned char*>(bytes);
    while (count > 0) {
        // Both are 0 at first, so the first read loads the first block. On failure the destination
        // may already hold part of the bytes.
        if (bufferOffset == bufferFill && !refill()) {
            hasFailed = true;
            return false;
        }
        const size_t available = bufferFill - bufferOffset;
        const size_t taken = count < available ? count : available;
        memcpy(to, buffer.items + bufferOffset, taken);
        bufferOffset += taken;
        to += taken;
        count -= taken;
    }
    return true;
}

void ModelInputStream::skip(int64_t count)
{
    // A negative count near the start would wrap: at position 2, -5 gives a huge offset, which
    // skipTo() would cut to the file's end.
    if (hasFailed || count <= 0)
        return;
    skipTo(position() + static_cast<uint64_t>(count));
}

void ModelInputStream::skipTo(uint64_t offset)
{
    if (hasFailed || !file)
        return;
    if (offset > fileSize)
        offset = fileSize;
    const uint64_t here = position();
    if (offset <= here)
        return;
    // An offset equal to the block's end needs no seek, since the file already stands there and
    // the next read refills.
    if (offset <= bufferStart + bufferFill) {
        bufferOffset = static_cast<size_t>(offset - bufferStart);
        return;
    }
    if (fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        hasFailed = true;
        return;
    }
    // With bufferFill at 0, the next refill() adds nothing to this start, so position() stays
    // exact.
    bufferStart = offset;
    bufferFill = 0;
    bufferOffset = 0;
}

uint64_t ModelInputStream::position() const
{
    return hasFailed ? kFailedPosition : bufferStart + bufferOffset;
}

uint64_t ModelInputStream::bytesLeftBefore(uint64_t end) const
{
    if (hasFailed)
        return 0;
    const uint64_t limit = end < fileSize ? end : fileSize;
    const uint64_t here = position();
    // Compared before subtracting, because the unsigned difference would wrap when the position is
    // past the limit.
    return limit > here ? limit - here : 0;
}

ModelOutputStream::ModelOutputStream(AtomicFile& target)
    : file(target)
{
    buffer.reserve(static_cast<int>(kBlockBytes));
}

void ModelOutputStream::write(const void* bytes, size_t count)
{
    if (hasFailed)
        return;
    const unsigned char* from = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        if (bufferFill == kBlockBytes && !flush())
            return;
        const size_t room = kBlockBytes - bufferFill;
        const size_t taken = count < room ? count : room;
        memcpy(buffer.items + bufferFill, from, taken);
        bufferFill += taken;
        from += taken;
        count -= taken;
    }
}

void ModelOutputStream::patch(uint64_t offset, const void* bytes, size_t count)
{
    if (hasFailed)
        return;
    if (offset + count > position()) {
        hasFailed = true;
        return;
    }
    // With 65536 bytes flushed, a patch at 65540 lands at buffer index 4, while 4 bytes at 65534
    // take the path through the file.
    if (offset >= flushedBytes) {
        memcpy(buffer.items + (offset - flushedBytes), bytes, count);
        return;
    }
    // Patches that straddle the buffer go to the file whole, after the buffer.
    if (!flush() || !file.writeAt(static_cast<long>(offset), bytes, count))
        hasFailed = true;
}

bool ModelOutputStream::flush()
{
    if (!hasFailed && bufferFill > 0 && !file.write(buffer.items, bufferFill))
        hasFailed = true;
    // Counted even after a failed write, so position() does not fall back when the buffer is
    // emptied.
    flushedBytes += bufferFill;
    bufferFill = 0;
    return !hasFailed;
}

int readInt(ModelInputStream& in)
{
    unsigned char bytes[4];
    // A failed read looks like a stored 0; only in.failed() tells them apart.
    return in.read(bytes, 4) ? intFromFileBytes(bytes) : 0;
}

// A failed read gives the int 0, whose bits are the float 0.0.
float readFloat(ModelInputStream& in)
{
    return floatFromFileBits(readInt(in));
}

void writeInt(ModelOutputStream& out, int value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    const unsigned char bytes[4] = { static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24) };
    out.write(bytes, 4);
}

void writeFloat(ModelOutputStream& out, float value)
{
    if (std::isnan(value))
        value = 0.0f;
    int bits;
    memcpy(&bits, &value, 4);
    writeInt(out, bits);
}

void skipBytes(ModelInputStream& in, int64_t count)
{
    in.skip(count);
}

String readWideString(ModelInputStream& in, uint32_t units)
{
    String text;
    char block[257];
    int filled = 0;
    for (uint32_t i = 0; i < units; ++i) {
        unsigned char unit[2];
        if (!in.read(unit, 2))
            break;
        if (unit[0] != 0)
            block[filled++] = static_cast<char>(unit[0]);
        // Room is kept for the terminator in the 257th place. Appending by blocks lets memory grow
        // with the text found, not with the count claimed.
        if (filled == 256) {
            block[filled] = 0;
            text.append(block);
            filled = 0;
        }
    }
    block[filled] = 0;
    text.append(block);
    return text;
}

void writeWideString(ModelOutputStream& out, const char* text)
{
    for (const char* c = text; c && *c; ++c) {
        const unsigned char low = static_cast<unsigned char>(*c);
        const unsigned char unit[2] = { low, static_cast<unsigned char>(low & 0x80 ? 0xFF : 0x00) };
        out.write(unit, 2);
    }
}

void byteSwap(void* bytes, int n)
{
    unsigned char* b = static_cast<unsigned char*>(bytes);
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const unsigned char kept = b[i];
        b[i] = b[j];
        b[j] = kept;
    }
}

String readTextLine(FILE* file)
{
    String line;
    bool started = false;
    for (int c = fgetc(file); c != EOF && c != '\n' && c != '\r'; c = fgetc(file)) {
        // A tab does not set started, so spaces after leading tabs are dropped too.
        if (c == '\t' || (c == ' ' && !started))
            continue;
        started = true;
        line.appendChar(static_cast<char>(c));
    }
    return line;
}

int skipWhitespace(FILE* file)
{
    int c = fgetc(file);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        c = fgetc(file);
    if (c != EOF)
        ungetc(c, file);
    return c;
}

Point3D uvToProxyPosition(const Point3D& uvw)
{
    // UV (0.75, 0.25, 0) becomes (2.5, 0, 2.5): v runs against z, and proxyPositionToUV() undoes
    // both steps.
    return Point3D((uvw.x - 0.5f) * 10.0f, uvw.z * 10.0f, (uvw.y - 0.5f) * -10.0f);
}

Point3D proxyPositionToUV(const Point3D& position)
{
    const float tenth = 0.1f;
    return Point3D(position.x * tenth + 0.5f, 0.5f - position.z * tenth, position.y * tenth);
}
