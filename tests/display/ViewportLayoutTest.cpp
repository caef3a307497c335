/*
 * Checks how panes turn percentage borders into pixel rectangles, and how layouts group panes,
 * share borders and pass through the settings. The layout tests work on a set of cameras and the
 * layouts built on it, selecting layouts by number. The settings tests write that state to a
 * preference store and read it into a second set of layouts, or fill the store by hand with
 * damaged items. No drawing is involved.
 */
#include "display/ViewportLayout.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "scenecore/SceneApplicationManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Borders are percentages of the window, in the order the Viewport constructor takes them; the
// expected rectangle is in pixels, counted from the lower left corner.
struct PaneCase {
    float left, right, bottom, top;
    int windowWidth, windowHeight;
    PaneBounds expected;
};

TEST(ViewportTest, RectangleFollowsBordersAndStaysInsideTheWindow)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first row 60 percent of 800 gives x 480 and 50 percent of 600 gives y 300. In the
    // crossed row the right edge is held at the left one, 70, so the width is zero and not
    // negative. In the last row the infinite and huge borders end at 100 and the NaN at 0.
    const PaneCase cases[] = {
        { 60, 100, 0, 50, 800, 600, { 480, 0, 800, 300 } }, { 0, 100, 0, 100, 256, 256, { 0, 0, 256, 256 } },
        { -10, 120, 0, 100, 200, 100, { 0, 0, 200, 100 } }, // borders beyond the window are cut off
        { 70, 30, 0, 100, 100, 100, { 70, 0, 70, 100 } }, // crossed borders leave an empty pane
        { 0, inf, nan, 1e30f, 100, 100, { 0, 0, 100, 100 } }, // what a damaged settings file may hold
    };
    for (const PaneCase& c : cases) {
        Viewport pane(c.left, c.right, c.bottom, c.top, nullptr);
        pane.resize(c.windowWidth, c.windowHeight);
        const PaneBounds b = pane.bounds();
        EXPECT_EQ(b.x0, c.expected.x0) << c.left;
        EXPECT_EQ(b.y0, c.expected.y0) << c.left;
        EXPECT_EQ(b.x1, c.expected.x1) << c.left;
        EXPECT_EQ(b.y1, c.expected.y1) << c.left;
    }
}

TEST(ViewportTest, LabelIsCentredNearTheTop)
{
    CameraSet cameras;
    Viewport named(0, 100, 0, 100, cameras.cameraForView(kPerspectiveView));
    named.resize(400, 300);
    EXPECT_EQ(named.labelX, 173);
    EXPECT_EQ(named.labelY, 285);

    // A pane without a camera must still get a label position. The x depends on the name: 27
    // pixels left of the middle, 200, for the named pane, and 25 for this one.
    Viewport unnamed(0, 100, 0, 100, nullptr);
    unnamed.resize(400, 300);
    EXPECT_EQ(unnamed.labelX, 175);
}

TEST(ViewportTest, ContainsIncludesEdgesAndBordersAreAddressable)
{
    Viewport pane(50, 100, 0, 50, nullptr);
    pane.resize(200, 100);
    // The pane covers x 100 to 200 and y 0 to 50, both ends included, so 200 counts as inside
    // although the last pixel column of the window is 199.
    EXPECT_TRUE(pane.contains(100, 0));
    EXPECT_TRUE(pane.contains(200, 50));
    EXPECT_FALSE(pane.contains(99, 10));
    EXPECT_FALSE(pane.contains(150, 51));
    // The first argument picks the pair, false for left and right, true for bottom and top; the
    // second picks the lower or the higher one.
    EXPECT_EQ(pane.border(false, 0), 50);
    EXPECT_EQ(pane.border(false, 1), 100);
    EXPECT_EQ(pane.border(true, 0), 0);
    EXPECT_EQ(pane.border(true, 1), 50);
    *pane.borderRef(true, 1) = 75;
    // The reference points at the pane's own field; dragging relies on this, as it moves borders
    // through collected float pointers.
    EXPECT_EQ(pane.top, 75);
}

TEST(ViewportLayoutTest, PaneIndicesOutsideTheListGivePaneZero)
{
    ViewportLayout empty(0);
    EXPECT_EQ(empty.pane(0), nullptr);

    ViewportLayout layout(4);
    for (int i = 0; i < 3; ++i)
        layout.addPane(new Viewport(float(i) * 30, float(i) * 30 + 30, 0, 100, nullptr));
    // Adding a pane makes it the current one.
    EXPECT_EQ(layout.currentPane(), layout.pane(2));
    EXPECT_EQ(layout.pane(7), layout.pane(0));
    EXPECT_EQ(layout.pane(-1), layout.pane(0));
    layout.setCurrentPane(1);
    EXPECT_EQ(layout.currentPane(), layout.pane(1));
    // Unlike pane(), which falls back to pane 0, setting an index outside the list is ignored and
    // keeps the current pane.
    layout.setCurrentPane(3);
    EXPECT_EQ(layout.currentPane(), layout.pane(1));
}

