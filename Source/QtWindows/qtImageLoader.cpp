// Loading and saving images: the dispatch by file extension and the formats
// the toolkit reads and writes.
#include "qtImageLoader.h"

#include "qsStringConversion.h"

#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

bool qtImageLoader::load(String path, unsigned char** pixels, size_t* width, size_t* height, int* format, size_t* byteSize)
{
    if (path.extension().equalsIgnoreCase("tga"))
        return loadTga(path, pixels, width, height, format, byteSize);

    // The size from the file's header is checked before the toolkit decodes,
    // so a hostile header does not make it allocate a huge picture.
    QImageReader reader(qStringFromString(path));
    const QSize announced = reader.size();
    if (announced.isValid() && (static_cast<size_t>(announced.width()) > kMaxImageSide || static_cast<size_t>(announced.height()) > kMaxImageSide))
        return false;
    const QImage read = reader.read();
    if (read.isNull())
        return false;
    const size_t w = static_cast<size_t>(read.width());
    const size_t h = static_cast<size_t>(read.height());
    if (!isValidImageLayout(w, h, kImageRGBA, w * h * 4))
        return false;
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    unsigned char* buffer = new unsigned char[w * h * 4];
    // The toolkit's rows run top down; the buffer starts with the bottom row.
    for (size_t row = 0; row < h; ++row) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(h - 1 - row)));
        unsigned char* out = buffer + row * w * 4;
        for (size_t x = 0; x < w; ++x, out += 4) {
            out[0] = static_cast<unsigned char>(qRed(line[x]));
            out[1] = static_cast<unsigned char>(qGreen(line[x]));
            out[2] = static_cast<unsigned char>(qBlue(line[x]));
            out[3] = static_cast<unsigned char>(qAlpha(line[x]));
        }
    }
    *pixels = buffer;
    *width = w;
    *height = h;
    *format = kImageRGBA;
    *byteSize = w * h * 4;
    return true;
}

bool qtImageLoader::save(String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize)
{
    const String extension = path.extension();
    if (extension.equalsIgnoreCase("tif") || extension.equalsIgnoreCase("tiff"))
        return saveTiff(path, pixels, width, height, format, byteSize);

    if ((format != kImageRGB && format != kImageRGBA) || !pixels || !isValidImageLayout(width, height, format, byteSize))
        return false;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    const size_t step = static_cast<size_t>(bytesPerPixelOf(format));
    for (size_t row = 0; row < height; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height - 1 - row)));
        const unsigned char* in = pixels + row * width * step;
        for (size_t x = 0; x < width; ++x, in += step)
            line[x] = qRgba(in[0], in[1], in[2], format == kImageRGBA ? in[3] : 255);
    }
    QSaveFile file(qStringFromString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, extension.c_str())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
