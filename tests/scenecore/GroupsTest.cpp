// Groups of the selection: the commands, the scene's group list, and the
// memberships that objects take with them when they leave the scene.
#include "scene/Group.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "support/MeshFixtures.h"
#include "support/SelectionScene.h"

namespace {

// Each test starts with two cubes. The fields are initialised in the order they are declared, so
// cube enters the scene before other, and the member lists expected below rely on that order.
class Groups : public SelectionScene {
protected:
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    Shape* other = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });

    const Array<Group*>& groups() const { return objects.groups(); }

    // A face group of the cube's faces made through the command.
    Group* groupFaces(std::initializer_list<int> indices)
    {
        // The face mode stays on after the call, and callers use that: later steps pick faces or
        // step through face groups without setting a mode. Clearing first keeps faces of an
        // earlier call out of the new group.
        selection.setSelectionMode(kFaceMode);
        selection.clearSelection();
        for (int i : indices)
            select({ cube->faces[i] });
        run(Command::GroupSelection);
        // The newest group is taken to stand last in the scene's list, so this must be read before
        // another group is made.
        return groups().last();
    }

    void deleteShape(Shape* shape)
    {
        // The record is built while the shape is still in the scene and handed to the command
        // manager once the shape is out. The undo tests below use it to bring back the memberships
        // too.
        URdeleteShapes* record = new URdeleteShapes(objects, true);
        Array<Shape*> doomed;
        doomed.append(shape);
        objects.removeShapes(doomed, false);
        controller.commandManager().recordUndo(record);
    }
};

} // namespace

TEST_F(Groups, GroupSelectionMakesAGroupOfTheModesKind)
{
    // With nothing selected the command only leaves a message, and the group list stays empty.
    run(Command::GroupSelection);
    EXPECT_EQ(lastMessage(), "You must select vertices, edges, faces, or objects to group");
    EXPECT_TRUE(groups().isEmpty());

    // The cubes are picked as other, cube, but the members come out as cube, other: the order in
    // the group is not the order of picking.
    select({ other, cube });
    run(Command::GroupSelection);
    ASSERT_EQ(groups().count, 1);
    EXPECT_EQ(groups()[0]->type(), kObjectGroup);
    EXPECT_EQ(asVector(groups()[0]->members), (std::vector<Geometry*> { cube, other }));

    Group* faces = groupFaces({ 1, 4 });
    EXPECT_EQ(faces->type(), kFaceGroup);
    EXPECT_EQ(asVector(faces->members), (std::vector<Geometry*> { cube->faces[1], cube->faces[4] }));
    // Two faces of the same cube give one entry here, since a group lists an owning object once
    // however many of its parts are members.
    EXPECT_EQ(asVector(faces->objects), std::vector<Shape*> { cube });
}

// The groups hold faces {0}, {1, 2} and {3}. Starting from the first, three steps select {1, 2},
// then {3}, then {0} again, each replacing the selection before it.
TEST_F(Groups, SelectNextGroupStepsThroughTheGroupsOfTheModeAndWraps)
{
    run(Command::SelectNextGroup);
    EXPECT_EQ(lastMessage(), "There are no groups in the scene to select next group");
    Group* a = groupFaces({ 0 });
    Group* b = groupFaces({ 1, 2 });
    Group* c = groupFaces({ 3 });
    selection.setSelectionMode(kFaceMode);
    a->selectMembers();
    // The members were selected directly on the group and not by a command, so the selection is
    // told of the change before the next step looks at it.
    selection.selectionChanged(true);
    run(Command::SelectNextGroup);
    EXPECT_EQ(asVector(selection.selectedFaces()), (std::vector<Face*> { cube->faces[1], cube->faces[2] }));
    EXPECT_TRUE(b->allVisibleMembersSelected());
    run(Command::SelectNextGroup);
    EXPECT_TRUE(c->allVisibleMembersSelected());
    run(Command::SelectNextGroup);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[0] });
    // A group whose members are all hidden is passed over.
    cube->faces[1]->setFlag(kHidden);
    cube->faces[2]->setFlag(kHidden);
    // The selection is face 0, so the group of faces 1 and 2 would be next. Both are hidden now,
    // and the step lands on face 3.
    run(Command::SelectNextGroup);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[3] });
}

// The three groups overlap in a chain: {0, 1}, {1, 2}, {2, 3}. Selecting face 0 takes in the first
// group and so face 1, but face 1 must not then pull in the second group, or the chain would run
// on to face 3.
TEST_F(Groups, AffectedGroupsCountByTheSelectionBeforeTheCommand)
{
    select({ cube });
    run(Command::SelectAffectedGroups);
    // An object is selected here, so the message can only come from the lack of groups. The next
    // message is the reverse case, with groups but no selection.
    EXPECT_EQ(lastMessage(), "There are no groups in the scene to select affected groups");
    groupFaces({ 0, 1 });
    groupFaces({ 1, 2 });
    groupFaces({ 2, 3 });
    selection.clearSelection();
    run(Command::SelectAffectedGroups);
    EXPECT_EQ(lastMessage(), "You must select vertices, edges, faces, or objects to select affected groups");
    select({ cube->faces[0] });
    run(Command::SelectAffectedGroups);
    EXPECT_EQ(asVector(selection.selectedFaces()), (std::vector<Face*> { cube->faces[0], cube->faces[1] }));
}

