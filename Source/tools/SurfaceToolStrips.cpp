// Strips of quads: starting on a border edge, the new edge following the
// pointer, and each quad built as one undo step before the strip goes on.
#include "tools/SurfaceTool.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

namespace {

// How near the pointer a border edge must be for the new edge to join it.
constexpr int kJoinPixels = 10;
// Hovering nearer an end than this share of the way to the midpoint
// swings the new edge about the farther end.
constexpr float kSwingShare = 0.8f;

bool sharesFace(const Edge& a, const Edge& b)
{
    for (const Face* face : a.faces)
        if (b.faces.contains(const_cast<Face*>(face)))
            return true;
    return false;
}

Point3D midpointOf(const Edge& edge)
{
    return Point3D(*edge.vertex1).plus(*edge.vertex2).scaled(0.5f);
}

void moveVertexTo(Vertex& vertex, const Point3D& point)
{
    vertex.setCoordinates(point.x, point.y, point.z);
}

} // namespace

void SurfaceTool::pressStrip()
{
    Geometry* hovered = selectionManagerOf(*managers).hover().element();
    const ElementType wanted = mode == kEdgeMode ? ElementType::Edge : ElementType::Face;
    if (baseEdge || !hovered || hovered->elementType() != wanted) {
        if (points.count == 2)
            reset();
        else if (points.count > 2)
            commitQuad();
        return;
    }
    pressElement(hovered);
}

void SurfaceTool::selectEdge(Edge* edge)
{
    Vertex* end1 = edge->vertex1;
    Vertex* end2 = edge->vertex2;
    appendPoint(end1);
    appendPoint(end2);
    dragging = true;
    needsRedraw = true;
    halfEdge = Point3D(*end2).minus(midpointOf(*edge));
    baseEdge = edge;
    copyStart = ObjectPool<Vertex>::create(Point3D(*end1));
    copyEnd = ObjectPool<Vertex>::create(Point3D(*end2));
    for (Vertex* copy : { copyEnd, copyStart }) {
        createdVertices.append(copy);
        appendPoint(copy);
    }
    positionLastEdge();
}

void SurfaceTool::selectFace(Face* face, Edge* edge)
{
    Edge* start = nullptr;
    if (edge && edge->faces.count == 1 && edge->faces[0] == face)
        start = edge;
    for (int i = 0; !start && i < face->corners.count; ++i)
        if (Edge* side = face->corners[i].edge; side && side->faces.count == 1)
            start = side;
    if (!start) {
        reset();
        resetSelectionMode();
        return;
    }
    stripFace = face;
    mode = kFaceMode;
    selectEdge(start);
    ownModeChange = true;
    selectionManagerOf(*managers).setSelectionMode(kEdgeMode);
    ownModeChange = false;
}