class LayoutsTest : public ::testing::Test {
protected:
    // Looked up by layout number, not by position: number 1 stands fourth in the list.
    ViewportLayout& fourViews() { return *layouts.layout(1); }
    std::string cameraOf(ViewportLayout& layout, int pane) { return layout.pane(pane)->camera->name().c_str(); }

    // Must be declared before the layouts, which are constructed from it; members are built in
    // this order and destroyed in reverse.
    CameraSet cameras;
    ViewLayouts layouts { cameras };
};

TEST_F(LayoutsTest, SixLayoutsStartWithTheSinglePerspectivePane)
{
    const int numbers[] = { 0, 4, 5, 1, 2, 3 };
    const int paneCounts[] = { 1, 3, 3, 4, 2, 2 };
    ASSERT_EQ(layouts.layouts().count, 6);
    for (int i = 0; i < 6; ++i) {
        ViewportLayout& layout = *layouts.layouts().items[i];
        EXPECT_EQ(layout.number(), numbers[i]);
        EXPECT_EQ(layout.paneCount(), paneCounts[i]);
        EXPECT_EQ(layout.currentPane(), layout.pane(0));
        EXPECT_EQ(cameraOf(layout, 0), "Perspective");
    }
    EXPECT_EQ(layouts.current(), layouts.layout(0));
    // The alternate is the layout that selecting 0 goes to while the single pane is already
    // showing.
    EXPECT_EQ(layouts.alternateNumber(), 1);
    EXPECT_EQ(layouts.lastNumber(), 0);
    EXPECT_EQ(cameraOf(fourViews(), 1), "Left");
    EXPECT_EQ(cameraOf(fourViews(), 2), "Top");
    EXPECT_EQ(cameraOf(*layouts.layout(4), 1), "UV 2D");
}

TEST_F(LayoutsTest, SingleToggleRoundTripsAndShowsTheCameraUnderTheMouse)
{
    ASSERT_TRUE(layouts.select(1, nullptr));
    fourViews().resize(800, 600);
    Camera* underMouse = fourViews().paneAt(600, 100)->camera; // lower right: Top
    // Coming from layout 1, this shows the single pane with the given camera and keeps 1 as the
    // alternate to return to.
    ASSERT_TRUE(layouts.select(0, underMouse));
    EXPECT_EQ(layouts.current(), layouts.layout(0));
    EXPECT_EQ(cameraOf(*layouts.current(), 0), "Top");
    EXPECT_EQ(layouts.lastNumber(), 0);
    EXPECT_EQ(layouts.alternateNumber(), 1);

    // Selecting 0 while it is current acts as a toggle and goes back to the alternate, layout 1.
    ASSERT_TRUE(layouts.select(0, nullptr));
    EXPECT_EQ(layouts.current(), layouts.layout(1));
    EXPECT_EQ(layouts.lastNumber(), 1);
}

TEST_F(LayoutsTest, UnknownLayoutNumbersChangeNothing)
{
    EXPECT_FALSE(layouts.select(7, nullptr));
    EXPECT_FALSE(layouts.select(-1, nullptr));
    EXPECT_EQ(layouts.current(), layouts.layout(0));
    EXPECT_EQ(layouts.lastNumber(), 0);
    EXPECT_EQ(layouts.alternateNumber(), 1);
}

TEST_F(LayoutsTest, BorderDragMovesSharedBordersTogether)
{
    ViewportLayout& layout = fourViews();
    layout.resize(800, 600);
    Array<float*> vertical, horizontal;
    // A point 3 pixels from the window's edge takes nothing, even though y 300 lies right on the
    // middle row.
    EXPECT_FALSE(layout.collectBordersAt(3, 300, 800, 600, 5, 6, vertical, horizontal));
    EXPECT_FALSE(layout.collectBordersAt(200, 100, 800, 600, 5, 6, vertical, horizontal));

    // The centre of the window touches both the middle column and the middle row.
    ASSERT_TRUE(layout.collectBordersAt(401, 302, 800, 600, 5, 6, vertical, horizontal));
    // Each of the four panes has one side on the middle column and one on the middle row. All have
    // to be collected, or the panes would gap or overlap after the move.
    EXPECT_EQ(vertical.count, 4);
    EXPECT_EQ(horizontal.count, 4);
    // 200 of 800 pixels is 25 percent and 450 of 600 is 75 percent, the values stored in the
    // borders.
    layout.moveBorders(200, 450, 800, 600, vertical, horizontal);
    for (int i = 0; i < 4; ++i) {
        const Viewport& pane = *layout.pane(i);
        // A pane whose left side is at 0 meets the middle column with its right side, the others
        // with their left; the rows work the same way.
        const float middleX = pane.left == 0 ? pane.right : pane.left;
        const float middleY = pane.bottom == 0 ? pane.top : pane.bottom;
        EXPECT_EQ(middleX, 25);
        EXPECT_EQ(middleY, 75);
    }
    // The pixel rectangles follow the move without another resize.
    EXPECT_EQ(layout.pane(2)->bounds().x0, 200);
    EXPECT_EQ(layout.pane(0)->bounds().y0, 450);
}

