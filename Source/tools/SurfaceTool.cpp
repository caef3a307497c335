// The surface tool's set-up and end, the routing of its input by the mode
// it works in, and its overlay.
#include "tools/SurfaceTool.h"

#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

#include <GL/gl.h>

// Sets the tool up in a fixed order: options, the state that end has to restore, the two
// preferences, then the selection. With exactly one object selected the tool works on that one;
// otherwise it makes an empty object.
bool SurfaceTool::initSurfaceSnapping(bool anyPoint, bool firstPoint, bool closeOnFirst)
{
    const ManagerTable& table = *managers;
    SceneApplicationManager& application = applicationManagerOf(table);
    allowAnyPoint = anyPoint;
    allowFirstPoint = firstPoint;
    closeOnFirstPoint = closeOnFirst;
    // Cleared before the reset below, which would otherwise switch the selection to face mode for
    // a strip left over from earlier.
    stripFace = nullptr;
    baseEdge = nullptr;
    newShape = nullptr;
    addStepSerial = -1;
    switchedToMulti = snappingForced = ghosted = false;
    // Read before the snapper is switched, so that end can put the former mode back.
    savedSnapping = snappingMode;
    if (application.preferences().prefBool(
            SettingsGroup::SurfaceToolOptions, "Enable Surface Snapping on Tool Startup")) {
        snappingForced = true;
        toolManagerOf(table).snapper().setMode(kSurfaceSnapping);
        needsRedraw = true;
    }
    if (application.preferences().prefBool(
            SettingsGroup::SurfaceToolOptions, "Ghost Shade Unselected Objects on Tool Startup"))
        ghostUnselectedObjects();
    reset();
    application.setViewportCursor(kPolygonToolCursor);
    needsRedraw = true;
    SceneSelectionManager& selection = selectionManagerOf(table);
    // The flag is up while the tool itself changes the selection mode, here and in the other
    // methods that do so.
    ownModeChange = true;
    if (selection.selectedObjects().count == 1) {
        if (selection.selectionMode() != kMultiMode)
            selection.setSelectionMode(kMultiMode);
    } else {
        createEmptyObject();
    }
    ownModeChange = false;
    mode = selection.selectionMode();
    return true;
}

// The modes are noted before the selection manager changes them. The list covers selected objects
// too, for which restoring is harmless.
void SurfaceTool::ghostUnselectedObjects()
{
    ghosted = true;
    savedShading.clear();
    for (Shape* shape : objectManagerOf(*managers).shapes3D())
        savedShading.append({ shape, shape->shadingMode() });
    selectionManagerOf(*managers).unselectedToGhost();
}

// A saved pointer is only compared with the scene's list until it is found there, and the shape is
// touched after that.
void SurfaceTool::restoreShading()
{
    // Objects that left the scene meanwhile belong to the history now.
    const Array<Shape*>& inScene = objectManagerOf(*managers).shapes3D();
    for (const SavedShading& saved : savedShading)
        if (inScene.contains(saved.shape))
            saved.shape->setShadingMode(saved.shadingMode);
    savedShading.clear();
    ghosted = false;
}

void SurfaceTool::createEmptyObject()
{
    const ManagerTable& table = *managers;
    SceneObjectManager& objects = objectManagerOf(table);
    SceneSelectionManager& selection = selectionManagerOf(table);
    // Only in object mode does clearing the selection let go of the objects.
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    // The record is made before the object joins the scene. Its serial is read at once, as the
    // later tests go by the number and not by the record.
    URaddShapes* record = new URaddShapes(objects, true);
    const int serial = record->serial();
    Shape* made = ObjectPool<Shape>::create();
    objects.addShape(made);
    SceneCommandManager& commands = commandManagerOf(table);
    commands.recordUndo(record);
    // If the step did not become the newest in the history, the object is not noted as the tool's
    // own, and removeEmptyObject will leave it alone.
    if (commands.editHistory().newestSerial() != serial)
        return;
    addStepSerial = serial;
    newShape = made;
    if (isSelectable(made))
        made->setFlag(kSelected);
    selection.selectionChanged(true);
    selection.setSelectionMode(kVertexMode);
}

