/*
 * Compares the style images pixel by pixel with drawn patterns, and their colour lines with the
 * interface colours. Recolouring takes two steps: applyInterfaceColors sets the scheme, and
 * updateStyleIconColors then carries it into the images. Cross and box share one colour, the two
 * chevrons another. The images are state shared by the process, so a test either runs in a child
 * process or reads the current colour first.
 */
#include "qsInterfaceColors.h"
#include "qsStyleImages.h"

#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// One string per pixel row, top to bottom, with # for a coloured pixel and a dot for a transparent
// one. Later checks index this table, so the order of its entries matters.
const struct {
    StyleImage image;
    const char* rows[9];
} kImages[] = {
    {StyleImage::Cross,
     {".........", ".#.....#.", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..", ".#.....#.", "........."}},
    {StyleImage::Box,
     {".........", ".#######.", ".#######.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#######.", "........."}},
    {StyleImage::UpChevron,
     {".........", ".........", "....#....", "...#.#...", "..#...#..", ".#.....#.", ".........", ".........", "........."}},
    {StyleImage::DownChevron,
     {".........", ".........", ".........", ".#.....#.", "..#...#..", "...#.#...", "....#....", ".........", "........."}},
};

// The first pixel that differs from "#" pixels in the colour and the others
// fully transparent, or nothing.
std::string imageMismatch(StyleImage which, const char* const rows[9], QRgb color)
{
    const QImage image = styleImagePixmap(which).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(9, 9))
        return "image " + std::to_string(static_cast<int>(which)) + " is not 9 x 9";
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (rows[y][x] == '#' ? pixel != color : qAlpha(pixel) != 0)
                return "image " + std::to_string(static_cast<int>(which)) + " at " + std::to_string(x) + "," +
                       std::to_string(y);
        }
    return {};
}

void expectImage(StyleImage which, const char* const rows[9], QRgb color)
{
    EXPECT_EQ(imageMismatch(which, rows, color), "");
}

// The colour a colour line names ("# c #RRGGBB").
QRgb colorOfLine(const char* line)
{
    // Skips the five characters before the hex digits: "# c #C8C8C8" leaves C8C8C8. The OR with
    // qRgb(0, 0, 0) sets the alpha byte, giving 0xFFC8C8C8; without it no opaque pixel would be
    // equal.
    return qRgb(0, 0, 0) | std::stoul(std::string(line).substr(5), nullptr, 16);
}

// The images are program-wide and start white once per process; a test run
// before in the same process may have recoloured them, so the start is
// checked in a process of its own.
TEST(StyleImagesTest, StartWhiteInAFreshProcess)
{
    // The threadsafe style starts the test program anew for the child; a plain fork would inherit
    // images already recoloured here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const auto& entry : kImages)
                if (std::string(styleImageColorLine(entry.image)) != "# c #FFFFFF" ||
                    !imageMismatch(entry.image, entry.rows, qRgb(255, 255, 255)).empty())
                    std::_Exit(1);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StyleImagesTest, TakeTheSchemeColoursInPairs)
{
    const QRgb crossColor = colorOfLine(styleImageColorLine(StyleImage::Cross));

    // Deriving the colours alone leaves the images as they were.
    applyInterfaceColors({180, 180, 180}, {160, 160, 160}, {200, 200, 200}, {10, 11, 12}, {200, 120, 40},
                         {20, 20, 20}, {200, 200, 200});
    expectImage(StyleImage::Cross, kImages[0].rows, crossColor);

    // The fourth colour reaches the chevrons (10, 11, 12 is 0A0B0C) and the last one the cross and
    // box (200 is C8).
    updateStyleIconColors();
    EXPECT_STREQ(styleImageColorLine(StyleImage::Cross), "# c #C8C8C8");
    EXPECT_STREQ(styleImageColorLine(StyleImage::Box), "# c #C8C8C8");
    EXPECT_STREQ(styleImageColorLine(StyleImage::UpChevron), "# c #0A0B0C");
    EXPECT_STREQ(styleImageColorLine(StyleImage::DownChevron), "# c #0A0B0C");
    for (const auto& entry : kImages) {
        const bool titleButton = entry.image == StyleImage::Cross || entry.image == StyleImage::Box;
        expectImage(entry.image, entry.rows, titleButton ? qRgb(200, 200, 200) : qRgb(10, 11, 12));
    }

    // The third and last colours were equal above and differ here, so this round shows that the
    // box follows the last one.
    applyInterfaceColors({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 0, 128}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3});
    updateStyleIconColors();
    EXPECT_STREQ(styleImageColorLine(StyleImage::Box), "# c #010203");
    EXPECT_STREQ(styleImageColorLine(StyleImage::DownChevron), "# c #FF0080");
    expectImage(StyleImage::Box, kImages[1].rows, qRgb(1, 2, 3));
    expectImage(StyleImage::UpChevron, kImages[2].rows, qRgb(255, 0, 128));
}

} // namespace
