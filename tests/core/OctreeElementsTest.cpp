// A node's element list viewing a run of a shared array: a change must make
// it a list of its own and never write into the array, which the next
// leaf's run shares.
#include "core/OctreeElements.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Geometry*> contents(const OctreeElements& list)
{
    return std::vector<Geometry*>(list.begin(), list.end());
}

} // namespace

TEST(OctreeElements, ChangingARunLeavesTheSharedArrayAlone)
{
    Vertex a, b, c, d, e;
    Geometry* shared[4] = { &a, &b, &c, &d };
    const std::vector<Geometry*> sharedBefore(shared, shared + 4);

    OctreeElements first;
    OctreeElements second;
    first.viewRun(shared, 2);
    second.viewRun(shared + 2, 2);

    first.append(&e);
    EXPECT_EQ(contents(first), (std::vector<Geometry*> { &a, &b, &e }));
    EXPECT_EQ(contents(second), (std::vector<Geometry*> { &c, &d }));

    const Array<Geometry*> taken = second.takeList();
    ASSERT_EQ(taken.count, 2);
    EXPECT_EQ(taken[0], &c);
    EXPECT_EQ(taken[1], &d);
    EXPECT_EQ(second.count, 0);

    second.viewRun(shared + 2, 2);
    second.clear();
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(std::vector<Geometry*>(shared, shared + 4), sharedBefore);

    // Viewing again lets go of a list of its own.
    first.viewRun(shared + 1, 3);
    const Array<Geometry*> copied(first);
    ASSERT_EQ(copied.count, 3);
    EXPECT_EQ(copied[2], &d);
}
