// The image loader of the application: TGA files through the program's own
// reader, TIFF files written through libtiff, every other format through the
// toolkit's image class. Buffers hold row 0 as the bottom row of the picture.
#pragma once

#include "scene/Image.h"

#include <cstddef>
#include <cstdint>

class QByteArray;
class QSaveFile;
class QString;

// Why a TGA file was refused.
enum class TgaError {
    None,
    CannotOpen,
    Truncated,            // the header, the skipped fields or the pixel data end early
    UnsupportedType,      // only uncompressed (2) and run-length encoded (10) true colour
    UnsupportedDepth,     // only 16, 24 and 32 bits a pixel
    UnsupportedColourMap, // colour map type other than 0 or 1
    BadSize,              // a side of 0
    TooLarge,             // a side above kMaxImageSide, or beyond kMaxDecodedImageBytes
    RunPastEnd,           // a run-length packet reaches beyond the last pixel
};

// Reads an uncompressed or run-length encoded true-colour TGA file as RGBA,
// bottom row first whatever corner the file starts in. The header is checked
// against the decode bounds and the file length before anything is allocated.
// On success hands out a buffer of width x height x 4 bytes made with new[];
// on failure hands out nothing.
TgaError readTga(const String& path, unsigned char** pixels, size_t* width, size_t* height);

// One stored TGA pixel (bytesPerPixel 2, 3 or 4, blue first) as r, g, b, a.
// 24-bit pixels are opaque; 16-bit ones take alpha 0x80 from the attribute bit.
void tgaPixelToRgba(unsigned char* destination, const unsigned char* source, int bytesPerPixel);

// The canvas the toolkit's GIF reader allocates for the file: the logical
// screen grown to hold every frame. False for a file too short to say.
bool gifCanvasExtent(const QByteArray& data, uint64_t& width, uint64_t& height);

class qtImageLoader : public ImageLoader {
public:
    // Every load delivers RGBA (format 1). The kind of picture is told by the
    // content; a picture whose header cannot be read, whose data ends early
    // or whose size passes the decode bounds is refused before decoding.
    bool load(String path, unsigned char** pixels, size_t* width, size_t* height, int* format, size_t* byteSize,
        ImageProblem* problem = nullptr) override;
    // "tif" and "tiff" (any case) through libtiff; other extensions through
    // the toolkit, which takes RGB (saved opaque) and RGBA. The file is
    // replaced only once it was written whole.
    bool save(String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize,
        String* reason) override;
    // libtiff's two extensions and those the toolkit has a writer for.
    bool writesExtension(const String& extension) const override;

    bool loadTga(String path, unsigned char** pixels, size_t* width, size_t* height, int* format, size_t* byteSize,
        ImageProblem* problem = nullptr);
    // Deflate-compressed, 8 bits a sample: RGB, RGBA (unassociated alpha) or grey.
    bool saveTiff(String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize,
        String* reason);
};

// The end of every failed save: sets reason (when given) to the words and
// answers false.
bool refuseSave(String* reason, const QString& words);
// A save the writer could not finish: the file is dropped, and the reason
// is the disk's when it refused a write, else the writer's words.
bool abandonSave(QSaveFile& file, const QString& writerWords, String* reason);
// The written file replaces the target; false with the system's reason
// when it cannot.
bool commitSave(QSaveFile& file, String* reason);
// Why pixels of a layout a writer does not take, or that disagree with
// their size, were not saved.
constexpr const char* kUnsavedLayoutText = "The picture's pixels do not fit its size and kind.";
