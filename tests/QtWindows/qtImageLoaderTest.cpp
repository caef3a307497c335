/*
 * Checks how pictures are read and written: TGA through readTga(), other kinds through the
 * toolkit, and TIFF files by reading them back with libtiff. Small helpers build files byte by
 * byte or bend encoded ones, the fixture writes them to a temporary folder, and its load() returns
 * the pixels as a vector. Pixels in memory are RGBA after loading and start with the bottom row,
 * so most expected values are the file's rows and colours turned round. For refused files the
 * tests look at the reason given, at outputs left alone and, where size is the issue, at the peak
 * of memory used. Tests that install the fixture's loader globally take it out again before they
 * end.
 */
#include "qtImageLoader.h"

#include "AllocationPeak.h"
#include "scene/Material.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The 18 bytes in front of a TGA picture, with the origin fields left at 0. Two-byte numbers go
// low byte first: a width of 4096, 0x1000, is stored as 0x00, 0x10. Type 2 is plain true colour
// and 10 its run-length form; the descriptor's 0x20 means top row first and 0x10 right to left.
// Nothing is checked here, so a test can ask for a header that contradicts its data.
Bytes tgaHeader(int type, int width, int height, int depth, int descriptor = 0, int idLength = 0, int colourMapType = 0, int colourMapLength = 0, int colourMapBits = 0)
{
    return {static_cast<unsigned char>(idLength), static_cast<unsigned char>(colourMapType), static_cast<unsigned char>(type), 0, 0,
            static_cast<unsigned char>(colourMapLength & 0xFF), static_cast<unsigned char>(colourMapLength >> 8),
            static_cast<unsigned char>(colourMapBits), 0, 0, 0, 0,
            static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>(width >> 8),
            static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(height >> 8),
            static_cast<unsigned char>(depth), static_cast<unsigned char>(descriptor)};
}

// The head is a copy, so a header kept in a variable can be used again after joining.
Bytes joined(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes bytesOf(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

// A small picture with detail in every block, so that its JPEG has a scan
// of some length.
QImage noisePicture(int side)
{
    // Worked out from x and y instead of drawn at random, so each run encodes the same picture. At
    // x = 2, y = 1 red is 2 * 53 + 17 = 123, green 4 + 1 = 5 and blue 3 + 2 = 5.
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgb((x * 53 + y * 17) & 255, (x * x + y) & 255, (y * y * 3 + x) & 255));
    return picture;
}

// Encodes in memory through the toolkit, so that the bytes can be cut or changed before they reach
// a file.
Bytes encoded(const QImage& picture, const char* kind)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, kind));
    return bytesOf(data);
}

// Returns the place of the 0xFF in front of the first such marker. The bound i + 1 keeps the
// second read inside the data, also when the data is empty. A missing marker fails the test but
// still returns 0, so the caller goes on with the start of the file.
size_t markerAt(const Bytes& jpeg, unsigned char marker)
{
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker)
            return i;
    ADD_FAILURE() << "no marker " << int(marker);
    return 0;
}

// A JPEG whose frame header claims another size than its scan was coded for.
Bytes jpegClaiming(Bytes jpeg, int width, int height)
{
    // After the two marker bytes come two of length and one of precision, so the height starts at
    // 5 and the width at 7. JPEG stores the high byte first: 16384, 0x4000, becomes 0x40, 0x00.
    // Only the claim changes; the coded scan stays that of the small picture.
    const size_t frame = markerAt(jpeg, 0xC0);
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[frame + 8] = static_cast<unsigned char>(width & 0xFF);
    return jpeg;
}

Bytes cutInsideScan(Bytes jpeg)
{
    // Counted from the scan marker. With three colour components the scan's header takes 14 of the
    // 40 bytes, so 26 bytes of coded picture are left: the headers are whole and the decoder
    // starts, but it cannot finish.
    jpeg.resize(markerAt(jpeg, 0xDA) + 40);
    return jpeg;
}