void SurfaceTool::removeEmptyObject()
{
    // Only while the add step is the newest is the object surely in the
    // scene and unbuilt-on; otherwise it belongs to the history, which may
    // bring it back or recycle it.
    const ManagerTable& table = *managers;
    UndoHistory& history = commandManagerOf(table).editHistory();
    // All three must hold: the tool made an object, nothing was recorded since, and it has no
    // faces. One committed polygon is enough to keep it.
    if (newShape && history.newestSerial() == addStepSerial && newShape->faces.isEmpty()) {
        history.withdrawNewest();
        // The proxy upkeep follows commands, and Escape is none: the proxy
        // of the object just recycled leaves now, before anything reads it.
        commandManagerOf(table).updateUvProxies(false);
        selectionManagerOf(table).selectionChanged(true);
        applicationManagerOf(table).sceneDocument().updateWindowTitle();
        sceneChanged = true;
    }
    // Forgotten in either case, so a second call does nothing.
    newShape = nullptr;
    addStepSerial = -1;
}

// Undoes the set-up: path, empty object, selection mode, shading and snapping. Each is restored
// only if its flag or pointer says the tool changed it.
void SurfaceTool::end()
{
    const ManagerTable& table = *managers;
    SceneSelectionManager& selection = selectionManagerOf(table);
    selection.selectionChanged(false);
    applicationManagerOf(table).setViewportCursor(kArrowCursor);
    // Must come before the reset, which would switch to face mode for a strip still set.
    stripFace = nullptr;
    reset();
    removeEmptyObject();
    if (switchedToMulti) {
        ownModeChange = true;
        selection.clearSelection();
        selection.setSelectionMode(kMultiMode);
        ownModeChange = false;
        switchedToMulti = false;
    }
    if (ghosted)
        restoreShading();
    // When the preference did not force surface snapping, the current mode is the user's own and
    // stays.
    if (snappingForced) {
        toolManagerOf(table).snapper().setMode(savedSnapping);
        snappingForced = false;
    }
    needsRedraw = true;
}

// Drops the path under way and gathers the border edges afresh from the selected objects. It is
// also the way back to a clean start after a cancel or a commit.
void SurfaceTool::reset()
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    if (stripFace) {
        ownModeChange = true;
        selection.setSelectionMode(kFaceMode);
        ownModeChange = false;
    }
    // Everything still listed goes back to the pool, so a vertex that has gone into a mesh must be
    // off this list by now. The points and preview corners may name the same vertices and are
    // emptied along with it.
    for (Vertex* vertex : createdVertices)
        vertex->recycle();
    createdVertices.clear();
    points.clear();
    preview.corners.clear();
    continueVertex = nullptr;
    copyStart = copyEnd = nullptr;
    dragging = false;
    baseEdge = pressedEdge = nullptr;
    stripFace = nullptr;
    pressedFace = nullptr;
    halfEdge = Point3D();
    joinStart = joinEnd = nullptr;
    joinEdge = targetEdge = nullptr;
    borderEdges.clear();
    for (Shape* shape : selection.selectedObjects())
        for (Edge* edge : shape->edges)
            if (edge->faces.count < 2)
                borderEdges.append(edge);
    mode = selection.selectionMode();
    // The points are empty by now, so this hands over an empty list and lets go of the vertex
    // selected before.
    handLastPointToContext();
}

// Goes back to multi mode with nothing selected, so the next press chooses a mode again in
// pressInMultiMode.
void SurfaceTool::resetSelectionMode()
{
    SceneSelectionManager& selection = selectionManagerOf(*managers);
    ownModeChange = true;
    selection.clearSelection();
    selection.setSelectionMode(kMultiMode);
    ownModeChange = false;
    mode = selection.selectionMode();
}

// Also notes that the mode was switched, which makes end clear the selection and return to multi
// mode.
void SurfaceTool::switchMode(int newMode)
{
    ownModeChange = true;
    selectionManagerOf(*managers).setSelectionMode(newMode);
    ownModeChange = false;
    mode = newMode;
    switchedToMulti = true;
}

