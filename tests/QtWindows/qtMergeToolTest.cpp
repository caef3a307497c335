// The merge tool through the real main window: M with one vertex of a cube
// selected starts it, a drag drops that vertex onto its neighbour, and
// Ctrl+Z puts the cube back exactly.
#include "ShippedBindings.h"

#include "core/Edge.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/PointExpect.h"
#include "tools/MergeTool.h"
#include "tools/SceneToolManager.h"

namespace {

class MergeToolInWindow : public ShippedBindings {
protected:
    bool isActive(Tool& tool) { return tools().activeTools().contains(&tool); }
};

} // namespace

TEST_F(MergeToolInWindow, MWithOneVertexStartsTheToolADragMergesAndCtrlZRestores)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    const std::vector<Point3D> before = positions(cube);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_FALSE(seen.empty());
    // Two corners of a face turned to the camera: both show, neither hidden.
    Vertex* dropped = seen[0].face->corners[0].vertex;
    Vertex* kept = seen[0].face->corners[1].vertex;
    const Point3D keptAt = *kept;
    QPoint from, to;
    ASSERT_TRUE(seenInPerspective(*dropped, from));
    ASSERT_TRUE(seenInPerspective(*kept, to));
    // No manipulator handle over the corners.
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    key(Qt::Key_1);
    ASSERT_EQ(mode(), kVertexMode);
    click(from);
    ASSERT_EQ(controller().selectionManager().selectedVertices().count, 1);

    key(Qt::Key_M);
    ASSERT_TRUE(isActive(tools().mergeTool())) << "M with one vertex hands over to the merge tool";
    EXPECT_EQ(cube.vertices.count, 8) << "starting the tool merges nothing";
    const int stepsBefore = controller().commandManager().editHistory().undoCount();

    moveTo(from, Qt::NoButton);
    std::vector<QPoint> path { from };
    for (int step = 1; step <= 4; ++step)
        path.push_back(from + (to - from) * step / 4);
    leftDrag(path);

    EXPECT_EQ(cube.vertices.count, 7);
    EXPECT_EQ(cube.edges.count, 11);
    EXPECT_FALSE(cube.vertices.contains(dropped));
    ASSERT_TRUE(cube.vertices.contains(kept));
    EXPECT_POINT_NEAR(*kept, keptAt, 0.0f) << "the target keeps its place";
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), stepsBefore + 1) << "one undo step";
    EXPECT_TRUE(isActive(tools().mergeTool())) << "the tool stays for the next drag";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.vertices.count, 8);
    EXPECT_EQ(cube.edges.count, 12);
    EXPECT_EQ(cube.faces.count, 6);
    const std::vector<Point3D> after = positions(cube);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_POINT_NEAR(after[i], before[i], 0.0f) << "vertex " << i;

    key(Qt::Key_Return);
    EXPECT_FALSE(isActive(tools().mergeTool()));
    EXPECT_EQ(mode(), kVertexMode) << "the mode from before the tool comes back";
}
