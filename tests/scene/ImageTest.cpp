/*
 * Exercises the in-memory picture type: building and copying it, loading and saving, editing
 * pixels and channels, drawing lines and triangles, sampling and resizing. Two helpers turn the
 * raw byte buffer into colours and into the set of non-black positions, so a drawing test can
 * compare exactly which pixels changed. File access goes through a loader object that registers
 * itself when a test constructs it, which is why the checks for a missing loader come before that
 * construction. Each test builds its own images, so no pixels pass from one test to another.
 */
#include "scene/Image.h"

#include "support/MemoryImageLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

struct Rgb {
    int r, g, b;
};

// Pixels lie row after row without padding, so (1, 2) in a 5 wide RGBA image starts at byte (1 + 2
// * 5) * 4 = 44. There is no bounds check, and three bytes are read whatever the format, so call
// it for RGB and RGBA images; in a grey one the second and third byte would belong to the
// neighbours.
Rgb colourAt(const Image& image, size_t x, size_t y)
{
    const unsigned char* p = image.pixels() + (x + y * image.width) * static_cast<size_t>(image.bytesPerPixel);
    return {p[0], p[1], p[2]};
}

// A pixel counts as painted when one of its colour bytes is not 0; alpha is ignored. Drawing in
// black therefore leaves no trace here, and the tests draw in other colours. The set makes the
// comparison independent of the drawing order.
std::set<std::pair<size_t, size_t>> paintedPixels(const Image& image)
{
    std::set<std::pair<size_t, size_t>> painted;
    for (size_t y = 0; y < image.height; ++y)
        for (size_t x = 0; x < image.width; ++x) {
            const Rgb c = colourAt(image, x, y);
            if (c.r || c.g || c.b)
                painted.insert({x, y});
        }
    return painted;
}

} // namespace

TEST(ImageTest, ConstructionSizesAndFormats)
{
    // A negative side is replaced by 10, so the buffer takes 10 * 4 * 3 = 120 bytes, and it starts
    // out black.
    Image rgb(-3, 4, kImageRGB);
    EXPECT_EQ(rgb.width, 10u);
    EXPECT_EQ(rgb.height, 4u);
    EXPECT_EQ(rgb.byteSize, 120u);
    EXPECT_EQ(rgb.bytesPerPixel, 3);
    EXPECT_EQ(paintedPixels(rgb).size(), 0u);

    EXPECT_EQ(Image(2, 2, kImageRGBA).byteSize, 16u);
    EXPECT_EQ(Image(2, 2, kImageGrey).byteSize, 4u);
    // A format number that is none of the known ones falls back to one byte per pixel.
    EXPECT_EQ(Image(2, 2, 7).bytesPerPixel, 1);

    // Sides the program will never allocate give an image without pixels.
    EXPECT_FALSE(Image(static_cast<int>(kMaxImageSide) + 1, 4, kImageRGBA).hasPixels());
    // Zero is not replaced the way the negative side above is; it gives no pixels at all.
    EXPECT_FALSE(Image(0, 4, kImageRGBA).hasPixels());
}

TEST(ImageTest, CopyAndClear)
{
    Image image(3, 2, kImageRGBA);
    image.setPixel(1, 1, 9, 8, 7);
    image.name = "pic.png";
    Image copy(image);
    // The copy must own its own buffer. Sharing the pointer would let an edit or a clear of one
    // image reach the other.
    EXPECT_NE(copy.pixels(), image.pixels());
    EXPECT_EQ(colourAt(copy, 1, 1).g, 8);
    EXPECT_STREQ(copy.name.c_str(), "pic.png");
    copy.clear();
    EXPECT_FALSE(copy.hasPixels());
    EXPECT_EQ(copy.width, 0u);
    // Clearing drops pixels, sides and name but leaves the format as it was.
    EXPECT_EQ(copy.format, kImageRGBA);
    EXPECT_TRUE(copy.name.isEmpty());
}

