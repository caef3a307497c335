// The merge tool's life without a picture to pick from: how it starts,
// keeps and gives back the selection mode, ends, and merges nothing when a
// drag found no second vertex. The drag onto a vertex is shown through the
// real main window (qtMergeToolTest).
#include "core/Vertex.h"
#include "prefs/ViewportCodes.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "tools/SceneToolManager.h"

namespace {

class MergeToolLife : public CommandSceneTest {
protected:
    SceneToolManager& tools = controller.toolManager();
    bool mergeToolActive() const { return tools.activeTools().contains(&tools.mergeTool()); }
};

} // namespace

TEST_F(MergeToolLife, ItWorksInVertexModeAndReturnBringsTheModeBefore)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[0] });
    const int stepsBefore = edits.undoCount();
    tools.activateMergeTool();
    ASSERT_TRUE(mergeToolActive());
    EXPECT_EQ(selection.selectionMode(), kVertexMode);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1) << "the start is a step Undo ends the tool with";
    EXPECT_EQ(selection.setSelectionMode(kEdgeMode), kVertexMode) << "the user cannot leave vertex mode";
    tools.onEnterKey();
    EXPECT_FALSE(mergeToolActive());
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
}

TEST_F(MergeToolLife, WithNoSelectedObjectItEndsAtOnceAndRecordsNothing)
{
    cube();
    deselectAll();
    const int stepsBefore = edits.undoCount();
    tools.activateMergeTool();
    EXPECT_FALSE(mergeToolActive());
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
}

TEST_F(MergeToolLife, ARightPressEndsIt)
{
    Shape* box = cube();
    selectIn(kVertexMode, { box->vertices[0] });
    tools.activateMergeTool();
    ASSERT_TRUE(mergeToolActive());
    EXPECT_TRUE(tools.mousePress(10, 10, viewportCode(ViewportButton::Right), 0, -1, false));
    EXPECT_FALSE(mergeToolActive());
}

// The press is the tool's even off the mesh, so no selection starts under
// it; a release without a second vertex records nothing.
TEST_F(MergeToolLife, ADragThatFindsNoSecondVertexMergesNothing)
{
    Shape* box = cube();
    selectIn(kVertexMode, { box->vertices[0] });
    tools.activateMergeTool();
    const int stepsBefore = edits.undoCount();
    for (Vertex* hovered : { static_cast<Vertex*>(nullptr), box->vertices[0] }) {
        if (hovered)
            selection.hover().set(box, hovered);
        else
            selection.hover().clear();
        EXPECT_TRUE(tools.mousePress(10, 10, viewportCode(ViewportButton::Left), 0, -1, false));
        tools.mouseDrag(20, 20);
        tools.mouseRelease(20, 20);
    }
    EXPECT_EQ(box->vertices.count, 8);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_TRUE(mergeToolActive());
}
