// Feeds arbitrary bytes to the image loader under every suffix that goes to
// the toolkit's readers: the first byte picks the suffix, the rest is the
// file, so a picture may also arrive under another format's name.
#include "FuzzScratch.h"
#include "qtImageLoader.h"

namespace {

const char* const kSuffixes[] = { ".png", ".jpg", ".gif", ".bmp", ".ppm", ".pgm", ".xbm", ".xpm", ".ico", ".tif" };
constexpr size_t kSuffixCount = sizeof kSuffixes / sizeof kSuffixes[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string path = writeScratchFile(data + 1, size - 1, kSuffixes[data[0] % kSuffixCount]);
    unsigned char* pixels = nullptr;
    size_t width = 0;
    size_t height = 0;
    int format = 0;
    size_t byteSize = 0;
    if (qtImageLoader().load(String(path.c_str()), &pixels, &width, &height, &format, &byteSize))
        delete[] pixels;
    return 0;
}
