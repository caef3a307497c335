// The split tool through the real main window: K with nothing but the cube
// selected starts it, a knife line drawn across a face the perspective view
// shows cuts the cube all round, and Ctrl+Z puts it back exactly.
#include "ShippedBindings.h"

#include "core/Vertex.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "support/ShapeDescription.h"
#include "tools/SceneToolManager.h"
#include "tools/SplitTool.h"

#include <algorithm>
#include <string>

namespace {

class SplitToolInWindow : public ShippedBindings {
protected:
    bool splitToolActive() { return tools().activeTools().contains(&tools().splitTool()); }
};

} // namespace

TEST_F(SplitToolInWindow, KWithNothingSelectedStartsTheToolAKnifeLineCutsTheCubeAndCtrlZRestores)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    Shape& cube = *shapes()[0];
    ASSERT_EQ(controller().selectionManager().selectedObjects().count, 1) << "the new cube is the selected object";
    ASSERT_EQ(mode(), kObjectMode) << "no component selected";
    const std::string before = shape_description::describe(cube);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_FALSE(seen.empty());
    int top = viewport().height(), bottom = 0;
    for (const Vertex* vertex : cube.vertices) {
        QPoint at;
        ASSERT_TRUE(seenInPerspective(*vertex, at));
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }

    key(Qt::Key_K);
    ASSERT_TRUE(splitToolActive()) << "K with no component selected hands over to the split tool";
    EXPECT_EQ(mode(), kMultiMode);
    const int stepsBefore = controller().commandManager().editHistory().undoCount();

    // Straight down through the middle of a face the camera sees, from
    // above the cube to below it.
    const QPoint from(seen[0].centre.x(), top - 60), to(seen[0].centre.x(), bottom + 60);
    moveTo(from, Qt::NoButton);
    ASSERT_EQ(controller().selectionManager().hover().element(), nullptr) << "the line starts off the cube";
    std::vector<QPoint> path;
    for (int step = 0; step <= 6; ++step)
        path.push_back(from + (to - from) * step / 6);
    leftDrag(path);

    const int cuts = cube.vertices.count - 8;
    EXPECT_GE(cuts, 3) << "the plane crosses the cube all round";
    EXPECT_EQ(cube.faces.count, 6 + cuts) << "each crossed face is split once";
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), stepsBefore + 1) << "one undo step";
    EXPECT_TRUE(splitToolActive()) << "the tool stays for the next cut";

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shape_description::describe(cube), before) << "Ctrl+Z gives the cube back as it was";

    key(Qt::Key_Escape);
    EXPECT_FALSE(splitToolActive());
    EXPECT_EQ(mode(), kObjectMode) << "the mode from before the tool comes back";
}