void SurfaceTool::positionLastEdge()
{
    const Viewport* pane = displayManagerOf(*managers).activeViewport();
    if (points.count < 4 || !baseEdge || !pane)
        return;
    // Only a hover joins, so only a hover looks for an edge to join.
    Edge* near = buttonDown ? nullptr : edgeUnderPointer();
    // Before the placing, so the new edge is placed against the edge the
    // strip now goes on from.
    if (near && mode == kFaceMode && near != baseEdge && near->faces.count == 1 && near->faces[0] == stripFace)
        rebaseStrip(near);
    const Point3D end1 = *baseEdge->vertex1;
    const Point3D end2 = *baseEdge->vertex2;
    const Point3D middle = midpointOf(*baseEdge);
    Point3D hit;
    const bool found = baseEdge->faces.isEmpty()
        ? pane->unprojectAtPointDepth(middle, float(mouseX), float(mouseY), hit)
        : pane->pickRayPlaneIntersection(
              float(mouseX), float(mouseY), end1, end2, baseEdge->faces[0]->centroid(), hit);
    bool rowDone = false;
    bool movedExisting = false;
    if (found) {
        Point3D pivot = middle;
        const float toMiddle = hit.distanceTo(middle);
        const float to1 = hit.distanceTo(end1);
        const float to2 = hit.distanceTo(end2);
        if (!buttonDown && (kSwingShare * toMiddle > to2 || kSwingShare * toMiddle > to1))
            pivot = to1 > to2 ? end1 : end2;
        const Point3D toward = hit.minus(pivot).normalized();
        // The base edge's direction made square to the way the strip goes.
        const Point3D across
            = toward.cross(halfEdge.normalized().cross(toward).normalized()).scaled(halfEdge.length());
        if (buttonDown && continueVertex && movedPastThreshold()) {
            Array<Vertex*> moving;
            moving.append(continueVertex);
            moveExisting(moving, *continueVertex, hit);
            movedExisting = true;
        } else if (mode == kEdgeMode && buttonDown && !justStarted && !joinEdge && movedPastThreshold()) {
            widenBaseEdge(middle, toMiddle);
            movedExisting = true;
        } else if (toward.length() > 0 && across.length() > 0) {
            moveVertexTo(*copyEnd, hit.plus(across));
            moveVertexTo(*copyStart, hit.minus(across));
        }
        rowDone = mode == kFaceMode && buttonDown && !continueVertex && toMiddle > rowWidth();
    }
    if (!buttonDown)
        joinBorderEdge(near);
    // Moved mesh vertices stay in the context with their object, so that
    // the surface snapping after this brings the object up to date.
    if (!movedExisting) {
        context->setOrigin(*points.last());
        handLastPointToContext();
    }
    needsRedraw = true;
    // A drag in face mode lays one quad after another.
    if (rowDone)
        commitQuad();
}

void SurfaceTool::widenBaseEdge(const Point3D& middle, float halfWidth)
{
    const Point3D half = halfEdge.normalized().scaled(halfWidth);
    Array<Vertex*> ends;
    ends.append(baseEdge->vertex1);
    ends.append(baseEdge->vertex2);
    takeExisting(ends);
    moveVertexTo(*baseEdge->vertex1, middle.minus(half));
    moveVertexTo(*baseEdge->vertex2, middle.plus(half));
    moveVertexTo(*copyStart, middle.minus(half));
    moveVertexTo(*copyEnd, middle.plus(half));
    context->updateShapes();
}

float SurfaceTool::rowWidth() const
{
    const Point3D end1 = *baseEdge->vertex1;
    if (baseEdge->faces.isEmpty())
        return end1.distanceTo(*baseEdge->vertex2);
    if (joinEdge)
        return kSwingShare * Point3D(*joinEdge->vertex1).distanceTo(*joinEdge->vertex2);
    float total = 0;
    int sides = 0;
    for (const FaceCorner& corner : baseEdge->faces[0]->corners) {
        const Edge* side = corner.edge;
        if (side && side != baseEdge && (side->hasVertex(baseEdge->vertex1) || side->hasVertex(baseEdge->vertex2))) {
            total += Point3D(*side->vertex1).distanceTo(*side->vertex2);
            ++sides;
        }
    }
    return sides > 0 ? total / float(sides) : end1.distanceTo(*baseEdge->vertex2);
}

Edge* SurfaceTool::edgeUnderPointer() const
{
    Geometry* element = nullptr;
    if (mode == kFaceMode) {
        element = selectionManagerOf(*managers).hover().element();
    } else {
        Shape* shape = nullptr;
        displayManagerOf(*managers).findNearestElement(mouseX, mouseY, kJoinPixels, element, shape, 0);
    }
    return element && element->elementType() == ElementType::Edge ? static_cast<Edge*>(element) : nullptr;
}

void SurfaceTool::rebaseStrip(Edge* edge)
{
    baseEdge = edge;
    for (int i = 0; i < 2; ++i) {
        Vertex* end = i == 0 ? edge->vertex1 : edge->vertex2;
        points[i] = end;
        preview.corners[i].vertex = end;
    }
    halfEdge = Point3D(*edge->vertex2).minus(midpointOf(*edge));
}

