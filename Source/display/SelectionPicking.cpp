// Picking with OpenGL selection mode: every element drawn inside the pick
// box is reported, whether visible or hidden behind others.
#include "display/GLMatrixStack.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

namespace {

// A hit record: name count, minimum and maximum depth, then the names.
constexpr int kRecordHeader = 3;
// The names of a full record are the element kind, the shape's index among the candidates and the
// element's index in that shape. loadPickNames() and decodeSelectionHits() must agree on this
// order.
constexpr int kPickNames = 3;
constexpr int kRecordSize = kRecordHeader + kPickNames;
// Doubling stops here: GL counts the buffer in a signed int.
constexpr int kMaxSelectBufferSize = 1 << 28;

// Any kind other than vertex, edge or face counts as one element, the shape itself.
int elementCount(const Shape& shape, int kind)
{
    switch (kind) {
    case kVertexMode:
        return shape.vertices.count;
    case kEdgeMode:
        return shape.edges.count;
    case kFaceMode:
        return shape.faces.count;
    default:
        return 1;
    }
}

} // namespace

int SceneDisplayManager::selectBufferSize(const Array<Shape*>& shapes, int kind)
{
    // Each name loaded yields at most one record.
    long long names = 1;
    for (const Shape* shape : shapes)
        names += elementCount(*shape, kind) + 1;
    // Two shapes of 8 vertices each give 1 + 9 + 9 = 19 names and 19 * 6 = 114 entries. The
    // product is formed in 64 bits, so that the limit is applied before the value is narrowed to
    // int.
    const long long size = names * kRecordSize;
    return size > kMaxSelectBufferSize ? kMaxSelectBufferSize : static_cast<int>(size);
}

// Expects one name already on the stack, because glLoadName replaces the top name and is an error
// on an empty stack. The stack is left at the depth it was found. Kinds other than these four draw
// nothing and so yield no hits.
void SceneDisplayManager::loadPickNames(int kind, const Array<Shape*>& shapes)
{
    if (kind != kVertexMode && kind != kEdgeMode && kind != kFaceMode && kind != kObjectMode)
        return;
    // Elements facing away from the viewer have to be drawn too, or they could not be hit.
    glDisable(GL_CULL_FACE);
    glLoadName(static_cast<GLuint>(kind));
    glPushName(0);
    for (int i = 0; i < shapes.count; ++i) {
        glLoadName(static_cast<GLuint>(i));
        // Opens the third slot for the element's index, which the draw call fills in. It is popped
        // after each shape so that the next glLoadName replaces the shape index and not an element
        // name.
        glPushName(0);
        const Shape& shape = *shapes[i];
        switch (kind) {
        case kVertexMode:
            shape.drawVerticesWithNames();
            break;
        case kEdgeMode:
            shape.drawEdgesWithNames();
            break;
        case kFaceMode:
            shape.drawFacesWithNames(false);
            break;
        default:
            shape.drawForSelectBuffer();
            break;
        }
        glPopName();
    }
    glPopName();
}

// The shapes must be the same list, in the same order, as the one given to loadPickNames(), since
// records carry only indices. Hits are appended to what the output already holds, and the depths
// in the records are not used. A count of -1 leaves the loop unentered.
void SceneDisplayManager::decodeSelectionHits(
    int hitCount, const unsigned int* buffer, const Array<Shape*>& shapes, Array<Geometry*>& out)
{
    const unsigned int* record = buffer;
    for (int hit = 0; hit < hitCount; ++hit) {
        const unsigned int names = record[0];
        // Records with another number of names come from drawing outside the three-level stack.
        // They are skipped, but their length still counts in the advance below: 3 names move on by
        // 6 entries, 1 name by 4.
        if (names == kPickNames) {
            const int kind = static_cast<int>(record[kRecordHeader]);
            const int shapeIndex = static_cast<int>(record[kRecordHeader + 1]);
            const int index = static_cast<int>(record[kRecordHeader + 2]);
            Shape* shape = shapes.isValidIndex(shapeIndex) ? shapes[shapeIndex] : nullptr;
            if (shape && kind == kVertexMode && shape->vertices.isValidIndex(index))
                out.append(shape->vertices[index]);
            else if (shape && kind == kEdgeMode && shape->edges.isValidIndex(index))
                out.append(shape->edges[index]);
            else if (shape && kind == kFaceMode && shape->faces.isValidIndex(index))
                out.append(shape->faces[index]);
            else if (shape && kind == kObjectMode)
                out.append(shape);
        }
        record += kRecordHeader + names;
    }
}

