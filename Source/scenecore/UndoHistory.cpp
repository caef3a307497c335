// Recording, undoing and redoing edits, command groups and the saved position.
#include "scenecore/UndoHistory.h"

#include "core/CoreSettings.h"
#include "scenecore/URcombinedCommands.h"

#include <algorithm>
#include <climits>

namespace {

// A level of 0 or less would have push drop from an empty list.
int undoLevelLimit()
{
    const int limit = coreSettings().undoLevelLimit;
    return limit < 1 ? 1 : limit;
}

void destroyAll(Array<UndoCommand*>& list)
{
    for (UndoCommand* command : list)
        delete command;
    list.clear();
}

} // namespace

UndoHistory::~UndoHistory()
{
    destroyAll(undoList);
    destroyAll(redoList);
    delete openGroup;
}

bool UndoHistory::recordCommand(UndoCommand* command)
{
    // A command that joins the group stays there even when execute answers false, so false does
    // not mean it was destroyed. The redo list is left alone until endGroup.
    if (groupDepth > 0 && openGroup) {
        openGroup->append(command);
        return command->execute();
    }
    clearRedoList();
    if (!command->execute()) {
        delete command;
        return false;
    }
    push(command);
    return true;
}

UndoCommand* UndoHistory::undoLast()
{
    if (undoList.isEmpty())
        return nullptr;
    --changeCounter;
    ++stepMark;
    UndoCommand* command = undoList.last();
    // The command leaves the list before its undo runs, so a failing one is on neither list when
    // it is deleted below.
    undoList.removeAt(undoList.count - 1);
    if (command->undo()) {
        redoList.append(command);
        return command;
    }
    delete command;
    savedPosition = kSavedStateLost;
    return nullptr;
}

UndoCommand* UndoHistory::redoNext()
{
    if (redoList.isEmpty())
        return nullptr;
    ++changeCounter;
    UndoCommand* command = redoList.last();
    redoList.removeAt(redoList.count - 1);
    if (command->redo()) {
        // push applies the level limit here too and brings the undo count back up. Saved at 3
        // steps, one undo gives 2 and a modified scene, and this redo gives 3 and an unmodified
        // one.
        push(command);
        return command;
    }
    delete command;
    savedPosition = kSavedStateLost;
    return nullptr;
}

void UndoHistory::withdrawNewest()
{
    if (groupDepth > 0 || undoList.isEmpty())
        return;
    clearRedoList();
    undoLast();
    // Destroys the command undoLast has just moved to the redo list. If the save was made with
    // that step in place, savedPosition now lies past the undo count and becomes lost.
    clearRedoList();
}

void UndoHistory::joinNewestTwo()
{
    if (groupDepth > 0 || undoList.count < 2)
        return;
    // The joined command is built now, so newestSerial answers a higher serial than either of its
    // parts has.
    auto* joined = new URcombinedCommands;
    const int older = undoList.count - 2;
    joined->append(undoList[older]);
    joined->append(undoList[older + 1]);
    undoList.removeAt(older + 1);
    undoList[older] = joined;
    // With 5 steps older is 3: a save at 4 lay between the two and is lost, a save at 5 becomes 4,
    // and one at 3 or below keeps its number.
    if (savedPosition == older + 1)
        savedPosition = kSavedStateLost;
    else if (savedPosition == older + 2)
        savedPosition = older + 1;
    --changeCounter;
    ++stepMark;
}

void UndoHistory::reshapeNewest()
{
    if (groupDepth > 0 || undoList.isEmpty())
        return;
    // A save at a smaller count does not contain this step, so undoing can still reach it.
    if (savedPosition == undoList.count)
        savedPosition = kSavedStateLost;
    // Two, since undoLast and push would each have added one.
    stepMark += 2;
}

int UndoHistory::newestSerial() const
{
    return undoList.isEmpty() ? -1 : undoList.last()->serial();
}

void UndoHistory::beginGroup()
{
    ++groupDepth;
    if (!openGroup)
        openGroup = new URcombinedCommands;
}

void UndoHistory::endGroup()
{
    // The depth stays at 0 for an end without a begin; openGroup is null then and nothing is
    // pushed.
    groupDepth = groupDepth > 0 ? groupDepth - 1 : 0;
    if (groupDepth > 0 || !openGroup)
        return;
    URcombinedCommands* group = openGroup;
    openGroup = nullptr;
    // Redo commands survive while the group is open and go here, even when the group turns out
    // empty.
    clearRedoList();
    push(group);
}

int UndoHistory::oldestSerial() const
{
    // INT_MAX is the neutral start for the minimum, and remains the answer when nothing is held.
    int oldest = openGroup ? openGroup->oldestSerial() : INT_MAX;
    for (const UndoCommand* command : undoList)
        oldest = std::min(oldest, command->oldestSerial());
    for (const UndoCommand* command : redoList)
        oldest = std::min(oldest, command->oldestSerial());
    return oldest;
}

// kSavedStateLost is -1 and no list count equals it, so a lost save always reads as modified.
bool UndoHistory::isModified() const
{
    // Edits recorded into an open group have changed the scene already.
    return savedPosition != undoList.count || (openGroup && openGroup->childCount() > 0);
}

void UndoHistory::markSaved()
{
    changeCounter = 0;
    savedPosition = undoList.count;
}

void UndoHistory::markUnsaved()
{
    savedPosition = kSavedStateLost;
}

void UndoHistory::clear()
{
    ++stepMark;
    clearUndoList();
    clearRedoList();
    // The abandoned group's edits are in the scene but on no list.
    if (openGroup && openGroup->childCount() > 0)
        savedPosition = kSavedStateLost;
    delete openGroup;
    openGroup = nullptr;
    groupDepth = 0;
}

void UndoHistory::push(UndoCommand* command)
{
    // One command goes for one that comes, so a list of 20 under a limit lowered to 10 stays at
    // 20. The limit is at least 1, so a full list has an element 0 to delete. dropOldest removes
    // only the pointer, which is why the delete comes first.
    if (undoList.count >= undoLevelLimit()) {
        delete undoList[0];
        dropOldest();
    }
    undoList.append(command);
    ++stepMark;
    if (changeCounter < 0 && !redoList.isEmpty())
        changeCounter = redoList.count + undoList.count + 1;
    else
        ++changeCounter;
}

void UndoHistory::dropOldest()
{
    undoList.removeAt(0);
    // The saved state sat one step further from the oldest remaining command;
    // when it was the state before the dropped one, it is out of reach now.
    savedPosition = savedPosition > 0 ? savedPosition - 1 : kSavedStateLost;
}

void UndoHistory::clearUndoList()
{
    // The scene stays as it is; only the way back to older states goes.
    const int dropped = undoList.count;
    destroyAll(undoList);
    // Positions count from the oldest command, so they shift by the number dropped. With 3
    // dropped, a save at 5 becomes 2, two redo steps ahead, a save at 3 becomes 0, the present
    // state, and a save at 1 is lost.
    savedPosition = savedPosition >= dropped ? savedPosition - dropped : kSavedStateLost;
}

void UndoHistory::clearRedoList()
{
    destroyAll(redoList);
    // A position past the undo count could be reached only through the redo commands just
    // destroyed.
    if (savedPosition > undoList.count)
        savedPosition = kSavedStateLost;
}
