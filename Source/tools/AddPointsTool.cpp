// Point placing and the commit shared by the polygon and edge tools.
#include "tools/AddPointsTool.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "tools/ManipulationContext.h"
#include "tools/PointBuild.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {

// Turns mouse presses and keys into an ordered list of points and has the subclass build through
// it. A press appends a hovered vertex, an already placed point or a vertex newly created from the
// pool, and a drag moves only the tool's own vertices. After each change the last point goes to
// the manipulation context, and the pick buffer is redrawn once no drag is running. Return, a
// right press or closing on the first point reaches the commit, and a reset then empties the lists
// for the next outline.
constexpr int kRightButton = 2;

} // namespace

bool AddPointsTool::start()
{
    allowAnyPoint = false;
    allowFirstPoint = true;
    closeOnFirstPoint = true;
    reset();
    needsRedraw = true;
    const ManagerTable& table = *managers;
    applicationManagerOf(table).setViewportCursor(cursor());
    SceneSelectionManager& selection = selectionManagerOf(table);
    if (selection.selectedObjects().count == 1 && selection.selectionMode() != kVertexMode) {
        // The flag makes allowsSelectionModeChange answer true for this one call; at other times
        // the tool refuses a mode change it did not make itself.
        ownModeChange = true;
        selection.setSelectionMode(kVertexMode);
        ownModeChange = false;
    }
    return true;
}

void AddPointsTool::end()
{
    const ManagerTable& table = *managers;
    selectionManagerOf(table).selectionChanged(false);
    applicationManagerOf(table).setViewportCursor(kArrowCursor);
    reset();
    needsRedraw = true;
}

void AddPointsTool::reset()
{
    // Vertices still listed here belong to the tool alone, so they go back to the pool. The points
    // list may hold the same pointers, so it is emptied too before the context is given its new,
    // empty selection.
    for (Vertex* vertex : createdVertices)
        vertex->recycle();
    createdVertices.clear();
    points.clear();
    dragging = false;
    handLastPointToContext();
    pickShapes = selectionManagerOf(*managers).selectedObjects();
}

bool AddPointsTool::setOptions(bool anyPoint, bool firstPoint, bool closeOnFirst)
{
    allowAnyPoint = anyPoint;
    allowFirstPoint = firstPoint;
    closeOnFirstPoint = closeOnFirst;
    // Points placed under the former options are dropped, not committed.
    reset();
    return true;
}

void AddPointsTool::refreshPickBuffer()
{
    // While a point is dragged the buffer is left as it is; mouseRelease clears the flag and then
    // draws it.
    if (!dragging)
        displayManagerOf(*managers).renderColorPickBuffer(pickShapes, Array<Shape*>(), kVertexMode, nullptr);
}

void AddPointsTool::handLastPointToContext()
{
    Array<Vertex*> last;
    if (!points.isEmpty())
        last.append(points[points.count - 1]);
    toolManagerOf(*managers).setVertexSelection(last, Array<Shape*>(), true);
}

bool AddPointsTool::mousePress(int x, int y, int button, int, int, Viewport* viewport)
{
    // A right press acts as Return wherever the pointer is, so it never places a point.
    if (button == kRightButton)
        return onEnterKey();
    needsRedraw = true;
    Geometry* hovered = selectionManagerOf(*managers).hover().element();
    if (hovered && hovered->elementType() == ElementType::Vertex) {
        points.append(static_cast<Vertex*>(hovered));
        // A picked vertex belongs to a mesh, so a drag after this press must not move it.
        dragging = false;
        snapHandle = false;
        handLastPointToContext();
        refreshPickBuffer();
        return true;
    }
    snapHandle = true;
    Vertex* near = placedPointNear(x, y, viewport);
    // The test for null comes first, so points[0] is read only when a placed point was found and
    // the list is therefore not empty.
    if (near && (allowAnyPoint || (allowFirstPoint && near == points[0])))
        return takePlacedPointAgain(near);
    Vertex* created = ObjectPool<Vertex>::create(Point3D(0, 0, 0));
    // Listed in both arrays: points gives the order of the outline, createdVertices says which of
    // them the tool must recycle.
    createdVertices.append(created);
    points.append(created);
    placeLastPoint(x, y, viewport);
    refreshPickBuffer();
    return true;
}

bool AddPointsTool::takePlacedPointAgain(Vertex* point)
{
    if (point == points[0] && closeOnFirstPoint) {
        // The first point again closes the outline and commits; a polygon
        // closes by itself, a chain of edges needs the closing edge.
        if (points.count == 1)
            return true;
        // With A, B, C placed, a chain becomes A, B, C, A and so gets three edges, while a polygon
        // stays A, B, C.
        if (!closedOutline())
            points.append(point);
        return onEnterKey();
    }
    points.append(point);
    // Only a vertex the tool created may follow the pointer; a mesh vertex taken again stays put.
    dragging = createdVertices.contains(point);
    handLastPointToContext();
    refreshPickBuffer();
    return true;
}

Vertex* AddPointsTool::placedPointNear(int x, int y, Viewport* viewport) const
{
    return placedPointWithinReach(*managers, points, x, y, viewport);
}

bool AddPointsTool::mouseDrag(int x, int y, Viewport* viewport)
{
    if (!dragging)
        return false;
    placeLastPoint(x, y, viewport);
    return true;
}

