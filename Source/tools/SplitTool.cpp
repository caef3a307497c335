// The split tool: point cuts through vertices, edges and faces, holes cut
// into a face, and the knife line across the selected objects.
#include "tools/SplitTool.h"

#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Intersections.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/Viewport.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// An edge point dropped this close to an end of its edge becomes that end.
constexpr float kOntoEndDistance = 0.0001f;

// The edit calls of the command manager take a list of shapes, so a cut in one mesh goes in as a
// list of one.
Array<Shape*> justShape(Shape* shape)
{
    Array<Shape*> list;
    list.append(shape);
    return list;
}

// The index alone proves nothing: a vertex in no mesh, or in another one, can carry an index that
// is in range here. Only the same pointer in that slot shows that this shape holds it.
bool shapeHoldsVertex(const Shape& shape, const Vertex* vertex)
{
    return shape.vertices.isValidIndex(vertex->index) && shape.vertices[vertex->index] == vertex;
}

} // namespace

// Whatever is still in takenVertices goes back to the pool. After a cut, releaseVerticesTakenBy
// must therefore run first, or vertices that are now part of the mesh would be recycled under it.
void SplitTool::reset()
{
    modeLocked = true;
    for (Vertex* vertex : takenVertices)
        vertex->recycle();
    takenVertices.clear();
    cutPoints.clear();
    dragging = false;
    startedInFace = false;
    cutShape = nullptr;
    firstFace = nullptr;
}

Vertex* SplitTool::takeVertex()
{
    Vertex* vertex = ObjectPool<Vertex>::create(Point3D(0, 0, 0));
    takenVertices.append(vertex);
    return vertex;
}

// Runs between an edit that may have put free points into the mesh and the reset that recycles the
// rest. Vertices the cut did not use stay on the list.
void SplitTool::releaseVerticesTakenBy(const Shape& shape)
{
    Array<Vertex*> kept;
    for (Vertex* vertex : takenVertices)
        if (!shapeHoldsVertex(shape, vertex))
            kept.append(vertex);
    takenVertices.assign(kept);
}

// The caller takes the point off the path first, since a vertex some point still uses is kept.
// Existing mesh vertices and those inserted into edges were never on the taken list, so they stay
// where they are.
void SplitTool::returnVertex(Vertex* vertex)
{
    if (!takenVertices.contains(vertex))
        return;
    for (const CutPoint& point : cutPoints)
        if (point.vertex == vertex)
            return;
    takenVertices.removeFirst(vertex);
    vertex->recycle();
}

// Each new point also renews the mark, so steps recorded before it do not count against the path.
void SplitTool::appendPoint(const CutPoint& point)
{
    cutPoints.append(point);
    markPathCurrent();
    needsRedraw = true;
}

void SplitTool::markPathCurrent()
{
    pathMark = commandManagerOf(*managers).editHistory().newestStepMark();
}

// The tool's own edits renew the mark through afterEdit, so a difference means that something else
// changed the history since. An empty path has nothing to lose and is left alone.
bool SplitTool::dropOutlivedPath()
{
    if (cutPoints.isEmpty() || commandManagerOf(*managers).editHistory().newestStepMark() == pathMark)
        return false;
    reset();
    needsRedraw = true;
    return true;
}

