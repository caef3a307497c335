// Combine Objects and the object merge it shares with the merge tool.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/URmergeShapes.h"
#include "shapes/Shape.h"

Shape* SceneCommandManager::mergeShapes(const Array<Shape*>& shapes)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    // The merged shapes leave the scene without being recycled: the merge
    // record gives their elements back on Undo.
    URdeleteShapes* removal = new URdeleteShapes(objects, false);
    URmergeShapes* merge = new URmergeShapes(shapes);
    Array<Shape*> others;
    Array<InnerShape*> meshes;
    for (int i = 1; i < shapes.count; ++i) {
        others.append(shapes[i]);
        meshes.append(shapes[i]);
    }
    objects.removeShapes(others, false);
    recordUndo(removal);
    shapes[0]->combineShapes(meshes);
    recordUndo(merge);
    selectionManagerOf(*managerTable()).selectionChanged(true);
    return shapes[0];
}

Array<Shape*> SceneCommandManager::meshObjectsOf(const Array<Shape*>& shapes)
{
    Array<Shape*> meshes;
    for (Shape* shape : shapes)
        if (shape->shapeKind() == kShapeKind)
            meshes.append(shape);
    return meshes;
}

void SceneCommandManager::combineObjects()
{
    // A copy: removing the merged shapes rebuilds the selection lists.
    const Array<Shape*> selected = meshObjectsOf(selectionManagerOf(*managerTable()).selectedObjects());
    if (selected.count < 2) {
        applicationManagerOf(*managerTable())
            .showMessage(String("You must select faces, edges, or multiple shapes or vertices to merge"), 0);
        return;
    }
    edits.beginGroup();
    mergeShapes(selected);
    edits.endGroup();
}
