// The image record: construction, copying, and loading and saving through
// the registered loader.
#include "scene/Image.h"

#include <cmath>

namespace {

// Holds a picture as one owned byte array with its size and format, and moves it to and from files
// through a single loader shared by all images. A load clears the picture, lets the loader fill
// local variables and takes them over once the layout has been checked; a save is first tested for
// reasons to refuse it. The loader has to be registered before either can succeed. The colour
// helpers at the end work on byte offsets into the array and adapt to one, three or four bytes per
// pixel.
ImageLoader* registeredLoader = nullptr;

// Far outside any image, yet small enough that differences and products of
// two coordinates stay exact in float and in range in int.
constexpr float kPixelCoordinateLimit = 1 << 20;

// A negative request gives a side of 10, while 0 or a side above kMaxImageSide gives 0, which the
// constructor takes as a refusal.
size_t sideOf(int requested)
{
    if (requested < 0)
        return 10;
    return static_cast<size_t>(requested) <= kMaxImageSide ? static_cast<size_t>(requested) : 0;
}

} // namespace

int bytesPerPixelOf(int format)
{
    switch (format) {
    case kImageRGB:
        return 3;
    case kImageRGBA:
        return 4;
    default:
        return 1;
    }
}

// The sides are bounded before they are multiplied. A 2 by 3 RGB picture must have exactly 18
// bytes; padded rows do not pass.
bool isValidImageLayout(size_t width, size_t height, int format, size_t byteSize)
{
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    return byteSize == width * height * static_cast<size_t>(bytesPerPixelOf(format));
}

// Only the pointer is kept and nothing here deletes it, so the loader must outlive its
// registration; null removes it.
void setImageLoader(ImageLoader* loader)
{
    registeredLoader = loader;
}

// A loader that does not override this can still load, but every save is refused by its extension.
bool ImageLoader::writesExtension(const String&) const
{
    return false;
}

bool imageLoaderWrites(const String& extension)
{
    return registeredLoader && registeredLoader->writesExtension(extension);
}

// On NaN or infinity *coordinate is left unwritten, so callers must look at the result first.
bool toPixelCoordinate(float value, int* coordinate)
{
    if (!std::isfinite(value))
        return false;
    // Clamping comes before the cast because converting a float outside the range of int is
    // undefined. The cast cuts toward zero: 3.7 gives 3, and 5000000 gives 1048576.
    if (value > kPixelCoordinateLimit)
        value = kPixelCoordinateLimit;
    else if (value < -kPixelCoordinateLimit)
        value = -kPixelCoordinateLimit;
    *coordinate = static_cast<int>(value);
    return true;
}

// The result of the load is dropped; after a failure the image simply has no pixels.
Image::Image(const String& path)
{
    load(path);
}

Image::Image(int requestedWidth, int requestedHeight, int imageFormat)
    : format(imageFormat), bytesPerPixel(bytesPerPixelOf(imageFormat))
{
    const size_t w = sideOf(requestedWidth);
    const size_t h = sideOf(requestedHeight);
    if (w == 0 || h == 0)
        return;
    width = w;
    height = h;
    byteSize = w * h * static_cast<size_t>(bytesPerPixel);
    // The empty parentheses zero the array, so a new RGBA picture starts black and fully
    // transparent.
    pixelBytes = new unsigned char[byteSize]();
}

Image::Image(const Image& other)
{
    assign(other);
}

Image& Image::operator=(const Image& other)
{
    assign(other);
    return *this;
}

Image::~Image()
{
    delete[] pixelBytes;
}

// The format is kept, so a failed load leaves the image with the format it had before.
void Image::clear()
{
    delete[] pixelBytes;
    pixelBytes = nullptr;
    byteSize = 0;
    width = 0;
    height = 0;
    name = "";
}

void Image::assign(const Image& other)
{
    // Without this test, assigning an image to itself would free the pixels it is about to copy.
    if (this == &other)
        return;
    delete[] pixelBytes;
    pixelBytes = nullptr;
    width = other.width;
    height = other.height;
    format = other.format;
    bytesPerPixel = bytesPerPixelOf(format);
    byteSize = other.byteSize;
    if (other.pixelBytes) {
        pixelBytes = new unsigned char[byteSize];
        for (size_t i = 0; i < byteSize; ++i)
            pixelBytes[i] = other.pixelBytes[i];
    }
    name = other.name;
}