// A GIF of one pixel's image data: a logical screen, and one frame placed
// within it or, when it says so, far outside.
Bytes gifWithFrame(int screenWidth, int screenHeight, int left, int top, int width, int height)
{
    // GIF stores the low byte first, the other way round from JPEG: 10000, 0x2710, is written as
    // 0x10, 0x27. The frame has its own place and size after the comma, so it can disagree with
    // the screen.
    const auto low = [](int v) { return static_cast<unsigned char>(v & 0xFF); };
    const auto high = [](int v) { return static_cast<unsigned char>(v >> 8); };
    return { 'G', 'I', 'F', '8', '9', 'a', low(screenWidth), high(screenWidth), low(screenHeight), high(screenHeight),
        0x80, 0, 0, 0, 0, 0, 255, 255, 255, ',', low(left), high(left), low(top), high(top), low(width), high(width),
        low(height), high(height), 0, 2, 2, 0x44, 0x01, 0, ';' };
}

// The frame fills the screen but its data is still that of one pixel, so a large screen here is a
// claim the file cannot back.
Bytes gifWithScreen(int width, int height)
{
    return gifWithFrame(width, height, 0, 0, width, height);
}

class ImageLoaderTest : public ::testing::Test {
protected:
    // Only builds the path and creates nothing, so it also serves for files that are meant to be
    // missing.
    String pathOf(const char* name) const { return String(directory.filePath(name).toUtf8().constData()); }

    String writeFile(const char* name, const Bytes& bytes) const
    {
        // Opening for writing empties an existing file, so loops can use one name for case after
        // case. The file is closed when this function returns, before anyone reads it.
        QFile file(directory.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return pathOf(name);
    }

    // Loads through the loader; the buffer is returned as a vector and freed.
    bool load(const String& path, Bytes* pixels, size_t* width = nullptr, size_t* height = nullptr)
    {
        // Starts as null so that the delete[] below does no harm when a refused load hands nothing
        // out.
        unsigned char* buffer = nullptr;
        size_t w = 0, h = 0, size = 0;
        int format = -1;
        const bool ok = loader.load(path, &buffer, &w, &h, &format, &size);
        if (ok) {
            // Whatever the file held, a loaded picture comes back with four bytes a pixel, which
            // is what the size has to agree with.
            EXPECT_EQ(format, kImageRGBA);
            EXPECT_EQ(size, w * h * 4);
            pixels->assign(buffer, buffer + size);
        }
        // The buffer belongs to the caller after a load, and this frees it once its pixels have
        // been copied. On failure the caller's vector is left as it was.
        delete[] buffer;
        if (width)
            *width = w;
        if (height)
            *height = h;
        return ok;
    }

    // Removes the folder and its files when the test ends. Each test has a fixture of its own, so
    // no file is carried over from one to the next.
    QTemporaryDir directory;
    qtImageLoader loader;
};

} // namespace

TEST_F(ImageLoaderTest, TgaPixelCases)
{
    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;
    };
    // TGA stores blue first, so 0x10, 0x20, 0x30 comes out as 0x30, 0x20, 0x10. In 16-bit pixels
    // each colour has five bits, moved up by three: 31 becomes 248, 0xF8; the top bit gives alpha
    // 0x80 or 0. A packet's low seven bits plus one are its pixel count and its top bit marks a
    // run: 0x83 is a run of 4, 0x01 two separate pixels, 0x80 a run of one.
    const Case cases[] = {
        {"24-bit pixels are opaque", joined(tgaHeader(2, 2, 1, 24), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}),
         {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0xFF}},
        {"32-bit pixels keep their alpha", joined(tgaHeader(2, 1, 1, 32), {1, 2, 3, 4}), {3, 2, 1, 4}},
        {"16-bit with the attribute bit", joined(tgaHeader(2, 1, 1, 16), {0xFF, 0xFF}), {0xF8, 0xF8, 0xF8, 0x80}},
        {"16-bit without the attribute bit", joined(tgaHeader(2, 1, 1, 16), {0xFF, 0x7F}), {0xF8, 0xF8, 0xF8, 0x00}},
        {"run packet 0x83 writes four pixels", joined(tgaHeader(10, 4, 1, 24), {0x83, 1, 2, 3}),
         {3, 2, 1, 255, 3, 2, 1, 255, 3, 2, 1, 255, 3, 2, 1, 255}},
        {"raw packet then run packet", joined(tgaHeader(10, 3, 1, 24), {0x01, 1, 1, 1, 2, 2, 2, 0x80, 3, 3, 3}),
         {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255}},
        {"top-left origin is turned bottom row first", joined(tgaHeader(2, 1, 2, 24, 0x20), {1, 1, 1, 2, 2, 2}),
         {2, 2, 2, 255, 1, 1, 1, 255}},
        {"right-to-left origin is mirrored", joined(tgaHeader(2, 2, 1, 24, 0x10), {1, 1, 1, 2, 2, 2}),
         {2, 2, 2, 255, 1, 1, 1, 255}},
    };
    for (const Case& c : cases) {
        Bytes pixels;
        ASSERT_TRUE(load(writeFile("case.tga", c.file), &pixels)) << c.name;
        EXPECT_EQ(pixels, c.expected) << c.name;
    }
}

