/*
 * Checks how a tracker turns pointer positions into whole-number values. begin() fixes the start,
 * and valueAt() measures the travel from it along one axis, right and up counting as positive,
 * less a dead zone. The tracker remembers that axis and the largest travel between calls, so the
 * positions of a drag must be fed in order.
 */
#include "tools/DragValueTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Position {
    int x;
    int y;
    int value;
};

struct DragCase {
    const char* name;
    float pixelsPerUnit;
    float deadZone;
    std::vector<Position> drag; // from a begin at (100, 100)
};

} // namespace

TEST(DragValueTrackerTest, ValuesFollowTheDominantAxisBeyondTheDeadZone)
{
    // At 2 pixels a unit with a dead zone of 5, 12 pixels leave 7, and 7 / 2 drops its fraction to
    // give 3. A dead zone of 2.9 counts as 2, so 3 pixels give 1.
    const DragCase cases[] = {
        { "right past the dead zone", 2, 5, { { 112, 100, 3 }, { 105, 100, 0 }, { 106, 100, 0 }, { 107, 100, 1 } } },
        { "towards smaller y grows", 2, 5, { { 100, 88, 3 } } },
        { "towards larger y shrinks", 2, 5, { { 100, 112, -3 } } },
        { "left is negative", 2, 5, { { 88, 100, -3 } } },
        { "a pixel a unit", 1, 0, { { 101, 100, 1 }, { 93, 100, -7 } } },
        { "a pixel a unit vertically", 1, 0, { { 100, 104, -4 }, { 100, 97, 3 } } },
        { "the dead zone is whole pixels", 1, 2.9f, { { 103, 100, 1 } } },
        // 10 along x, then y passes 10 and takes over; a later x of 15
        // does not beat the 30 pixels of y.
        { "the axis switches at a new largest travel", 1, 0,
            { { 110, 100, 10 }, { 110, 90, 10 }, { 110, 89, 11 }, { 110, 70, 30 }, { 115, 70, 30 } } },
        { "a tie keeps y", 1, 0, { { 105, 95, 5 } } },
    };
    for (const DragCase& drag : cases) {
        DragValueTracker tracker(drag.pixelsPerUnit, drag.deadZone);
        tracker.begin(100, 100);
        for (const Position& at : drag.drag)
            EXPECT_EQ(tracker.valueAt(at.x, at.y), at.value) << drag.name << " at " << at.x << "," << at.y;
    }
}

TEST(DragValueTrackerTest, TheStartPointGivesZeroAndStaysHorizontal)
{
    DragValueTracker tracker(1, 0);
    tracker.begin(10, 10);
    // Called only for its effect: 20 pixels of y turn the tracker vertical, so the check after the
    // next begin() proves a reset.
    tracker.valueAt(10, 30);
    ASSERT_FALSE(tracker.followsX());
    tracker.begin(40, 40);
    EXPECT_TRUE(tracker.followsX()) << "a new drag starts horizontal";
    EXPECT_EQ(tracker.valueAt(40, 40), 0);
    EXPECT_TRUE(tracker.followsX());
}

TEST(DragValueTrackerTest, TheProcessWideTrackersHaveTheirRates)
{
    brushSizeTracker.begin(0, 0);
    EXPECT_EQ(brushSizeTracker.valueAt(1, 0), 1);
    EXPECT_EQ(brushSizeTracker.valueAt(-1, 0), -1);
    numberFieldTracker.begin(0, 0);
    EXPECT_EQ(numberFieldTracker.valueAt(5, 0), 0);
    EXPECT_EQ(numberFieldTracker.valueAt(9, 0), 2);
}
