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
    // A vertex of the shape that the pointer finds where it shows in the
    // perspective pane, with that point; null when none can be reached.
    Vertex* reachableVertex(const Shape& shape, QPoint& at)
    {
        for (Vertex* vertex : shape.vertices) {
            if (!seenInPerspective(*vertex, at))
                continue;
            moveTo(at, Qt::NoButton);
            if (controller().selectionManager().hover().element() == vertex)
                return vertex;
        }
        return nullptr;
    }
    void dragBetween(QPoint from, QPoint to)
    {
        moveTo(from, Qt::NoButton);
        std::vector<QPoint> path { from };
        for (int step = 1; step <= 4; ++step)
            path.push_back(from + (to - from) * step / 4);
        leftDrag(path);
    }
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

    dragBetween(from, to);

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

// A vertex dropped onto one of another selected object joins the two objects
// into the first; one Ctrl+Z brings both back as they were.
TEST_F(MergeToolInWindow, ADragAcrossTwoObjectsJoinsThemAndCtrlZBringsBothBack)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    // The second cube stands apart from the first along X.
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 2);
    ASSERT_TRUE(dragTheMoveXConeRight());
    Shape& first = *shapes()[0];
    Shape& second = *shapes()[1];
    const std::vector<Point3D> firstBefore = positions(first);
    const std::vector<Point3D> secondBefore = positions(second);
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::SelectAll), String(), 0, 0, 0), 1);
    key(Qt::Key_1);
    ASSERT_EQ(mode(), kVertexMode);
    key(Qt::Key_M);
    ASSERT_TRUE(isActive(tools().mergeTool()));

    QPoint from, to;
    Vertex* dropped = reachableVertex(first, from);
    Vertex* kept = reachableVertex(second, to);
    ASSERT_TRUE(dropped && kept) << "a vertex of each cube under the pointer";
    const Point3D keptAt = *kept;
    dragBetween(from, to);

    ASSERT_EQ(shapes().count, 1) << "the two cubes are one object";
    EXPECT_EQ(shapes()[0], &first);
    EXPECT_EQ(first.vertices.count, 15);
    EXPECT_FALSE(first.vertices.contains(dropped));
    EXPECT_POINT_NEAR(*kept, keptAt, 0.0f);

    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(shapes().count, 2);
    for (const auto& [shape, before] : { std::make_pair(&first, firstBefore), std::make_pair(&second, secondBefore) }) {
        const std::vector<Point3D> after = positions(*shape);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_POINT_NEAR(after[i], before[i], 0.0f) << "vertex " << i;
    }
}