TEST_F(ImageLoaderTest, TgaSkipsImageIdAndColourMap)
{
    // The id takes 20 bytes and the map 256 entries of 3 bytes, 768, so the pixel starts at 18 +
    // 20 + 768 = 806. The filler 0xEE is in none of the expected values, so a reader that skips
    // too little shows it. The extension in capitals has to work as well.
    Bytes file = tgaHeader(2, 1, 1, 24, 0, 20, 1, 256, 24);
    file.resize(18 + 20 + 768, 0xEE);
    file.insert(file.end(), {7, 8, 9});
    Bytes pixels;
    size_t width = 0;
    ASSERT_TRUE(load(writeFile("mapped.TGA", file), &pixels, &width));
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(pixels, (Bytes{9, 8, 7, 255}));
}

TEST_F(ImageLoaderTest, HostileTgaFilesAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        Bytes file;
        TgaError expected;
    };
    Bytes fullHeaderOnly = tgaHeader(2, 2, 2, 24);
    // Sizes are judged before any pixel. 16384 x 16384 x 4 is 1 GiB and over the bound; 4096 x
    // 4096 x 4 is 64 MiB and within it, so there the short file is the reason. Even as runs of 128
    // that picture needs 131072 packets, far more than the one given. Among the small ones, 0x85
    // is a run of 6 and 0x02 a packet of 3 where the picture has 2 pixels; the cut packet needs 9
    // bytes and finds 7.
    const Case cases[] = {
        { "65535 x 65535", joined(tgaHeader(2, 65535, 65535, 32), { 1, 2, 3, 4 }), TgaError::TooLarge },
        { "16384 x 16384, more than the decode bound", joined(tgaHeader(2, 16384, 16384, 32), { 1, 2, 3, 4 }),
            TgaError::TooLarge },
        { "4096 x 4096 claimed by a tiny file", joined(tgaHeader(2, 4096, 4096, 32), { 1, 2, 3, 4 }),
            TgaError::Truncated },
        { "run-length picture claimed by a tiny file", joined(tgaHeader(10, 4096, 4096, 32), { 0xFF, 1, 2, 3, 4 }),
            TgaError::Truncated },
        { "width 0", tgaHeader(2, 0, 5, 24), TgaError::BadSize },
        { "run past the last pixel", joined(tgaHeader(10, 2, 1, 24), { 0x85, 1, 2, 3 }), TgaError::RunPastEnd },
        { "raw packet past the last pixel", joined(tgaHeader(10, 2, 1, 24), { 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9 }),
            TgaError::RunPastEnd },
        { "uncompressed data cut short", joined(fullHeaderOnly, { 1, 2, 3, 4, 5 }), TgaError::Truncated },
        { "raw packet cut short", joined(tgaHeader(10, 3, 1, 24), { 0x02, 1, 2, 3, 4, 5, 6, 0x00 }),
            TgaError::Truncated },
        { "header cut short", Bytes(10, 0), TgaError::Truncated },
        { "image id beyond the end", joined(tgaHeader(2, 1, 1, 24, 0, 200), { 1, 2, 3 }), TgaError::Truncated },
        { "colour map beyond the end", joined(tgaHeader(2, 1, 1, 24, 0, 0, 1, 65535, 32), { 1, 2, 3 }),
            TgaError::Truncated },
        { "8-bit depth", joined(tgaHeader(2, 1, 1, 8), { 1 }), TgaError::UnsupportedDepth },
        { "colour-mapped type", joined(tgaHeader(1, 1, 1, 24), { 1, 2, 3 }), TgaError::UnsupportedType },
        { "colour map type 2", joined(tgaHeader(2, 1, 1, 24, 0, 0, 2), { 1, 2, 3 }), TgaError::UnsupportedColourMap },
    };
    for (const Case& c : cases) {
        const String path = writeFile("hostile.tga", c.file);
        unsigned char* pixels = nullptr;
        // Values no refused read should touch; 0 would not tell an untouched width from one that
        // was cleared.
        size_t width = 99, height = 99;
        EXPECT_EQ(readTga(path, &pixels, &width, &height), c.expected) << c.name;
        EXPECT_EQ(pixels, nullptr) << c.name;
        EXPECT_EQ(width, 99u) << "nothing is handed out: " << c.name;
        // The same file again through the loader, which has to refuse whatever the reader does.
        Bytes loaded;
        EXPECT_FALSE(load(path, &loaded)) << c.name;
    }
    unsigned char* pixels = nullptr;
    size_t width = 0, height = 0;
    EXPECT_EQ(readTga(pathOf("missing.tga"), &pixels, &width, &height), TgaError::CannotOpen);
}