// Sorts a press by what the cursor hovers: a vertex, an edge, a face or nothing. The cut itself
// waits for mouseRelease, or for Return when the path began inside a face.
bool SplitTool::mousePress(int x, int y, int button, int, int, Viewport* viewport)
{
    if (button == viewportCode(ViewportButton::Right))
        return onEnterKey();
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    Shape* hoveredObject = selection.hover().shape();
    Geometry* hovered = hoveredObject ? selection.hover().element() : nullptr;
    if (!inFace)
        lastFace = nullptr;
    // The first object pressed owns the path. Presses on other objects are consumed without effect
    // until a reset frees cutShape.
    if (!cutShape)
        cutShape = hoveredObject;
    if (hoveredObject && hoveredObject != cutShape)
        return true;
    if (!hovered) {
        startKnifeLine(x, y, viewport);
        return true;
    }
    const ElementType type = hovered->elementType();
    // An existing vertex is used as it is and has nowhere to slide, so dragging goes off. It never
    // enters takenVertices, which keeps reset from recycling it.
    if (type == ElementType::Vertex && !startedInFace) {
        CutPoint point;
        point.vertex = static_cast<Vertex*>(hovered);
        point.anchored = true;
        appendPoint(point);
        dragging = false;
        inFace = false;
    } else if (type == ElementType::Edge && !startedInFace) {
        addEdgePoint(static_cast<Edge*>(hovered), x, y, viewport);
    } else if (type == ElementType::Face) {
        Face* face = static_cast<Face*>(hovered);
        // A path begun inside a face accepts further points only in the face of its last point, so
        // all the corners of the later hole lie in one face.
        const bool inPathFace = !cutPoints.isEmpty() && cutPoints.lastItem()->face == face;
        if (!startedInFace || inPathFace) {
            if (cutPoints.isEmpty()) {
                startedInFace = true;
                firstFace = face;
            }
            // A path leaving a face through another face is no cut.
            if (!inFace || !lastFace || lastFace == face)
                addFacePoint(face, x, y, viewport);
        }
    }
    return true;
}

// A press off the mesh gives up any path under way. Its free vertices go back to the pool before
// the two line ends are taken.
void SplitTool::startKnifeLine(int x, int y, Viewport* viewport)
{
    reset();
    // Both ends start under the cursor, and a drag then moves only the second. The first takes its
    // depth from the manipulation origin, the second from the first.
    for (int end = 0; end < 2; ++end) {
        CutPoint point;
        point.vertex = takeVertex();
        point.offMesh = true;
        appendPoint(point);
        placeLastPoint(x, y, viewport);
    }
    inFace = false;
    dragging = true;
}

// The vertex comes straight from the pool and not through takeVertex: the split puts it into the
// mesh at once, so reset must not recycle it.
void SplitTool::addEdgePoint(Edge* edge, int x, int y, Viewport* viewport)
{
    CutPoint point;
    // The vertex starts halfway, so it lies on the edge before the cursor
    // places it.
    point.vertex = ObjectPool<Vertex>::create(Point3D(*edge->vertex1).plus(*edge->vertex2).scaled(0.5f));
    point.edge = edge;
    // The ends are kept in the point and in the tool. placeLastPoint slides along the tool's copy,
    // because the edge itself may be gone after the split.
    point.edgeStart = edgeStart = edge->vertex1;
    point.edgeEnd = edgeEnd = edge->vertex2;
    point.anchored = true;
    appendPoint(point);
    Array<Vertex*> inserted;
    inserted.append(point.vertex);
    commandManagerOf(*managers).editGeometry(
        justShape(cutShape), [&](Shape& shape, DroppedElements&) { shape.splitEdgeWithMirror(edge, inserted); });
    // Placing comes after the split, as it also moves the mirror partner and renews the shape's
    // positions.
    placeLastPoint(x, y, viewport);
    dragging = true;
    inFace = false;
    // Marks the split as the tool's own step. Without this the release would take it for a foreign
    // edit and drop the path.
    afterEdit();
}

void SplitTool::addFacePoint(Face* face, int x, int y, Viewport* viewport)
{
    CutPoint point;
    point.vertex = takeVertex();
    point.face = face;
    // Until the cursor finds the face, the point stands at its centre.
    const Point3D centre = face->centroid();
    point.vertex->setCoordinates(centre.x, centre.y, centre.z);
    appendPoint(point);
    placeLastPoint(x, y, viewport);
    inFace = true;
    lastFace = face;
    dragging = true;
}

