#include "qsInterfaceColors.h"
#include "qsStyleImages.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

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

// "#" pixels in the colour, the others fully transparent.
void expectImage(StyleImage which, const char* const rows[9], QRgb color)
{
    const QImage image = styleImagePixmap(which).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(9, 9));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (rows[y][x] == '#')
                EXPECT_EQ(pixel, color) << "image " << static_cast<int>(which) << " at " << x << "," << y;
            else
                EXPECT_EQ(qAlpha(pixel), 0) << "image " << static_cast<int>(which) << " at " << x << "," << y;
        }
}

// One test, since the images are program-wide and start white only once.
TEST(StyleImagesTest, StartWhiteAndTakeTheSchemeColoursInPairs)
{
    for (const auto& entry : kImages) {
        EXPECT_STREQ(styleImageColorLine(entry.image), "# c #FFFFFF");
        expectImage(entry.image, entry.rows, qRgb(255, 255, 255));
    }

    // Deriving the colours alone leaves the images as they were.
    applyInterfaceColors({180, 180, 180}, {160, 160, 160}, {200, 200, 200}, {10, 11, 12}, {200, 120, 40},
                         {20, 20, 20}, {200, 200, 200});
    expectImage(StyleImage::Cross, kImages[0].rows, qRgb(255, 255, 255));

    updateStyleIconColors();
    EXPECT_STREQ(styleImageColorLine(StyleImage::Cross), "# c #C8C8C8");
    EXPECT_STREQ(styleImageColorLine(StyleImage::Box), "# c #C8C8C8");
    EXPECT_STREQ(styleImageColorLine(StyleImage::UpChevron), "# c #0A0B0C");
    EXPECT_STREQ(styleImageColorLine(StyleImage::DownChevron), "# c #0A0B0C");
    for (const auto& entry : kImages) {
        const bool titleButton = entry.image == StyleImage::Cross || entry.image == StyleImage::Box;
        expectImage(entry.image, entry.rows, titleButton ? qRgb(200, 200, 200) : qRgb(10, 11, 12));
    }

    applyInterfaceColors({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 0, 128}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3});
    updateStyleIconColors();
    EXPECT_STREQ(styleImageColorLine(StyleImage::Box), "# c #010203");
    EXPECT_STREQ(styleImageColorLine(StyleImage::DownChevron), "# c #FF0080");
    expectImage(StyleImage::Box, kImages[1].rows, qRgb(1, 2, 3));
    expectImage(StyleImage::UpChevron, kImages[2].rows, qRgb(255, 0, 128));
}

} // namespace
