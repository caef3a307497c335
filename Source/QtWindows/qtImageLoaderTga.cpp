// The TGA reader: uncompressed and run-length encoded true-colour files.
#include "qtImageLoader.h"

#include "core/RegularFile.h"

#include <cstdio>

namespace {

// Decodes a TGA file into a buffer of four bytes per pixel. loadTga calls readTga, which opens the
// file and runs a TgaDecoder: the header is read, its claims are checked against the real file
// length, and only then is the buffer allocated and filled pixel by pixel through store and
// tgaPixelToRgba. The decoder owns the buffer until takePixels, so a failed decode frees it and
// leaves the caller's pixels and size unwritten. The detailed TgaError is folded by problemOf into
// the ImageProblem that the loader reports.
constexpr size_t kHeaderSize = 18;
constexpr unsigned char kRightToLeft = 0x10;
constexpr unsigned char kTopToBottom = 0x20;

struct TgaHeader {
    unsigned idLength = 0;
    unsigned colourMapType = 0;
    unsigned imageType = 0;
    unsigned colourMapLength = 0;
    unsigned colourMapEntryBits = 0;
    size_t width = 0;
    size_t height = 0;
    unsigned depth = 0;
    unsigned char descriptor = 0;

    // Bytes between the header and the pixels: the id field plus the colour map, if there is one.
    // Entry bits round up to whole bytes, so 256 entries of 15 bits take 256 * 2 = 512 bytes.
    size_t skippedBytes() const
    {
        const size_t colourMap = colourMapType == 1 ? colourMapLength * ((colourMapEntryBits + 7) / 8) : 0;
        return idLength + colourMap;
    }
};

// Low byte first: the bytes 0x80 0x02 give 0x80 | 0x200 = 640.
unsigned littleEndian16(const unsigned char* bytes)
{
    return bytes[0] | (static_cast<unsigned>(bytes[1]) << 8);
}

class TgaDecoder {
public:
    explicit TgaDecoder(FILE* file) : file_(file) {}
    TgaDecoder(const TgaDecoder&) = delete;
    TgaDecoder& operator=(const TgaDecoder&) = delete;
    // Frees the buffer unless takePixels has cleared the pointer. The FILE is not closed here.
    ~TgaDecoder() { delete[] pixels_; }

    TgaError decode()
    {
        TgaError error = readHeader();
        if (error == TgaError::None)
            error = checkDataLength();
        if (error != TgaError::None)
            return error;
        pixelCount_ = header_.width * header_.height;
        pixels_ = new unsigned char[pixelCount_ * 4]();
        // readHeader lets only types 2 and 10 through, so anything but 2 is run-length data.
        return header_.imageType == 2 ? readUncompressed() : readRunLength();
    }

    // Hands the decoded buffer to the caller.
    unsigned char* takePixels()
    {
        unsigned char* taken = pixels_;
        pixels_ = nullptr;
        return taken;
    }

    const TgaHeader& header() const { return header_; }

private:
    bool readBytes(unsigned char* into, size_t n) { return std::fread(into, 1, n, file_) == n; }

    TgaError readHeader()
    {
        unsigned char bytes[kHeaderSize];
        if (!readBytes(bytes, kHeaderSize))
            return TgaError::Truncated;
        header_.idLength = bytes[0];
        header_.colourMapType = bytes[1];
        header_.imageType = bytes[2];
        header_.colourMapLength = littleEndian16(bytes + 5);
        header_.colourMapEntryBits = bytes[7];
        header_.width = littleEndian16(bytes + 12);
        header_.height = littleEndian16(bytes + 14);
        header_.depth = bytes[16];
        header_.descriptor = bytes[17];
        if (header_.imageType != 2 && header_.imageType != 10)
            return TgaError::UnsupportedType;
        if (header_.depth != 16 && header_.depth != 24 && header_.depth != 32)
            return TgaError::UnsupportedDepth;
        if (header_.colourMapType > 1)
            return TgaError::UnsupportedColourMap;
        if (header_.width == 0 || header_.height == 0)
            return TgaError::BadSize;
        storedBytes_ = header_.depth / 8;
        return TgaError::None;
    }

    // The picture must fit the decode bounds and the file must hold at least
    // the smallest encoding of every pixel, so a header claiming a huge
    // picture in a small file allocates nothing.
    TgaError checkDataLength()
    {
        if (std::fseek(file_, 0, SEEK_END) != 0)
            return TgaError::Truncated;
        const long fileLength = std::ftell(file_);
        const size_t dataStart = kHeaderSize + header_.skippedBytes();
        // This also keeps the unsigned subtraction for the available bytes from wrapping round.
        if (fileLength < 0 || static_cast<size_t>(fileLength) < dataStart)
            return TgaError::Truncated;
        const ImageProblem bounds = checkDecodedSize(header_.width, header_.height, static_cast<uint64_t>(fileLength));
        if (bounds == ImageProblem::TooLarge)
            return TgaError::TooLarge;
        const size_t available = static_cast<size_t>(fileLength) - dataStart;
        // At 24 bits, 100 x 100 pixels need 30000 bytes uncompressed, but only (10000 + 127) / 128
        // = 79 packets of 4 bytes, 316 in all, when run-length encoded.
        const size_t pixels = header_.width * header_.height;
        // A run-length packet of 1 + n bytes covers at most 128 pixels.
        const size_t needed = header_.imageType == 2 ? pixels * storedBytes_ : (pixels + 127) / 128 * (1 + storedBytes_);
        if (available < needed)
            return TgaError::Truncated;
        // Measuring the length left the position at the end of the file; the read methods expect
        // it at the first pixel.
        if (std::fseek(file_, static_cast<long>(dataStart), SEEK_SET) != 0)
            return TgaError::Truncated;
        return TgaError::None;
    }

