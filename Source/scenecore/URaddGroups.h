// The undo step of groups joining the scene, as a file read into the scene
// brings them.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Group;
class SceneObjectManager;

// Build it before the groups join and record it after. Undo takes the groups
// that joined off the list, redo appends them again; the record owns them
// while they are off the list and deletes them when it dies.
class URaddGroups : public UndoCommand {
public:
    explicit URaddGroups(SceneObjectManager& objects);
    ~URaddGroups() override;

    // false when no group joined.
    bool execute() override;
    bool undo() override;
    bool redo() override;

private:
    SceneObjectManager& objects;
    Array<Group*> before;
    Array<Group*> joined;
    bool outside = false;
};
