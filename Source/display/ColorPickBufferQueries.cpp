// Reading the kept ID pixels: the element at a point, the elements inside a
// rectangle and the nearest element round a missed click.
#include "display/ColorPickBuffer.h"

#include "core/Geometry.h"
#include "shapes/Shape.h"

#include <algorithm>

// Turns window points into pixels of the kept ID image and decodes what is stored there, drawing
// nothing itself. Point queries go through bufferPixel, idAtBufferPixel and decodeId; rectangle
// queries gather IDs first and decode them afterwards. The nearest-element search combines both,
// probing outwards point by point and then scanning a small rectangle for a better match. The
// answers depend on the rectangles, scales and ID ranges left by the last render.
bool ColorPickBuffer::bufferPixel(int x, int y, int& bx, int& by) const
{
    // The cast truncates towards zero, so at scale 0.5 a point one pixel left of the pane gives
    // -0.5 and then column 0. That is why the return also compares x and y with the window
    // rectangle.
    bx = static_cast<int>((x - windowRect.x0) * scaleX);
    by = static_cast<int>((y - windowRect.y0) * scaleY);
    // Checked per axis: a point beyond the pane's side would otherwise land
    // in the next row of the pixels.
    return x >= windowRect.x0 && y >= windowRect.y0 && bx >= 0 && by >= 0 && bx < readWidth && by < readHeight;
}

int ColorPickBuffer::idAtBufferPixel(int bx, int by) const
{
    // Four bytes per pixel, rows packed at readWidth; the caller must have range-checked bx and
    // by.
    return decodePickColor(&idPixels[(by * readWidth + bx) * 4]);
}

void ColorPickBuffer::elementAt(int x, int y, Geometry*& outElement, Shape*& outShape) const
{
    outElement = nullptr;
    outShape = nullptr;
    int bx = 0;
    int by = 0;
    if (bufferPixel(x, y, bx, by))
        decodeId(idAtBufferPixel(bx, by), outShape, outElement);
}

void ColorPickBuffer::idsInRectangle(int x0, int y0, int x1, int y1, Array<int>& outIds) const
{
    if (readWidth < 1 || readHeight < 1)
        return;
    int bx0 = static_cast<int>((x0 - windowRect.x0) * scaleX);
    int by0 = static_cast<int>((y0 - windowRect.y0) * scaleY);
    int bx1 = static_cast<int>((x1 - windowRect.x0) * scaleX);
    int by1 = static_cast<int>((y1 - windowRect.y0) * scaleY);
    if (bx0 > bx1)
        std::swap(bx0, bx1);
    if (by0 > by1)
        std::swap(by0, by1);
    bx0 = std::max(bx0, 0);
    by0 = std::max(by0, 0);
    bx1 = std::max(bx1, 0);
    by1 = std::max(by1, 0);
    // The scan excludes its end column and row, so a rectangle without width or height is widened
    // to one pixel.
    if (bx0 == bx1)
        ++bx1;
    if (by0 == by1)
        ++by1;
    // The last column and row of the buffer are left out.
    const int columnEnd = std::min(bx1, readWidth - 1);
    const int rowEnd = std::min(by1, readHeight - 1);
    // No ID is -1, so the first pixel is recorded whatever it holds. The value carries over from
    // row to row: pixels 0 0 5 5 0 give 0, 5, 0.
    int lastId = -1;
    for (int by = by0; by < rowEnd; ++by)
        for (int bx = bx0; bx < columnEnd; ++bx) {
            const int id = idAtBufferPixel(bx, by);
            if (id != lastId) {
                outIds.append(id);
                lastId = id;
            }
        }
}

void ColorPickBuffer::elementPairsInRectangle(int x0, int y0, int x1, int y1, Array<Geometry*>& out) const
{
    out.clear();
    forEachPairInRectangle(x0, y0, x1, y1, [&out](Shape* shape, Geometry* element) {
        out.append(shape);
        out.append(element);
    });
}

void ColorPickBuffer::elementsInRectangle(
    int x0, int y0, int x1, int y1, Array<Geometry*>& outElements, Array<Shape*>& outShapes) const
{
    // Only the elements are cleared, so the two arrays share indices only if outShapes arrives
    // empty.
    outElements.clear();
    forEachPairInRectangle(x0, y0, x1, y1, [&](Shape* shape, Geometry* element) {
        outElements.append(element);
        outShapes.append(shape);
    });
}

bool ColorPickBuffer::probe(int x, int y, Geometry*& outElement, Shape*& outShape) const
{
    int bx = 0;
    int by = 0;
    if (x >= windowRect.x1 || y >= windowRect.y1 || !bufferPixel(x, y, bx, by) || idAtBufferPixel(bx, by) == 0)
        return false;
    decodeId(idAtBufferPixel(bx, by), outShape, outElement);
    return true;
}

void ColorPickBuffer::findNearestElement(
    int x, int y, int radius, Geometry*& outElement, Shape*& outShape, int snapSize) const
{
    outElement = nullptr;
    outShape = nullptr;
    if (x < windowRect.x0 || y < windowRect.y0 || x >= windowRect.x1 || y >= windowRect.y1)
        return;
    bool found = probe(x, y, outElement, outShape);
    // Square spiral: legs of growing length, turning left after each.
    for (int s = 1; s < 2 * radius && !found; ++s) {
        // For s = 1 the legs visit (x+1, y) and (x+1, y+1); for s = 2, (x, y+1), (x-1, y+1), (x-1,
        // y) and (x-1, y-1).
        const int h = s / 2;
        const int sign = (s % 2 == 0) ? -1 : 1;
        const int row = y - sign * h;
        if (row >= windowRect.y0 && row < windowRect.y1)
            for (int k = 0; k < s && !found; ++k)
                found = probe(x + sign * (1 - h) + k * sign, row, outElement, outShape);
        const int column = x + sign * ((s + 1) / 2);
        if (column >= windowRect.x0 && column < windowRect.x1)
            for (int k = 0; k < s && !found; ++k)
                found = probe(column, y + sign * (1 - h) + k * sign, outElement, outShape);
    }
    if (!found || snapSize < 1 || !outElement || outElement->elementType() == ElementType::Vertex)
        return;
    Array<Geometry*> near;
    Array<Shape*> nearShapes;
    elementsInRectangle(x - snapSize, y - snapSize, x + snapSize, y + snapSize, near, nearShapes);
    // All vertices are tried before any edge; within a type the first in scan order wins, not the
    // closest.
    for (const ElementType wanted : { ElementType::Vertex, ElementType::Edge })
        for (int i = 0; i < near.count; ++i)
            if (near[i]->elementType() == wanted) {
                outElement = near[i];
                outShape = nearShapes[i];
                return;
            }
}
