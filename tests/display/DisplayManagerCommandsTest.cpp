/*
 * Runs display commands on a complete scene and checks their effect where it lands: on the shape's
 * shading, on the active camera and the object manager's space, and on the pane borders. The tests
 * go through the display manager and then read the other objects back, so they cover the links
 * between them. Steps within a test build on each other, since shading, active view and layout
 * carry over from call to call.
 */
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayManagerCommandsTest, ShadingCyclesThroughEachModeWithoutAndWithEdges)
{
    SceneFixture scene;
    Shape* cube = scene.addCube();
    cube->setShadingMode(kShadeFlat);
    cube->setDisplayFlag(kWireOverlay, false);
    SceneDisplayManager& display = scene.controller->displayManager();
    struct Step {
        int mode;
        bool edges;
    };
    // Starting from flat without edges, a step adds the edges and the next one moves to the
    // following mode without them. Wireframe is the exception: going forward, it leads straight
    // back to flat.
    const Step forward[] = {
        { kShadeFlat, true }, { kShadeSmooth, false }, { kShadeSmooth, true }, { kShadeFastSmooth, false },
        { kShadeFastSmooth, true }, { kShadeGhosted, false }, { kShadeGhosted, true }, { kShadeWireframe, false },
        { kShadeFlat, false },
    };
    for (const Step& step : forward) {
        display.cycleShadingMode(1);
        EXPECT_EQ(cube->shadingMode(), step.mode);
        EXPECT_EQ(cube->hasDisplayFlag(kWireOverlay), step.edges);
    }
    // Continues from flat without edges, where the forward run ended. Going backward, wireframe is
    // entered with the edge flag set, unlike in the forward list.
    const Step backward[] = { { kShadeWireframe, true }, { kShadeGhosted, true }, { kShadeGhosted, false } };
    for (const Step& step : backward) {
        display.cycleShadingMode(-1);
        EXPECT_EQ(cube->shadingMode(), step.mode);
        EXPECT_EQ(cube->hasDisplayFlag(kWireOverlay), step.edges);
    }
}

TEST(DisplayManagerCommandsTest, ViewCamerasAndUvViewsCarryTheSpaceAlong)
{
    SceneFixture scene;
    SceneDisplayManager& display = scene.controller->displayManager();
    SceneObjectManager& objects = scene.controller->objectManager();
    display.setActiveViewCamera(kUv2DView);
    EXPECT_EQ(display.activeViewport()->camera->viewId, kUv2DView);
    EXPECT_EQ(objects.space(), SceneObjectManager::kUvSpace);
    // 42 is not a view number, so the perspective view is taken instead, and the space must leave
    // UV along with it.
    display.setActiveViewCamera(42);
    EXPECT_EQ(display.activeViewport()->camera->viewId, kPerspectiveView);
    EXPECT_EQ(objects.space(), SceneObjectManager::k3DSpace);

    display.showUVViews();
    const ViewportLayout& layout = *display.viewLayouts().current();
    ASSERT_EQ(layout.number(), 4);
    EXPECT_EQ(layout.pane(0)->camera->viewId, kPerspectiveView);
    EXPECT_EQ(layout.pane(1)->camera->viewId, kUv2DView);
    EXPECT_EQ(layout.pane(2)->camera->viewId, kUv3DView);
    EXPECT_TRUE(display.anyPaneShowsUV());
}

TEST(DisplayManagerCommandsTest, APressActivatesThePaneUnderIt)
{
    SceneFixture scene;
    SceneDisplayManager& display = scene.controller->displayManager();
    display.resizeWindow(400, 400);
    // Window y counts from the bottom, so in 400 x 400 pixels the point (300, 100) lies in the
    // lower right pane.
    display.setLayout(1);
    // Lower right: the Top view.
    EXPECT_FALSE(display.mousePress(300, 100, 0, 0, -1, false));
    EXPECT_EQ(display.activeViewport()->camera->viewId, kTopView);
    // On the shared middle border: a border drag moves all four panes.
    EXPECT_TRUE(display.mousePress(200, 300, 0, 0, -1, false));
    // The drag relies on the press before it having caught the border, which is what its true
    // result reports.
    EXPECT_TRUE(display.mouseDrag(240, 300));
    display.mouseRelease(240, 300);
    const ViewportLayout& layout = *display.viewLayouts().current();
    // Borders are kept in percent of the window: 240 of 400 pixels is 60. The panes on both sides
    // must agree, or a gap would open between them.
    EXPECT_FLOAT_EQ(layout.pane(0)->right, 60);
    EXPECT_FLOAT_EQ(layout.pane(2)->left, 60);
}

} // namespace