// Run-length packets cover 128 pixels in 3 bytes, so a file of 1.5 MB may
// honestly hold a picture beyond the decode bound.
TEST_F(ImageLoaderTest, RunLengthTgaBeyondTheDecodeBoundIsRefused)
{
    // 8192 x 8193 x 4 is 268,468,224 bytes, one row more than 256 MiB. The ASSERT stops the test
    // should the bound ever be raised past this, since the refusal below would then mean nothing.
    const int width = 8192, height = 8193;
    ASSERT_GT(uint64_t(width) * height * 4, kMaxDecodedImageBytes);
    Bytes file = tgaHeader(10, width, height, 16);
    // Rounded up so that a last partial run would be counted; here 67,117,056 pixels divide evenly
    // into 524,352 packets. At 3 bytes each that makes 1,573,056 bytes, enough for each pixel
    // claimed, so the file cannot be refused as too short.
    const size_t packets = (size_t(width) * height + 127) / 128;
    for (size_t i = 0; i < packets; ++i)
        file.insert(file.end(), { 0xFF, 0x00, 0x7C });
    const String path = writeFile("long.tga", file);
    unsigned char* pixels = nullptr;
    size_t w = 0, h = 0;
    // Started after the file has been built and written, so that it watches the read. The limit of
    // 16 MiB has room for the file's 1.5 MB but not for the 268 MB of pixels.
    AllocationPeak peak;
    EXPECT_EQ(readTga(path, &pixels, &w, &h), TgaError::TooLarge);
    EXPECT_LT(peak.bytes(), size_t(16) << 20);
    EXPECT_EQ(pixels, nullptr);
}

