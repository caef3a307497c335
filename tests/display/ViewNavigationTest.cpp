#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

class ViewNavigation : public DisplaySceneTest {
protected:
    Camera& camera() { return *display().activeViewport()->camera; }

    void selectVertices(Shape* shape, std::initializer_list<int> indices)
    {
        selection().setSelectionMode(kVertexMode);
        for (int index : indices)
            shape->vertices[index]->setFlag(kSelected);
        selection().selectionChanged(false);
    }

    // The window position of a world point in the active pane.
    Point3D onScreen(const Point3D& point)
    {
        Point3D window;
        EXPECT_TRUE(display().activeViewport()->project(point, window));
        return window;
    }
};

TEST_F(ViewNavigation, TenPixelsRightTurnFiveDegreesAboutTheUpAxisThroughThePivot)
{
    ASSERT_EQ(camera().viewId, kPerspectiveView);
    const Point3D before = camera().eye;
    display().beginRotateView(100, 100);
    EXPECT_TRUE(display().mouseDrag(110, 100));
    const Point3D after = camera().eye;
    EXPECT_NEAR(after.y, before.y, 1e-4);
    EXPECT_NEAR(after.length(), before.length(), 1e-4) << "the pivot distance is kept";
    const double turned = std::atan2(after.x, after.z) - std::atan2(before.x, before.z);
    EXPECT_NEAR(std::fabs(turned) * 180 / kPi, 5, 1e-3);

    // Vertical motion tilts about the screen's horizontal instead.
    display().mouseDrag(110, 120);
    EXPECT_GT(std::fabs(camera().eye.y - after.y), 0.1);
    EXPECT_NEAR(camera().eye.length(), before.length(), 1e-3);
    EXPECT_FALSE(display().mouseRelease(110, 120));
    EXPECT_FALSE(display().mouseDrag(130, 120)) << "the release ends the drag";
}

TEST_F(ViewNavigation, ZoomStepsMoveAlongTheLineOfSightOrScaleTheOrthographicView)
{
    const Point3D eye = camera().eye;
    const float distance = eye.length();
    display().zoomViewIn();
    EXPECT_NEAR(camera().eye.length(), distance * (1 - 0.105), 1e-3);
    EXPECT_NEAR(camera().target.length(), 0.105 * distance, 1e-3) << "the target moves with the eye";

    // A drag 20 pixels up and 5 left zooms in by a step of 20.
    const float before = camera().eye.length();
    display().beginZoomView(100, 100);
    display().mouseDrag(95, 120);
    EXPECT_NEAR(camera().eye.length(), before - 20 * 0.007 * before, 1e-3);
    display().mouseRelease(95, 120);

    display().setActiveViewCamera(kTopView);
    const double halfHeight = camera().orthoHalfHeight();
    display().zoomViewIn();
    EXPECT_NEAR(camera().orthoHalfHeight(), halfHeight * 0.925, 1e-9);
}

TEST_F(ViewNavigation, PanningKeepsThePivotUnderTheCursor)
{
    const Point3D start = onScreen(Point3D());
    display().beginPanView(100, 100);
    display().mouseDrag(110, 95);
    const Point3D moved = onScreen(Point3D());
    EXPECT_NEAR(moved.x - start.x, 10, 0.05);
    EXPECT_NEAR(moved.y - start.y, -5, 0.05);
    // The release fits the clipping planes around the scene and its grid.
    display().mouseRelease(110, 95);
    EXPECT_LT(camera().farPlane, 400);
    EXPECT_FLOAT_EQ(camera().nearPlane, camera().farPlane * 0.001f);
}

TEST_F(ViewNavigation, TheClipPlanesTakeInAManipulatorFarOutsideTheScene)
{
    for (ViewId view : { kPerspectiveView, kTopView }) {
        SCOPED_TRACE(view);
        display().setActiveViewCamera(view);
        // Far beyond the empty scene and its grid, straight ahead.
        const Point3D faraway = camera().target.plus(camera().viewDirection().normalized().scaled(2000));
        controller().toolManager().manipulationContext().setOrigin(faraway);
        display().fitClipPlanesToScene();
        // The manipulator's near and far ends along the line of sight.
        const Point3D along = camera().viewDirection().normalized();
        const float centre = faraway.minus(camera().eye).dot(along);
        const float reach = display().activeViewport()->pixelsToWorldLength(80, faraway);
        EXPECT_GT(reach, 0);
        EXPECT_LT(camera().nearPlane, centre - reach);
        EXPECT_GT(camera().farPlane, centre + reach);
    }
}