TEST_F(Groups, FillingAGroupTakesTheSelectionOfTheMode)
{
    Group group;
    // The multi mode has no single kind of member to give the group, so the type stays untyped.
    // The same group is filled again in edge mode below and takes the edge type.
    selection.setSelectionMode(kMultiMode);
    objects.fillGroupFromSelection(group);
    EXPECT_EQ(group.type(), kUntypedGroup);
    selection.setSelectionMode(kEdgeMode);
    select({ cube->edges[3] });
    objects.fillGroupFromSelection(group);
    EXPECT_EQ(group.type(), kEdgeGroup);
    // The edge, then the active set's objects.
    EXPECT_EQ(group.members.count, 1 + selection.selectedObjects().count);
    EXPECT_EQ(asVector(group.objects), std::vector<Shape*> { cube });
}

// The cube is in two groups at once, as an object in one and through its faces 2 and 5 in the
// other, so its removal has to reach both kinds of membership.
TEST_F(Groups, DeletingAGroupedObjectDropsItFromItsGroupsAndUndoBringsItBack)
{
    select({ cube, other });
    run(Command::GroupSelection);
    Group* objectGroup = groups()[0];
    Group* faceGroup = groupFaces({ 2, 5 });

    deleteShape(cube);
    EXPECT_EQ(asVector(objectGroup->members), std::vector<Geometry*> { other });
    EXPECT_EQ(asVector(objectGroup->objects), std::vector<Shape*> { other });
    // The face group loses its last member but is not deleted with it: the pointer is still read
    // here, and the undo fills the same group again.
    EXPECT_TRUE(faceGroup->members.isEmpty());
    EXPECT_TRUE(faceGroup->objects.isEmpty());

    controller.commandManager().undo();
    // The cube returns to its old place ahead of other, not to the end of the list.
    EXPECT_EQ(asVector(objectGroup->members), (std::vector<Geometry*> { cube, other }));
    EXPECT_EQ(asVector(objectGroup->objects), (std::vector<Shape*> { cube, other }));
    EXPECT_EQ(asVector(faceGroup->members), (std::vector<Geometry*> { cube->faces[2], cube->faces[5] }));
    EXPECT_EQ(asVector(faceGroup->objects), std::vector<Shape*> { cube });

    // A second round of redo and undo checks that the record can still restore the memberships
    // after it has been used once.
    controller.commandManager().redo();
    EXPECT_EQ(asVector(objectGroup->members), std::vector<Geometry*> { other });
    controller.commandManager().undo();
    EXPECT_EQ(asVector(objectGroup->members), (std::vector<Geometry*> { cube, other }));
}

// A point move leaves its own scratch value in the keys of the vertices it
// recorded; taking another object out of the scene must not read that as a
// mark.
TEST_F(Groups, AKeyLeftByAPointMoveIsNotTakenForAMark)
{
    selection.setSelectionMode(kVertexMode);
    // The grouped vertex is also the one moved below, so the value left in its key sits on a group
    // member.
    select({ other->vertices[0] });
    run(Command::GroupSelection);
    Group* vertexGroup = groups().last();
    URaddShapes* record = new URaddShapes(objects, true);
    addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    controller.commandManager().recordUndo(record);
    Array<Vertex*> moved;
    moved.append(other->vertices[0]);
    Array<Shape*> owners;
    owners.append(other);
    controller.commandManager().recordPointMove(moved, owners, true, false);

    // The first undo takes back the point move, the second the added cube. That cube owns nothing
    // in the group, so the member must still be there afterwards.
    controller.commandManager().undo();
    controller.commandManager().undo();
    EXPECT_EQ(asVector(vertexGroup->members), std::vector<Geometry*> { other->vertices[0] });
}

// The group is made after the add was recorded, so its membership is not known when the record is
// built. Undo has to find it as the object leaves, and redo has to put it back into the same
// group.
TEST_F(Groups, UndoingAnAddDropsTheMembershipsAndRedoRestoresThem)
{
    URaddShapes* record = new URaddShapes(objects, true);
    Shape* added = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    controller.commandManager().recordUndo(record);
    select({ added });
    run(Command::GroupSelection);
    Group* group = groups().last();

    controller.commandManager().undo();
    EXPECT_TRUE(group->members.isEmpty());
    controller.commandManager().redo();
    EXPECT_EQ(asVector(group->members), std::vector<Geometry*> { added });
}

// Removing a group takes it off the list without deleting it, so the test deletes it itself. The
// second call, on a group no longer listed, gives -1 and comes before the delete, while the
// pointer is still valid. Clearing the scene then empties the list of the group that is left.
TEST_F(Groups, NewDeletesTheGroupsAndRemoveGroupHandsOneBack)
{
    Group* first = groupFaces({ 0 });
    groupFaces({ 1 });
    EXPECT_EQ(objects.removeGroup(first), 0);
    EXPECT_EQ(objects.removeGroup(first), -1);
    delete first;
    EXPECT_EQ(groups().count, 1);
    objects.clearScene();
    EXPECT_TRUE(groups().isEmpty());
}
