// Making a group of the selection, selecting the groups the selection
// touches, and stepping through the groups of the mode's kind.
#include "scenecore/SceneSelectionManager.h"

#include "scene/Group.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

namespace {

// The group type that matches a selection mode; multi mode matches none.
int groupTypeOfMode(int mode)
{
    switch (mode) {
    case kVertexMode:
        return kVertexGroup;
    case kEdgeMode:
        return kEdgeGroup;
    case kFaceMode:
        return kFaceGroup;
    case kObjectMode:
        return kObjectGroup;
    default:
        return -1;
    }
}

template <class T> Array<Geometry*> asMembers(const Array<T*>& list)
{
    Array<Geometry*> members;
    for (T* item : list)
        members.append(item);
    return members;
}

bool isEligible(const Group* group, int type)
{
    return group->type() == type && !group->allMembersHidden() && !group->allMembersLocked();
}

} // namespace

void SceneSelectionManager::groupSelection()
{
    if (active.isEmpty()) {
        showStatus("You must select vertices, edges, faces, or objects to group");
        return;
    }
    Array<Geometry*> members;
    if (mode == kVertexMode)
        members = asMembers(vertices);
    else if (mode == kEdgeMode)
        members = asMembers(edges);
    else if (mode == kFaceMode)
        members = asMembers(faces);
    else if (mode == kObjectMode)
        members = asMembers(objects);
    else
        return;
    objectManagerOf(*managerTable()).addGroup(new Group(groupTypeOfMode(mode), members, active));
    requestRedraw();
}

void SceneSelectionManager::selectAffectedGroups()
{
    if (active.isEmpty()) {
        showStatus("You must select vertices, edges, faces, or objects to select affected groups");
        return;
    }
    const Array<Group*>& groups = objectManagerOf(*managerTable()).groups();
    if (groups.isEmpty()) {
        showStatus("There are no groups in the scene to select affected groups");
        return;
    }
    // Only the selection from before the command counts: what one group
    // selects must not make another one count.
    Array<Group*> touched;
    for (Group* group : groups)
        if (group->type() == groupTypeOfMode(mode) && group->anyMemberSelected())
            touched.append(group);
    for (const Group* group : touched)
        group->selectMembers();
    selectionChanged(true);
    requestRedraw();
}

void SceneSelectionManager::selectNextGroup()
{
    const Array<Group*>& groups = objectManagerOf(*managerTable()).groups();
    if (groups.isEmpty()) {
        showStatus("There are no groups in the scene to select next group");
        return;
    }
    const int type = groupTypeOfMode(mode);
    const Group* next = nullptr;
    bool passedSelectedGroup = false;
    for (const Group* group : groups) {
        if (!isEligible(group, type))
            continue;
        if (passedSelectedGroup) {
            next = group;
            break;
        }
        passedSelectedGroup = group->allVisibleMembersSelected();
    }
    // After the last fully selected group, or with none, the first one.
    for (int i = 0; !next && i < groups.count; ++i)
        if (isEligible(groups[i], type))
            next = groups[i];
    if (next) {
        clearSelection();
        next->selectMembers();
    }
    selectionChanged(true);
    requestRedraw();
}