// Each file is a few dozen or hundred bytes; before the bounds, some made
// the toolkit decode up to 1 GiB of invented pixels.
TEST_F(ImageLoaderTest, HostileToolkitPicturesAreRefusedBeforeDecoding)
{
    // The larger picture is for the cut scan, where the header tells the truth; the smaller one
    // gets a false size written over it.
    const Bytes jpeg = encoded(noisePicture(64), "jpg");
    const Bytes small = encoded(noisePicture(16), "jpg");
    Bytes png = encoded(noisePicture(16), "png");
    // The closing chunk of a PNG is 12 bytes long, so taking off 20 also cuts into the picture
    // data before it.
    png.resize(png.size() - 20);
    Bytes junk(113);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<unsigned char>(i * 37 + 11);
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;
        ImageProblem expected;
    };
    // Three different grounds. TooLarge goes by the claim alone: 10000 x 10000 x 4 is 400 MB, and
    // the far frame ends 20001 pixels out on each side. ImplausibleSize is for claims within the
    // bound that so few bytes cannot fill, such as 4096 x 4096 from a 16 x 16 scan. Damaged is for
    // a believable size whose data stops early. The kind comes from the content, so junk named
    // .gif and an empty file are both UnknownKind.
    const Case cases[] = {
        { "JPEG claiming 16384 x 16384, cut inside its scan", "huge.jpg",
            cutInsideScan(jpegClaiming(small, 16384, 16384)), ImageProblem::TooLarge },
        { "whole JPEG claiming 4096 x 4096", "tall.jpg", jpegClaiming(small, 4096, 4096),
            ImageProblem::ImplausibleSize },
        { "JPEG cut inside its scan", "cut.jpg", cutInsideScan(jpeg), ImageProblem::Damaged },
        { "GIF with a 10000 x 10000 screen", "screen.gif", gifWithScreen(10000, 10000), ImageProblem::TooLarge },
        { "GIF with a 2000 x 2000 screen", "wide.gif", gifWithScreen(2000, 2000), ImageProblem::ImplausibleSize },
        { "GIF whose frame lies far outside its one-pixel screen", "far.gif", gifWithFrame(1, 1, 20000, 20000, 1, 1),
            ImageProblem::TooLarge },
        { "GIF name without a GIF inside", "junk.gif", junk, ImageProblem::UnknownKind },
        { "PNG cut short", "cut.png", png, ImageProblem::Damaged },
        { "empty file", "empty.png", {}, ImageProblem::UnknownKind },
    };
    for (const Case& c : cases) {
        const String path = writeFile(c.file, c.bytes);
        unsigned char* pixels = nullptr;
        size_t width = 0, height = 0, size = 0;
        int format = -1;
        ImageProblem problem = ImageProblem::None;
        AllocationPeak peak;
        EXPECT_FALSE(loader.load(path, &pixels, &width, &height, &format, &size, &problem)) << c.name;
        // Shows that the refusal came before the decoding: the 4096 x 4096 claim alone would take
        // 64 MiB of pixels.
        EXPECT_LT(peak.bytes(), size_t(16) << 20) << c.name;
        EXPECT_EQ(problem, c.expected) << c.name;
        EXPECT_EQ(pixels, nullptr) << c.name;
    }
}

TEST_F(ImageLoaderTest, RefusedTextureLeavesTheMaterialUntexturedWithTheReason)
{
    // A material loads its texture through the installed loader. This one is a member of the
    // fixture and goes with it, hence the reset to null at the end; the checks between are
    // EXPECTs, so a failure does not skip that reset.
    setImageLoader(&loader);
    Material material;
    ImageProblem problem = ImageProblem::None;
    const String path
        = writeFile("huge.jpg", cutInsideScan(jpegClaiming(encoded(noisePicture(16), "jpg"), 16384, 16384)));
    EXPECT_FALSE(material.setTexture(path, &problem));
    EXPECT_FALSE(material.hasTexture());
    EXPECT_EQ(problem, ImageProblem::TooLarge);
    EXPECT_STREQ(imageProblemText(problem), "The picture is too large to load.");
    setImageLoader(nullptr);
}

TEST_F(ImageLoaderTest, ToolkitFormatsLoadBottomRowFirst)
{
    // This format keeps colours apart from alpha, so green 20 under alpha 128 comes back as
    // exactly 20. Red marks the top row and green the bottom one.
    QImage picture(3, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 3; ++x) {
        picture.setPixel(x, 0, qRgba(10 + x, 0, 0, 255)); // top row
        picture.setPixel(x, 1, qRgba(0, 20 + x, 0, 128)); // bottom row
    }
    // Only the text after the last dot picks the TGA reader; the toolkit's
    // kind comes from the content.
    for (const char* name : { "rows.png", "rows.tga.png", "rows.jpg" }) {
        // Written as PNG under each name, so "rows.jpg" has a misleading extension and still has
        // to load.
        ASSERT_TRUE(picture.save(directory.filePath(name), "png"));
        Bytes pixels;
        size_t width = 0, height = 0;
        ASSERT_TRUE(load(pathOf(name), &pixels, &width, &height)) << name;
        EXPECT_EQ(width, 3u);
        EXPECT_EQ(height, 2u);
        // The first pixel in memory is the bottom left one: green 20 at index 1 and alpha 128 at
        // 3. The next pixel's green is at 4 + 1. A row is 3 x 4 = 12 bytes, so index 12 is the red
        // of the top row's first pixel, 10.
        EXPECT_EQ(pixels[1], 20);
        EXPECT_EQ(pixels[3], 128);
        EXPECT_EQ(pixels[4 + 1], 21);
        EXPECT_EQ(pixels[12], 10);
    }
    Bytes pixels;
    // Neither a file of three stray bytes nor a missing one may load.
    EXPECT_FALSE(load(writeFile("garbage.png", {1, 2, 3}), &pixels));
    EXPECT_FALSE(load(pathOf("missing.png"), &pixels));
}

