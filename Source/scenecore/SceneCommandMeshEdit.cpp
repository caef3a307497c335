// The mesh edits of the current selection that change topology: Delete,
// Triangulate and Fill Hole, each one undo step.
#include "core/Edge.h"
#include "core/FillHoles.h"
#include "core/TopologyEdit.h"
#include "scenecore/ElementsInAndOut.h"
#include "scenecore/GeometryRegion.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/URaddDeleteShapes.h"
#include "shapes/Shape.h"
#include "shapes/ShapeFaceLookup.h"

#include <memory>

namespace {

// The listed edges that belong to the shape: hole filling takes edges of
// its own mesh only, the selection spans several.
Array<Edge*> edgesOf(const Shape& shape, const Array<Edge*>& list)
{
    Array<Edge*> own;
    for (Edge* edge : list)
        if (edge->index >= 0 && edge->index < shape.edges.count && shape.edges[edge->index] == edge)
            own.append(edge);
    return own;
}

// What filling the holes of the edges may change: the sides of every
// face the fills add, when each fill joins its face to its sides alone
// (derived edges, see fillHole) and the sides can be told
// beforehand. Otherwise nothing is named and the record copies the whole
// mesh.
Array<Geometry*> holeSidesTouched(const Array<Shape*>& shapes, const Array<Edge*>& edges)
{
    Array<Edge*> sides;
    for (Shape* shape : shapes) {
        if (!shape->hasDerivedEdges())
            return {};
        ShapeFaceLookup around(*shape);
        FillHoleOptions fill;
        fill.around = &around;
        if (!holeSidesInTurn(*shape, edgesOf(*shape, edges), sides, fill))
            return {};
    }
    Array<Geometry*> touched;
    for (Edge* side : sides)
        touched.append(side);
    return touched;
}

// Vertices to delete and the faces round them, from the lookup of their one
// shape, made before the edit marks its change: where the shape takes them
// out in place (InnerShape::canDeleteVerticesInPlace), those faces are all
// the edit touches; otherwise none are named and the record copies the
// whole mesh.
class VerticesToDelete {
public:
    VerticesToDelete(const Array<Shape*>& shapes, const Array<Vertex*>& vertices)
    {
        if (shapes.count != 1 || vertices.isEmpty())
            return;
        around = std::make_unique<ShapeFaceLookup>(*shapes[0]);
        Array<Face*> fans;
        if (!shapes[0]->canDeleteVerticesInPlace(vertices, *around, fans)) {
            around.reset();
            return;
        }
        for (Face* face : fans)
            touched.append(face);
    }

    Array<Geometry*> touched;
    // For deleteVertices: null where the whole mesh is passed over.
    std::unique_ptr<ShapeFaceLookup> around;
};

} // namespace

void SceneCommandManager::editGeometry(
    const Array<Shape*>& shapes, const std::function<void(Shape&, DroppedElements&)>& edit, GeometryEditOptions options)
{
    // A copy: the shapes may be a selection list, which recording an edit
    // may shorten.
    const Array<Shape*> targets = shapes;
    edits.beginGroup();
    for (Shape* shape : targets) {
        URChangeGeometry* record = new URChangeGeometry(*shape, !options.removedLivesOn, options.touched);
        // The record finds what went by comparing with its snapshot and
        // owns it from then on; only what the edit made and dropped again
        // is left to recycle here.
        DroppedElements dropped;
        if (options.editClosesItself) {
            edit(*shape, dropped);
        } else {
            TopologyEdit topology(*shape);
            topology.touches(options.touched);
            edit(*shape, dropped);
        }
        // Inside the group the record stays alive while it is read.
        recordUndo(record);
        record->recycleMadeAndDropped(dropped);
        if (options.moved)
            record->listElementsInAndOut(*options.moved);
    }
    edits.endGroup();
}

void SceneCommandManager::deleteSelection()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneObjectManager& objects = objectManagerOf(table);
    if (objects.space() == SceneObjectManager::kUvSpace) {
        applicationManagerOf(table).showMessage(String("UV components cannot be deleted."), 0);
        return;
    }
    ElementsInAndOut moved;
    const ElementsInAndOut* rebuildRound = nullptr;
    if (selection.selectionMode() == kObjectMode) {
        // A copy: removing the shapes rebuilds the selection lists.
        const Array<Shape*> selected = selection.selectedObjects();
        if (selected.count == 0)
            return;
        URdeleteShapes* removed = new URdeleteShapes(objects, true);
        objects.removeShapes(selected, false);
        recordUndo(removed);
    } else {
        const Array<Face*> faces = selection.effectiveFaces();
        const Array<Edge*> edges = selection.effectiveEdges();
        const Array<Vertex*> vertices = selection.effectiveVertices(false);
        if (faces.count == 0 && edges.count == 0 && vertices.count == 0)
            return;
        const Array<Shape*> shapes = selection.effectiveShapes();
        const VerticesToDelete fans(shapes, faces.count == 0 && edges.count == 0 ? vertices : Array<Vertex*>());
        // Deleting selects nothing: the rebuild below follows what went.
        GeometryEditOptions options;
        options.touched = faces.count == 0 && edges.count == 0 ? fans.touched : facesElseEdges(faces, edges);
        options.moved = &moved;
        editGeometry(
            shapes,
            [&](Shape& shape, DroppedElements& dropped) {
                if (faces.count > 0)
                    shape.deleteFaces(faces, &dropped);
                else if (edges.count > 0)
                    shape.deleteEdges(edges, &dropped);
                else
                    shape.deleteVertices(vertices, &dropped, fans.around.get());
            },
            options);
        rebuildRound = &moved;
    }
    selection.selectionChangedBy(rebuildRound, true);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::triangulate()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (faces.count > 0 && shapes.count > 0) {
        editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) { shape.triangulateFaces(faces, &dropped); });
    } else if (selection.selectedObjects().count == 0) {
        applicationManagerOf(table).showMessage(
            String("You must select at least one object or face in order to triangulate"), 0);
        return;
    } else {
        editGeometry(selection.selectedObjects(),
            [](Shape& shape, DroppedElements& dropped) { shape.triangulateAll(&dropped); });
    }
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::fillHole()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    const Array<Edge*> edges = selection.effectiveEdges();
    if (edges.count == 0) {
        applicationManagerOf(table).showMessage(
            String("You must select at least one edge to use the fill hole command"), 0);
        return;
    }
    const Array<Shape*> shapes = selection.effectiveShapes();
    GeometryEditOptions options;
    options.touched = holeSidesTouched(shapes, edges);
    options.editClosesItself = true;
    editGeometry(
        shapes,
        [&](Shape& shape, DroppedElements& dropped) {
            // The fills search round their holes through the faces round
            // each vertex, as they stand before the opening marks the
            // change; the edges stay derived through it, which the fills
            // rely on.
            ShapeFaceLookup around(shape);
            const bool derived = shape.hasDerivedEdges();
            TopologyEdit topology(shape);
            if (derived)
                shape.keepDerivedEdges();
            // The close renews only around the holes when their sides were
            // told beforehand.
            topology.touches(options.touched);
            FillHoleOptions fill;
            fill.dropped = &dropped;
            fill.around = &around;
            Array<Face*> made;
            for (Edge* edge : edgesOf(shape, edges))
                if (::fillHole(shape, edge, fill))
                    made.append(shape.faces.last());
            if (!options.touched.isEmpty())
                topology.made(made);
        },
        options);
    requestRedraw();
    markSceneChanged();
}
