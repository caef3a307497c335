// A brush's radii, stamp, weights and preview.
#include "tools/Brush.h"

#include "display/Viewport.h"

#include <cmath>

namespace {

// Gives a brush's weight at an offset from its centre, from either a stamp image or a falloff
// curve, and draws a preview of whichever is in use. The radius is kept in pixels and in world
// length, and radiusKind says which one was set and which is derived from it for a view and point.
// The weights read the stored world radius, so a brush sized on screen needs worldRadius called
// with a view and point first.
constexpr int kPreviewSide = 100;
// The stamp covers the square of half-side radius / 1.5 around the centre.
constexpr float kStampReach = 1.5f;

} // namespace

Brush::Brush(float screenRadius, float strength, float focus)
    : strengthFactor(strength)
    , radiusOnScreen(screenRadius)
    , focusFraction(focus)
{
}

void Brush::copyFrom(const Brush& other)
{
    name = other.name;
    strengthFactor = other.strengthFactor;
    focusFraction = other.focusFraction;
    radiusKind = other.radiusKind;
    radiusOnScreen = other.radiusOnScreen;
    radiusInWorld = other.radiusInWorld;
    operationKind = other.operationKind;
    strengthFollowsPressure = other.strengthFollowsPressure;
    radiusFollowsPressure = other.radiusFollowsPressure;
    focusFollowsPressure = other.focusFollowsPressure;
    for (int i = 0; i < ProfileCurve::kControlPointCount; ++i) {
        // Copied point by point through the curve's own setter, which takes only x and y.
        const Point3D& point = other.curve.controlPoint(i);
        curve.setControlPoint(i, point.x, point.y);
    }
    if (other.usesImage)
        setImage(other.stampImage);
}

float Brush::worldRadius(const Viewport* view, const Point3D* point)
{
    // Without a view or point the length from the last conversion or setting is returned.
    if (radiusKind == kScreenRadius && view && point)
        radiusInWorld = view->pixelsToWorldLength(radiusOnScreen, *point);
    return radiusInWorld;
}

float Brush::screenRadius(const Viewport* view, const Point3D* point)
{
    if (radiusKind == kWorldRadius && view && point)
        radiusOnScreen = view->worldToPixelLength(radiusInWorld, *point);
    return radiusOnScreen;
}

void Brush::setScreenRadius(float pixels)
{
    // The world radius keeps its old value until worldRadius next converts this one.
    radiusOnScreen = pixels;
    radiusKind = kScreenRadius;
}

void Brush::setWorldRadius(float length)
{
    radiusInWorld = length;
    radiusKind = kWorldRadius;
}

void Brush::loadImage(const String& path)
{
    if (path.isEmpty()) {
        clearImage();
        return;
    }
    // Loaded aside, so that a file that fails keeps the stamp in use.
    Image loaded;
    if (loaded.load(path))
        setImage(loaded);
}

void Brush::setImage(const Image& image)
{
    stampImage.assign(image);
    takeStamp();
}

void Brush::takeStamp()
{
    if (!stampImage.hasPixels())
        return;
    const float halfWidth = stampImage.width / 2.0f;
    const float halfHeight = stampImage.height / 2.0f;
    stampCentre.setCoordinates(halfWidth, halfHeight, 0);
    // Half the longer side serves both axes, so the image keeps its proportions. A 200 by 100
    // stamp has its centre at (100, 50) and an extent of 100.
    stampExtent = halfWidth > halfHeight ? halfWidth : halfHeight;
    usesImage = true;
}

void Brush::clearImage()
{
    stampImage.clear();
    usesImage = false;
}

String Brush::imagePath() const
{
    return usesImage && stampImage.hasPixels() ? stampImage.name : String();
}

float Brush::weightAt(const Point3D& offset, float d) const
{
    if (usesImage) {
        // With a world radius of 3, an offset of 2 along x gives q.x = 1, which on a 200 pixel
        // wide stamp is u = 200, its right edge.
        const Point3D q = offset.scaled(kStampReach / radiusInWorld);
        const float u = stampExtent * q.x + stampCentre.x;
        const float v = stampExtent * q.y + stampCentre.y;
        // Written so that NaN (a world radius of 0) falls outside as well.
        if (!(u >= 0 && v >= 0 && u <= stampImage.width && v <= stampImage.height))
            return 0;
        return stampImage.grayAt(static_cast<int>(u), static_cast<int>(v)) * strengthFactor;
    }
    // Measures how far d lies into the falloff band. With radius 10 and focus 0.5, d = 5 gives 0,
    // 7.5 gives 0.5 and 10 gives 1; a smaller d goes negative and is raised to 0 below.
    float t = (d - radiusInWorld * focusFraction) / ((1 - focusFraction) * radiusInWorld);
    // 0 / 0 at the very radius when there is no falloff band: the centre value.
    if (!(t > 0))
        t = 0;
    return curve.evaluate(t) * strengthFactor;
}

const Image& Brush::previewImage()
{
    // The image is a member that later calls draw over, so the returned reference shows the newest
    // preview.
    if (!preview.hasPixels())
        preview = Image(kPreviewSide, kPreviewSide, kImageRGBA);
    if (usesImage) {
        preview.copyScaledToFit(stampImage);
        return preview;
    }
    preview.fill(0, 0, 0, 255);
    const int width = static_cast<int>(preview.width);
    const int height = static_cast<int>(preview.height);
    for (int i = 0; i < width; ++i) {
        // The left column is the rim (t = 1) and the right one lies near the centre: column 99 of
        // 100 reads t = 0.01.
        float value = curve.evaluate(1 - static_cast<float>(i) / width);
        // A value that is not finite has no row to convert to, so its column stays black.
        if (!std::isfinite(value))
            continue;
        // A curve pulled above 1 is drawn along the top edge.
        if (value > 1)
            value = 1;
        // At height 100 a value of 0.25 lands on row 75 and 1 on row 0; 0 or less gives row 100 or
        // beyond, which the test below skips.
        const int rowFromTop = height - static_cast<int>(height * value);
        if (rowFromTop < height)
            preview.setPixel(i, preview.storedRowOf(rowFromTop), 255, 255, 255);
    }
    return preview;
}
