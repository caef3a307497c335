// An edit of the base shown below its top level drops the levels above
// the highest displaced one; the shown level stays, and undo builds the
// dropped levels again.
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

namespace {

// The highest level holding displacement, for a cube built up to level 2
// and shown at the base; -1: none.
class EditHiddenLevelsUndo : public CommandSceneTest, public ::testing::WithParamInterface<int> {
};

TEST_P(EditHiddenLevelsUndo, TheShownLevelStaysAndUndoBuildsTheDroppedLevelsAgain)
{
    Shape* box = cube();
    box->setLevel(2);
    const int displaced = GetParam();
    if (displaced > 0)
        box->setLevelDisplacement(displaced, 0, Point3D(0, 0.25f, 0));
    box->showLowerLevelAsGiven(0);
    edits.clear();

    selectIn<Face>(kFaceMode, { box->faces[0] });
    run(Command::Triangulate);
    ASSERT_EQ(edits.undoCount(), 1);
    EXPECT_EQ(box->currentLevel(), 0);
    EXPECT_EQ(box->topLevel(), displaced > 0 ? displaced : 0);

    run(Command::Undo);
    EXPECT_EQ(box->currentLevel(), 0);
    EXPECT_EQ(box->topLevel(), 2);
    run(Command::Redo);
    EXPECT_EQ(box->currentLevel(), 0);
    EXPECT_EQ(box->topLevel(), displaced > 0 ? displaced : 0);
}

INSTANTIATE_TEST_SUITE_P(HighestDisplaced, EditHiddenLevelsUndo, ::testing::Values(-1, 1, 2));

} // namespace
