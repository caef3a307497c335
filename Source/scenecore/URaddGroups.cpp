// Groups that joined the scene, taken off its list and appended again.
#include "scenecore/URaddGroups.h"

#include "scene/Group.h"
#include "scenecore/SceneObjectManager.h"

// Copies the scene's group list as it stands before the edit. execute later takes as joined the
// groups on the list that this copy lacks.
URaddGroups::URaddGroups(SceneObjectManager& objectManager)
    : objects(objectManager)
    , before(objectManager.groups())
{
}

URaddGroups::~URaddGroups()
{
    // Until an undo, and again after a redo, the scene's list holds these groups, so deleting them
    // here would leave it with dangling pointers.
    if (!outside)
        return;
    for (Group* group : joined)
        delete group;
}

bool URaddGroups::execute()
{
    for (Group* group : objects.groups())
        if (!before.contains(group))
            joined.append(group);
    before.clear();
    return !joined.isEmpty();
}

bool URaddGroups::undo()
{
    for (Group* group : joined)
        objects.removeGroup(group);
    outside = true;
    return true;
}

bool URaddGroups::redo()
{
    for (Group* group : joined)
        objects.addGroup(group);
    outside = false;
    return true;
}
