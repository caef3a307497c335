// The program's pixel buffer (textures, swatches, reference pictures, baked
// maps, UV layouts) and the one registered loader through which images are
// read from and written to files.
#pragma once

#include "core/String.h"
#include "scene/ImageProblem.h"

#include <cstddef>

enum ImageFormat : int {
    kImageRGB = 0,
    kImageRGBA = 1,
    kImageGrey = 2,
};

// Largest width or height an image may have; larger pictures are refused
// rather than allocated.
constexpr size_t kMaxImageSide = 16384;

// 3 for RGB, 4 for RGBA, 1 for grey and any other format.
int bytesPerPixelOf(int format);

// Whether a buffer of byteSize bytes holds exactly width x height pixels of
// the format, with both sides between 1 and kMaxImageSide.
bool isValidImageLayout(size_t width, size_t height, int format, size_t byteSize);

// Reads and writes image files. Buffers are rows of pixels without padding,
// row 0 the bottom row of the picture, each pixel r, g, b (a) or one grey byte.
class ImageLoader {
public:
    // On success hands out a buffer made with new[] that the caller frees with
    // delete[]; on failure answers false, hands out nothing and sets problem
    // (when given) to the reason. Sizes are checked with checkDecodedSize
    // before decoding.
    virtual bool load(String path, unsigned char** pixels, size_t* width, size_t* height, int* format, size_t* byteSize,
        ImageProblem* problem = nullptr)
        = 0;
    // Answers whether the file was written; a failed save leaves any earlier
    // file at the path as it was and sets reason (when given) to the
    // system's or the writer's words.
    virtual bool save(String path, const unsigned char* pixels, size_t width, size_t height, int format,
        size_t byteSize, String* reason)
        = 0;
    // Whether save writes files of that extension (without its dot, any
    // case); a loader that does not say writes none.
    virtual bool writesExtension(const String& extension) const;

protected:
    ~ImageLoader() = default;
};

// Registers the loader every image load and save goes through (the caller
// keeps ownership); until one is registered, loads and saves fail.
void setImageLoader(ImageLoader* loader);
// Whether the registered loader writes that extension; false without one.
bool imageLoaderWrites(const String& extension);

// Pixel coordinate of a computed float position for drawLine and
// fillTriangle: false for NaN and infinities (the caller skips the element);
// finite values are clamped far outside any image, so the integer arithmetic
// of the drawing stays in range.
bool toPixelCoordinate(float value, int* coordinate);

// Pixels outside the image read as zero bytes and are never written. A pixel
// whose colour bytes are all 0 is black, which several operations treat as
// empty. Grey images take the red value wherever a colour is written.
class Image {
public:
    Image() = default;
    // Loads the file through the registered loader (empty when that fails).
    explicit Image(const String& path);
    // A zeroed image; a negative side becomes 10, and a side of 0 or above
    // kMaxImageSide gives an image without pixels.
    Image(int width, int height, int format);
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image();

    // Frees the pixels and empties the name; format stays.
    void clear();
    // Deep copy of the other's pixels, sides, format and name.
    void assign(const Image& other);
    bool hasPixels() const { return pixelBytes != nullptr; }
    unsigned char* pixels() { return pixelBytes; }
    const unsigned char* pixels() const { return pixelBytes; }

    // Clears, then loads through the registered loader; on success the name
    // becomes the path. A loader answer whose sizes do not match its buffer
    // is refused. Returns false and leaves the image cleared on failure;
    // problem (when given) receives the reason.
    bool load(const String& path, ImageProblem* problem = nullptr);
    // False without a loader, without pixels or for a path whose extension
    // names no type the loader writes, else the loader's answer; reason
    // (when given) receives why nothing was saved.
    bool save(const String& path, String* reason = nullptr) const;

    // Rows are stored from the bottom up, while UV maps and baked maps count
    // them from the top: every conversion between the two goes through here.
    int storedRowOf(int rowFromTop) const { return static_cast<int>(height) - 1 - rowFromTop; }

    // Drawing (ImageDraw.cpp). Colours are written as r, g, b with alpha 255
    // in RGBA images.
    void setPixel(int x, int y, int r, int g, int b);
    // Draws the segment once per axis so that neither steep nor flat lines
    // have gaps; a segment of zero length sets no pixel.
    void drawLine(int x0, int y0, int x1, int y1, int r, int g, int b);
    // Every pixel gets r, g, b, and a into the alpha byte of an RGBA image.
    void fill(int r, int g, int b, int a);
    // points: x0, y0, x1, y1, x2, y2; colours: r, g, b of each corner. Fills the
    // rows and columns inside the image with the colours interpolated linearly.
    void fillTriangle(const int points[6], const unsigned char colours[9]);

    // Sampling (ImageSample.cpp).
    // Blends the four pixels around (x, y); coordinates are clamped to the
    // image and neighbours past the edge repeat the edge pixel. With
    // skipEmpty, black pixels do not take part. Writes nothing without pixels.
    void sampleBilinear(float x, float y, unsigned char* r, unsigned char* g, unsigned char* b, bool skipEmpty) const;
    // The pixel's brightness, (r + g + b) / 3 / 255; 0 outside the image
    // or without pixels, as if a black pixel stood there.
    float grayAt(int x, int y) const;
    // Resamples to width x height in the same format (alpha 255); an image
    // without pixels first becomes 10 x 10 RGBA black. The name becomes empty.
    void resize(int width, int height, bool skipEmpty);
    // Fills with opaque black and draws the source centred, scaled to fit with
    // its aspect kept (nearest pixel).
    void copyScaledToFit(const Image& source);

    // Channels (ImageChannels.cpp).
    // Complements byte channel of every pixel (black ones only with
    // includeBlack); nothing when channel is not a byte of the pixel.
    void invertChannel(int channel, bool includeBlack);
    // Exchanges two bytes of every pixel; nothing when either is not a byte of the pixel.
    void swapChannels(int channel1, int channel2);
    // Each pass gives every black pixel with painted neighbours (left, right,
    // above, below) their average colour, computed from the state before the
    // pass. Images with fewer than three bytes a pixel are left unchanged.
    void growIntoEmpty(int passes);

    unsigned char* pixelBytes = nullptr; // owned, allocated with new[]
    size_t byteSize = 0;
    String name; // the path the image was loaded from, or empty
    int format = kImageRGB;
    int bytesPerPixel = 3; // always bytesPerPixelOf(format)
    size_t width = 0;
    size_t height = 0;

private:
    bool contains(int x, int y) const;
    size_t offsetOf(size_t x, size_t y) const { return (x + y * width) * static_cast<size_t>(bytesPerPixel); }
    // Writes the colour bytes the format holds (one for grey) and alpha 255.
    void writeColour(size_t offset, int r, int g, int b);
    bool isBlackAt(size_t offset) const;
    // The colour bytes of a pixel; a grey byte gives all three.
    void readColour(size_t offset, unsigned char rgb[3]) const;
};