TEST(ImageTest, LayoutCheckRefusesSizesThatDisagree)
{
    // The byte count has to equal width * height * bytes per pixel, here 3 * 2 * 4 = 24; 18 would
    // fit the same sides in RGB. The last two calls have matching products, 0 and kMaxImageSide +
    // 1, and are refused for their sides alone.
    EXPECT_TRUE(isValidImageLayout(3, 2, kImageRGBA, 24));
    EXPECT_FALSE(isValidImageLayout(3, 2, kImageRGBA, 18));
    EXPECT_FALSE(isValidImageLayout(0, 2, kImageRGB, 0));
    EXPECT_FALSE(isValidImageLayout(kMaxImageSide + 1, 1, kImageGrey, kMaxImageSide + 1));
}

// Why a picture was not saved, before any loader is asked.
TEST(ImageTest, ASaveThatCannotBeginSaysWhy)
{
    Image image(2, 2, kImageRGB);
    String reason;
    // No loader has been constructed yet in this test, so this reason can be seen only before the
    // next declaration.
    EXPECT_FALSE(image.save("a.png", &reason));
    EXPECT_STREQ(reason.c_str(), "No image writer is available.");
    MemoryImageLoader loader;
    const Image empty;
    // In the second path the dot belongs to the directory, so the search for an extension has to
    // stop at the last slash.
    const struct {
        const Image& image;
        const char* path;
        const char* reason;
    } cases[] = {
        { image, "nmap", "The name has no extension to tell the image type." },
        { image, "maps.v2/nmap", "The name has no extension to tell the image type." },
        { empty, "empty.png", "The picture is empty." },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.image.save(c.path, &reason)) << c.path;
        EXPECT_STREQ(reason.c_str(), c.reason) << c.path;
    }
    // The loader was registered during all three refusals, and an empty file list shows that none
    // of them got as far as writing.
    EXPECT_TRUE(loader.files.empty());
}

TEST(ImageTest, LoadAndSaveGoThroughTheRegisteredLoader)
{
    {
        Image image;
        ImageProblem problem = ImageProblem::None;
        EXPECT_FALSE(image.load("a.png", &problem)) << "no loader registered";
        EXPECT_EQ(problem, ImageProblem::NoLoader);
    }
    MemoryImageLoader loader;
    const unsigned char teal[4] = {0, 128, 128, 255};
    // A 3 x 2 picture filled from four bytes per pixel holds 24 bytes, the size that the saved
    // copy must have again below.
    loader.addPicture("a.png", 3, 2, teal);
    Image image("a.png");
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.bytesPerPixel, 4);
    EXPECT_STREQ(image.name.c_str(), "a.png");
    EXPECT_TRUE(image.save("b.png"));
    EXPECT_EQ(loader.files["b.png"].bytes.size(), 24u);

    ImageProblem problem = ImageProblem::None;
    // The image still holds the picture from a.png here. A failed load must not leave the old
    // pixels or name behind, since a caller could take them for the new file.
    EXPECT_FALSE(image.load("missing.png", &problem));
    EXPECT_EQ(problem, ImageProblem::CannotOpen);
    EXPECT_FALSE(image.hasPixels());
    EXPECT_TRUE(image.name.isEmpty());

    // A loader whose byte size disagrees with its sides is refused.
    loader.files["short.png"] = loader.files["a.png"];
    // 3 * 2 * 4 needs 24 bytes, so a buffer of 20 would be read past its end if the sides were
    // believed.
    loader.files["short.png"].bytes.resize(20);
    EXPECT_FALSE(image.load("short.png", &problem));
    EXPECT_EQ(problem, ImageProblem::Damaged);
    EXPECT_FALSE(image.hasPixels());
    // A loader and a good extension are both present, so the lack of pixels is what refuses this
    // save.
    EXPECT_FALSE(Image().save("c.png"));
}

