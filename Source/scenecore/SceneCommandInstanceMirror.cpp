// Instance Mirror Toggle: each selected object gains or loses the mirror
// image that follows its edits, as one undo step.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

void SceneCommandManager::toggleInstanceMirror()
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    const Array<Shape*>& selected = selectionManagerOf(*managerTable()).selectedObjects();
    if (selected.isEmpty()) {
        application.showMessage(String("You must select at least one object to set instance mirroring"), 0);
        return;
    }
    const int axis = application.preferences().prefInt(SettingsGroup::InstanceMirror, "Mirror From Axis");
    changeObjectState(selected, [&] {
        for (Shape* shape : selected)
            shape->setInstanceMirroring(!shape->mirrorInstance, axis);
    });
}
