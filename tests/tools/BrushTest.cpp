// A brush's weights from its curve or stamp, its radii and its preview.
#include "tools/Brush.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The default curve's value at distance 0, rounded to three places, which is why its test allows
// 0.001. It is a little under 1, so a new brush of strength 0.5 weighs about 0.4755 at its centre.
constexpr float kCentreValue = 0.951f;

// A grey ramp stamp: column x has brightness x / (width - 1).
Image rampStamp(int width, int height)
{
    Image image(width, height, kImageRGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Whole-number division rounds down: column 32 of 64 is 255 * 32 / 63 = 129. The width
            // must be at least 2, or the divisor is 0.
            const int grey = 255 * x / (width - 1);
            image.setPixel(x, y, grey, grey, grey);
        }
    return image;
}

// Rows (from the top) of the preview's white pixels in column x; -1 for none.
int whiteRowFromTop(const Image& preview, int x)
{
    // Goes through storedRowOf because the image's own row order need not run from the top. The
    // first hit is the topmost white pixel, and only full white, read as 1, counts.
    for (int row = 0; row < static_cast<int>(preview.height); ++row)
        if (preview.grayAt(x, preview.storedRowOf(row)) == 1)
            return row;
    return -1;
}

} // namespace

TEST(Brush, ANewBrushWeighsHalfTheCurveAtTheCentreAndNothingFromTheRadiusOut)
{
    const Brush brush;
    EXPECT_NEAR(brush.weightAt(Point3D(), 0), 0.5f * kCentreValue, 0.001f);
    EXPECT_NEAR(brush.weightAt(Point3D(), 1), 0, 1e-6f);
    EXPECT_NEAR(brush.weightAt(Point3D(), 3), 0, 1e-6f);
    EXPECT_EQ(brush.imagePath(), String(""));
    EXPECT_EQ(brush.radiusType(), kScreenRadius);
}

TEST(Brush, TheFocusKeepsTheCentreValueOutToItsShareOfTheRadius)
{
    Brush brush;
    brush.setWorldRadius(2);
    brush.setFocus(0.5f);
    brush.setStrength(1);
    EXPECT_NEAR(brush.weightAt(Point3D(), 0.4f), brush.curve.evaluate(0), 1e-6f);
    EXPECT_NEAR(brush.weightAt(Point3D(), 1), brush.curve.evaluate(0), 1e-6f);
    // Past the focus the curve is stretched over what is left of the radius: 1.5 of 2 is 0.75, and
    // (0.75 - 0.5) / (1 - 0.5) reads the curve at 0.5.
    EXPECT_NEAR(brush.weightAt(Point3D(), 1.5f), brush.curve.evaluate(0.5f), 1e-6f);
}

TEST(Brush, AFocusOf1OrARadiusOf0GivesNumbersNotNaN)
{
    // A focus of 1 leaves no falloff to divide by, and a radius of 0 no distance to scale by. The
    // centre value then holds up to and including the radius and 0 follows beyond it; with radius
    // 0 that leaves only the centre itself.
    const struct {
        float radius;
        float focus;
        float d;
        bool centreValue;
    } cases[] = { { 1, 1, 0.5f, true }, { 1, 1, 1, true }, { 1, 1, 1.5f, false }, { 0, 0, 0, true },
        { 0, 0, 0.5f, false }, { 0, 1, 0, true } };
    for (const auto& c : cases) {
        Brush brush;
        brush.setStrength(1);
        brush.setWorldRadius(c.radius);
        brush.setFocus(c.focus);
        const float weight = brush.weightAt(Point3D(c.d, 0, 0), c.d);
        ASSERT_TRUE(std::isfinite(weight)) << "radius " << c.radius << " focus " << c.focus << " d " << c.d;
        EXPECT_NEAR(weight, c.centreValue ? brush.curve.evaluate(0) : 0, 1e-6f)
            << "radius " << c.radius << " focus " << c.focus << " d " << c.d;
    }
}

