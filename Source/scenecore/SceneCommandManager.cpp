// The edit and selection histories, recording, and the command manager's
// part of the viewport input.
#include "scenecore/SceneCommandManager.h"

#include "prefs/ViewportCodes.h"
#include "scenecore/ElementsInAndOut.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URchangeSelection.h"
#include "scenecore/UndoCommand.h"
#include "tools/SceneToolManager.h"

void SceneCommandManager::recordUndo(UndoCommand* command)
{
    const bool wasModified = edits.isModified();
    newestPrimitive = nullptr;
    // A command that fails outside a group is gone once recorded.
    const bool kept = edits.recordCommand(command);
    // Every edit is recorded once it is done; not every one rebuilds the
    // selection after it, and none may while a tool holds the selection.
    ElementsInAndOut moved;
    const bool known = kept && command->listElementsInAndOut(moved);
    selectionManagerOf(*managerTable()).forgetWhatLeftTheScene(known ? &moved.out : nullptr);
    // The edit may leave the selection as it was and still change what the
    // selection windows count.
    applicationManagerOf(*managerTable()).toolWindows().markSelectionDirty();
    if (!wasModified)
        applicationManagerOf(*managerTable()).sceneDocument().updateWindowTitle();
}

void SceneCommandManager::recordSelection()
{
    selections.recordCommand(new URchangeSelection(selectionManagerOf(*managerTable())));
}

void SceneCommandManager::undo()
{
    // An active tool may take Undo for itself (a point tool removes its
    // last point instead).
    const bool wasModified = edits.isModified();
    if (!toolManagerOf(*managerTable()).handleUndo())
        stepHistory(&UndoHistory::undoLast);
    afterHistoryStep(wasModified);
}

void SceneCommandManager::redo()
{
    const bool wasModified = edits.isModified();
    if (toolManagerOf(*managerTable()).handleRedo())
        selectionManagerOf(*managerTable()).selectionChanged(true);
    else
        stepHistory(&UndoHistory::redoNext);
    afterHistoryStep(wasModified);
}

void SceneCommandManager::stepHistory(UndoCommand* (UndoHistory::*step)())
{
    const UndoCommand* stepped = (edits.*step)();
    ElementsInAndOut moved;
    const bool known = stepped && stepped->listElementsInAndOut(moved);
    selectionManagerOf(*managerTable()).selectionChangedBy(known ? &moved : nullptr, true);
}

void SceneCommandManager::afterHistoryStep(bool wasModified)
{
    newestPrimitive = nullptr;
    // Stepping back to the saved state, or away from it, changes the mark.
    if (edits.isModified() != wasModified)
        applicationManagerOf(*managerTable()).sceneDocument().updateWindowTitle();
    // The pass runs inside the command and again after it, so that what
    // the first pass refreshed is refreshed once more from the final state.
    requestRedraw();
    markSceneChanged();
    applicationManagerOf(*managerTable()).updateManagers();
    requestRedraw();
    markSceneChanged();
}

void SceneCommandManager::undoSelection()
{
    // While a tool holds the selection the step stays where it is, so the
    // history keeps matching what is selected.
    if (selectionManagerOf(*managerTable()).mayRestoreSelection())
        selections.undoLast();
}

void SceneCommandManager::redoSelection()
{
    if (selectionManagerOf(*managerTable()).mayRestoreSelection())
        selections.redoNext();
}

void SceneCommandManager::clearHistories()
{
    newestPrimitive = nullptr;
    edits.clear();
    edits.markSaved();
    selections.clear();
    selections.markSaved();
}

bool SceneCommandManager::mousePress(int x, int y, int button, int, int boundCommand, bool consumed)
{
    // A double click acts on what its first click selected; one that met
    // nothing would act on an emptied selection.
    const bool doubleClick = button >= viewportCode(ViewportButton::DoubleClickLeft)
        && button <= viewportCode(ViewportButton::DoubleClickExtra2);
    if (!consumed && doubleClick && takeBackMissedClick())
        return true;
    missedClickStep = -1;
    // An unbound button runs nothing and leaves Repeat alone.
    if (!consumed && boundCommand != -1)
        applicationManagerOf(*managerTable()).runCommand(boundCommand, String(), kPhasePress, x, y);
    return true;
}

bool SceneCommandManager::takeBackMissedClick()
{
    if (missedClickStep < 0 || missedClickStep != selections.newestStepMark()
        || !selectionManagerOf(*managerTable()).mayRestoreSelection())
        return false;
    missedClickStep = -1;
    selections.withdrawNewest();
    applicationManagerOf(*managerTable()).showMessage(String("Nothing was hit: the selection is kept"), 0);
    requestRedraw();
    return true;
}

bool SceneCommandManager::onDeleteKey()
{
    run(commandNumber(Command::Delete));
    return true;
}

void SceneCommandManager::run(int commandId)
{
    applicationManagerOf(*managerTable()).runCommand(commandId, String(), kPhaseDirect, 0, 0);
}
