// Refine Control Mesh: the level each shape shows becomes its control mesh,
// as one undo step.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeShownLevels.h"
#include "scenecore/URdropLevels.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

void SceneCommandManager::refineControlMesh()
{
    const ManagerTable& table = *managerTable();
    toolManagerOf(table).endTemporaryTools();
    SceneSelectionManager& selection = selectionManagerOf(table);
    Array<Shape*> candidates;
    if (selection.activeShapes().isEmpty())
        objectManagerOf(table).currentShapes(candidates, false, false);
    else
        candidates = selection.activeShapes();
    // Only plain shapes own their levels, and a shape at its base level
    // has nothing to refine, so it takes no record.
    Array<Shape*> shapes;
    for (Shape* shape : candidates)
        if (shape->shapeKind() == kShapeKind && shape->currentLevel() > 0)
            shapes.append(shape);
    if (shapes.isEmpty())
        return;
    edits.beginGroup();
    recordUndo(new URchangeShownLevels(shapes));
    editGeometry(shapes, [](Shape& shape, DroppedElements& dropped) { shape.refineControlMesh(&dropped); });
    recordUndo(new URdropLevels(shapes));
    edits.endGroup();
    selection.selectionChanged(true);
    requestRedraw();
    markSceneChanged();
}