class LayoutSettingsTest : public LayoutsTest {
protected:
    SceneApplicationManager application { nullptr };
};

TEST_F(LayoutSettingsTest, WrittenGroupsHoldCamerasBordersAndFlags)
{
    layouts.writeSettings(application);
    PreferenceStore& preferences = application.preferences();
    PrefGroup* four = preferences.preferenceGroup(SettingsGroup::FourViewLayout);
    // Five items for each pane, the camera name and four sides, then one flag for the layout: 21
    // in all, with the flag at index 20.
    ASSERT_EQ(four->itemCount(), 4 * 5 + 1);
    EXPECT_STREQ(four->itemAt(0)->name().c_str(), "CameraName 0");
    EXPECT_STREQ(four->itemAt(0)->stringValue().c_str(), "Perspective");
    EXPECT_STREQ(four->itemAt(1)->name().c_str(), "LeftSide 0");
    EXPECT_STREQ(four->itemAt(4)->name().c_str(), "TopSide 0");
    EXPECT_EQ(four->itemAt(4)->floatValue(), 100);
    EXPECT_STREQ(four->itemAt(20)->name().c_str(), "Alternate");

    PrefGroup* single = preferences.preferenceGroup(SettingsGroup::SingleViewLayout);
    ASSERT_EQ(single->itemCount(), 6);
    // The single layout is showing, so its flag says so, while the four-pane layout is marked as
    // the one to toggle to.
    EXPECT_STREQ(single->itemAt(5)->name().c_str(), "Current");

    // Writing again replaces the items rather than adding to them.
    layouts.writeSettings(application);
    EXPECT_EQ(preferences.preferenceGroup(SettingsGroup::FourViewLayout)->itemCount(), 21);
}

TEST_F(LayoutSettingsTest, ReadingRestoresCamerasBordersAndTheCurrentLayout)
{
    fourViews().pane(0)->camera = cameras.cameraForView(kFrontView);
    fourViews().pane(0)->right = 30;
    layouts.select(2, nullptr);
    layouts.writeSettings(application);

    // Cameras are stored by name, so the restored pane must point into this second set and not at
    // the camera it was saved from.
    CameraSet otherCameras;
    ViewLayouts restored(otherCameras);
    restored.readSettings(application, otherCameras);
    ViewportLayout& four = *restored.layout(1);
    EXPECT_EQ(four.pane(0)->camera, otherCameras.cameraForView(kFrontView));
    EXPECT_EQ(four.pane(0)->right, 30);
    EXPECT_EQ(restored.current(), restored.layout(2));
    EXPECT_EQ(restored.lastNumber(), 2);
}

TEST_F(LayoutSettingsTest, RestoredSingleLayoutShowsTheCameraItWasSavedWith)
{
    // Leaving the single layout first matters: selecting 0 while it shows would toggle away
    // instead of setting its camera.
    layouts.select(1, nullptr);
    layouts.select(0, cameras.cameraForView(kRightView));
    layouts.writeSettings(application);

    CameraSet otherCameras;
    ViewLayouts restored(otherCameras);
    restored.readSettings(application, otherCameras);
    EXPECT_EQ(restored.current(), restored.layout(0));
    EXPECT_STREQ(restored.current()->pane(0)->camera->name().c_str(), "Right");
    EXPECT_EQ(restored.lastNumber(), 0);
    EXPECT_EQ(restored.alternateNumber(), 1);

    // The toggle then returns to the saved multi-pane layout.
    restored.select(0, nullptr);
    EXPECT_EQ(restored.current(), restored.layout(1));
}

TEST_F(LayoutSettingsTest, UnknownCamerasItemsAndStrayBordersChangeNothing)
{
    // Item order matters to the reader: a side belongs to the pane of the camera item before it.
    // BottomSide 1 therefore lands on pane 1, and the unknown camera name leaves pane 0 with the
    // camera it had.
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::FourViewLayout);
    group->addItem(PrefItem::newFloat("LeftSide 0", 33)); // before any camera item: no pane
    group->addItem(PrefItem::newText("CameraName 0", "No Such View"));
    group->addItem(PrefItem::newFloat("Mystery 0", 12));
    group->addItem(PrefItem::newText("CameraName 1", "Top"));
    group->addItem(PrefItem::newFloat("BottomSide 1", 10));
    for (int i = 2; i < 6; ++i) // surplus panes fall on pane 0
        group->addItem(PrefItem::newText(String("CameraName ").concat(i), "Back"));
    layouts.readSettings(application, cameras);

    ViewportLayout& four = fourViews();
    EXPECT_EQ(four.pane(0)->left, 0);
    // Of the four surplus names, 2 and 3 go to their own panes, while 4 and 5 are past the end and
    // change pane 0 to Back.
    EXPECT_EQ(cameraOf(four, 0), "Back");
    EXPECT_EQ(cameraOf(four, 1), "Top");
    EXPECT_EQ(four.pane(1)->bottom, 10);
    // The group holds no Current flag, so the starting layout stays.
    EXPECT_EQ(layouts.current(), layouts.layout(0));
}

} // namespace