    // File pixel k goes to the row and column the descriptor's origin bits
    // give, so that row 0 of the buffer is the bottom row.
    void store(size_t k, const unsigned char* stored)
    {
        // With width 3, height 4 and the top-to-bottom bit set, k = 4 is row 1, column 1 in the
        // file. It goes to row 2, which is pixel 2 * 3 + 1 = 7 and byte 28.
        size_t row = k / header_.width;
        size_t column = k % header_.width;
        if (header_.descriptor & kTopToBottom)
            row = header_.height - 1 - row;
        if (header_.descriptor & kRightToLeft)
            column = header_.width - 1 - column;
        tgaPixelToRgba(pixels_ + (row * header_.width + column) * 4, stored, static_cast<int>(storedBytes_));
    }

    TgaError readUncompressed()
    {
        unsigned char stored[4];
        for (size_t k = 0; k < pixelCount_; ++k) {
            if (!readBytes(stored, storedBytes_))
                return TgaError::Truncated;
            store(k, stored);
        }
        return TgaError::None;
    }

    TgaError readRunLength()
    {
        unsigned char packet[5];
        size_t k = 0;
        while (k < pixelCount_) {
            if (!readBytes(packet, 1 + storedBytes_))
                return TgaError::Truncated;
            // The low seven bits hold the count minus one: 0x82 is a run of 3 equal pixels, 0x02
            // is 3 separate ones. In both cases the first pixel came in with the packet byte.
            const size_t count = (packet[0] & 0x7Fu) + 1u;
            // k is below pixelCount_ here, so the subtraction cannot wrap, and the check keeps
            // store inside the buffer.
            if (count > pixelCount_ - k)
                return TgaError::RunPastEnd;
            const bool isRun = (packet[0] & 0x80u) != 0;
            store(k++, packet + 1);
            for (size_t i = 1; i < count; ++i) {
                if (!isRun && !readBytes(packet + 1, storedBytes_))
                    return TgaError::Truncated;
                store(k++, packet + 1);
            }
        }
        return TgaError::None;
    }

    FILE* file_;
    TgaHeader header_;
    size_t storedBytes_ = 0;
    size_t pixelCount_ = 0;
    unsigned char* pixels_ = nullptr;
};

ImageProblem problemOf(TgaError error)
{
    switch (error) {
    case TgaError::None:
        return ImageProblem::None;
    case TgaError::CannotOpen:
        return ImageProblem::CannotOpen;
    case TgaError::UnsupportedType:
    case TgaError::UnsupportedDepth:
    case TgaError::UnsupportedColourMap:
        return ImageProblem::Unsupported;
    case TgaError::TooLarge:
        return ImageProblem::TooLarge;
    case TgaError::BadSize:
    case TgaError::Truncated:
    case TgaError::RunPastEnd:
        break;
    }
    return ImageProblem::Damaged;
}

} // namespace

// Stored pixels run blue, green, red and, at four bytes, alpha. In the two-byte form each colour
// has five bits, moved to the top of its byte, so a full 31 becomes 31 << 3 = 248. Three-byte
// pixels get alpha 255.
void tgaPixelToRgba(unsigned char* destination, const unsigned char* source, int bytesPerPixel)
{
    if (bytesPerPixel == 2) {
        const unsigned value = littleEndian16(source);
        destination[0] = static_cast<unsigned char>(((value >> 10) & 0x1Fu) << 3);
        destination[1] = static_cast<unsigned char>(((value >> 5) & 0x1Fu) << 3);
        destination[2] = static_cast<unsigned char>((value & 0x1Fu) << 3);
        destination[3] = (value & 0x8000u) ? 0x80 : 0;
        return;
    }
    destination[0] = source[2];
    destination[1] = source[1];
    destination[2] = source[0];
    destination[3] = bytesPerPixel == 4 ? source[3] : 255;
}

TgaError readTga(const String& path, unsigned char** pixels, size_t* width, size_t* height)
{
    uint64_t size = 0;
    FILE* file = openRegularFile(path.c_str(), size);
    if (!file)
        return TgaError::CannotOpen;
    TgaDecoder decoder(file);
    const TgaError error = decoder.decode();
    // The decoder only borrows the file, so it is closed here before the result is looked at, for
    // success and failure alike.
    std::fclose(file);
    if (error != TgaError::None)
        return error;
    *pixels = decoder.takePixels();
    *width = decoder.header().width;
    *height = decoder.header().height;
    return TgaError::None;
}

// The format and byte size are written only on success, and problem may be null. A 640 x 480 file
// gives 640 * 480 * 4 = 1228800 bytes. The caller then owns the pixels, which come from new[].
bool qtImageLoader::loadTga(String path, unsigned char** pixels, size_t* width, size_t* height, int* format,
    size_t* byteSize, ImageProblem* problem)
{
    const ImageProblem refused = problemOf(readTga(path, pixels, width, height));
    if (problem)
        *problem = refused;
    if (refused != ImageProblem::None)
        return false;
    *format = kImageRGBA;
    *byteSize = *width * *height * 4;
    return true;
}