bool SplitTool::mouseDrag(int x, int y, Viewport* viewport)
{
    if (!dragging)
        return false;
    placeLastPoint(x, y, viewport);
    return true;
}

// Moves the newest point to the cursor: along its edge, over its face, or at a borrowed depth for
// a knife end. When a projection fails or the ray misses the face, the point stays where it was.
void SplitTool::placeLastPoint(int x, int y, Viewport* viewport)
{
    if (!viewport || cutPoints.isEmpty())
        return;
    const CutPoint& last = *cutPoints.lastItem();
    Vertex* vertex = last.vertex;
    Point3D placed(*vertex);
    const Point3D cursor(float(x), float(y), 0);
    if (last.edge && edgeStart && edgeEnd) {
        Point3D start, end;
        if (!viewport->project(*edgeStart, start) || !viewport->project(*edgeEnd, end))
            return;
        // With the depth gone, lengths and the dot product are measured in the view's plane only.
        start.z = end.z = 0;
        const Point3D toStart = start.minus(cursor), toEnd = end.minus(cursor);
        // With the cursor between the ends, 30 from the start and 10 from the end, the point goes
        // 30 / 40 = 0.75 of the way to the end. A dot product of zero or more puts it on an end
        // instead: at distances 40 and 25 that is the end vertex.
        const float dA = toStart.length(), dB = toEnd.length();
        // The cursor between the two ends slides the point along the edge in
        // the same proportion; beyond them it sits on the nearer end.
        if (dA > 0 && dB > 0 && toStart.dot(toEnd) < 0)
            placed = Point3D(*edgeStart).plus(Point3D(*edgeEnd).minus(*edgeStart).scaled(dA / (dA + dB)));
        else
            placed = dB > dA ? Point3D(*edgeStart) : Point3D(*edgeEnd);
    } else if (last.face) {
        Point3D nearPoint, farPoint;
        if (!viewport->unproject(cursor.x, cursor.y, 0, nearPoint)
            || !viewport->unproject(cursor.x, cursor.y, 1, farPoint))
            return;
        // The ray runs from the near depth 0 to the far depth 1 under the cursor. Its ends live on
        // the stack and never reach the pool or a mesh.
        Vertex nearEnd(nearPoint), farEnd(farPoint);
        const Edge ray(&nearEnd, &farEnd);
        Vertex hit;
        if (intersectEdgeWithFaceTriangles(*last.face, ray, hit))
            placed = Point3D(hit);
    } else {
        const Point3D& depthOf = cutPoints.count >= 2 ? *cutPoints[cutPoints.count - 2].vertex
                                                      : *toolManagerOf(*managers).manipulationContext().origin();
        viewport->unprojectAtPointDepth(depthOf, cursor.x, cursor.y, placed);
    }
    vertex->setCoordinates(placed.x, placed.y, placed.z);
    // An edge point is in the mesh already: its mirror image and the levels
    // follow it.
    if (last.edge && cutShape) {
        // A vertex can be its own partner. It is left out here, or the reflected position would
        // overwrite the one just set.
        Vertex* partner = vertex->mirrorPartner;
        if (cutShape->isSymmetryOn() && partner && partner != vertex) {
            const Point3D image = cutShape->mirrorPlane().reflectPoint(placed);
            partner->setCoordinates(image.x, image.y, image.z);
        }
        cutShape->renewPositionsAndNormals();
        sceneChanged = true;
    }
    needsRedraw = true;
}

bool SplitTool::mouseRelease(int, int, Viewport* viewport)
{
    // A command run in the middle of a drag ends it with this release.
    if (dropOutlivedPath())
        return false;
    // Snapping goes before the cut, so that the cut runs through the edge's real end and not
    // through a vertex about to be deleted.
    snapEdgePointOntoEnd();
    // Knife ends are not anchored, so cutAlongPath refuses them and the line gets its turn. A path
    // still waiting for its second anchor passes both tests and simply goes on.
    if (!cutAlongPath() && cutPoints.count == 2 && cutPoints[0].offMesh && cutPoints[1].offMesh)
        cutAlongKnifeLine(viewport);
    dragging = false;
    needsRedraw = true;
    return false;
}

