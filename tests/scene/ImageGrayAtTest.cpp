// The brightness of one pixel, and black wherever there is no pixel.
#include "scene/Image.h"

#include <gtest/gtest.h>

TEST(ImageGrayAt, ReadsTheMeanOfTheColourBytesAndBlackOutsideTheImage)
{
    // The table below holds references to these images, so they stay declared ahead of it. The RGB
    // pixel averages to (30 + 60 + 90) / 3 = 60, while a grey image keeps one byte, so 51 / 255
    // gives 0.2.
    Image rgb(4, 3, kImageRGB);
    rgb.setPixel(1, 2, 30, 60, 90);
    Image rgba(2, 2, kImageRGBA);
    rgba.setPixel(0, 1, 255, 255, 255);
    Image grey(2, 2, kImageGrey);
    grey.setPixel(1, 0, 51, 0, 0);
    const Image empty;
    const struct {
        const Image& image;
        int x, y;
        float expected;
    } cases[] = { { rgb, 1, 2, 60 / 255.0f }, { rgb, 0, 0, 0 }, { rgb, 4, 0, 0 }, { rgb, 0, 3, 0 }, { rgb, -1, 1, 0 },
        { rgb, 1, -2, 0 }, { rgba, 0, 1, 1 }, { grey, 1, 0, 0.2f }, { empty, 0, 0, 0 } };
    for (const auto& c : cases)
        EXPECT_NEAR(c.image.grayAt(c.x, c.y), c.expected, 1e-6f) << c.x << ", " << c.y;
}
