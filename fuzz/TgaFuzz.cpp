// Feeds arbitrary bytes to the TGA reader.
#include "FuzzScratch.h"
#include "qtImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeScratchFile(data, size, ".tga");
    unsigned char* pixels = nullptr;
    size_t width = 0;
    size_t height = 0;
    // The pixel array is taken over and deleted only on TgaError::None; after any other result the
    // pointer is left alone.
    if (readTga(String(path.c_str()), &pixels, &width, &height) == TgaError::None)
        delete[] pixels;
    return 0;
}
