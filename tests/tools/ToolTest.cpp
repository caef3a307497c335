/*
 * Checks the plain answers of a bare tool, and when the static table of managers becomes reachable
 * to tools. The first test drives a TestTool with null arguments and no controller, so what it
 * sees are the answers given without managers. The second starts a controller on a temporary
 * documents folder and follows Tool::managers from null to the controller's table, and back to
 * null when another tool is constructed.
 */
#include "tools/TestTool.h"

#include "scenecore/SceneController.h"
#include "support/SceneFixture.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

TEST(ToolTest, TheBaseConsumesNothingAndAllowsTheSelection)
{
    // Constructing a tool also resets Tool::managers, as the next test shows, so the Return check
    // below holds even if a table had been set before.
    TestTool tool;
    EXPECT_FALSE(tool.mousePress(1, 2, 0, 0, -1, nullptr));
    EXPECT_FALSE(tool.mouseDrag(1, 2, nullptr));
    EXPECT_FALSE(tool.mouseHover(1, 2, nullptr));
    EXPECT_FALSE(tool.mouseRelease(1, 2, nullptr));
    EXPECT_FALSE(tool.keyEvent('K', 0, 1, 14));
    EXPECT_FALSE(tool.onDeleteKey());
    EXPECT_FALSE(tool.onEnterKey()) << "without published managers Return does nothing";
    EXPECT_FALSE(tool.handleUndo());
    EXPECT_FALSE(tool.handleRedo());
    EXPECT_FALSE(tool.handleCommand(14, 0));
    EXPECT_FALSE(tool.suppressesSceneUpdate());
    EXPECT_FALSE(tool.takesPressFirst());
    EXPECT_TRUE(tool.allowsSelectionModeChange());
    EXPECT_TRUE(tool.allowsSelectionChange());
    EXPECT_FALSE(tool.snapsHandle() || tool.snapsVertices());
    EXPECT_FALSE(tool.forcesVertexSnapping() || tool.forcesPointSnapping());
    EXPECT_FALSE(tool.hasActiveHandle());
    EXPECT_FALSE(tool.isTransformManipulator());
    EXPECT_FALSE(tool.adjustSize(3));
    EXPECT_TRUE(tool.start());
    EXPECT_EQ(tool.context, nullptr);

    // No axis constrains the handle, so grid snapping is free.
    const Point3D direction = tool.handlePosition();
    EXPECT_EQ(direction.x, 0);
    EXPECT_EQ(direction.y, 0);
    EXPECT_EQ(direction.z, 0);
    Array<Vertex*> vertices;
    EXPECT_FALSE(tool.collectVertices(vertices));
    EXPECT_TRUE(vertices.isEmpty());

    // Both flags are raised first, so the check fails unless each clear call lowers its own flag.
    tool.needsRedraw = true;
    tool.sceneChanged = true;
    tool.clearRedrawFlag();
    tool.clearChangedFlag();
    EXPECT_FALSE(tool.needsRedraw || tool.sceneChanged);
}

TEST(ToolTest, TheManagersReachTheToolsOnlyWithTheToolManagersStartUp)
{
    TemporaryFolder documents;
    // Locals are destroyed in reverse order, so the controller and its window go before the hook
    // and the folder they were started on.
    ScopedDocumentsFolder hook(documents.path());
    ControllerWindow window;
    SceneController controller(&window);
    EXPECT_EQ(Tool::managers, nullptr);
    controller.initialize();
    EXPECT_EQ(Tool::managers, &controller.managerTable());

    // Built after initialize() on purpose: a tool constructed late empties the pointer that the
    // other tools share.
    TestTool later;
    EXPECT_EQ(Tool::managers, nullptr) << "every tool's construction forgets the table";
}