TEST_F(ViewNavigation, FramingARadiusOfTwoAtTwentyDegreesLeavesTheEyeAbout643Away)
{
    Shape* cube = scene->addCube();
    // Two opposite corners: centre (0, 0, 0), radius sqrt 3; two more make it 2.
    for (Vertex* vertex : cube->vertices)
        vertex->setCoordinates(
            vertex->x * 2 / std::sqrt(3.0f), vertex->y * 2 / std::sqrt(3.0f), vertex->z * 2 / std::sqrt(3.0f));
    selectVertices(cube, { 0, 6 });
    ASSERT_EQ(selection().selectedVertices().count, 2);
    const Point3D a = *selection().selectedVertices()[0];
    const Point3D b = *selection().selectedVertices()[1];
    const Point3D centre = a.plus(b).scaled(0.5f);
    ASSERT_NEAR(a.distanceTo(centre), 2, 1e-4);
    camera().translate(Point3D(1, 0, 0));

    display().frameSelection();
    // The sphere round them, with a tenth to spare, fits the square pane's field of view.
    EXPECT_NEAR(camera().eye.distanceTo(centre), 1.1 * 2 / std::sin(20 * kPi / 180), 1e-3);
    const Point3D middle = onScreen(centre);
    const Viewport& pane = *display().activeViewport();
    EXPECT_NEAR(middle.x, pane.x + pane.width / 2.0, 0.05);
    EXPECT_NEAR(middle.y, pane.y + pane.height / 2.0, 0.05);
    EXPECT_NEAR(display().navigationPivot().distanceTo(centre), 0, 1e-5);
    EXPECT_NEAR(display().pixelsToWorldDistance(-10), 10 * 0.007 * camera().eye.distanceTo(centre), 1e-4);
}

// F on a cube, then the pane read back with the cube and without it: the
// cube's whole silhouette lies inside the pane with background all round,
// in perspective and orthographic panes, square, wide and tall.
TEST_F(ViewNavigation, AFramedCubeShowsWholeWithBackgroundAllRound)
{
    const struct {
        const char* name;
        int layout;
        int viewId;
    } cases[] = {
        { "square perspective", 0, kPerspectiveView },
        { "wide perspective", 3, kPerspectiveView },
        { "tall perspective", 2, kPerspectiveView },
        { "wide front", 3, kFrontView },
        { "tall front", 2, kFrontView },
    };
    // The pane's two-pixel frame and two pixels of background inside it,
    // where nothing of the cube may show.
    constexpr int kRing = 4;
    // The work grids would show where the cube hid them.
    *controller().applicationManager().preferences().prefBoolAddress(SettingsGroup::Display, "Show Grids") = false;
    Shape* cube = scene->addCube();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.layout != 0)
            display().setLayout(c.layout);
        display().setActiveViewCamera(c.viewId);
        selection().setSelectionMode(kObjectMode);
        cube->setFlag(kSelected);
        selection().selectionChanged(false);
        controller().runCommand(commandNumber(Command::FrameSelection), String(), kPhaseDirect, 0, 0);
        // Unselected, the cube shows without the manipulator, which reaches past it.
        selection().clearSelection();
        selection().selectionChanged(false);
        const Viewport& pane = *display().activeViewport();
        auto frame = [&](bool shown) {
            if (shown)
                cube->clearFlag(kHidden);
            else
                cube->setFlag(kHidden);
            controller().paint();
            std::vector<PixelRGBA> pixels(size_t(pane.width) * size_t(pane.height));
            glFinish();
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(pane.x, pane.y, pane.width, pane.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        const std::vector<PixelRGBA> with = frame(true);
        const std::vector<PixelRGBA> without = frame(false);
        cube->clearFlag(kHidden);
        int cubePixels = 0;
        int onRing = 0;
        for (int y = 0; y < pane.height; ++y)
            for (int x = 0; x < pane.width; ++x) {
                const PixelRGBA a = with[size_t(y * pane.width + x)];
                const PixelRGBA b = without[size_t(y * pane.width + x)];
                if (a.r == b.r && a.g == b.g && a.b == b.b)
                    continue;
                ++cubePixels;
                onRing += x < kRing || y < kRing || x >= pane.width - kRing || y >= pane.height - kRing;
            }
        EXPECT_GT(cubePixels, pane.width * pane.height / 20) << "the cube shows";
        EXPECT_EQ(onRing, 0) << "no part of it at the pane's edge";
    }
}

