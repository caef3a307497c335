// The point-placing tools in the real main window: each starts from its menu
// entry, and the polygon tool builds a face by clicks that Ctrl+Z takes back.
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "core/Face.h"
#include "display/Camera.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"

namespace {

class AddPointsToolsInWindow : public ShippedWindowTest {
protected:
    MenuUser user { window };

    void click(QPoint at)
    {
        // Moves there first with no button down, as a real pointer would. The press then lists the
        // left button as held, and the release lists none.
        moveTo(at, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    bool onlyActive(const Tool& tool)
    {
        // The count is tested first, so element 0 is not read when no tool is active.
        return tools().activeTools().count == 1 && tools().activeTools()[0] == &tool;
    }
};

TEST_F(AddPointsToolsInWindow, EachToolStartsFromItsMenuEntry)
{
    // Four commands lead to two tools: the append entries must start the same tool objects as the
    // plain ones.
    const struct {
        Command command;
        Tool* tool;
    } entries[] = {
        { Command::PolygonTool, &tools().appendPolygonTool() },
        { Command::EdgeTool, &tools().appendEdgesTool() },
        { Command::AppendPolygon, &tools().appendPolygonTool() },
        { Command::AppendEdges, &tools().appendEdgesTool() },
    };
    for (const auto& e : entries) {
        ASSERT_TRUE(user.choose(e.command)) << commandNumber(e.command);
        EXPECT_TRUE(onlyActive(*e.tool)) << commandNumber(e.command) << ": with no vertices selected the tool starts";
        // Ends the tool so that the next entry starts with none active.
        key(Qt::Key_Escape);
        EXPECT_FALSE(onlyActive(*e.tool)) << "Escape ends it";
    }
}

TEST_F(AddPointsToolsInWindow, ThePolygonToolBuildsAFaceByClicksAndCtrlZTakesItBack)
{
    moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
    display().setActiveViewCamera(kFrontView);
    // Repaints and handles events so that the front view is in effect before widgetPoint turns the
    // origin into a pixel.
    viewport().update();
    QApplication::processEvents();
    ASSERT_TRUE(user.choose(Command::PolygonTool));
    ASSERT_TRUE(onlyActive(tools().appendPolygonTool()));
    const QPoint centre = widgetPoint(Point3D(0, 0, 0));
    // A square of 80 pixels around the origin. Widget y grows downwards, so it starts at the lower
    // left and runs lower right, upper right, upper left.
    const QPoint corners[] = { centre + QPoint(-40, 40), centre + QPoint(40, 40), centre + QPoint(40, -40),
        centre + QPoint(-40, -40) };
    for (const QPoint& corner : corners) {
        ASSERT_TRUE(inActivePane(corner));
        click(corner);
    }
    // The clicks only place points; Return turns them into a shape with one face of four corners.
    EXPECT_EQ(tools().appendPolygonTool().placedPoints().count, 4);
    key(Qt::Key_Return);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0]->faces.count, 1);
    EXPECT_EQ(shapes()[0]->faces[0]->corners.count, 4);
    EXPECT_EQ(controller().selectionManager().selectionMode(), kVertexMode);
    // One undo removes the whole shape, not just the last corner.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 0) << "Ctrl+Z takes the new polygon away";
}

} // namespace