// Undoes an insertion that ended on top of an edge end, which would otherwise leave two vertices
// in practically one place.
void SplitTool::snapEdgePointOntoEnd()
{
    if (cutPoints.isEmpty() || !cutShape || !edgeStart || !edgeEnd)
        return;
    CutPoint& last = *cutPoints.lastItem();
    if (!last.edge)
        return;
    Vertex* inserted = last.vertex;
    Vertex* end = nullptr;
    for (Vertex* candidate : { edgeStart, edgeEnd })
        if (!end && candidate != inserted && inserted->distanceTo(*candidate) < kOntoEndDistance)
            end = candidate;
    if (!end)
        return;
    // The path is pointed at the surviving end before the deletion, so it holds no vertex that has
    // left the mesh. Clearing the edge also stops later placing from moving that end.
    last.vertex = end;
    last.edge = nullptr;
    // The partner inserted into the mirror edge goes with it.
    Array<Vertex*> removed;
    removed.append(inserted);
    if (inserted->mirrorPartner && inserted->mirrorPartner != inserted
        && shapeHoldsVertex(*cutShape, inserted->mirrorPartner))
        removed.append(inserted->mirrorPartner);
    commandManagerOf(*managers).editGeometry(
        justShape(cutShape), [&](Shape& shape, DroppedElements& dropped) { shape.deleteVertices(removed, &dropped); });
    afterEdit();
}

// True means the path was anchored at both ends and has been restarted, so mouseRelease tries no
// knife line. Free points between the anchors become corners of the cut.
bool SplitTool::cutAlongPath()
{
    if (cutPoints.count < 2 || !cutPoints[0].anchored || !cutPoints.lastItem()->anchored)
        return false;
    if (cutShape) {
        Array<Vertex*> vertices;
        Face* face = nullptr;
        for (const CutPoint& point : cutPoints) {
            vertices.append(point.vertex);
            // With free points in more than one face, the last one's face is passed on.
            if (point.face)
                face = point.face;
        }
        commandManagerOf(*managers).editGeometry(justShape(cutShape),
            [&](Shape& shape, DroppedElements& dropped) { shape.splitFacesAtVertices(vertices, face, &dropped); });
        releaseVerticesTakenBy(*cutShape);
        afterEdit();
    }
    // The path goes on from where the cut ended.
    const CutPoint last = *cutPoints.lastItem();
    Shape* shape = cutShape;
    reset();
    cutPoints.append(last);
    // The object is put back too, so the continued path stays bound to the same mesh.
    cutShape = shape;
    return true;
}

void SplitTool::cutAlongKnifeLine(Viewport* viewport)
{
    Point3D first, second;
    const bool projected
        = viewport && viewport->project(*cutPoints[0].vertex, first) && viewport->project(*cutPoints[1].vertex, second);
    // A click without a drag draws no line, and must leave no empty step.
    if (!projected || std::hypot(first.x - second.x, first.y - second.y) < 1) {
        reset();
        return;
    }
    // The four corners go round the quad in order: near and far under the first end, then far and
    // near under the second. Swapping the last two would make the outline cross itself.
    Point3D nearFirst, farFirst, farSecond, nearSecond;
    if (viewport->unproject(first.x, first.y, 0, nearFirst) && viewport->unproject(first.x, first.y, 1, farFirst)
        && viewport->unproject(second.x, second.y, 1, farSecond)
        && viewport->unproject(second.x, second.y, 0, nearSecond)) {
        const Array<Shape*> shapes
            = SceneCommandManager::meshObjectsOf(selectionManagerOf(*managers).selectedObjects());
        commandManagerOf(*managers).editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) {
            shape.cutWithQuad(nearFirst, farFirst, farSecond, nearSecond, &dropped);
        });
        afterEdit();
    }
    // The two line ends never enter a mesh, so they return to the pool here whether or not the cut
    // was made.
    reset();
}

