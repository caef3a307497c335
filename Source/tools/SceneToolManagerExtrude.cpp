// The Extrude command: the selected faces or edges extruded as one undo
// step, the faces pushed out by the default amount along their normals and
// left to the local move tool to drag further.
#include "core/Edge.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/GeometryRegion.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionFlags.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"
#include "tools/URinitTool.h"

namespace {

template <class T> Array<Geometry*> asElements(const Array<T*>& list)
{
    Array<Geometry*> elements(list.count);
    for (T* item : list)
        elements.append(item);
    return elements;
}

} // namespace

void SceneToolManager::extrude()
{
    const ManagerTable& table = *managerTable();
    SceneSelectionManager& selection = selectionManagerOf(table);
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneCommandManager& commands = commandManagerOf(table);
    const Array<Face*> faces = selection.effectiveFaces();
    const Array<Edge*> edges = selection.effectiveEdges();
    const Array<Shape*> shapes = selection.effectiveShapes();
    if (faces.isEmpty() && edges.isEmpty()) {
        application.showMessage(String("You must select edges or faces to perform an extrude"), 0);
        return;
    }
    const bool together = application.preferences().prefBool(SettingsGroup::Extrude, "Keep Faces Together");
    Array<Edge*> made;
    commands.editHistory().beginGroup();
    if (!faces.isEmpty())
        commands.recordUndo(new URinitTool(*this));
    GeometryEditOptions options;
    options.editClosesItself = true;
    options.touched = facesElseEdges(faces, edges);
    commands.editGeometry(
        shapes,
        [&](Shape& shape, DroppedElements&) {
            if (faces.isEmpty())
                shape.extrudeEdges(edges, made);
            else if (together)
                shape.extrudeFacesTogether(faces);
            else
                shape.extrudeFacesSeparately(faces);
        },
        options);
    if (faces.isEmpty()) {
        commands.editHistory().endGroup();
        Array<Edge*> shown;
        for (Edge* edge : made)
            if (isSelectable(edge))
                shown.append(edge);
        selection.deselectElements(asElements(edges));
        selection.selectElements(asElements(shown));
        endTemporaryTools();
        return;
    }
    // The extruded faces stay selected (a hovered face becomes so), and the
    // local move tool drags them out along their normals from there.
    selection.selectElements(asElements(faces));
    localMoving.startWithElements(shapes, faces, Array<Edge*>(), selection.effectiveVertices(true));
    applyDefaultAmount(SettingsGroup::Extrude);
    commands.editHistory().endGroup();
    makeOnlyActive(localMoving);
    claimNewestStep();
}