// The old picture is gone even when loading fails. The problem is written on success as well, as
// None.
bool Image::load(const String& path, ImageProblem* problem)
{
    clear();
    ImageProblem reason = ImageProblem::NoLoader;
    unsigned char* loaded = nullptr;
    size_t loadedWidth = 0;
    size_t loadedHeight = 0;
    int loadedFormat = kImageRGBA;
    size_t loadedSize = 0;
    if (registeredLoader) {
        reason = ImageProblem::Damaged; // for a refusal the loader gives no reason for
        const bool ok
            = registeredLoader->load(path, &loaded, &loadedWidth, &loadedHeight, &loadedFormat, &loadedSize, &reason);
        // A loader's success is not enough: it must also have returned pixels whose size fits the
        // stated layout.
        if (ok)
            reason = loaded && isValidImageLayout(loadedWidth, loadedHeight, loadedFormat, loadedSize)
                ? ImageProblem::None
                : ImageProblem::Damaged;
        else if (reason == ImageProblem::None)
            reason = ImageProblem::Damaged;
    }
    if (problem)
        *problem = reason;
    if (reason != ImageProblem::None) {
        // Pixels from a rejected load are freed here, so the loader must allocate them with new[].
        delete[] loaded;
        bytesPerPixel = bytesPerPixelOf(format);
        return false;
    }
    // The array is taken over without copying, and the image frees it from now on.
    pixelBytes = loaded;
    width = loadedWidth;
    height = loadedHeight;
    format = loadedFormat;
    bytesPerPixel = bytesPerPixelOf(format);
    byteSize = loadedSize;
    name = path;
    return true;
}

namespace {

// Why a picture cannot go to that path before the loader is asked; empty
// when nothing stands in the way.
String saveRefusal(const ImageLoader* loader, bool hasPixels, const String& path)
{
    // The loader is tested first because the extension test below calls it.
    if (!loader)
        return String("No image writer is available.");
    if (!hasPixels)
        return String("The picture is empty.");
    const String extension = path.extension();
    if (extension.isEmpty())
        return String("The name has no extension to tell the image type.");
    if (!loader->writesExtension(extension))
        return String::format("Images of type .%s cannot be written.", extension.c_str());
    return String();
}

} // namespace

bool Image::save(const String& path, String* reason) const
{
    const String refusal = saveRefusal(registeredLoader, pixelBytes != nullptr, path);
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    // The loader is known to exist, since saveRefusal turns away a null one. The caller's reason
    // is passed on as it came and may be null.
    return registeredLoader->save(path, pixelBytes, width, height, format, byteSize, reason);
}

// For a picture 10 wide and 10 high, (9, 9) lies inside and (10, 0) does not; an empty picture
// contains no point.
bool Image::contains(int x, int y) const
{
    return x >= 0 && y >= 0 && static_cast<size_t>(x) < width && static_cast<size_t>(y) < height;
}

// The offset counts bytes, not pixels, and is not checked here. Each colour is cut to its low
// eight bits, so 256 would be stored as 0.
void Image::writeColour(size_t offset, int r, int g, int b)
{
    unsigned char* pixel = pixelBytes + offset;
    pixel[0] = static_cast<unsigned char>(r);
    // A one-byte picture keeps r alone; g and b are dropped.
    if (bytesPerPixel < 3)
        return;
    pixel[1] = static_cast<unsigned char>(g);
    pixel[2] = static_cast<unsigned char>(b);
    // Writing a colour also makes the pixel opaque.
    if (bytesPerPixel == 4)
        pixel[3] = 255;
}

bool Image::isBlackAt(size_t offset) const
{
    // Alpha is left out, so a transparent pixel with zero colour counts as black.
    const int colourBytes = bytesPerPixel < 3 ? bytesPerPixel : 3;
    for (int i = 0; i < colourBytes; ++i)
        if (pixelBytes[offset + static_cast<size_t>(i)] != 0)
            return false;
    return true;
}

void Image::readColour(size_t offset, unsigned char rgb[3]) const
{
    const unsigned char* pixel = pixelBytes + offset;
    // A one-byte pixel of 90 reads back as 90, 90, 90.
    const bool grey = bytesPerPixel < 3;
    rgb[0] = pixel[0];
    rgb[1] = grey ? pixel[0] : pixel[1];
    rgb[2] = grey ? pixel[0] : pixel[2];
}