// Has to follow each edit the tool makes, after the step is recorded, so that the mark includes
// that step.
void SplitTool::afterEdit()
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    // The edit may have taken the hovered edge or vertex out of the mesh.
    selection.hover().clear();
    selection.selectionChanged(false);
    markPathCurrent();
    needsRedraw = true;
    sceneChanged = true;
}

bool SplitTool::onDeleteKey()
{
    if (!cutPoints.isEmpty()) {
        // The pointer is read before the point goes, and returned after, because returnVertex
        // keeps a vertex the path still uses.
        Vertex* vertex = cutPoints.lastItem()->vertex;
        cutPoints.removeAt(cutPoints.count - 1);
        returnVertex(vertex);
    }
    needsRedraw = true;
    return true;
}

bool SplitTool::onEnterKey()
{
    // A hole needs at least three corners. A shorter path, or one not begun in a face, is dropped
    // without an edit.
    if (startedInFace && cutPoints.count > 2 && cutShape) {
        Array<Vertex*> loop;
        for (const CutPoint& point : cutPoints)
            loop.append(point.vertex);
        commandManagerOf(*managers).editGeometry(
            justShape(cutShape), [&](Shape& shape, DroppedElements&) { shape.cutHoleInFace(loop, firstFace); });
        releaseVerticesTakenBy(*cutShape);
        afterEdit();
    }
    // After a hole the points are still listed, so this resets the path and the tool stays active.
    // Only Return with no path ends it.
    if (cutPoints.isEmpty())
        toolManagerOf(*managers).endTemporaryTools();
    else
        reset();
    needsRedraw = true;
    return true;
}

bool SplitTool::handleUndo()
{
    reset();
    needsRedraw = true;
    return false;
}

void SplitTool::commandExecuted(int, int)
{
    dropOutlivedPath();
}

// Only the newest point is offered, as it is the one a drag moves.
bool SplitTool::collectVertices(Array<Vertex*>& out)
{
    if (cutPoints.isEmpty())
        return false;
    out.append(cutPoints.lastItem()->vertex);
    return true;
}

void SplitTool::drawOverlay()
{
    if (cutPoints.isEmpty())
        return;
    auto throughPoints = [this](GLenum mode) {
        glBegin(mode);
        for (const CutPoint& point : cutPoints)
            glVertex3fv(&point.vertex->x);
        glEnd();
    };
    glDisable(GL_LIGHTING);
    // Without the depth test the path shows through the mesh, and drawing order decides what lies
    // on top. The points therefore come last, over the lines.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    glPointSize(coreSettings().vertexSize + 2);
    glColor3f(0.2f, 0.2f, 0.8f);
    throughPoints(GL_LINE_STRIP);
    // The closing line appears once the path has enough corners for Return to cut it as a hole.
    if (startedInFace && cutPoints.count > 2) {
        const Vertex* first = cutPoints[0].vertex;
        const Vertex* last = cutPoints.lastItem()->vertex;
        glColor3f(0.2f, 0.5f, 0.2f);
        glBegin(GL_LINES);
        glVertex3fv(&last->x);
        glVertex3fv(&first->x);
        glEnd();
    }
    glColor3f(0.2f, 0.9f, 0.4f);
    throughPoints(GL_POINTS);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

bool SplitTool::start()
{
    reset();
    enterOwnMode(kMultiMode, kCutCursor);
    return true;
}

// The mode is left first. The reset then recycles free vertices no cut took, so none outlive the
// tool.
void SplitTool::end()
{
    leaveOwnMode();
    reset();
    needsRedraw = true;
}
