// The map commands' entry points: the source chosen, the bake or the
// drawing of the levels' normals, the conversion to tangent space or the
// mask of the base layout, and the padding.
#include "scene/MapBake.h"
#include "scene/MapBakeTexels.h"

#include "scene/Image.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"

#include <cmath>

namespace {

// Without targets the normals come from the shape's highest level, shown
// for the while with texture coordinates from its parents; the level shown
// before comes back when the map is done.
class ShownLevelForBake {
public:
    ShownLevelForBake(Shape& shape, bool showTop)
        : shape(shape)
        , remembered(shape.currentLevel())
        , showTop(showTop)
    {
        if (showTop) {
            shape.setLevel(shape.topLevel());
            shape.updateLevelUvs();
        }
        shape.renewPositionsAndNormals(kShadeSmooth);
    }
    ShownLevelForBake(const ShownLevelForBake&) = delete;
    ShownLevelForBake& operator=(const ShownLevelForBake&) = delete;

    ~ShownLevelForBake()
    {
        if (showTop)
            shape.setLevel(remembered);
    }

private:
    Shape& shape;
    const int remembered;
    const bool showTop;
};

Image layoutImage(const Image& like)
{
    return Image(static_cast<int>(like.width), static_cast<int>(like.height), kImageRGBA);
}

// Each baked normal in the frame of the base surface there: tangent made
// orthogonal to the normal, binormal, normal. Texels outside the base
// layout or its tangents become empty.
void convertToTangentSpace(Shape& shape, Image& image)
{
    Image baseNormals = layoutImage(image);
    rasterizeNormalsInUV(shape, baseNormals);
    baseNormals.growIntoEmpty(1);
    Image tangents = layoutImage(image);
    rasterizeTangentsInUV(shape, tangents);
    tangents.growIntoEmpty(1);
    for (int row = 0; row < static_cast<int>(image.height); ++row) {
        for (int x = 0; x < static_cast<int>(image.width); ++x) {
            if (!isTexelFilled(image, x, row) || !isTexelFilled(baseNormals, x, row)
                || !isTexelFilled(tangents, x, row)) {
                image.setPixel(x, row, 0, 0, 0);
                continue;
            }
            const Point3D n = decodeTexel(image, x, row).normalized();
            const Point3D b = decodeTexel(baseNormals, x, row).normalized();
            const Point3D t = decodeTexel(tangents, x, row).normalized();
            const Point3D w = b.cross(t);
            unsigned char rgb[3];
            encodeVector(n.coordinatesInBasis(w.cross(b), w, b), rgb);
            image.setPixel(x, row, rgb[0], rgb[1], rgb[2]);
        }
    }
}

// Only the base mesh's UV layout (grown by a texel) keeps colour.
void maskToBaseLayout(Shape& shape, Image& image)
{
    Image mask = layoutImage(image);
    rasterizeNormalsInUV(shape, mask);
    mask.growIntoEmpty(1);
    for (int row = 0; row < static_cast<int>(image.height); ++row)
        for (int x = 0; x < static_cast<int>(image.width); ++x)
            if (!isTexelFilled(mask, x, row))
                image.setPixel(x, row, 0, 0, 0);
}

bool acceptsDistance(float distance)
{
    return distance > 0 && std::isfinite(distance);
}

} // namespace

bool generateNormalMap(
    Shape& shape, Image& image, const Array<InnerShape*>& targets, bool tangentSpace, int budget, float distance)
{
    const bool raycast = !targets.isEmpty();
    if (!image.hasPixels() || (raycast && !acceptsDistance(distance)))
        return false;
    ShownLevelForBake shown(shape, !raycast);
    if (raycast)
        bakeNormalMap(shape, image, targets, budget, distance);
    else
        rasterizeCurrentNormalsInUV(LevelSurface(shape).mesh(), image);
    if (tangentSpace)
        convertToTangentSpace(shape, image);
    else
        maskToBaseLayout(shape, image);
    image.growIntoEmpty(2);
    return true;
}

bool generateDisplacementMap(Shape& shape, Image& image, const Array<InnerShape*>& targets, int budget, float distance)
{
    if (!image.hasPixels() || !acceptsDistance(distance))
        return false;
    ShownLevelForBake shown(shape, targets.isEmpty());
    bakeDisplacementMap(shape, image, targets, budget, distance);
    image.growIntoEmpty(2);
    return true;
}
