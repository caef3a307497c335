// The scene's groups: adding, removing, filling one from the selection,
// and keeping them free of objects that left the scene.
#include "scenecore/SceneObjectManager.h"

#include "scene/Group.h"
#include "scenecore/GroupMemberships.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

namespace {

// Keeps the entries whose key lies outside [first, first + count).
template <class T> void dropMarked(Array<T*>& list, int first, int count)
{
    // Survivors go into a second list, in their old order, because removing from the list while
    // the loop walks it would upset the iteration.
    Array<T*> kept;
    for (T* item : list)
        if (item->key < first || item->key >= first + count)
            kept.append(item);
    list = kept;
}

// Arrays of different element types do not convert to one another, so each pointer is converted to
// Geometry* on its own as it is appended.
template <class T> void appendAsGeometry(const Array<T*>& list, Array<Geometry*>& out)
{
    for (T* item : list)
        out.append(item);
}

} // namespace

void SceneObjectManager::addGroup(Group* group)
{
    groupList.append(group);
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
}

// Answers the position the group held, or -1 when it was not listed. The group itself is not
// deleted here, unlike in deleteGroups.
int SceneObjectManager::removeGroup(Group* group)
{
    const int at = groupList.indexOf(group);
    if (at >= 0)
        groupList.removeAt(at);
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
    return at;
}

void SceneObjectManager::deleteGroups()
{
    for (Group* group : groupList)
        delete group;
    groupList.clear();
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
}

void SceneObjectManager::fillGroupFromSelection(Group& group)
{
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    // The mode tests below go by numeric order, so the values of the mode constants matter: a mode
    // at or below kEdgeMode takes the selected edges, and one at or below kFaceMode the faces.
    // Selected objects are taken in every mode that gets past this return.
    const int mode = selection.selectionMode();
    if (mode == kMultiMode)
        return;
    Array<Geometry*> members;
    if (mode == kVertexMode)
        appendAsGeometry(selection.selectedVertices(), members);
    if (mode <= kEdgeMode)
        appendAsGeometry(selection.selectedEdges(), members);
    if (mode <= kFaceMode)
        appendAsGeometry(selection.selectedFaces(), members);
    appendAsGeometry(selection.selectedObjects(), members);
    // With nothing selected the group keeps the members it had.
    if (members.isEmpty())
        return;
    group.setMembers(members, selection.activeShapes());
    applicationManagerOf(*managerTable()).toolWindows().markSceneListDirty();
}

void SceneObjectManager::dropShapesFromGroups(const Array<Shape*>& shapes)
{
    if (groupList.isEmpty() || shapes.isEmpty())
        return;
    // Must run before either list is filtered, since it reads the groups' object lists. With first
    // 40 and three shapes, entries keyed 40 to 42 are dropped; elements that an unlisted object of
    // a group also holds are rekeyed to 39 and stay.
    const int first = markShapeContents(shapes, groupList);
    for (Group* group : groupList) {
        dropMarked(group->members, first, shapes.count);
        dropMarked(group->objects, first, shapes.count);
    }
}
