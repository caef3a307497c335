// The shapes that commands without an element selection act on.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

void SceneSelectionManager::commandTargets(Array<Shape*>& out) const
{
    out.assign(objects);
    if (out.isEmpty())
        objectManagerOf(*managerTable()).currentShapes(out, false, false);
}