void SurfaceTool::joinBorderEdge(Edge* near)
{
    joinStart = joinEnd = nullptr;
    joinEdge = targetEdge = nullptr;
    if (!near || near == baseEdge || near->faces.count >= 2 || sharesFace(*near, *baseEdge))
        return;
    Vertex* end1 = baseEdge->vertex1;
    Vertex* end2 = baseEdge->vertex2;
    const Point3D along = Point3D(*end2).minus(*end1);
    if (near->hasVertex(end1)) {
        joinEdge = near;
        joinEnd = near->otherVertex(end1);
        moveVertexTo(*copyStart, *joinEnd);
        moveVertexTo(*copyEnd, Point3D(*joinEnd).plus(along));
    } else if (near->hasVertex(end2)) {
        joinEdge = near;
        joinStart = near->otherVertex(end2);
        moveVertexTo(*copyEnd, *joinStart);
        moveVertexTo(*copyStart, Point3D(*joinStart).minus(along));
    } else {
        targetEdge = near;
        // The end nearer the base edge's second end goes on that side, so
        // the quad does not cross itself.
        const bool straight = near->vertex1->distanceTo(*end2) <= near->vertex2->distanceTo(*end2);
        moveVertexTo(*copyEnd, straight ? *near->vertex1 : *near->vertex2);
        moveVertexTo(*copyStart, straight ? *near->vertex2 : *near->vertex1);
    }
}

void SurfaceTool::commitQuad()
{
    Shape* shape = theSelectedObject();
    // A face strip's drag that moves a joined quad's free end lays no rows.
    if (continueVertex && stripFace)
        return;
    if (!shape || points.count < 4 || !baseEdge || !shape->edges.contains(baseEdge))
        return;
    toolManagerOf(*managers).snapper().snapToolVertices(this);
    Vertex* end1 = baseEdge->vertex1;
    Vertex* end2 = baseEdge->vertex2;
    Vertex* newStart = joinStart ? joinStart : copyEnd;
    Vertex* newEnd = joinEnd ? joinEnd : copyStart;
    if (targetEdge) {
        const bool straight = targetEdge->vertex1->distanceTo(*end2) <= targetEdge->vertex2->distanceTo(*end2);
        newStart = straight ? targetEdge->vertex1 : targetEdge->vertex2;
        newEnd = targetEdge->otherVertex(newStart);
    }
    // A new edge still on the base edge (the pointer never left it) would
    // make a quad without area.
    if (Point3D(*newStart).minus(*end1).cross(Point3D(*newEnd).minus(*end2)).length() <= 0)
        return;
    Array<Vertex*> quad;
    for (Vertex* corner : { end1, end2, newStart, newEnd })
        quad.append(corner);
    const bool faceStrip = stripFace != nullptr;
    Array<Shape*> target;
    target.append(shape);
    commandManagerOf(*managers).editGeometry(
        target, [&quad](Shape& edited, Array<Geometry*>& dropped) { edited.appendPolygon(quad, &dropped); });
    // The new points the mesh took are its own now; the rest go back with
    // the reset.
    Array<Vertex*> unused;
    for (Vertex* vertex : createdVertices)
        if (!shape->vertices.contains(vertex))
            unused.append(vertex);
    createdVertices.assign(unused);
    Edge* newEdge = shape->findEdge(newStart, newEnd);
    // The quad took the joined edge in; its far end is fixed, the other end
    // of the new edge is free to follow a drag.
    Vertex* freeEnd = nullptr;
    if (joinEdge && newEdge)
        freeEnd = joinEdge->hasVertex(newStart) ? newEnd : joinEdge->hasVertex(newEnd) ? newStart : nullptr;
    selectionManagerOf(*managers).selectionChanged(false);
    sceneChanged = needsRedraw = true;
    stripFace = nullptr;
    reset();
    if (!newEdge || newEdge->faces.count >= 2)
        return;
    continueVertex = freeEnd;
    // A face strip goes on from the quad just built, which the new edge
    // borders alone.
    if (faceStrip && newEdge->faces.count == 1)
        selectFace(newEdge->faces[0], newEdge);
    else
        selectEdge(newEdge);
}
