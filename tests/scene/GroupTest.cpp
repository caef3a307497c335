/*
 * Tests groups of geometry: how they get a name and type, how they select and deselect members,
 * and how they answer questions about them all. A group keeps pointers to its members and to the
 * shapes they belong to, and owns neither, so members may be hidden, locked or deleted behind its
 * back. Selection and queries must therefore look at the state of the members at the time of the
 * call.
 */
#include "scene/Group.h"

#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

namespace {

// Owns a pooled cube for the length of a test. Declared before the group, it is destroyed after
// it, so the group's pointers to the shape hold until the group is gone.
struct CubeShape {
    CubeShape()
        : shape(ObjectPool<Shape>::create())
    {
        mesh_fixtures::buildCube(*shape);
    }
    ~CubeShape() { shape->recycle(); }
    Shape* shape;
};

TEST(GroupTest, NameFollowsTypeAtConstruction)
{
    // Types 0 to 3 have names of their own; 4 and 7 get the plain name, yet the type number is
    // still kept as given.
    const struct {
        int type;
        const char* name;
    } cases[] = { { 0, "Vertex Group" }, { 1, "Edge Group" }, { 2, "Face Group" }, { 3, "Object Group" },
        { 4, "Group" }, { 7, "Group" } };
    for (const auto& c : cases) {
        Group group(c.type, Array<Geometry*>(), Array<Shape*>());
        EXPECT_STREQ(group.name.c_str(), c.name) << c.type;
        EXPECT_EQ(group.type(), c.type);
    }
    Group plain;
    EXPECT_STREQ(plain.name.c_str(), "Group");
    EXPECT_EQ(plain.type(), kUntypedGroup);
    // The name is set only by the constructor: a later change of type leaves it alone.
    plain.setType(kFaceGroup);
    EXPECT_STREQ(plain.name.c_str(), "Group");
}

TEST(GroupTest, SetMembersTakesTypeFromFirstMember)
{
    CubeShape cube;
    Shape* shape = cube.shape;
    Group group;
    group.name.assign("Mine");
    // The edge comes first and a face second, so the type must follow the edge, while both stay
    // members. A name given by the caller is kept.
    Array<Geometry*> mixed = listOf<Geometry>({ shape->edges[0] });
    mixed.append(shape->faces[1]);
    group.setMembers(mixed, listOf<Shape>({ shape }));
    EXPECT_EQ(group.type(), kEdgeGroup);
    EXPECT_STREQ(group.name.c_str(), "Mine");
    EXPECT_EQ(group.members.count, 2);
    EXPECT_EQ(group.objects.count, 1);

    group.setMembers(listOf<Geometry>({ shape->vertices[0] }), listOf<Shape>({ shape }));
    EXPECT_EQ(group.type(), kVertexGroup);
    group.setMembers(listOf<Geometry>({ shape }), listOf<Shape>({ shape }));
    EXPECT_EQ(group.type(), kObjectGroup);
    // With no first member to take a type from, the group keeps its earlier one.
    group.setMembers(Array<Geometry*>(), Array<Shape*>());
    EXPECT_EQ(group.type(), kObjectGroup);
    EXPECT_EQ(group.members.count, 0);
}

TEST(GroupTest, SelectAgainSkipsHiddenAndLocked)
{
    CubeShape cube;
    Shape* shape = cube.shape;
    Face* open = shape->faces[0];
    Face* hidden = shape->faces[1];
    Face* locked = shape->faces[2];
    hidden->setFlag(kHidden);
    locked->setFlag(kLocked);
    Group group(kFaceGroup, listOf<Geometry>({ open, hidden, locked }), listOf<Shape>({ shape }));

    EXPECT_FALSE(group.anyMemberSelected());
    group.selectMembers();
    EXPECT_TRUE(open->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_FALSE(locked->isSelected());
    // Selecting a face also selects the shape it belongs to.
    EXPECT_TRUE(shape->isSelected());
    EXPECT_TRUE(group.anyMemberSelected());
    EXPECT_TRUE(group.allVisibleMembersSelected());

    group.deselectMembers();
    EXPECT_FALSE(open->isSelected());
    // Deselecting is not the mirror image: the face is released but its shape stays selected.
    EXPECT_TRUE(shape->isSelected());
    EXPECT_FALSE(group.allVisibleMembersSelected());

    // Unlocking makes the member selectable again.
    locked->clearFlag(kLocked);
    group.selectMembers();
    EXPECT_TRUE(locked->isSelected());
}

TEST(GroupTest, LockedOrHiddenObjectIsNotSelected)
{
    CubeShape cube;
    Shape* shape = cube.shape;
    Group group(kObjectGroup, listOf<Geometry>({ shape }), listOf<Shape>({ shape }));
    for (uint16_t flag : { kHidden, kLocked }) {
        // Plain assignment replaces all flags, so each pass tests one flag alone, with nothing
        // left from the pass before.
        shape->flags = flag;
        group.selectMembers();
        EXPECT_FALSE(shape->isSelected()) << flag;
    }
    // The complement is computed as an int, hence the cast back to the width of the flags.
    shape->flags &= static_cast<uint16_t>(~(kHidden | kLocked));
    group.selectMembers();
    EXPECT_TRUE(shape->isSelected());
    EXPECT_TRUE(group.allVisibleMembersSelected());
}

TEST(GroupTest, AllQueriesOverMembers)
{
    CubeShape cube;
    Shape* shape = cube.shape;
    Vertex* a = shape->vertices[0];
    Vertex* b = shape->vertices[1];
    Group group(kVertexGroup, listOf<Geometry>({ a, b }), listOf<Shape>({ shape }));

    a->setFlag(kHidden);
    b->setFlag(kHidden);
    EXPECT_TRUE(group.allMembersHidden());
    // With every member hidden there is nothing visible to be selected, and the answer is false,
    // not true by default.
    EXPECT_FALSE(group.allVisibleMembersSelected());

    b->clearFlag(kHidden);
    b->setFlag(kSelected);
    EXPECT_FALSE(group.allMembersHidden());
    // The hidden, unselected vertex is ignored, so the one visible vertex decides.
    EXPECT_TRUE(group.allVisibleMembersSelected());

    EXPECT_FALSE(group.allMembersLocked());
    a->setFlag(kLocked);
    b->setFlag(kLocked);
    EXPECT_TRUE(group.allMembersLocked());

    // An empty group answers false to each of these, so callers need not test for emptiness before
    // acting on a true.
    Group empty(kVertexGroup, Array<Geometry*>(), listOf<Shape>({ shape }));
    EXPECT_FALSE(empty.allMembersHidden());
    EXPECT_FALSE(empty.allMembersLocked());
    EXPECT_FALSE(empty.anyMemberSelected());
    EXPECT_FALSE(empty.allVisibleMembersSelected());
}

TEST(GroupTest, ReaderGroupWithoutObjectsTakesMembersAsTheyStand)
{
    CubeShape cube;
    // Having no shapes listed, the group cannot check its member against one and selects it
    // directly.
    Group group;
    group.setType(kVertexGroup);
    group.addMember(cube.shape->vertices[3]);
    group.selectMembers();
    EXPECT_TRUE(cube.shape->vertices[3]->isSelected());
}

TEST(GroupTest, DeletedMemberIsSkippedEvenWhenItsStorageIsReused)
{
    CubeShape cube;
    Shape* shape = cube.shape;
    Face* kept = shape->faces[0];
    Face* doomed = shape->faces[1];
    Group group(kFaceGroup, listOf<Geometry>({ kept, doomed }), listOf<Shape>({ shape }));

    Array<Face*> deleting;
    deleting.append(doomed);
    // The group is not told about the deletion and still holds the old pointer.
    shape->deleteFaces(deleting);

    // A new face in another mesh may now live where the deleted one did.
    CubeShape other;
    // Clearing the flag first means any selected face found below was selected through the group's
    // stale pointer.
    for (Face* face : other.shape->faces)
        face->clearFlag(kSelected);
    Array<Geometry*> live;
    group.liveMembers(live);
    ASSERT_EQ(live.count, 1);
    EXPECT_EQ(live.items[0], kept);

    group.selectMembers();
    EXPECT_TRUE(kept->isSelected());
    for (Face* face : other.shape->faces)
        EXPECT_FALSE(face->isSelected());
    // The deleted face does not count as an unselected member, so the surviving one is enough for
    // true.
    EXPECT_TRUE(group.allVisibleMembersSelected());
}

} // namespace
