// Finds the visible element under a window point: the candidates are drawn
// into an off-screen corner of the back buffer, each in a colour that encodes
// its ID, the pixels are read back and kept, and the frame on screen is put
// back as it was. Queries then read the kept pixels. Bodies:
// ColorPickBuffer.cpp (rendering and ID decoding), ColorPickBufferQueries.cpp
// (point, rectangle and nearest-element queries).
#pragma once

#include "core/Array.h"
#include "scenecore/SelectionMode.h"

#include <cstdint>

class Geometry;
class Shape;
class Viewport;

// IDs count from 1; n is drawn as red n & 0xFF, green (n >> 8) & 0xFF,
// blue (n >> 16) & 0xFF, and black (0) means nothing.
void encodePickId(int id, unsigned char* rgb);
int decodePickColor(const unsigned char* rgb);

class ColorPickBuffer {
public:
    // Both pixel stores for width × height plus a margin; empty ranges.
    ColorPickBuffer(int width, int height);
    ColorPickBuffer(const ColorPickBuffer&) = delete;
    ColorPickBuffer& operator=(const ColorPickBuffer&) = delete;

    // Draws the candidates in their ID colours for the pane's view, squeezed
    // into the buffer's corner of the back buffer, with others drawn black
    // as occluders, and reads the IDs back. kind is a selection mode. Needs
    // a current context; the back buffer's corner is restored afterwards.
    void render(const Array<Shape*>& shapes, const Array<Shape*>& others, int kind, const Viewport& pane);

    // The element and shape at a window point; both null for background,
    // for an unknown ID and for points outside the pane the IDs were drawn for.
    void elementAt(int x, int y, Geometry*& outElement, Shape*& outShape) const;
    // The IDs met scanning the rectangle row by row, each recorded where the
    // colour changes (so repeats, and 0 for background, occur).
    void idsInRectangle(int x0, int y0, int x1, int y1, Array<int>& outIds) const;
    // out := shape, element for every ID met that decodes.
    void elementPairsInRectangle(int x0, int y0, int x1, int y1, Array<Geometry*>& out) const;
    // outElements := the decoded elements; their shapes are appended to outShapes.
    void elementsInRectangle(
        int x0, int y0, int x1, int y1, Array<Geometry*>& outElements, Array<Shape*>& outShapes) const;
    // The first element met on a square spiral round the point, up to
    // 2 × radius rings. With snapSize ≥ 1 a vertex, else an edge, inside the
    // square of that half-size round the point wins over a face or edge found.
    void findNearestElement(int x, int y, int radius, Geometry*& outElement, Shape*& outShape, int snapSize) const;
    // The shape and element of an ID of the last render; null for 0 and
    // for IDs beyond the last range.
    void decodeId(int id, Shape*& outShape, Geometry*& outElement) const;

    // The shapes the last render gave IDs, which the queries answer with.
    Array<Shape*> shapesDrawn() const;

    // Renders at half the size while set (the displacement brush's pace).
    void setHalfSize(bool on) { halfSize = on; }
    // Faces of ghosted and wireframe objects are drawn in the face kind
    // too while set: snapping lands on surfaces that selection passes by.
    void setGhostedFacesDrawn(bool on) { ghostedFacesDrawn = on; }
    // The drawable's size: a render never reaches beyond it, since pixels
    // read from outside a window are undefined.
    void setDrawableSize(int drawableWidth, int drawableHeight);
    int kind() const { return renderedKind; }

private:
    // Calls visit(shape, element) for every id met in the rectangle that
    // decodes to a shape.
    template <class Visit>
    void forEachPairInRectangle(int x0, int y0, int x1, int y1, Visit visit) const
    {
        Array<int> ids;
        idsInRectangle(x0, y0, x1, y1, ids);
        for (int id : ids) {
            Shape* shape = nullptr;
            Geometry* element = nullptr;
            decodeId(id, shape, element);
            if (shape)
                visit(shape, element);
        }
    }

    struct Range {
        Shape* shape;
        int nextId;
    };
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Drawing of one kind (ColorPickBuffer.cpp); each appends its ranges.
    void drawOccluders(const Array<Shape*>& others) const;
    void drawCandidateFacesBlack(const Array<Shape*>& shapes) const;
    // Every element of the kind in its own id, from firstId on; answers the next id.
    struct ElementIds;
    static const ElementIds kVertexIds, kEdgeIds, kFaceIds;
    int drawElementIds(const Array<Shape*>& shapes, int firstId, const ElementIds& kind);
    void drawObjectIds(const Array<Shape*>& shapes);
    void drawMultiIds(const Array<Shape*>& shapes);

    // Buffer pixel of a window point; false outside the pixels read back.
    bool bufferPixel(int x, int y, int& bx, int& by) const;
    int idAtBufferPixel(int bx, int by) const;
    // Whether the spiral's pixel holds an element (and which).
    bool probe(int x, int y, Geometry*& outElement, Shape*& outShape) const;

    Array<uint8_t> idPixels;
    Array<uint8_t> savedPixels;
    Array<Range> ranges;
    int width;
    int height;
    int drawableWidth;
    int drawableHeight;
    PixelRect readRect;
    PixelRect windowRect;
    int readWidth = 0;
    int readHeight = 0;
    float scaleX = 1;
    float scaleY = 1;
    int renderedKind = kObjectMode;
    int firstVertexId = 0, lastVertexId = -1;
    int firstEdgeId = 0, lastEdgeId = -1;
    int firstFaceId = 0, lastFaceId = -1;
    bool halfSize = false;
    bool ghostedFacesDrawn = false;
};
