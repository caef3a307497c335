// The byte encoding of unit vectors, the bake's sample grid, texel access
// and faces placed in an image by their texture coordinates.
#include "scene/MapBakeTexels.h"
#include "scene/MapBake.h"

#include "core/Vertex.h"
#include "scene/Image.h"

#include <cmath>

namespace {

// A component meant to land on a whole byte may arrive a hair short after
// a change of basis; truncating would then drop a whole step.
constexpr double kEncodingSlack = 1e-3;

// Rows are taken as packed without padding, and nothing is range checked, so callers must pass a
// column and stored row inside the image. In a 10 wide RGB image, column 3 of stored row 2 starts
// at byte (3 + 20) * 3 = 69.
int storedOffset(const Image& image, int x, int storedRow)
{
    return (x + storedRow * static_cast<int>(image.width)) * image.bytesPerPixel;
}

// On false, y is left unwritten and x may already have changed, so the caller must drop the
// corner.
bool placeCorner(const Image& image, const FaceCorner& corner, int* x, int* y)
{
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    int rowFromTop = 0;
    // v grows upwards while rows count from the top: v = 0.25 in an image 200 high gives 200 - 50
    // = 150.
    if (!toPixelCoordinate(corner.u * width, x) || !toPixelCoordinate(height - corner.v * height, &rowFromTop))
        return false;
    *y = image.storedRowOf(rowFromTop);
    return true;
}

} // namespace

// Maps -1 to 1, 0 to 128 and 1 to 255, so a unit vector's components never produce byte 0, which
// isTexelFilled reads as empty.
unsigned char encodeNormalComponent(float c)
{
    const double value = static_cast<double>(c) * 127.0 + 128.0 + kEncodingSlack;
    // Written as a negated test so that NaN also ends as 0 instead of reaching the cast.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<unsigned char>(value);
}

// 128 decodes to exactly 0 and 255 to 1; byte 0 gives -128 / 127, slightly beyond -1.
float decodeNormalComponent(unsigned char byte)
{
    return static_cast<float>(byte - 128) * (1.0f / 127.0f);
}

void bakeSampleGrid(int budget, int width, int height, int* gridWidth, int* gridHeight)
{
    *gridWidth = width;
    *gridHeight = height;
    // The product is formed in double because width * height could overflow an int.
    if (width <= 0 || height <= 0 || static_cast<double>(budget) >= static_cast<double>(width) * height)
        return;
    const double n = budget > 0 ? budget : 0;
    // Keeps the image's proportions: a budget of 5000 for 200 x 100 gives 100 x 50. In very narrow
    // images the minimum side of 1 can push the grid above the budget.
    const int w = static_cast<int>(std::sqrt(n * width / height));
    const int h = static_cast<int>(std::sqrt(n * height / width));
    *gridWidth = w > 0 ? w : 1;
    *gridHeight = h > 0 ? h : 1;
}

bool isTexelFilled(const Image& image, int x, int storedRow)
{
    const unsigned char* texel = image.pixels() + storedOffset(image, x, storedRow);
    // Below three bytes a pixel only the first byte counts; alpha is ignored in RGBA.
    if (image.bytesPerPixel < 3)
        return texel[0] != 0;
    return texel[0] != 0 || texel[1] != 0 || texel[2] != 0;
}

Point3D decodeTexel(const Image& image, int x, int storedRow)
{
    const unsigned char* texel = image.pixels() + storedOffset(image, x, storedRow);
    if (image.bytesPerPixel < 3)
        return Point3D(
            decodeNormalComponent(texel[0]), decodeNormalComponent(texel[0]), decodeNormalComponent(texel[0]));
    return Point3D(decodeNormalComponent(texel[0]), decodeNormalComponent(texel[1]), decodeNormalComponent(texel[2]));
}

void encodeVector(const Point3D& vector, unsigned char rgb[3])
{
    rgb[0] = encodeNormalComponent(vector.x);
    rgb[1] = encodeNormalComponent(vector.y);
    rgb[2] = encodeNormalComponent(vector.z);
}

void triangulateFaceCorners(const Face& face, Array<const FaceCorner*>& corners, Array<int>& triangles)
{
    // The arrays may already hold other faces' entries, so new indices start at first. The stored
    // pointers last only while the face's corner lists stay unchanged.
    const int first = corners.count;
    for (const FaceCorner& corner : face.corners)
        corners.append(&corner);
    for (const Face& hole : face.holes)
        for (const FaceCorner& corner : hole.corners)
            corners.append(&corner);
    // A plain triangle is its own triangulation; the tessellator is kept
    // for what needs it.
    if (face.corners.count == 3 && face.holes.isEmpty()) {
        for (int k = 0; k < 3; ++k)
            triangles.append(first + k);
        return;
    }
    // Numbers count from 0 within this face; a vertex used by two corners keeps the later one's
    // number.
    for (int i = first; i < corners.count; ++i)
        corners[i]->vertex->number = i - first;
    const int start = triangles.count;
    face.triangulate(triangles);
    // Only the indices just appended are shifted: with first = 4, index 2 becomes 6.
    for (int i = start; i < triangles.count; ++i)
        triangles[i] += first;
}

void fillTriangleInUV(Image& image, const FaceCorner* const corners[3], const unsigned char colours[9])
{
    int points[6];
    // One corner that cannot be placed drops the whole triangle.
    for (int k = 0; k < 3; ++k)
        if (!placeCorner(image, *corners[k], &points[2 * k], &points[2 * k + 1]))
            return;
    image.fillTriangle(points, colours);
}
