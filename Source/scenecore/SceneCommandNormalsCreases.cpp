// Crease flags of the selected edges and the orientation of faces.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/TopologyEdit.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeCreases.h"
#include "scenecore/URchangeFaceNormals.h"
#include "shapes/Shape.h"

namespace {

// Sets or clears the crease flag of the selected edges, and unifies or reverses the orientation of
// faces. Each command builds its undo record before it touches the mesh and hands it to recordUndo
// once the change is made. For the orientation commands, selected faces narrow the work to those
// faces, split up by the shape that owns them; with no faces selected, whole shapes are changed.
Array<Face*> facesOf(const Shape& shape, const Array<Face*>& list)
{
    Array<Face*> own;
    // A face belongs to the shape when the slot at its index holds that same pointer. A face with
    // index 7 fails the range test in a shape of 5 faces; in another shape of 10 faces, slot 7
    // holds a different face.
    for (Face* face : list)
        if (face->index >= 0 && face->index < shape.faces.count && shape.faces[face->index] == face)
            own.append(face);
    return own;
}

Array<Shape*> oneShape(Shape* shape)
{
    Array<Shape*> list;
    list.append(shape);
    return list;
}

} // namespace

void SceneCommandManager::setCreaseFlags(bool crease)
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    if (selection.selectedEdges().count == 0) {
        applicationManagerOf(*managerTable())
            .showMessage(String(crease ? "You must select at least one edge to crease"
                                       : "You must select at least one edge to uncrease"),
                0);
        return;
    }
    // A command that changes no edge records nothing, since recording would
    // still empty the redo list.
    bool changes = false;
    // One edge that differs is enough: creasing three edges of which two are already creased still
    // counts as a change.
    for (Edge* edge : selection.selectedEdges())
        changes = changes || edge->hasFlag(kCrease) != crease;
    if (!changes)
        return;
    // Creases shape the surface the user saves, so they are an edit.
    URchangeCreases* record = new URchangeCreases(selection.selectedEdges(), selection.activeShapes());
    for (Edge* edge : selection.selectedEdges())
        edge->setFlag(kCrease, crease);
    // Runs after the loop over the edges, so the levels are rebuilt from the final flags.
    for (Shape* shape : selection.activeShapes())
        shape->rebuildLevels();
    recordUndo(record);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::creaseEdges()
{
    setCreaseFlags(true);
}

void SceneCommandManager::uncreaseEdges()
{
    setCreaseFlags(false);
}

void SceneCommandManager::unifyNormals()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (faces.count == 0 && shapes.count == 0) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select faces or objects to unify normals"), 0);
        return;
    }
    edits.beginGroup();
    for (Shape* shape : shapes) {
        // Tests the whole selection, not this shape's share, so a shape that owns none of the
        // selected faces gets an empty list instead of being unified whole.
        if (faces.count > 0) {
            const Array<Face*> own = facesOf(*shape, faces);
            URchangeFaceNormals* record = new URchangeFaceNormals(own, oneShape(shape));
            {
                // The inner braces end the topology edit before the record is handed over.
                TopologyEdit edit(*shape);
                edit.leaveNormals();
                shape->unifyNormals(own);
            }
            recordUndo(record);
        } else {
            // Unifying may turn some faces and leave others, so turning the whole shape over
            // again, as reverseNormals can, would not restore it.
            URchangeFaceNormals* record = new URchangeFaceNormals(oneShape(shape), true);
            shape->unifyAllNormals();
            recordUndo(record);
        }
    }
    edits.endGroup();
    requestRedraw();
}

void SceneCommandManager::reverseNormals()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (faces.count > 0) {
        // Each shape gets its own record, and the group makes them undo together.
        edits.beginGroup();
        for (Shape* shape : shapes) {
            const Array<Face*> own = facesOf(*shape, faces);
            URchangeFaceNormals* record = new URchangeFaceNormals(own, oneShape(shape));
            shape->reverseFaces(own);
            recordUndo(record);
        }
        edits.endGroup();
    } else if (shapes.count == 0) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select faces or objects to reverse normals"), 0);
        return;
    } else {
        // Whole shapes turn over: the record turns them back without copies.
        URchangeFaceNormals* record = new URchangeFaceNormals(shapes, false);
        // One record covers all the shapes, so no group is needed here.
        for (Shape* shape : shapes)
            shape->reverseAllFaces();
        recordUndo(record);
    }
    requestRedraw();
}
