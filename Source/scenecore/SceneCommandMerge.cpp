// The Merge command: selected objects combine, selected vertices weld, and
// in UV space selected UV vertices share their texture coordinates.
#include "prefs/SettingsGroupIds.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/URchangeTextures.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

// Runs the Merge command along one of two paths, chosen by the space the object manager reports.
// In UV space the selected vertices of each texture proxy are merged, and the change is recorded
// against the proxy's source shape. Elsewhere several selected objects are combined outright, or
// the selected edges, faces or vertices are merged once their shapes have been combined. Element
// merges on either path copy the selection lists first, record inside one undo group and then
// refresh the selection and the view.
void SceneCommandManager::merge()
{
    if (objectManagerOf(*managerTable()).space() == SceneObjectManager::kUvSpace)
        mergeUvCoordinates();
    else
        mergeGeometry();
}

void SceneCommandManager::mergeGeometry()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    const int mode = selection.selectionMode();
    if (mode == kObjectMode && selection.selectedObjects().count > 1) {
        combineObjects();
        return;
    }
    // Kept by value, since combineObjects may run before they are used; combining moves the
    // elements, so these pointers still name the right ones afterwards.
    const Array<Vertex*> vertices = selection.effectiveVertices(true);
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Face*> faces = selection.effectiveFaces();
    // When either is selected, mergeComponents runs instead of mergeVertices and the tolerance
    // goes unused.
    const bool components = edges.count > 0 || faces.count > 0;
    if (!components && mode != kVertexMode)
        return;
    // With one vertex or none there is nothing to weld them into: the user
    // drops one vertex onto another instead.
    if (mode == kVertexMode && vertices.count <= 1) {
        toolManagerOf(table).activateMergeTool();
        return;
    }
    // editGeometry opens a group of its own inside this one; the outer group ties the combining,
    // the point move and the merge into one undo step.
    edits.beginGroup();
    if (meshObjectsOf(selection.effectiveShapes()).count > 1)
        combineObjects();
    // Combining moved the elements of the other shapes into the first.
    const Array<Shape*> shapes = meshObjectsOf(selection.effectiveShapes());
    recordPointMove(vertices, shapes, true, false);
    const float tolerance = application.preferences().prefFloat(SettingsGroup::Merge, "Vertex Tolerance");
    editGeometry(shapes, [&](Shape& shape, DroppedElements& dropped) {
        if (components)
            shape.mergeComponents(edges, faces, &dropped);
        else
            shape.mergeVertices(vertices, tolerance, &dropped);
    });
    edits.endGroup();
    selection.selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::mergeUvCoordinates()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    const Array<Vertex*> vertices = selection.effectiveVertices(true);
    // Checked before the group opens, so a refusal records nothing.
    if (vertices.count < 2 || selection.selectionMode() != kVertexMode) {
        application.showMessage(String("You must select at least two UV vertices to merge UV coordinates."), 0);
        return;
    }
    const float tolerance = application.preferences().prefFloat(SettingsGroup::Merge, "Vertex Tolerance");
    edits.beginGroup();
    for (Shape* shape : selection.effectiveShapes()) {
        if (shape->shapeKind() != TextureProxy::kKind)
            continue;
        TextureProxy* proxy = static_cast<TextureProxy*>(shape);
        if (!proxy->source)
            continue;
        // Made before the merge, and for the source: proxies are remade from their sources outside
        // the history, so a step must not hold one.
        UndoCommand* record = new URchangeTextures(*proxy->source);
        proxy->mergeVertices(vertices, tolerance);
        recordUndo(record);
    }
    edits.endGroup();
    selection.selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}
