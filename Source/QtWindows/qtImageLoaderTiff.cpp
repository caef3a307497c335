// The TIFF writer: libtiff encodes into the toolkit's save file, which
// replaces the target only once the whole file was written.
#include "qtImageLoader.h"

#include "qsStringConversion.h"

#include <QSaveFile>
#include <QString>

#include <tiffio.h>

namespace {

// Encodes an image as a deflate-compressed TIFF whose bytes go to a QSaveFile. saveTiff checks the
// layout, opens the save file and passes its address to TIFFClientOpen as the client handle, which
// is how the callbacks get back to the device here. writeImage sets the tags and sends the pixels
// as one strip. The TIFF handle is closed next, and the save file is committed or abandoned last.
QSaveFile& deviceOf(thandle_t handle)
{
    return *static_cast<QSaveFile*>(handle);
}

tmsize_t readFrom(thandle_t handle, void* data, tmsize_t size)
{
    return deviceOf(handle).read(static_cast<char*>(data), size);
}

tmsize_t writeTo(thandle_t handle, void* data, tmsize_t size)
{
    return deviceOf(handle).write(static_cast<const char*>(data), size);
}

// Turns a libtiff seek into an absolute position: with the device at 100, offset 8 and SEEK_CUR
// give 108. A whence other than SEEK_CUR or SEEK_END is taken as absolute, and a failed seek
// returns -1 cast to toff_t.
toff_t seekIn(thandle_t handle, toff_t offset, int whence)
{
    QSaveFile& device = deviceOf(handle);
    qint64 position = static_cast<qint64>(offset);
    if (whence == SEEK_CUR)
        position += device.pos();
    else if (whence == SEEK_END)
        position += device.size();
    if (!device.seek(position))
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(position);
}

// The save file is committed or cancelled by its owner.
int keepOpen(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return static_cast<toff_t>(deviceOf(handle).size());
}

// Zero tells libtiff that the file is not mapped into memory, so noUnmapping has nothing to undo.
int noMapping(thandle_t, void**, toff_t*)
{
    return 0;
}

void noUnmapping(thandle_t, void*, toff_t)
{
}

// Samples per pixel and photometric interpretation of a format; false for
// formats the writer does not take.
bool tiffLayoutOf(int format, uint16_t* samples, uint16_t* photometric)
{
    switch (format) {
    case kImageRGBA:
        *samples = 4;
        *photometric = PHOTOMETRIC_RGB;
        return true;
    case kImageRGB:
        *samples = 3;
        *photometric = PHOTOMETRIC_RGB;
        return true;
    case kImageGrey:
        *samples = 1;
        *photometric = PHOTOMETRIC_MINISBLACK;
        return true;
    default:
        return false;
    }
}

// TIFF rows run top down; the buffer starts with the bottom row.
bool writeImage(TIFF* tiff, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize)
{
    uint16_t samples = 0;
    uint16_t photometric = 0;
    // The result can be ignored because saveTiff has already refused formats without a layout.
    tiffLayoutOf(format, &samples, &photometric);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    // RGB photometry accounts for three samples, so the fourth must be declared: it is alpha, and
    // the colours are not multiplied by it.
    if (format == kImageRGBA) {
        const uint16_t alpha[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, alpha);
    }
    const size_t rowBytes = byteSize / height;
    unsigned char* topDown = new unsigned char[byteSize];
    for (size_t row = 0; row < height; ++row) {
        // With height 3, row 0 copies source row 2 and row 2 copies source row 0.
        const unsigned char* from = pixels + (height - 1 - row) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i)
            topDown[row * rowBytes + i] = from[i];
    }
    const bool written = TIFFWriteEncodedStrip(tiff, 0, topDown, static_cast<tmsize_t>(byteSize)) != -1;
    delete[] topDown;
    return written;
}

} // namespace

bool qtImageLoader::saveTiff(
    String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize, String* reason)
{
    uint16_t samples = 0;
    uint16_t photometric = 0;
    // Checked before the save file is opened, so a refused image never touches the target.
    if (!pixels || !tiffLayoutOf(format, &samples, &photometric) || !isValidImageLayout(width, height, format, byteSize))
        return refuseSave(reason, QString::fromLatin1(kUnsavedLayoutText));
    QSaveFile file(qStringFromString(path));
    if (!file.open(QIODevice::WriteOnly))
        return refuseSave(reason, file.errorString());
    TIFF* tiff = TIFFClientOpen(path.c_str(), "w", &file, readFrom, writeTo, seekIn, keepOpen, sizeOf, noMapping, noUnmapping);
    if (!tiff)
        return abandonSave(file, QStringLiteral("The TIFF writer could not start."), reason);
    bool written = writeImage(tiff, pixels, width, height, format, byteSize);
    // Closing writes the directory; a failure there is a failed save too.
    if (TIFFFlush(tiff) != 1)
        written = false;
    // Closed before either outcome, since libtiff can still reach the save file through the
    // callbacks until then.
    TIFFClose(tiff);
    if (!written)
        return abandonSave(file, QStringLiteral("The TIFF writer failed."), reason);
    return commitSave(file, reason);
}
