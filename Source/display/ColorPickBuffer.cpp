// Drawing the candidates in their ID colours and decoding IDs back into
// shapes and elements.
#include "display/ColorPickBuffer.h"
#include "display/GLMatrixStack.h"

#include "display/Viewport.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The stores are a little larger than the buffer, so a read of a rectangle
// rounded up by a pixel stays inside them.
constexpr int kMargin = 12;
constexpr int kBytesPerPixel = 4;
const unsigned char kBlack[3] = { 0, 0, 0 };
// How many steps of the depth buffer multi mode puts between a face and the
// edges on it, and between those and their vertices: enough to survive
// rounding, far too little to show elements through the model.
constexpr double kPulledDepthUnits = 32;

bool hasPickableFaces(const Shape* shape)
{
    return !shape->isGhostedOrWireframe();
}

// Faces offset back, so the candidates' own edges and vertices win the
// depth test against the faces they lie on.
void beginFaceOffset()
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 0.75f);
}

void endFaceOffset()
{
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace

void encodePickId(int id, unsigned char* rgb)
{
    rgb[0] = static_cast<unsigned char>(id & 0xFF);
    rgb[1] = static_cast<unsigned char>((id >> 8) & 0xFF);
    rgb[2] = static_cast<unsigned char>((id >> 16) & 0xFF);
}

int decodePickColor(const unsigned char* rgb)
{
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

ColorPickBuffer::ColorPickBuffer(int bufferWidth, int bufferHeight)
    : width(bufferWidth)
    , height(bufferHeight)
    , drawableWidth(bufferWidth)
    , drawableHeight(bufferHeight)
{
    const int bytes = (width + kMargin) * (height + kMargin) * kBytesPerPixel;
    idPixels.resize(bytes);
    savedPixels.resize(bytes);
    for (int i = 0; i < bytes; ++i)
        idPixels[i] = 0;
    ranges.append({ nullptr, 1 });
}

void ColorPickBuffer::setDrawableSize(int newWidth, int newHeight)
{
    drawableWidth = newWidth;
    drawableHeight = newHeight;
}

void ColorPickBuffer::render(const Array<Shape*>& shapes, const Array<Shape*>& others, int kind, const Viewport& pane)
{
    const float factor = halfSize ? 0.5f : 1.0f;
    int b = static_cast<int>(width * factor);
    int c = static_cast<int>(height * factor);
    if (b > drawableWidth)
        b = drawableWidth;
    if (c > drawableHeight)
        c = drawableHeight;
    if (b < 1 || c < 1 || pane.width < 1 || pane.height < 1)
        return;

    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glReadPixels(0, 0, b, c, GL_RGBA, GL_UNSIGNED_BYTE, savedPixels.items);

    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, b, c);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    pushIdentityMatrices();
    pane.applyWithViewport(0, 0, b, c);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glLineWidth(3);
    glPointSize(3);
    ranges.resize(1);
    ranges[0] = { nullptr, 1 };
    drawOccluders(others);
    switch (kind) {
    case kVertexMode:
        drawCandidateFacesBlack(shapes);
        drawElementIds(shapes, 1, kVertexIds);
        break;
    case kEdgeMode:
        drawCandidateFacesBlack(shapes);
        drawElementIds(shapes, 1, kEdgeIds);
        break;
    case kFaceMode:
        drawElementIds(shapes, 1, kFaceIds);
        break;
    case kMultiMode:
        drawMultiIds(shapes);
        break;
    default:
        drawObjectIds(shapes);
        break;
    }
    renderedKind = kind;

    readRect = { 0, 0, b, c };
    const PaneBounds bounds = pane.bounds();
    windowRect = { bounds.x0, bounds.y0, bounds.x1, bounds.y1 };
    readWidth = b;
    readHeight = c;
    scaleX = std::fabs(float(b) / float(pane.width));
    scaleY = std::fabs(float(c) / float(pane.height));
    glFinish();
    glReadPixels(0, 0, b, c, GL_RGBA, GL_UNSIGNED_BYTE, idPixels.items);

    // Puts the corner of the frame back as it was.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, b, 0, c, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, b, c);
    glRasterPos2i(0, 0);
    glDisable(GL_DEPTH_TEST);
    glDrawPixels(b, c, GL_RGBA, GL_UNSIGNED_BYTE, savedPixels.items);
    glEnable(GL_DEPTH_TEST);
    popMatrices();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DITHER);
    glLineWidth(1);
    glPointSize(1);
    glFlush();
}

void ColorPickBuffer::drawOccluders(const Array<Shape*>& others) const
{
    for (const Shape* shape : others)
        if (hasPickableFaces(shape))
            shape->drawForPicking(kBlack);
}

void ColorPickBuffer::drawCandidateFacesBlack(const Array<Shape*>& shapes) const
{
    beginFaceOffset();
    drawOccluders(shapes);
    endFaceOffset();
}

