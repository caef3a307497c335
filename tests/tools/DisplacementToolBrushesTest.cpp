/*
 * Checks how the displacement tool keeps its brush list and chooses the current brush, with no
 * scene or view. Asking for the current brush is not a plain read: on an empty list it adds a
 * default brush first, and the tests lean on that to get their first one. Brushes made with new
 * are handed to the tool, which deletes them on removal, so a test must not use such a pointer
 * afterwards.
 */
#include "tools/DisplacementTool.h"

#include <gtest/gtest.h>

TEST(DisplacementToolBrushes, AnEmptyListGainsTheDefaultBrushAsCurrent)
{
    DisplacementTool tool;
    Brush* brush = tool.currentBrush();
    ASSERT_EQ(tool.brushes().count, 1);
    EXPECT_EQ(tool.brushes()[0], brush);
    EXPECT_TRUE(brush->isCurrent);
    EXPECT_EQ(brush->screenRadius(nullptr, nullptr), 100);
    EXPECT_EQ(brush->strength(), 0.5f);
    EXPECT_EQ(brush->focus(), 0);
    EXPECT_EQ(brush->radiusType(), kScreenRadius);
    EXPECT_EQ(tool.currentBrush(), brush) << "asking again adds nothing";
    EXPECT_EQ(tool.brushes().count, 1);
}

TEST(DisplacementToolBrushes, SettingTheCurrentBrushAddsItAndRemembersThePreviousOne)
{
    DisplacementTool tool;
    Brush* first = tool.currentBrush();
    auto* smoothing = new Brush;
    smoothing->setOperation(kBrushSmooth);
    tool.setCurrentBrush(smoothing);
    ASSERT_EQ(tool.brushes().count, 2);
    EXPECT_EQ(tool.currentBrush(), smoothing);
    EXPECT_EQ(tool.previousBrush(), first);
    EXPECT_FALSE(first->isCurrent);
    EXPECT_TRUE(smoothing->isCurrent);
    EXPECT_EQ(tool.brushFunction(), kBrushSmooth);

    tool.setCurrentBrush(first);
    EXPECT_EQ(tool.brushes().count, 2) << "a listed brush is not added twice";
    EXPECT_EQ(tool.brushFunction(), kBrushPush);
}

TEST(DisplacementToolBrushes, AnOperationNamingNoFunctionPushes)
{
    DisplacementTool tool;
    // Numbers below and above the known operations both fall back to pushing.
    for (int operation : { -1, 6, 1000 }) {
        auto* brush = new Brush;
        brush->setOperation(operation);
        tool.setCurrentBrush(brush);
        EXPECT_EQ(tool.brushFunction(), kBrushPush) << operation;
    }
}

TEST(DisplacementToolBrushes, RemovingTheCurrentBrushMakesTheFirstCurrentOrANewDefault)
{
    DisplacementTool tool;
    Brush* first = tool.currentBrush();
    first->name = "First";
    Brush* second = new Brush;
    tool.setCurrentBrush(second);
    tool.removeBrush(second);
    ASSERT_EQ(tool.brushes().count, 1);
    EXPECT_EQ(tool.currentBrush(), first);

    tool.removeBrush(first);
    EXPECT_EQ(tool.previousBrush(), nullptr) << "a deleted brush is never brought back";
    // The count is read before currentBrush() is called, because that call would itself add a
    // default and hide a removal that left the list empty.
    ASSERT_EQ(tool.brushes().count, 1);
    EXPECT_STREQ(tool.brushes()[0]->name.c_str(), "New Brush");
    EXPECT_EQ(tool.currentBrush(), tool.brushes()[0]);

    // This brush lives on the stack and was never listed, so removing it must neither delete it
    // nor change the list.
    Brush unlisted;
    tool.removeBrush(&unlisted);
    EXPECT_EQ(tool.brushes().count, 1);
}

TEST(DisplacementToolBrushes, ACopyIsAppendedAndTheCurrentBrushStays)
{
    DisplacementTool tool;
    Brush* original = tool.currentBrush();
    original->name = "Clay";
    original->shortcutKey = 'C';
    Brush* copy = tool.addBrushCopy(*original);
    ASSERT_EQ(tool.brushes().count, 2);
    EXPECT_EQ(tool.brushes()[1], copy);
    EXPECT_STREQ(copy->name.c_str(), "Clay");
    EXPECT_EQ(copy->shortcutKey, 0) << "a key chooses one brush only";
    EXPECT_EQ(tool.currentBrush(), original);
}

TEST(DisplacementToolBrushes, DeletingAllBrushesLeavesNoneCurrent)
{
    DisplacementTool tool;
    tool.setCurrentBrush(new Brush);
    // The second call turns the first brush into the previous one, so there is a remembered
    // pointer for the deletion to clear.
    tool.setCurrentBrush(new Brush);
    tool.deleteAllBrushes();
    // Unlike removing the last brush, this leaves the list empty; the next currentBrush() call
    // fills it again.
    EXPECT_TRUE(tool.brushes().isEmpty());
    EXPECT_EQ(tool.previousBrush(), nullptr);
    Brush* fresh = tool.currentBrush();
    EXPECT_EQ(fresh, tool.brushes()[0]);
}
