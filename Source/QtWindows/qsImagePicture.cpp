// Nearest-pixel sampling of an image into a square toolkit picture.
#include "qsImagePicture.h"

#include "scene/Image.h"

namespace {

// Scales an image down or up to a square picture by picking one source pixel for each picture
// pixel. pictureOfImage() computes the source coordinates and pixelAt() reads them, checking both
// the image's dimensions and its byte count, so data shorter than the dimensions promise gives
// black instead of a read past the end.
QRgb pixelAt(const Image& image, int x, int y)
{
    if (!image.pixels() || x < 0 || y < 0 || static_cast<size_t>(x) >= image.width
        || static_cast<size_t>(y) >= image.height || image.bytesPerPixel < 1)
        return qRgb(0, 0, 0);
    const size_t bytes = static_cast<size_t>(image.bytesPerPixel);
    const size_t offset = (static_cast<size_t>(x) + static_cast<size_t>(y) * image.width) * bytes;
    if (offset + bytes > image.byteSize)
        return qRgb(0, 0, 0);
    const unsigned char* pixel = image.pixels() + offset;
    // With one or two bytes per pixel the first is the grey level; a fourth byte is ignored below.
    if (bytes < 3)
        return qRgb(pixel[0], pixel[0], pixel[0]);
    return qRgb(pixel[0], pixel[1], pixel[2]);
}

} // namespace

QImage pictureOfImage(const Image* image, int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!image)
        return picture;
    const float scaleX = static_cast<float>(image->width) / static_cast<float>(side);
    const float scaleY = static_cast<float>(image->height) / static_cast<float>(side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // Truncation keeps the index inside the image: at width 100 and side 44 the last
            // column, 43, reads pixel 97.
            const int x = static_cast<int>(static_cast<float>(i) * scaleX);
            const int y = static_cast<int>(static_cast<float>(j) * scaleY);
            // Row 0 of a QImage is the top one, so source row 0 goes to picture row side - 1.
            picture.setPixel(i, side - 1 - j, pixelAt(*image, x, y));
        }
    return picture;
}