TEST_F(ViewNavigation, FewerThanTwoPointsOrCoincidentOnesLeaveTheViewAlone)
{
    Shape* cube = scene->addCube();
    selectVertices(cube, { 3 });
    const Point3D eye = camera().eye;
    display().focusSelection();
    display().frameSelection();
    EXPECT_EQ(camera().eye.distanceTo(eye), 0);

    // Two selected vertices at one place: framing them would put the eye
    // on the pivot, where no zoom step could move it again.
    cube->vertices[5]->setCoordinates(cube->vertices[3]->x, cube->vertices[3]->y, cube->vertices[3]->z);
    selectVertices(cube, { 3, 5 });
    display().frameSelection();
    EXPECT_GT(camera().eye.distanceTo(*cube->vertices[3]), 1);
    const float distance = camera().eye.distanceTo(display().navigationPivot());
    display().zoomViewOut();
    EXPECT_GT(camera().eye.distanceTo(display().navigationPivot()), distance);
}

TEST_F(ViewNavigation, WalkthroughTurnsInPlaceAndStepsByItsSpeed)
{
    display().toggleWalkthroughMode();
    ASSERT_TRUE(display().walkthroughMode());
    const Point3D eye = camera().eye;
    display().beginRotateView(100, 100);
    display().mouseDrag(130, 110);
    display().mouseRelease(130, 110);
    EXPECT_LT(camera().eye.distanceTo(eye), 1e-4);
    EXPECT_GT(camera().target.length(), 0.1) << "the camera looks elsewhere";

    display().zoomViewStep(-100);
    EXPECT_NEAR(camera().eye.distanceTo(eye), 100 * 0.007, 1e-4);
}

TEST_F(ViewNavigation, OrlenStyleRotatesOnHoverUntilAnotherButtonThanMiddleOrRight)
{
    display().mouseHover(100, 100);
    display().startOrlenStyleNavigation();
    ASSERT_TRUE(display().orlenStyleNavigation());
    const Point3D eye = camera().eye;
    EXPECT_TRUE(display().mouseHover(120, 100));
    EXPECT_GT(camera().eye.distanceTo(eye), 0.1);

    // The middle button zooms while it is dragged.
    const float distance = camera().eye.length();
    EXPECT_TRUE(display().mousePress(120, 100, 1, 0, -1, false));
    display().mouseDrag(120, 130);
    EXPECT_LT(camera().eye.length(), distance);
    display().mouseRelease(120, 130);

    EXPECT_TRUE(display().mousePress(120, 130, 0, 0, -1, false));
    EXPECT_FALSE(display().orlenStyleNavigation());
    EXPECT_FALSE(display().mouseHover(140, 130));
}

// A press this many interface pixels beside the border between the four
// panes takes it, at every scale of the screen.
TEST_F(ViewNavigation, ABorderIsTakenWithinItsReachInPixelsOfTheInterface)
{
    display().setLayout(1);
    const auto middleBorder = [&] { return display().viewLayouts().current()->pane(0)->bounds().x1; };
    const struct {
        float ratio;
        int interfacePixels;
        bool taken;
    } cases[]
        = { { 1, 4, true }, { 1, 6, false }, { 2, 4, true }, { 2, 6, false }, { 1.5f, 4, true }, { 1.5f, 6, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.ratio << ", " << c.interfacePixels << " pixels away");
        controller().resize(GLTestContext::kWidth, GLTestContext::kHeight, c.ratio);
        const int border = middleBorder();
        const int x = border - int(std::lround(c.interfacePixels * c.ratio));
        const int y = GLTestContext::kHeight / 4;
        controller().mousePress(x, y, 0, 0);
        controller().mouseDrag(x - 10, y);
        controller().mouseRelease(x - 10, y);
        EXPECT_NEAR(middleBorder(), c.taken ? x - 10 : border, 1) << "the border follows the drag only within reach";
    }
}

} // namespace