void AddPointsTool::placeLastPoint(int x, int y, Viewport* viewport)
{
    dragging = true;
    if (points.isEmpty() || !viewport)
        return;
    Vertex* last = points[points.count - 1];
    // Starts from the present position, but a failed call may have changed it, hence the
    // assignment below.
    Point3D placed(*last);
    // Off the plane the point keeps where it was.
    if (!pointInPlacingPlane(points, *context->origin(), x, y, *viewport, placed))
        placed = *last;
    last->setCoordinates(placed.x, placed.y, placed.z);
    // The context's origin moves along with the point, and the next call passes it to
    // pointInPlacingPlane again.
    context->origin()->setCoordinates(placed.x, placed.y, placed.z);
    handLastPointToContext();
    needsRedraw = true;
}

bool AddPointsTool::mouseRelease(int, int, Viewport*)
{
    // Must come before refreshPickBuffer, which does nothing while the flag is set.
    dragging = false;
    if (!points.isEmpty())
        handLastPointToContext();
    refreshPickBuffer();
    return false;
}

bool AddPointsTool::collectVertices(Array<Vertex*>& out)
{
    if (points.isEmpty())
        return false;
    out.append(points[points.count - 1]);
    return true;
}

void AddPointsTool::shapesLeavingScene(const Array<Shape*>& leaving)
{
    for (Shape* shape : leaving)
        pickShapes.removeFirst(shape);
    // One fresh mark on every leaving vertex lets each placed point be tested by its key instead
    // of by a search through the meshes.
    const int mark = takeFreshMarks();
    for (const Shape* shape : leaving)
        for (Vertex* vertex : shape->vertices)
            vertex->key = mark;
    // The tool's own new points are in no mesh yet.
    const int before = points.count;
    // Runs backwards so that removeAt shifts only entries already tested. A vertex placed twice is
    // removed at both places.
    for (int i = points.count - 1; i >= 0; --i)
        if (points[i]->key == mark && !createdVertices.contains(points[i]))
            points.removeAt(i);
    if (points.count != before)
        handLastPointToContext();
}

void AddPointsTool::removeLastPoint()
{
    if (points.isEmpty())
        return;
    Vertex* last = points[points.count - 1];
    points.removeAt(points.count - 1);
    // A new point taken back is no one's: it returns at once, not at the
    // commit, which hands the tool's remaining new points to the mesh.
    if (createdVertices.contains(last) && !points.contains(last))
        returnCreatedVertex(last);
}

void AddPointsTool::returnCreatedVertex(Vertex* vertex)
{
    createdVertices.removeFirst(vertex);
    vertex->recycle();
}

bool AddPointsTool::onDeleteKey()
{
    removeLastPoint();
    handLastPointToContext();
    needsRedraw = true;
    return true;
}

bool AddPointsTool::handleUndo()
{
    if (points.isEmpty())
        return false;
    // Undo shares the path of Delete, so both hand the new last point to the context.
    return onDeleteKey();
}

bool AddPointsTool::onEnterKey()
{
    needsRedraw = true;
    if (points.isEmpty()) {
        // Return with nothing placed leaves the tool, so a second Return after a commit ends it.
        toolManagerOf(*managers).endTemporaryTools();
        return true;
    }
    // Too few points, such as two for a polygon, are discarded and the tool starts afresh without
    // an edit.
    if (points.count < fewestPoints())
        reset();
    else
        commit();
    return true;
}

void AddPointsTool::commit()
{
    const Array<Shape*>& selected = selectionManagerOf(*managers).selectedObjects();
    if (selected.count == 1)
        commitIntoObject(*selected[0]);
    else
        commitAsNewObject();
    reset();
}

void AddPointsTool::commitIntoObject(Shape& shape)
{
    PolygonBuild { *managers, createdVertices }.intoObject(
        shape, [this](Shape& edited, DroppedElements& dropped) { appendTo(edited, dropped); });
}

void AddPointsTool::commitAsNewObject()
{
    // Held through the whole build, so that a selection mode change made in its course is let
    // through.
    ownModeChange = true;
    // The new object reads only the points' positions: the reset returns
    // every point the tool took to the pool.
    PolygonBuild { *managers, createdVertices }.asNewObject(
        optionsGroup(), [this](int segments) { return createShape(segments); });
    ownModeChange = false;
}

void AddPointsTool::drawOverlay()
{
    if (points.isEmpty())
        return;
    auto throughPoints = [this](GLenum mode) {
        glBegin(mode);
        for (const Vertex* point : points)
            glVertex3fv(&point->x);
        glEnd();
    };
    // Lighting is off so that the plain colours show, and it is switched on again at the end for
    // whatever is drawn next.
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    glPointSize(coreSettings().vertexSize + 2);
    glColor3f(0.2f, 0.2f, 0.8f);
    throughPoints(closedOutline() ? GL_LINE_LOOP : GL_LINE_STRIP);
    // A fill needs three points; with fewer, only the line and the dots are drawn.
    if (closedOutline() && points.count >= 3) {
        glEnable(GL_POLYGON_STIPPLE);
        glColor3f(0.2f, 0.5f, 0.2f);
        throughPoints(GL_POLYGON);
        glDisable(GL_POLYGON_STIPPLE);
    }
    glColor3f(0.2f, 0.9f, 0.4f);
    throughPoints(GL_POINTS);
    glEnable(GL_LIGHTING);
}