TEST_F(ImageLoaderTest, ToolkitSavesBottomRowLastAndRgbOpaque)
{
    // Rows follow each other without padding: 1 x 2 pixels of 3 bytes make the 6 that are passed
    // as the size.
    const unsigned char rgb[] = {1, 2, 3, 4, 5, 6}; // 1 x 2: bottom row first
    ASSERT_TRUE(loader.save(pathOf("saved.png"), rgb, 1, 2, kImageRGB, sizeof rgb, nullptr));
    const QImage saved(directory.filePath("saved.png"));
    ASSERT_FALSE(saved.isNull());
    // Row 0 of the saved picture is its top, which is the second row in memory. RGB has no alpha,
    // so it is saved as 255.
    EXPECT_EQ(saved.pixel(0, 0), qRgba(4, 5, 6, 255));
    EXPECT_EQ(saved.pixel(0, 1), qRgba(1, 2, 3, 255));

    const unsigned char rgba[] = {1, 2, 3, 40};
    ASSERT_TRUE(loader.save(pathOf("alpha.png"), rgba, 1, 1, kImageRGBA, sizeof rgba, nullptr));
    // The colours come back as given, not scaled by the alpha of 40.
    EXPECT_EQ(QImage(directory.filePath("alpha.png")).pixel(0, 0), qRgba(1, 2, 3, 40));
}

TEST_F(ImageLoaderTest, RefusedSavesLeaveThePreviousFile)
{
    const unsigned char rgb[] = {9, 9, 9};
    const unsigned char grey[] = {5};
    // A good file first, so that the refused saves below have something they could spoil.
    ASSERT_TRUE(loader.save(pathOf("kept.png"), rgb, 1, 1, kImageRGB, 3, nullptr));
    EXPECT_FALSE(loader.save(pathOf("kept.png"), grey, 1, 1, kImageGrey, 1, nullptr)) << "the toolkit path takes no grey";
    // Two RGB pixels need 6 bytes and only 3 are offered; writing them would read past the end of
    // the array.
    EXPECT_FALSE(loader.save(pathOf("kept.png"), rgb, 2, 1, kImageRGB, 3, nullptr)) << "size disagrees with the sides";
    EXPECT_EQ(QImage(directory.filePath("kept.png")).pixel(0, 0), qRgba(9, 9, 9, 255));

    // With no earlier file, a refusal must not leave an empty or partial one behind, neither from
    // the toolkit's writer nor, below, from the TIFF one.
    EXPECT_FALSE(loader.save(pathOf("new.png"), grey, 1, 1, kImageGrey, 1, nullptr));
    EXPECT_FALSE(QFile::exists(directory.filePath("new.png")));
    EXPECT_FALSE(loader.save(pathOf("odd.tif"), grey, 1, 1, 7, 1, nullptr));
    EXPECT_FALSE(QFile::exists(directory.filePath("odd.tif")));
    EXPECT_FALSE(loader.save(pathOf("nowhere/x.tif"), grey, 1, 1, kImageGrey, 1, nullptr));
}

