// The canvas a GIF makes its reader allocate: the toolkit's GIF reader sizes
// its image to hold every frame it meets, and a frame may lie far outside
// the logical screen that the size query answers with.
#include "qtImageLoader.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr int kHeaderBytes = 6;
constexpr int kScreenDescriptorBytes = 7;
constexpr int kImageDescriptorBytes = 9;
constexpr unsigned char kExtensionIntroducer = 0x21;
constexpr unsigned char kImageSeparator = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr unsigned char kColorTableFlag = 0x80;

class GifWalk {
public:
    explicit GifWalk(const QByteArray& data)
        : bytes(data)
    {
    }

    bool extent(uint64_t& width, uint64_t& height)
    {
        if (!has(kHeaderBytes + kScreenDescriptorBytes))
            return false;
        width = word(kHeaderBytes);
        height = word(kHeaderBytes + 2);
        const unsigned char screenFlags = byte(kHeaderBytes + 4);
        at = kHeaderBytes + kScreenDescriptorBytes;
        if (screenFlags & kColorTableFlag)
            at += colorTableBytes(screenFlags);
        // Each step moves forward, so a file of any content ends the walk.
        while (has(1)) {
            const unsigned char block = byte(at++);
            if (block == kTrailer)
                return true;
            if (block == kExtensionIntroducer) {
                ++at;
                skipSubBlocks();
            } else if (block == kImageSeparator) {
                if (!has(kImageDescriptorBytes))
                    return false;
                width = std::max<uint64_t>(width, uint64_t(word(at)) + word(at + 4));
                height = std::max<uint64_t>(height, uint64_t(word(at + 2)) + word(at + 6));
                const unsigned char imageFlags = byte(at + 8);
                at += kImageDescriptorBytes;
                if (imageFlags & kColorTableFlag)
                    at += colorTableBytes(imageFlags);
                ++at; // the code size of the compressed data
                skipSubBlocks();
            } else {
                return true;
            }
        }
        return true;
    }

private:
    bool has(int n) const { return at + n <= bytes.size(); }
    unsigned char byte(int i) const { return static_cast<unsigned char>(bytes[i]); }
    unsigned word(int i) const { return byte(i) | (unsigned(byte(i + 1)) << 8); }
    static int colorTableBytes(unsigned char flags) { return 3 << ((flags & 7) + 1); }

    void skipSubBlocks()
    {
        while (has(1)) {
            const int length = byte(at++);
            if (length == 0)
                return;
            at += length;
        }
    }

    const QByteArray& bytes;
    int at = 0;
};

} // namespace

bool gifCanvasExtent(const QByteArray& data, uint64_t& width, uint64_t& height)
{
    return GifWalk(data).extent(width, height);
}