// The points and the preview's corners grow together, so the preview polygon follows the path.
void SurfaceTool::appendPoint(Vertex* point)
{
    points.append(point);
    preview.addVertex(point);
}

void SurfaceTool::handLastPointToContext()
{
    Array<Vertex*> last;
    if (!points.isEmpty())
        last.append(points.last());
    toolManagerOf(*managers).setVertexSelection(last, Array<Shape*>(), true);
}

// Null for no mesh and for several, as either leaves open which one is meant.
Shape* SurfaceTool::theSelectedObject() const
{
    const Array<Shape*> meshes
        = SceneCommandManager::meshObjectsOf(selectionManagerOf(*managers).selectedObjects());
    return meshes.count == 1 ? meshes[0] : nullptr;
}

// In multi mode the press first picks the working mode. Over a face or an edge that also handles
// the press; over a vertex or nothing, the mode becomes vertex mode and the press goes on to
// pressPoint.
bool SurfaceTool::mousePress(int x, int y, int button, int, int, Viewport* viewport)
{
    mouseX = pressX = x;
    mouseY = pressY = y;
    buttonDown = moveRecorded = false;
    if (button == viewportCode(ViewportButton::Right))
        return onEnterKey();
    justStarted = false;
    if (mode == kMultiMode && !pressInMultiMode())
        return true;
    if (mode == kVertexMode)
        pressPoint(x, y, viewport);
    else if (mode == kEdgeMode || mode == kFaceMode)
        pressStrip();
    return true;
}

bool SurfaceTool::pressInMultiMode()
{
    Geometry* hovered = selectionManagerOf(*managers).hover().element();
    // The vertex type only fills in for no hover; the test below checks the pointer as well.
    const ElementType kind = hovered ? hovered->elementType() : ElementType::Vertex;
    if (hovered && (kind == ElementType::Face || kind == ElementType::Edge)) {
        switchMode(kind == ElementType::Face ? kFaceMode : kEdgeMode);
        pressElement(hovered);
        return false;
    }
    // A hovered vertex or nothing: the press places a point.
    switchMode(kVertexMode);
    return true;
}

bool SurfaceTool::mouseDrag(int x, int y, Viewport* viewport)
{
    mouseX = x;
    mouseY = y;
    buttonDown = true;
    // No new point is being dragged, so the movement goes to the element under the press.
    if (!dragging) {
        dragPressedElement(viewport);
        return true;
    }
    if (mode == kVertexMode)
        placeLastPoint(x, y, viewport);
    else
        positionLastEdge();
    // Snapping comes after placing, so it corrects the position the cursor has just given.
    toolManagerOf(*managers).snapper().snapToolVertices(this);
    return false;
}

bool SurfaceTool::mouseHover(int x, int y, Viewport*)
{
    mouseX = x;
    mouseY = y;
    buttonDown = false;
    // Hovering matters only while a strip is under way, with points laid and a base edge to extend
    // from.
    if (points.isEmpty() || !baseEdge)
        return false;
    // The hover the tool takes would not reach the selection, whose hovered
    // edge the face strip goes by.
    if (mode == kFaceMode)
        selectionManagerOf(*managers).hover().update(x, y);
    positionLastEdge();
    // A face strip follows the faces it starts from, not the surface.
    if (mode == kEdgeMode)
        toolManagerOf(*managers).snapper().snapToolVertices(this);
    return true;
}

bool SurfaceTool::mouseRelease(int x, int y, Viewport*)
{
    mouseX = x;
    mouseY = y;
    buttonDown = dragging = moveRecorded = false;
    continueVertex = nullptr;
    if (mode == kFaceMode && pressedFace) {
        // The pressed element is copied and cleared before it is acted on, so it does not linger
        // into the next press. The edge branch does the same.
        Face* face = pressedFace;
        pressedFace = nullptr;
        selectFace(face, nullptr);
        justStarted = true;
    } else if (mode == kEdgeMode && pressedEdge) {
        Edge* edge = pressedEdge;
        pressedEdge = nullptr;
        // Only a border edge can start a strip, as an inner edge already has faces on both sides.
        if (edge->faces.count < 2) {
            selectEdge(edge);
            justStarted = true;
        }
        // No strip came of the press, so the tool goes back to multi mode for the next one.
        if (!baseEdge) {
            reset();
            resetSelectionMode();
        }
    } else if (mode == kVertexMode && !points.isEmpty()) {
        releasePoint();
    }
    return false;
}