// What the id walk needs of one element kind: how many a shape holds and
// the shape's draw of one of them in a colour.
struct ColorPickBuffer::ElementIds {
    int (*count)(const Shape& shape);
    void (Shape::*draw)(int index, const unsigned char* rgb) const;
    // Faces of ghosted and wireframe shapes cannot be picked.
    bool needsPickableFaces;
};

const ColorPickBuffer::ElementIds ColorPickBuffer::kVertexIds
    = { [](const Shape& shape) { return shape.vertices.count; }, &Shape::drawVertexForPicking, false };
const ColorPickBuffer::ElementIds ColorPickBuffer::kEdgeIds
    = { [](const Shape& shape) { return shape.edges.count; }, &Shape::drawEdgeForPicking, false };
const ColorPickBuffer::ElementIds ColorPickBuffer::kFaceIds
    = { [](const Shape& shape) { return shape.faces.count; }, &Shape::drawFaceForPicking, true };

int ColorPickBuffer::drawElementIds(const Array<Shape*>& shapes, int firstId, const ElementIds& kind)
{
    int id = firstId;
    unsigned char rgb[3];
    for (Shape* shape : shapes) {
        if (kind.needsPickableFaces && !ghostedFacesDrawn && !hasPickableFaces(shape))
            continue;
        const int count = kind.count(*shape);
        for (int i = 0; i < count; ++i) {
            encodePickId(id++, rgb);
            (shape->*kind.draw)(i, rgb);
        }
        ranges.append({ shape, id });
    }
    return id;
}

void ColorPickBuffer::drawObjectIds(const Array<Shape*>& shapes)
{
    unsigned char rgb[3];
    for (int i = 0; i < shapes.count; ++i) {
        Shape* shape = shapes[i];
        encodePickId(i + 1, rgb);
        if (hasPickableFaces(shape))
            shape->drawForPicking(rgb);
        // Ghosted and wireframe objects are still picked by their edges.
        shape->drawEdgesForPicking(rgb);
        ranges.append({ shape, i + 2 });
    }
}

void ColorPickBuffer::drawMultiIds(const Array<Shape*>& shapes)
{
    // Faces first, then edges and vertices each pulled a constant step
    // nearer in depth, so that an element drawn on a face is found instead
    // of the face; a polygon offset alone rounds to nothing on faces seen
    // head-on with some drivers.
    GLint depthBits = 24;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    const double step = kPulledDepthUnits / std::ldexp(1.0, depthBits > 0 ? depthBits : 24);
    glLineWidth(1);
    glPointSize(6);
    firstFaceId = 1;
    glDepthRange(2 * step, 1);
    beginFaceOffset();
    lastFaceId = drawElementIds(shapes, firstFaceId, kFaceIds) - 1;
    endFaceOffset();
    firstEdgeId = lastFaceId + 1;
    glDepthRange(step, 1 - step);
    lastEdgeId = drawElementIds(shapes, firstEdgeId, kEdgeIds) - 1;
    firstVertexId = lastEdgeId + 1;
    glDepthRange(0, 1 - 2 * step);
    lastVertexId = drawElementIds(shapes, firstVertexId, kVertexIds) - 1;
    glDepthRange(0, 1);
}

Array<Shape*> ColorPickBuffer::shapesDrawn() const
{
    Array<Shape*> shapes;
    for (const Range& range : ranges)
        if (range.shape)
            shapes.appendUnique(range.shape);
    return shapes;
}

void ColorPickBuffer::decodeId(int id, Shape*& outShape, Geometry*& outElement) const
{
    outShape = nullptr;
    outElement = nullptr;
    if (id <= 0)
        return;
    int j = 1;
    while (j < ranges.count && ranges[j].nextId <= id)
        ++j;
    if (j >= ranges.count)
        return;
    Shape* shape = ranges[j].shape;
    const int index = id - ranges[j - 1].nextId;
    int kind = renderedKind;
    if (kind == kMultiMode) {
        if (id >= firstVertexId && id <= lastVertexId)
            kind = kVertexMode;
        else if (id >= firstEdgeId && id <= lastEdgeId)
            kind = kEdgeMode;
        else
            kind = kFaceMode;
    }
    Geometry* element = nullptr;
    switch (kind) {
    case kVertexMode:
        element = shape->vertices.isValidIndex(index) ? shape->vertices[index] : nullptr;
        break;
    case kEdgeMode:
        element = shape->edges.isValidIndex(index) ? shape->edges[index] : nullptr;
        break;
    case kFaceMode:
        element = shape->faces.isValidIndex(index) ? shape->faces[index] : nullptr;
        break;
    default:
        element = shape;
        break;
    }
    // An element that is gone since the render names nothing.
    if (!element)
        return;
    outShape = shape;
    outElement = element;
}
