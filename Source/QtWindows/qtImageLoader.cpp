// Loading and saving images: the dispatch by file extension and the formats
// the toolkit reads and writes.
#include "qtImageLoader.h"

#include "qsStringConversion.h"

#include "core/RegularFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

namespace {

// The toolkit's JPEG reader fills a scan cut short with grey and reports
// success. Entropy-coded data never holds a marker, so a whole JPEG has its
// end-of-image marker after the start of its last scan.
bool jpegIsComplete(const QByteArray& data)
{
    // A progressive JPEG has several scans, and an embedded thumbnail brings an end marker of its
    // own ahead of the main picture's data. Searching from the last scan keeps such an earlier
    // marker from passing for the end of the file.
    const int lastScan = data.lastIndexOf("\xFF\xDA");
    return lastScan >= 0 && data.indexOf("\xFF\xD9", lastScan) >= 0;
}

// The file is read whole, so one longer than the largest picture a load may
// decode is refused unread, as is anything but a regular file.
ImageProblem readWholePicture(const String& path, QByteArray& data)
{
    uint64_t length = 0;
    FILE* file = openRegularFile(path.c_str(), length);
    if (!file)
        return ImageProblem::CannotOpen;
    ImageProblem problem = ImageProblem::None;
    // The length is checked before the resize, so an oversized file costs no memory.
    if (length > kMaxDecodedImageBytes) {
        problem = ImageProblem::TooLarge;
    } else {
        data.resize(static_cast<int>(length));
        // A short read counts as a failure to open. An empty file passes, 0 bytes being wanted and
        // 0 read, and is refused later as an unknown kind.
        if (fread(data.data(), 1, static_cast<size_t>(length), file) != length)
            problem = ImageProblem::CannotOpen;
    }
    fclose(file);
    return problem;
}

// The reader is picked by the content alone: one picked by the file's
// suffix takes any bytes, and its size query then answers nothing.
ImageProblem decodeWithToolkit(const String& path, QImage* image)
{
    // The buffer and the reader below work on these bytes without owning them, so data has to
    // outlive both.
    QByteArray data;
    const ImageProblem read = readWholePicture(path, data);
    if (read != ImageProblem::None)
        return read;
    const qint64 length = data.size();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray kind = QImageReader::imageFormat(&buffer);
    if (kind.isEmpty())
        return ImageProblem::UnknownKind;
    QImageReader reader(&buffer, kind);
    // Taken from the header before any pixels are decoded, which lets the bounds be checked before
    // the picture is allocated.
    const QSize announced = reader.size();
    if (!announced.isValid())
        return ImageProblem::Damaged;
    uint64_t width = static_cast<uint64_t>(announced.width());
    uint64_t height = static_cast<uint64_t>(announced.height());
    // For a GIF this replaces width and height with the canvas the reader will allocate, which can
    // be larger than the announced size. The bounds check below must therefore come after it.
    if (kind == "gif" && !gifCanvasExtent(data, width, height))
        return ImageProblem::Damaged;
    const ImageProblem bounds = checkDecodedSize(width, height, static_cast<uint64_t>(length));
    if (bounds != ImageProblem::None)
        return bounds;
    if (kind == "jpeg" && !jpegIsComplete(data))
        return ImageProblem::Damaged;
    // A picture that decodes to another size than announced is refused too, because the earlier
    // checks were made for the announced one.
    if (!reader.read(image) || image->size() != announced)
        return ImageProblem::Damaged;
    return ImageProblem::None;
}

} // namespace

bool qtImageLoader::load(String path, unsigned char** pixels, size_t* width, size_t* height, int* format,
    size_t* byteSize, ImageProblem* problem)
{
    // TGA is the one kind chosen by the file's name: the format has no signature at its start to
    // tell it by.
    if (path.extension().equalsIgnoreCase("tga"))
        return loadTga(path, pixels, width, height, format, byteSize, problem);

    QImage read;
    ImageProblem refused = decodeWithToolkit(path, &read);
    QImage image;
    if (refused == ImageProblem::None) {
        // ARGB32 keeps colours unmultiplied by alpha and gives one QRgb a pixel, the layout the
        // copy loop reads.
        image = read.convertToFormat(QImage::Format_ARGB32);
        // The picture itself was read, so a null result here means the converted copy could not be
        // made.
        if (image.isNull())
            refused = ImageProblem::TooLarge;
    }
    // Set on success as well, to None. The other results are written only on success.
    if (problem)
        *problem = refused;
    if (refused != ImageProblem::None)
        return false;
    const size_t w = static_cast<size_t>(image.width());
    const size_t h = static_cast<size_t>(image.height());
    // Made with new[] and handed to the caller through pixels; nothing here keeps or frees it.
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

bool qtImageLoader::writesExtension(const String& extension) const
{
    if (extension.equalsIgnoreCase("tif") || extension.equalsIgnoreCase("tiff"))
        return true;
    // The toolkit lists its formats in lower case, so "PNG" is lowered before the lookup.
    return QImageWriter::supportedImageFormats().contains(QByteArray(extension.c_str()).toLower());
}

bool refuseSave(String* reason, const QString& words)
{
    if (reason)
        *reason = stringFromQString(words);
    return false;
}

bool abandonSave(QSaveFile& file, const QString& writerWords, String* reason)
{
    // The words are taken before the cancel, which puts an error of its own on the file.
    const QString words = file.error() != QFileDevice::NoError ? file.errorString() : writerWords;
    file.cancelWriting();
    return refuseSave(reason, words);
}

bool commitSave(QSaveFile& file, String* reason)
{
    // The error text is read only after a failed commit.
    return file.commit() || refuseSave(reason, file.errorString());
}

bool qtImageLoader::save(
    String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize, String* reason)
{
    const String extension = path.extension();
    if (extension.equalsIgnoreCase("tif") || extension.equalsIgnoreCase("tiff"))
        return saveTiff(path, pixels, width, height, format, byteSize, reason);

    // All checks precede the file's opening, so a refused layout leaves an existing picture
    // untouched.
    if ((format != kImageRGB && format != kImageRGBA) || !pixels || !isValidImageLayout(width, height, format, byteSize))
        return refuseSave(reason, QString::fromLatin1(kUnsavedLayoutText));
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return refuseSave(reason, QStringLiteral("There is not enough memory for the picture."));
    const size_t step = static_cast<size_t>(bytesPerPixelOf(format));
    for (size_t row = 0; row < height; ++row) {
        // The same flip as in load: buffer row 0, the bottom, goes to the last scan line.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(height - 1 - row)));
        // The caller's rows follow one another without padding.
        const unsigned char* in = pixels + row * width * step;
        for (size_t x = 0; x < width; ++x, in += step)
            line[x] = qRgba(in[0], in[1], in[2], format == kImageRGBA ? in[3] : 255);
    }
    // QSaveFile writes to a temporary file beside the target and replaces the target only on
    // commit.
    QSaveFile file(qStringFromString(path));
    if (!file.open(QIODevice::WriteOnly))
        return refuseSave(reason, file.errorString());
    QImageWriter writer(&file, QByteArray(extension.c_str()));
    if (!writer.write(image))
        return abandonSave(file, writer.errorString(), reason);
    return commitSave(file, reason);
}