// Drops the whole path, not just the last point. False tells the caller there was nothing to drop.
bool SurfaceTool::onDeleteKey()
{
    if (!points.isEmpty()) {
        reset();
        needsRedraw = true;
        return true;
    }
    return false;
}

// Clears the path but returns false either way, whatever onDeleteKey reports.
bool SurfaceTool::handleUndo()
{
    onDeleteKey();
    return false;
}

bool SurfaceTool::onEnterKey()
{
    needsRedraw = true;
    // With no points left Return ends the tool; with points it only finishes the path.
    if (points.isEmpty()) {
        toolManagerOf(*managers).endTemporaryTools();
        return true;
    }
    // Only a polygon is committed here. A strip's path is just cleared.
    if (mode == kVertexMode)
        commitPolygon();
    // The order matters: for a strip the reset switches to face mode, and the call after it brings
    // back multi mode.
    reset();
    resetSelectionMode();
    return true;
}

bool SurfaceTool::collectVertices(Array<Vertex*>& out)
{
    // Created vertices no longer in the path are passed over, so snapping cannot move them.
    for (Vertex* vertex : createdVertices)
        if (points.contains(vertex))
            out.append(vertex);
    // Existing vertices snap only within the step their drag recorded.
    if (moveRecorded) {
        if (pressedEdge || pressedFace)
            out.appendAll(pressedVertices());
        else if (continueVertex)
            out.append(continueVertex);
        else if (!points.isEmpty() && !out.contains(points.last()))
            out.append(points.last());
    }
    return !out.isEmpty();
}

void SurfaceTool::onSelectionChanged()
{
    // A strip begun from a face keeps the tool in face mode, whatever mode the selection reports.
    mode = stripFace ? kFaceMode : selectionManagerOf(*managers).selectionMode();
}

void SurfaceTool::drawOverlay()
{
    if (points.isEmpty())
        return;
    // Takes a pointer and a count, so the same code draws the whole path, a part of it or a single
    // vertex.
    auto drawVertices = [](GLenum kind, const Vertex* const* list, int count) {
        glBegin(kind);
        for (int i = 0; i < count; ++i)
            glVertex3fv(&list[i]->x);
        glEnd();
    };
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    glPointSize(coreSettings().vertexSize + 2);
    glColor3f(0.2f, 0.9f, 0.4f);
    // While a drag moves the joined quad's free end, only that end shows.
    if (continueVertex) {
        drawVertices(GL_POINTS, &continueVertex, 1);
        glEnable(GL_LIGHTING);
        return;
    }
    drawVertices(GL_POINTS, points.begin(), points.count);
    glColor3f(0.2f, 0.2f, 0.8f);
    // A polygon is shown as a closed loop. A strip shows only its newest edge: with five points,
    // the line from point 3 to point 4.
    if (mode == kVertexMode)
        drawVertices(GL_LINE_LOOP, points.begin(), points.count);
    else if (points.count >= 2)
        drawVertices(GL_LINES, points.begin() + points.count - 2, 2);
    if (preview.corners.count >= 3) {
        // The corners may have moved since the last drawing, so the normal is worked out again
        // each time.
        preview.updateNormal();
        glEnable(GL_POLYGON_STIPPLE);
        glColor3f(0.2f, 0.5f, 0.2f);
        preview.drawFlat();
        glDisable(GL_POLYGON_STIPPLE);
    }
    glColor3f(0.9f, 0.2f, 0.2f);
    // Any of the three may be null, depending on how far the strip has come.
    for (const Edge* edge : { baseEdge, targetEdge, joinEdge }) {
        if (!edge)
            continue;
        const Vertex* ends[] = { edge->vertex1, edge->vertex2 };
        drawVertices(GL_LINES, ends, 2);
        drawVertices(GL_POINTS, ends, 2);
    }
    glEnable(GL_LIGHTING);
}
