/*
 * Checks what a pick at given window coordinates puts into the caller's array, without any mouse
 * input. Each test adds two parallel grids, one unit apart in depth, so the rear one is hidden,
 * and then sets or checks the selection mode that decides which kind of element is reported. Picks
 * through the model must return both grids' elements, while the pick buffer returns only the front
 * one.
 */
#include "display/Camera.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/GridShapes.h"

#include <set>

namespace {

class SelectionPickingTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        // The pixel sums below rely on this view, with the origin at the window's centre.
        display().setActiveViewCamera(kFrontView);
    }
};

TEST_F(SelectionPickingTest, ARectangleOverADenseMeshSelectsEveryEdgeHiddenOnesIncluded)
{
    // 10,000 faces in front and a smaller mesh right behind it: more hits
    // than the 100,000-name buffer a pick starts with can hold.
    Shape* front = addGridShape(objects(), 100, 30, 0);
    Shape* behind = addGridShape(objects(), 20, 10, -1);
    ASSERT_EQ(selection().setSelectionMode(kEdgeMode), kEdgeMode);
    ASSERT_EQ(selection().selectedObjects().count, 2);

    Array<Geometry*> out;
    display().pickElements(0, 0, GLTestContext::kWidth - 1, GLTestContext::kHeight - 1, out, true, false);
    std::set<Geometry*> found(out.begin(), out.end());
    // The count rules out duplicates, which the set would hide; the loop then proves that no edge
    // is missing.
    EXPECT_EQ(out.count, front->edges.count + behind->edges.count);
    for (Shape* shape : { front, behind })
        for (Edge* edge : shape->edges)
            ASSERT_EQ(found.count(edge), 1u);
}

TEST_F(SelectionPickingTest, AClickPicksWhatLiesUnderItThroughTheModel)
{
    Shape* front = addGridShape(objects(), 2, 10, 0);
    Shape* behind = addGridShape(objects(), 2, 10, -1);
    ASSERT_EQ(selection().setSelectionMode(kFaceMode), kFaceMode);
    // (2.5, 2.5) lies in the upper right quad of each grid: 6.4 pixels per unit.
    const int x = GLTestContext::kWidth / 2 + 16;
    const int y = GLTestContext::kHeight / 2 + 16;
    Array<Geometry*> out;
    display().pickElements(x, y, x, y, out, true, false);
    std::set<Geometry*> found(out.begin(), out.end());
    EXPECT_EQ(out.count, 2);
    // Faces run row by row, so column 1, row 1 of a 2 x 2 grid is 1 * 2 + 1 = 3.
    EXPECT_EQ(found.count(front->faces[3]), 1u);
    EXPECT_EQ(found.count(behind->faces[3]), 1u);

    // The multi mode finds nothing this way.
    selection().setSelectionMode(kMultiMode);
    // Earlier hits must go first, or the emptiness check would see them.
    out.clear();
    display().pickElements(x, y, x, y, out, true, false);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(SelectionPickingTest, ObjectModeReportsEachShapeInTheBox)
{
    Shape* front = addGridShape(objects(), 2, 10, 0);
    Shape* behind = addGridShape(objects(), 2, 10, -1);
    ASSERT_EQ(selection().selectionMode(), kObjectMode);
    Array<Geometry*> out;
    // Each grid spans 128 - 32 = 96 to 160 pixels, so the box lies wholly inside both.
    display().pickElements(100, 100, 140, 140, out, true, false);
    std::set<Geometry*> found(out.begin(), out.end());
    EXPECT_EQ(found.count(front), 1u);
    EXPECT_EQ(found.count(behind), 1u);
}

TEST_F(SelectionPickingTest, PickBufferPointPicksReturnElementThenShape)
{
    Shape* front = addGridShape(objects(), 2, 10, 0);
    addGridShape(objects(), 2, 10, -1);
    ASSERT_EQ(selection().setSelectionMode(kFaceMode), kFaceMode);
    const int x = GLTestContext::kWidth / 2 + 16;
    const int y = GLTestContext::kHeight / 2 + 16;
    Array<Geometry*> out;
    display().pickElements(x, y, x, y, out, false, true);
    ASSERT_EQ(out.count, 2);
    // Order matters here, so the array is indexed directly instead of being copied to a set.
    EXPECT_EQ(out[0], front->faces[3]);
    EXPECT_EQ(out[1], front);

    // Background: nothing at all.
    out.clear();
    display().pickElements(5, 5, 5, 5, out, false, false);
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
