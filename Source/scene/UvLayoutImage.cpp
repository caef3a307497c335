// Draws the UV layout of faces into an image, as "Save UV Map" writes it.
#include "scene/UvLayout.h"

#include "core/Face.h"
#include "scene/Image.h"

#include <algorithm>

namespace {

// The pixel of a texture coordinate along a side of n pixels, counted from
// where t is 0. The closed span 0..1 covers the side, t = 1 landing on the
// last pixel rather than wrapping back to the first, so that a layout
// filling the tile draws along its far border; outside it, coordinates
// wrap round the tile. False for a coordinate that is not a number.
bool pixelAlong(float t, int n, int* pixel)
{
    int p = 0;
    if (!toPixelCoordinate(t * static_cast<float>(n) + 0.5f, &p))
        return false;
    if (t >= 0 && t <= 1) {
        *pixel = std::min(p, n - 1);
        return true;
    }
    p %= n;
    *pixel = p < 0 ? p + n : p;
    return true;
}

// The stored pixel of a corner: u runs right, v up.
bool pixelOfCorner(const FaceCorner& corner, const Image& image, int* x, int* y)
{
    int rowFromTop = 0;
    if (!pixelAlong(corner.u, static_cast<int>(image.width), x)
        || !pixelAlong(1 - corner.v, static_cast<int>(image.height), &rowFromTop))
        return false;
    *y = image.storedRowOf(rowFromTop);
    return true;
}

} // namespace

void drawUVEdgesIntoImage(const Array<Face*>& faces, Image& image, const unsigned char colour[3])
{
    if (!image.hasPixels())
        return;
    for (const Face* face : faces) {
        const Array<FaceCorner>& corners = face->corners;
        for (int j = 0; j < corners.count; ++j) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (pixelOfCorner(corners[j], image, &x0, &y0)
                && pixelOfCorner(corners[(j + 1) % corners.count], image, &x1, &y1))
                image.drawLine(x0, y0, x1, y1, colour[0], colour[1], colour[2]);
        }
    }
}