// The decode bounds: a side of 0 is damage; beyond the absolute bound is too
// large whatever the file's length; below it, a picture needs at least one
// file byte for every kMaxDecodedBytesPerFileByte decoded bytes.
TEST(ImageTest, DecodeBoundsCases)
{
    struct Case {
        uint64_t width, height, fileLength;
        ImageProblem expected;
    };
    const uint64_t ratio = kMaxDecodedBytesPerFileByte;
    // Decoded size is counted at four bytes per pixel. 8192 x 8192 makes 268435456 bytes and is
    // just accepted, while one more row is not; the file length of 2^40 keeps the ratio rule out
    // of those cases. The 16384 square with 315 bytes breaks both rules and must report TooLarge,
    // so the absolute bound is checked first. For 1024 x 1024 the needed length is 4 MiB / ratio,
    // and one byte less fails.
    const Case cases[] = {
        { 0, 5, 1000, ImageProblem::Damaged },
        { kMaxImageSide + 1, 1, uint64_t(1) << 40, ImageProblem::TooLarge },
        { 8192, 8193, uint64_t(1) << 40, ImageProblem::TooLarge },
        { 8192, 8192, uint64_t(1) << 40, ImageProblem::None },
        { 16384, 16384, 315, ImageProblem::TooLarge },
        { 1024, 1024, 4 * 1024 * 1024 / ratio, ImageProblem::None },
        { 1024, 1024, 4 * 1024 * 1024 / ratio - 1, ImageProblem::ImplausibleSize },
        { 1, 1, 0, ImageProblem::ImplausibleSize },
        { 1, 1, 35, ImageProblem::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkDecodedSize(c.width, c.height, c.fileLength), c.expected)
            << c.width << " x " << c.height << " in " << c.fileLength;
}

TEST(ImageTest, SetPixelIgnoresOutsideAndSetsAlpha)
{
    Image image(2, 2, kImageRGBA);
    image.setPixel(1, 0, 1, 2, 3);
    // Pixel (1, 0) occupies bytes 4 to 7, and its last byte is the alpha, which setPixel makes
    // opaque without being given one.
    EXPECT_EQ(image.pixels()[4 + 3], 255);
    image.setPixel(-1, 0, 9, 9, 9);
    // Without a check on x this would land on pixel (0, 1), because rows follow each other without
    // a gap; the next call would write past the buffer. The count of 1 below catches the first
    // kind.
    image.setPixel(2, 0, 9, 9, 9);
    image.setPixel(0, 2, 9, 9, 9);
    EXPECT_EQ(paintedPixels(image).size(), 1u);

    Image grey(2, 1, kImageGrey);
    // A grey image takes the first colour argument as its value and drops the other two.
    grey.setPixel(1, 0, 77, 1, 1);
    EXPECT_EQ(grey.pixels()[1], 77);
    EXPECT_EQ(grey.pixels()[0], 0);
}

TEST(ImageTest, DrawLineCases)
{
    struct Case {
        int x0, y0, x1, y1;
        std::set<std::pair<size_t, size_t>> expected;
    };
    // A line without length paints nothing, otherwise both ends are included and the direction
    // makes no difference. The steep line steps along y and truncates x: at rows 1 and 2 x is 1/3
    // and 2/3, both giving 0. The last line runs past both sides and keeps the columns 0 to 5 that
    // exist.
    const Case cases[] = {
        {2, 2, 2, 2, {}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {1, 0, 1, 2, {{1, 0}, {1, 1}, {1, 2}}},
        {-2, 1, 6, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        Image image(6, 6, kImageRGB);
        image.drawLine(c.x0, c.y0, c.x1, c.y1, 255, 0, 0);
        EXPECT_EQ(paintedPixels(image), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(ImageTest, DrawLineWithFarEndpointsStaysInsideAndEnds)
{
    Image image(8, 8, kImageRGBA);
    const int far = std::numeric_limits<int>::max();
    const int near = std::numeric_limits<int>::min();
    // The ends are 2^32 - 1 apart, which a 32-bit int difference cannot hold, and walking every
    // step would take billions of rounds. The line has to be cut to the image before it is
    // stepped.
    image.drawLine(near, near, far, far, 255, 255, 255);
    image.drawLine(near, 3, far, 3, 255, 255, 255);
    image.drawLine(4, near, 4, far, 255, 255, 255);
    EXPECT_TRUE(paintedPixels(image).count({3, 3}) == 1 || paintedPixels(image).count({4, 3}) == 1);
    // This pixel is off the diagonal and off row 3, so the vertical line must have painted it.
    EXPECT_EQ(paintedPixels(image).count({4, 0}), 1u);
}

TEST(ImageTest, PixelCoordinatesRefuseNonFiniteValues)
{
    // The 7 marks an untouched output: a refused value must leave the caller's coordinate as it
    // was.
    int coordinate = 7;
    EXPECT_FALSE(toPixelCoordinate(std::nanf(""), &coordinate));
    EXPECT_FALSE(toPixelCoordinate(std::numeric_limits<float>::infinity(), &coordinate));
    EXPECT_EQ(coordinate, 7);
    ASSERT_TRUE(toPixelCoordinate(12.7f, &coordinate));
    EXPECT_EQ(coordinate, 12);
    // This value is finite but far outside int, where a plain conversion is undefined behaviour.
    // It is accepted as a large negative number, so the side on which the point lies is kept.
    ASSERT_TRUE(toPixelCoordinate(-1e30f, &coordinate));
    EXPECT_LT(coordinate, -1000000);
}

TEST(ImageTest, FillWritesAlphaOnlyIntoRgba)
{
    Image rgba(2, 1, kImageRGBA);
    rgba.fill(1, 2, 3, 4);
    // Bytes 4 to 7 are the second pixel, so 7 is its alpha. In the RGB image below, byte 5 is the
    // last one and holds blue; the fourth argument has nowhere to go.
    EXPECT_EQ(rgba.pixels()[7], 4);
    EXPECT_EQ(rgba.pixels()[4], 1);
    Image rgb(2, 1, kImageRGB);
    rgb.fill(1, 2, 3, 4);
    EXPECT_EQ(rgb.pixels()[5], 3);
}

TEST(ImageTest, SampleBilinearBetweenWhiteAndBlack)
{
    Image image(2, 1, kImageRGB);
    image.setPixel(0, 0, 255, 255, 255);
    unsigned char r = 1, g = 1, b = 1;
    // Halfway between 255 and 0 is 127.5, cut to 127. With the last argument true the same
    // position gives 255 instead of a mix.
    image.sampleBilinear(0.5f, 0, &r, &g, &b, false);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(b, 127);
    image.sampleBilinear(0.5f, 0, &r, &g, &b, true);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
}

TEST(ImageTest, SampleBilinearClampsAndDoesNotDarkenEdges)
{
    Image image(2, 2, kImageRGBA);
    image.fill(200, 100, 50, 255);
    unsigned char r = 0, g = 0, b = 0;
    // The image has one colour, so a result below it would mean that places outside were mixed in
    // as black. The positions lie past the last pixel, before the first, far to the right, and at
    // a NaN.
    const float positions[][2] = {{1.5f, 1.5f}, {-3, -3}, {1000, 0.25f}, {std::nanf(""), 0}};
    for (const auto& position : positions) {
        // Resetting here keeps a call that writes nothing from passing on the previous round's
        // values.
        r = g = b = 0;
        image.sampleBilinear(position[0], position[1], &r, &g, &b, false);
        EXPECT_EQ(r, 200) << position[0] << "," << position[1];
        EXPECT_EQ(b, 50);
    }

    Image grey(2, 1, kImageGrey);
    grey.pixels()[0] = 100;
    grey.pixels()[1] = 200;
    // The mean of 100 and 200 goes to all three outputs, since grey has a single channel.
    grey.sampleBilinear(0.5f, 0, &r, &g, &b, false);
    EXPECT_EQ(r, 150);
    EXPECT_EQ(g, 150);

    Image empty;
    // Without pixels there is nothing to sample, and the outputs keep what the caller put there.
    r = 9;
    empty.sampleBilinear(0, 0, &r, &g, &b, false);
    EXPECT_EQ(r, 9);
}

TEST(ImageTest, ResizeOfAnEmptyImageGivesOpaqueBlackRgba)
{
    Image image;
    image.resize(4, 4, false);
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.format, kImageRGBA);
    EXPECT_EQ(image.width, 4u);
    // Each of the 4 * 4 pixels takes four bytes: colour from 4 * i, alpha at 4 * i + 3.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(image.pixels()[4 * i], 0);
        EXPECT_EQ(image.pixels()[4 * i + 3], 255);
    }
}

TEST(ImageTest, ResizeKeepsColourAndDropsTheName)
{
    Image image(2, 2, kImageRGB);
    // With one colour throughout, whichever source pixels the resize mixes, the result must be
    // that colour, up to the last pixel at (4, 2).
    image.fill(10, 20, 30, 0);
    image.name = "x.png";
    image.resize(5, 3, false);
    EXPECT_EQ(image.width, 5u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(image.format, kImageRGB);
    EXPECT_EQ(colourAt(image, 4, 2).g, 20);
    EXPECT_TRUE(image.name.isEmpty());
}

TEST(ImageTest, CopyScaledToFitCentresWithBlackBorders)
{
    Image source(200, 100, kImageRGB);
    source.fill(255, 255, 255, 0);
    Image target(100, 100, kImageRGBA);
    // 200 x 100 fits a 100 square at half size, 100 x 50, which leaves (100 - 50) / 2 = 25 rows
    // above and below. White therefore covers rows 25 to 74, and the checks sit on both sides of
    // each limit.
    target.copyScaledToFit(source);
    EXPECT_EQ(colourAt(target, 50, 24).r, 0);
    EXPECT_EQ(target.pixels()[(24 * 100 + 50) * 4 + 3], 255);
    EXPECT_EQ(colourAt(target, 50, 25).r, 255);
    EXPECT_EQ(colourAt(target, 0, 74).r, 255);
    EXPECT_EQ(colourAt(target, 50, 75).r, 0);
}

TEST(ImageTest, FillTriangleWithEqualColours)
{
    Image image(8, 8, kImageRGB);
    // Points are x, y pairs. The corners themselves are painted, while (6, 6) lies beyond the
    // slanted side.
    const int points[6] = {1, 1, 6, 1, 1, 6};
    const unsigned char colours[9] = {10, 200, 30, 10, 200, 30, 10, 200, 30};
    image.fillTriangle(points, colours);
    const auto painted = paintedPixels(image);
    EXPECT_EQ(painted.count({1, 1}), 1u);
    EXPECT_EQ(painted.count({6, 1}), 1u);
    EXPECT_EQ(painted.count({1, 6}), 1u);
    EXPECT_EQ(painted.count({6, 6}), 0u);
    for (const auto& pixel : painted) {
        const Rgb c = colourAt(image, pixel.first, pixel.second);
        EXPECT_EQ(c.r, 10);
        EXPECT_EQ(c.g, 200);
        EXPECT_EQ(c.b, 30);
    }
}

TEST(ImageTest, FillTriangleInterpolatesBetweenCorners)
{
    Image image(11, 11, kImageRGBA);
    const int points[6] = {0, 0, 10, 0, 0, 10};
    // Three bytes per corner, in the order of the points: black at (0, 0), red 200 at (10, 0),
    // green 200 at (0, 10). Halfway along an edge gives 100.
    const unsigned char colours[9] = {0, 0, 0, 200, 0, 0, 0, 200, 0};
    image.fillTriangle(points, colours);
    EXPECT_EQ(colourAt(image, 5, 0).r, 100);
    EXPECT_EQ(colourAt(image, 0, 5).g, 100);
    EXPECT_EQ(colourAt(image, 10, 0).r, 200);
}

TEST(ImageTest, FillTriangleClampsRowsAndCrossingsToTheImage)
{
    Image image(4, 4, kImageRGB);
    const int far = std::numeric_limits<int>::max();
    const int near = std::numeric_limits<int>::min();
    const int points[6] = {near, near, far, near, 0, far};
    const unsigned char colours[9] = {50, 50, 50, 50, 50, 50, 50, 50, 50};
    image.fillTriangle(points, colours);
    EXPECT_GT(paintedPixels(image).size(), 0u);

    // These triangles lie wholly off the image, one by its rows and one by its columns. Clamping
    // must not pull them onto the border pixels.
    Image untouched(4, 4, kImageRGB);
    const int below[6] = {0, -10, 3, -10, 1, -5};
    untouched.fillTriangle(below, colours);
    const int beside[6] = {10, 0, 20, 0, 15, 3};
    untouched.fillTriangle(beside, colours);
    EXPECT_EQ(paintedPixels(untouched).size(), 0u);
}

TEST(ImageTest, GrowIntoEmptyOnePassAtATime)
{
    Image image(5, 5, kImageRGBA);
    image.setPixel(2, 2, 255, 0, 0);
    // A pass reads the state from before it, so one pass reaches the four direct neighbours. If it
    // read its own output, the colour would run on across the image; (1, 1) has to wait for the
    // second pass.
    image.growIntoEmpty(1);
    const std::set<std::pair<size_t, size_t>> cross = {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}};
    EXPECT_EQ(paintedPixels(image), cross);
    EXPECT_EQ(colourAt(image, 1, 2).r, 255);
    EXPECT_EQ(image.pixels()[(2 * 5 + 1) * 4 + 3], 255);
    image.growIntoEmpty(1);
    EXPECT_EQ(paintedPixels(image).count({1, 1}), 1u);

    Image averaged(3, 1, kImageRGB);
    averaged.setPixel(0, 0, 100, 0, 0);
    averaged.setPixel(2, 0, 201, 0, 0);
    // The empty middle takes the mean of its painted neighbours, (100 + 201) / 2 = 150.5, cut to
    // 150.
    averaged.growIntoEmpty(1);
    EXPECT_EQ(colourAt(averaged, 1, 0).r, 150);

    Image grey(3, 1, kImageGrey);
    grey.pixels()[0] = 9;
    // Grey images are left alone, however many passes are asked for.
    grey.growIntoEmpty(3);
    EXPECT_EQ(grey.pixels()[1], 0);
}

TEST(ImageTest, ChannelEditsCheckTheirChannels)
{
    Image image(2, 1, kImageRGB);
    image.setPixel(0, 0, 10, 20, 30);
    const Image before(image);
    // RGB has channels 0 to 2. Index 3 would reach into the next pixel and -1 into the one before,
    // so these four calls must change no byte.
    image.swapChannels(0, 3);
    image.swapChannels(-1, 0);
    image.invertChannel(3, true);
    image.invertChannel(-1, true);
    for (size_t i = 0; i < image.byteSize; ++i)
        EXPECT_EQ(image.pixels()[i], before.pixels()[i]);

    image.swapChannels(0, 2);
    EXPECT_EQ(colourAt(image, 0, 0).r, 30);
    EXPECT_EQ(colourAt(image, 0, 0).b, 10);

    // With false, black pixels are skipped: green 20 becomes 255 - 20 = 235 and the black
    // neighbour stays 0. With true the neighbour is turned as well, to 255.
    image.invertChannel(1, false);
    EXPECT_EQ(colourAt(image, 0, 0).g, 235);
    EXPECT_EQ(colourAt(image, 1, 0).g, 0) << "black stays black";
    image.invertChannel(1, true);
    EXPECT_EQ(colourAt(image, 1, 0).g, 255);
}
