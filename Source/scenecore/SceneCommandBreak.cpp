// Break: cuts the selection apart, at vertices, along edges, into new
// objects of the selected faces, or each object into its connected pieces.
#include "core/ObjectPool.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/URchangeTextures.h"
#include "shapes/Shape.h"

namespace {

// The faces of the shape joined to its first face through shared vertices.
Array<Face*> firstConnectedPiece(Shape& shape)
{
    const int mark = takeFreshMarks();
    shape.clearVertexMarks();
    shape.faces[0]->corners[0].vertex->number = mark;
    shape.markConnected(mark);
    Array<Face*> piece;
    for (Face* face : shape.faces)
        if (face->number == mark)
            piece.append(face);
    return piece;
}

} // namespace

void SceneCommandManager::breakSelection()
{
    if (objectManagerOf(*managerTable()).space() == SceneObjectManager::kUvSpace)
        breakUvSelection();
    else
        breakGeometry();
}

void SceneCommandManager::breakUvSelection()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Vertex*> vertices = selection.effectiveVertices(false);
    Array<TextureProxy*> proxies;
    if (edges.count > 0 || faces.count > 0 || vertices.count > 0)
        for (Shape* shape : selection.effectiveShapes())
            if (shape->shapeKind() == kUvProxyKind && static_cast<TextureProxy*>(shape)->source)
                proxies.append(static_cast<TextureProxy*>(shape));
    if (proxies.isEmpty()) {
        selection.selectionChanged(true);
        return;
    }
    // The seams land on the source, which the user saves, so a break is an
    // edit of its texture coordinates.
    edits.beginGroup();
    for (TextureProxy* proxy : proxies) {
        UndoCommand* record = new URchangeTextures(*proxy->source);
        if (edges.count > 0)
            proxy->breakEdges(edges);
        else if (faces.count > 0)
            proxy->breakFaces(faces);
        else
            proxy->breakVertices(vertices);
        recordUndo(record);
    }
    edits.endGroup();
    // The broken proxies are new meshes: their selection comes from the sources.
    selection.pullSelectionFromSources();
    requestRedraw();
    markSceneChanged();
}

bool SceneCommandManager::breakOffFaces(Shape& shape, const Array<Face*>& faces)
{
    // The faces that leave go on living in the new object; breaking them
    // off rebuilds the levels itself.
    GeometryEditOptions options;
    options.editClosesItself = true;
    options.removedLivesOn = true;
    bool broken = false;
    Array<Shape*> one;
    one.append(&shape);
    editGeometry(
        one,
        [&](Shape& target, DroppedElements&) {
            Shape* piece = target.breakFaces(faces);
            broken = piece != nullptr;
            if (piece) {
                SceneObjectManager& objects = objectManagerOf(*managerTable());
                URaddShapes* added = new URaddShapes(objects, false);
                objects.addShape(piece);
                recordUndo(added);
            }
            target.renewNormals();
        },
        options);
    return broken;
}

void SceneCommandManager::breakGeometry()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    const bool objectMode = selection.selectionMode() == kObjectMode;
    const Array<Shape*> shapes = selection.effectiveShapes();
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Vertex*> vertices = selection.effectiveVertices(false);
    if (edges.count > 0) {
        editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) { shape.breakEdges(edges, &dropped); });
    } else if (faces.count > 0) {
        edits.beginGroup();
        selection.setSelectionMode(kObjectMode);
        for (Shape* shape : shapes)
            breakOffFaces(*shape, faces);
        selection.selectionChanged(true);
        edits.endGroup();
        for (Shape* shape : shapes)
            shape->clearFlag(kSelected);
    } else if (vertices.count > 0 && !objectMode) {
        editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) { shape.breakVertices(vertices, &dropped); });
    } else if (shapes.count > 0 && objectMode) {
        // Opened at the first split only, so objects in one piece leave no empty step.
        bool grouped = false;
        for (Shape* shape : shapes) {
            // Each piece but the last leaves as an object of its own.
            while (shape->faces.count > 0) {
                const Array<Face*> piece = firstConnectedPiece(*shape);
                if (piece.isEmpty() || piece.count == shape->faces.count)
                    break;
                if (!grouped)
                    edits.beginGroup();
                grouped = true;
                if (!breakOffFaces(*shape, piece))
                    break;
            }
        }
        if (grouped)
            edits.endGroup();
        selection.selectionChanged(true);
    } else {
        applicationManagerOf(table).showMessage(
            String("You must select vertices, edges, faces, or objects to use the break command"), 0);
        return;
    }
    markSceneChanged();
    requestRedraw();
}