void SceneDisplayManager::pickWithGLSelection(int x0, int y0, int x1, int y1, Array<Geometry*>& out, int mode)
{
    const Viewport* pane = activeViewport();
    if (!pane || !pane->camera)
        return;
    Array<Shape*> candidates;
    pickCandidates(mode, candidates, nullptr);
    Array<Shape*> current;
    currentShapes(current);

    // The whole space's edges bound the records of most picks; the
    // candidates' own elements bound them for every kind.
    long long spaceEdges = 50;
    for (const Shape* shape : objectManagerOf(*managerTable()).currentSpaceList())
        spaceEdges += shape->edges.count;
    int needed = selectBufferSize(candidates, mode);
    // With 1000 edges in the space this asks for 1050 * 3 / 2 = 1575 entries. The larger of the
    // two estimates wins, and the buffer is kept between picks and not shrunk here.
    if (spaceEdges * 3 / 2 > needed)
        needed = spaceEdges * 3 / 2 > kMaxSelectBufferSize ? kMaxSelectBufferSize : int(spaceEdges * 3 / 2);
    if (selectBuffer.count < needed)
        selectBuffer.resize(needed);

    const int centreX = (x0 + x1) / 2;
    const int centreY = (y0 + y1) / 2;
    // A click has no extent, but the pick matrix needs a positive size, so each side is at least
    // one pixel. Dragging from 10 to 50 gives centre 30 and width 40; clicking at 10 gives width
    // 1.
    const int boxWidth = std::abs(x1 - x0) < 1 ? 1 : std::abs(x1 - x0);
    const int boxHeight = std::abs(y1 - y0) < 1 ? 1 : std::abs(y1 - y0);
    GLint paneRect[4] = { pane->x, pane->y, pane->width, pane->height };
    const bool uv2D = pane->camera->viewId == kUv2DView;

    int hits = -1;
    while (true) {
        pushIdentityMatrices();
        // GL takes the buffer only outside selection mode, so it must be set before glRenderMode.
        // It is set again on each pass, as resizing may have moved the storage.
        glSelectBuffer(selectBuffer.count, selectBuffer.items);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        glMatrixMode(GL_PROJECTION);
        // The pick matrix has to stand to the left of the pane's projection, so it is multiplied
        // in before the pane is applied.
        gluPickMatrix(centreX, centreY, boxWidth, boxHeight, paneRect);
        glMatrixMode(GL_MODELVIEW);
        pane->apply();
        // Matches how renderPane() shows these shapes in the 2-D UV view. The modes are put back
        // within the same pass, so a retry starts from the shapes' own modes.
        if (uv2D)
            for (Shape* shape : current)
                shape->setShadingMode(kShadeWireframe);
        loadPickNames(mode, candidates);
        if (uv2D)
            for (Shape* shape : current)
                shape->setShadingMode(shape->previousShadingMode());
        glPopName();
        popMatrices();
        // Leaving selection mode returns the number of records, or -1 if the buffer overflowed. If
        // that still happens at the largest size, -1 goes on to the decoder and nothing is picked.
        hits = glRenderMode(GL_RENDER);
        // An overflow reports nothing; a buffer twice the size is tried
        // instead, so a large box over a dense mesh still selects.
        if (hits >= 0 || selectBuffer.count >= kMaxSelectBufferSize)
            break;
        selectBuffer.resize(selectBuffer.count * 2 > kMaxSelectBufferSize ? kMaxSelectBufferSize
                                                                             : selectBuffer.count * 2);
    }
    decodeSelectionHits(hits, selectBuffer.items, candidates, out);
}
