// Making a primitive and re-making the newest one live while its options
// change.
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"

void SceneCommandManager::createPrimitive(SettingsGroup options, void (SceneObjectManager::*create)())
{
    createObjects(create);
    // A form left on another primitive's options would change them without
    // re-making anything.
    applicationManagerOf(*managerTable()).toolWindows().showInCreationForm(groupNumber(options));
}

void SceneCommandManager::recreatePrimitive(Command creationCommand)
{
    const ManagerTable& table = *managerTable();
    const Array<Shape*>& selected = selectionManagerOf(table).selectedObjects();
    if (lastActingCommand != commandNumber(creationCommand) || !newestPrimitive || selected.count != 1
        || selected[0] != newestPrimitive)
        return;
    // The creation step is taken back rather than the object removed behind
    // it: the step still holds the object, and the new creation's step
    // empties the redo list, which frees the old object with its step. The
    // history so keeps one step per primitive.
    edits.undoLast();
    run(commandNumber(creationCommand));
    applicationManagerOf(table).redrawNow();
}