// A save that fails says why: the system's words for a folder that is not
// there, the picture's for pixels no writer takes, and a name whose
// extension no writer has, through the image's own save.
TEST_F(ImageLoaderTest, ARefusedSaveSaysWhy)
{
    const unsigned char rgb[] = {9, 9, 9};
    const unsigned char grey[] = {5};
    // The first two rows have pixels their writer takes, so only the folder can be at fault; the
    // last two have a folder that exists, so only the layout can.
    const struct {
        const char* name;
        const unsigned char* pixels;
        int format;
        const char* reason;
    } cases[] = {
        { "nowhere/x.png", rgb, kImageRGB, "No such file or directory" },
        { "nowhere/x.tif", grey, kImageGrey, "No such file or directory" },
        { "grey.png", grey, kImageGrey, kUnsavedLayoutText },
        { "odd.tif", grey, 7, kUnsavedLayoutText },
    };
    for (const auto& c : cases) {
        String reason;
        EXPECT_FALSE(loader.save(pathOf(c.name), c.pixels, 1, 1, c.format, size_t(bytesPerPixelOf(c.format)), &reason));
        EXPECT_STREQ(reason.c_str(), c.reason) << c.name;
    }

    // Image's own save goes through the installed loader, so this part needs it set, and taken out
    // again before the fixture goes.
    setImageLoader(&loader);
    Image image(1, 1, kImageRGB);
    String reason;
    EXPECT_FALSE(image.save(pathOf("map.xyz"), &reason));
    EXPECT_STREQ(reason.c_str(), "Images of type .xyz cannot be written.");
    // The same image under a name that has a writer: the refusal before it was about the extension
    // and not the pixels.
    EXPECT_TRUE(image.save(pathOf("map.png"), &reason));
    setImageLoader(nullptr);
}

TEST_F(ImageLoaderTest, TiffRoundTripOfEveryFormat)
{
    struct Case {
        int format;
        uint16_t samples;
        uint16_t photometric;
    };
    const Case cases[] = {
        {kImageGrey, 1, PHOTOMETRIC_MINISBLACK},
        {kImageRGB, 3, PHOTOMETRIC_RGB},
        {kImageRGBA, 4, PHOTOMETRIC_RGB},
    };
    for (const Case& c : cases) {
        // Sides that differ, so that width and height cannot be swapped unseen.
        const size_t width = 3, height = 2;
        const size_t rowBytes = width * c.samples;
        Bytes pixels(rowBytes * height);
        // The longest case has 24 bytes and ends at 23 * 7 + 1 = 162, so no value wraps or
        // repeats, and a swapped row or colour shows.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 7 + 1);
        const String path = pathOf("round.TIF");
        ASSERT_TRUE(loader.save(path, pixels.data(), width, height, c.format, pixels.size(), nullptr)) << c.format;

        // Read back with libtiff directly and not through the loader, so that a mistake made alike
        // in saving and loading cannot cancel itself out.
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tiff, nullptr);
        // TIFFGetField writes through untyped pointers, so these widths have to match the tags: 32
        // bits for the sides, 16 for the rest.
        uint32_t w = 0, h = 0;
        uint16_t bits = 0, samples = 0, photometric = 0, compression = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_EQ(bits, 8);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(photometric, c.photometric);
        EXPECT_EQ(compression, COMPRESSION_ADOBE_DEFLATE);
        Bytes line(static_cast<size_t>(TIFFScanlineSize(tiff)));
        for (uint32_t row = 0; row < h; ++row) {
            ASSERT_EQ(TIFFReadScanline(tiff, line.data(), row), 1);
            // The file has the top row first and memory the bottom row. For RGB, with 9 bytes a
            // row and 2 rows, file row 0 is bytes 9 to 17 in memory and file row 1 is bytes 0 to
            // 8.
            const Bytes expected(pixels.begin() + static_cast<long>((height - 1 - row) * rowBytes),
                                 pixels.begin() + static_cast<long>((height - row) * rowBytes));
            EXPECT_EQ(line, expected) << "format " << c.format << ", file row " << row;
        }
        TIFFClose(tiff);
    }
}

TEST_F(ImageLoaderTest, ToolkitPicturesAboveTheSizeLimitAreRefused)
{
    // One pixel wider than allowed, a single row high and otherwise whole, so its width is the one
    // thing to refuse it for.
    QImage wide(static_cast<int>(kMaxImageSide) + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    ASSERT_TRUE(wide.save(directory.filePath("wide.png"), "png"));
    unsigned char* pixels = nullptr;
    size_t width = 0, height = 0, size = 0;
    int format = -1;
    ImageProblem problem = ImageProblem::None;
    EXPECT_FALSE(loader.load(pathOf("wide.png"), &pixels, &width, &height, &format, &size, &problem));
    EXPECT_EQ(problem, ImageProblem::TooLarge);
}
