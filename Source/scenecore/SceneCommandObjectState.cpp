// Recording the changes of what shapes show under: names, hiding, locks and
// shading, from the scene tree and the hiding commands alike.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeObjectState.h"
#include "shapes/Shape.h"

void SceneCommandManager::changeObjectState(const Array<Shape*>& shapes, const std::function<void()>& change)
{
    auto* record = new URchangeObjectState(shapes);
    change();
    // Asked first, so that a change of nothing leaves the redo list alone.
    if (!record->execute()) {
        delete record;
        return;
    }
    recordUndo(record);
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::runHidingCommand(void (SceneSelectionManager::*command)())
{
    // UV proxies are remade from their sources outside the history, so a
    // step must not hold them.
    Array<Shape*> shapes;
    for (Shape* shape : objectManagerOf(*managerTable()).allShapesList())
        if (shape->shapeKind() != kUvProxyKind)
            shapes.append(shape);
    changeObjectState(shapes, [&] { (selectionManagerOf(*managerTable()).*command)(); });
}
