// Selecting everything, inverting, dropping inactive objects and converting
// the selection to another element kind.
#include "scenecore/SceneSelectionManager.h"

#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SelectableElements.h"
#include "tools/SceneToolManager.h"

namespace {

// Asking to select a hidden or locked item leaves its flag as it is; clearing has no such
// condition.
void selectOrClear(Geometry* item, bool selected)
{
    if (selected)
        selectIfAllowed(item);
    else
        item->clearFlag(kSelected);
}

// Every corner of the outer loop passes the test; true for a face without corners.
template <class Test> bool allCorners(const Face* face, Test test)
{
    for (const FaceCorner& corner : face->corners)
        if (!test(corner))
            return false;
    return true;
}

void selectSidesOf(const Array<FaceCorner>& corners)
{
    for (const FaceCorner& corner : corners)
        if (corner.edge)
            selectIfAllowed(corner.edge);
}

} // namespace

void SceneSelectionManager::showStatus(const char* text) const
{
    applicationManagerOf(*managerTable()).showMessage(String(text), 0);
}

void SceneSelectionManager::selectAll()
{
    if (toolManagerOf(*managerTable()).selectionChangeAllowed() != 1)
        return;
    // Object mode draws on the object manager's current shapes, the other modes only on elements
    // of the selected objects. Multi mode visits no elements.
    if (mode == kObjectMode) {
        Array<Shape*> current;
        objectManagerOf(*managerTable()).currentShapes(current, false, false);
        selectAllowed(current);
    } else {
        forEachElementOfMode(objects, mode, selectIfAllowed);
    }
    selectionChanged(true);
    requestRedraw();
}

void SceneSelectionManager::invertSelection()
{
    if (active.isEmpty()) {
        showStatus("Nothing is selected");
        return;
    }
    // Each item is judged by its own flag as it is visited. A selected hidden item is cleared,
    // while an unselected one stays unselected.
    auto flip = [](Geometry* item) { selectOrClear(item, !item->isSelected()); };
    if (mode == kObjectMode) {
        Array<Shape*> current;
        objectManagerOf(*managerTable()).currentShapes(current, false, false);
        for (Shape* shape : current)
            flip(shape);
    } else {
        forEachElementOfMode(objects, mode, flip);
    }
    // In multi mode nothing was flipped, so there is no change to announce.
    if (mode != kMultiMode)
        selectionChanged(true);
    requestRedraw();
}

void SceneSelectionManager::deselectInactive()
{
    deselectAll(objects);
    // The active list survives the step above, which clears flags and not lists.
    selectAllowed(active);
    selectionChanged(true);
    if (objects.isEmpty())
        setSelectionMode(kObjectMode);
    requestRedraw();
    markSceneChanged();
}

// Marks what the old selection covers in the number fields, then flags elements of the target kind
// from those marks. Flags can be cleared first because the lists still hold the old selection. An
// object target gets no element flags.
void SceneSelectionManager::convertSelection(int target)
{
    if (target == mode)
        return;
    // Going to multi mode keeps the flags as they are.
    if (target == kMultiMode) {
        mode = kMultiMode;
        selectionChanged(true);
        return;
    }
    deselectAll(vertices);
    deselectAll(edges);
    deselectAll(faces);
    // In edge, face and object mode the vertex list holds the covered vertices.
    const int mark = takeFreshMarks();
    for (Vertex* vertex : vertices)
        vertex->number = mark;
    if (mode == kFaceMode)
        for (Face* face : faces)
            face->number = mark;
    if (mode == kEdgeMode)
        for (Edge* edge : edges)
            edge->number = mark;
    auto vertexMarked = [mark](const FaceCorner& corner) { return corner.vertex->number == mark; };
    auto edgeMarked = [mark](const FaceCorner& corner) { return corner.edge && corner.edge->number == mark; };

    for (Shape* shape : active) {
        // Sides are taken from the marked faces themselves. In a strip of faces A, B, C with A and
        // C selected, the edges of B that join A to C have both ends covered, yet they belong to
        // no selected face.
        if (target == kEdgeMode && mode == kFaceMode) {
            for (Face* face : shape->faces) {
                if (face->number != mark)
                    continue;
                selectSidesOf(face->corners);
                for (const Face& hole : face->holes)
                    selectSidesOf(hole.corners);
            }
        } else if (target == kEdgeMode) {
            for (Edge* edge : shape->edges)
                selectOrClear(edge, edge->vertex1->number == mark && edge->vertex2->number == mark);
        } else if (target == kVertexMode) {
            for (Vertex* vertex : shape->vertices)
                selectOrClear(vertex, vertex->number == mark);
        } else if (target == kFaceMode) {
            // Edge mode asks for marked sides, not corners. With the four sides of A and of C
            // selected in that strip, B has four marked corners but only two marked sides, so it
            // stays out. Holes are not tested.
            for (Face* face : shape->faces)
                if (mode == kEdgeMode ? allCorners(face, edgeMarked) : allCorners(face, vertexMarked))
                    selectIfAllowed(face);
        }
    }
    // The lists of the other kinds would otherwise keep stale entries that
    // the rebuild of the new mode never visits.
    if (target != kFaceMode)
        faces.clear();
    if (target != kEdgeMode)
        edges.clear();
    // Set after the loop, which still reads the old mode, and set directly because
    // setSelectionMode would clear the elements just flagged.
    mode = objects.isEmpty() ? kObjectMode : target;
    selectionChanged(true);
    requestRedraw();
}