TEST(Brush, AStampCoversTheSquareOfTwoThirdsOfTheRadiusAroundTheCentre)
{
    Brush brush;
    brush.setWorldRadius(3);
    brush.setStrength(0.5f);
    brush.setImage(rampStamp(64, 32));
    ASSERT_TRUE(brush.hasImage());
    // Radius 3 gives a stamp from -2 to 2, so 64 columns put x = 0 on column 32, of grey 129. The
    // weight is 0.5 * 129 / 255, about 0.253: the stamp stands in for the curve.
    EXPECT_NEAR(brush.weightAt(Point3D(), 0), 0.5f * (255 * 32 / 63) / 255.0f, 1e-6f) << "the centre samples column 32";
    EXPECT_EQ(brush.weightAt(Point3D(2, 0, 0), 2), 0) << "radius / 1.5 to the right is column 64, outside";
    // The distance passed is 0 although the point is 2.5 up, so the result shows that a stamp goes
    // by the offset and not by the distance.
    EXPECT_EQ(brush.weightAt(Point3D(0, 2.5f, 0), 0), 0) << "above the stamp";
    // 0.01 in from the left edge is 0.16 of a column, which is column 0 and black.
    EXPECT_NEAR(brush.weightAt(Point3D(-1.99f, 0, 0), 0), 0, 1e-6f) << "the black left edge";

    Brush zeroRadius;
    zeroRadius.setImage(rampStamp(8, 8));
    zeroRadius.setWorldRadius(0);
    EXPECT_EQ(zeroRadius.weightAt(Point3D(), 0), 0) << "0 / 0 falls outside the stamp";
    EXPECT_EQ(zeroRadius.weightAt(Point3D(1, 0, 0), 1), 0);
}

TEST(Brush, AStampThatFailsToLoadKeepsTheOneInUse)
{
    Brush brush;
    brush.setImage(rampStamp(8, 8));
    // The failed load must not drop the old stamp first: it is still there and still gives the
    // weight.
    brush.loadImage("/no/such/stamp.png");
    EXPECT_TRUE(brush.hasImage());
    EXPECT_GT(brush.weightAt(Point3D(0.5f, 0, 0), 0.5f), 0);
    brush.loadImage("");
    EXPECT_FALSE(brush.hasImage());
    EXPECT_EQ(brush.imagePath(), String(""));
}

TEST(Brush, CopyTakesTheSettingsAndCurveButNotTheKeyOrTheCurrentFlag)
{
    Brush source(80, 0.3f, 0.2f);
    source.name = "Source";
    source.setOperation(kBrushPinch);
    source.radiusFollowsPressure = true;
    source.shortcutKey = 'P';
    // Set on the source so that the copy's cleared flag below means it was left out, and not
    // merely never set.
    source.setCurrent(true);
    source.curve.setControlPoint(1, 0.5f, 0.5f);
    source.curve.setControlPoint(2, 0.5f, 0.5f);
    source.setImage(rampStamp(4, 4));
    Brush copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.name, String("Source"));
    EXPECT_FLOAT_EQ(copy.strength(), 0.3f);
    EXPECT_FLOAT_EQ(copy.focus(), 0.2f);
    EXPECT_FLOAT_EQ(copy.screenRadius(nullptr, nullptr), 80);
    EXPECT_EQ(copy.operation(), kBrushPinch);
    EXPECT_TRUE(copy.radiusFollowsPressure);
    EXPECT_TRUE(copy.hasImage());
    // Compares the curves between their ends, where the two moved control points shape them.
    EXPECT_NEAR(copy.curve.evaluate(0.3f), source.curve.evaluate(0.3f), 1e-6f);
    EXPECT_EQ(copy.shortcutKey, 0);
    EXPECT_FALSE(copy.isCurrent);
}

TEST(Brush, ThePreviewPlotsTheCurveFromTheEdgeOnTheLeftToTheCentreOnTheRight)
{
    Brush brush;
    const Image& preview = brush.previewImage();
    ASSERT_EQ(preview.width, 100u);
    ASSERT_EQ(preview.height, 100u);
    EXPECT_EQ(preview.format, kImageRGBA);
    EXPECT_EQ(whiteRowFromTop(preview, 0), -1) << "0 at the edge draws nothing";
    // Column x shows the curve at 1 - x / 100, so column 99 reads it at 0.01. A value of 0.945 is
    // cut to 94 and drawn in row 100 - 94 = 6 from the top.
    EXPECT_EQ(whiteRowFromTop(preview, 99), 100 - static_cast<int>(100 * brush.curve.evaluate(0.01f)));
    // Rows count downwards, so the smaller row is the higher value.
    EXPECT_LT(whiteRowFromTop(preview, 90), whiteRowFromTop(preview, 60)) << "higher towards the centre";
}

TEST(Brush, APreviewOfACurveAbove1StaysInsideItsImage)
{
    Brush brush;
    // Heights of 2 to 4 would put the plot far above the image, for example at row 100 - 200 =
    // -100. Such rows are held at 0, where a write stays inside the 40000 bytes.
    brush.curve.setControlPoint(1, 0.3f, 3);
    brush.curve.setControlPoint(2, 0.7f, 4);
    brush.curve.setControlPoint(3, 1, 2);
    const Image& preview = brush.previewImage();
    ASSERT_EQ(preview.byteSize, 100u * 100u * 4u);
    EXPECT_EQ(whiteRowFromTop(preview, 99), 0) << "values above 1 lie along the top edge";
}
