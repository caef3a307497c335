// On-screen buttons without a window: their pictures, the automatic layout,
// the hit grid and the display manager's page operations.
#include "display/ButtonHitGrid.h"
#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/MemoryImageLoader.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// The fourth byte is alpha. The hit tests depend on it: 255 makes a pixel clickable, and the 0 in
// kClear lets clicks fall through.
const unsigned char kOpaqueRed[4] = { 200, 30, 60, 255 };
const unsigned char kClear[4] = { 10, 10, 10, 0 };

// Offsets and anchors start at zero; a test that cares about position sets an anchor afterwards.
// The callers hand the returned pointer to a page or to the display manager and do not delete it
// themselves.
OverlayButton* newButton(int command, const char* file = "")
{
    return new OverlayButton(command, String(file), 0, 0, 0, 0);
}

TEST(OverlayButton, AnUnreadableImageIsAHalfTransparentWhiteSquareThatStillRunsItsCommand)
{
    OverlayButton button(commandNumber(Command::Cube), String("missing.png"), 0, 0, 0, 0);
    EXPECT_EQ(button.commandId, commandNumber(Command::Cube));
    EXPECT_EQ(button.width, 32);
    EXPECT_EQ(button.height, 32);
    EXPECT_EQ(button.alphaAt(0, 0), 128);
    EXPECT_EQ(button.alphaAt(31, 31), 128);
    EXPECT_EQ(button.alphaAt(32, 0), 0) << "outside the picture";
    EXPECT_FALSE(button.loadUpImage(String("missing.png")));
    EXPECT_FALSE(button.loadDownImage(String("missing.png")));
    EXPECT_EQ(button.width, 32) << "a failed load changes nothing";
}

TEST(OverlayButton, PicturesOfOtherSizesKeepTheirOwnBoundsAndOversizedOnesAreRefused)
{
    // The button is not handed this loader, so the pictures must be registered before the
    // constructor asks for "up.png".
    MemoryImageLoader loader;
    loader.addPicture("up.png", 8, 6, kOpaqueRed);
    loader.addPicture("down.png", 40, 20, kOpaqueRed);
    loader.addPicture("huge.png", kMaxButtonImageSide + 1, 4, kOpaqueRed);
    OverlayButton button(commandNumber(Command::Cube), String("up.png"), 0, 0, 0, 0);
    ASSERT_EQ(button.width, 8);
    EXPECT_TRUE(button.loadDownImage(String("down.png")));
    // Loading the larger pressed picture grows the button from 8 x 6 to 40 x 20, although the 8 x
    // 6 picture is still the one shown. Bounds and visible pixels are therefore separate things.
    EXPECT_EQ(button.width, 40);
    EXPECT_EQ(button.height, 20);
    EXPECT_EQ(button.downFile, String("down.png"));
    button.updateShownImage();
    EXPECT_EQ(button.alphaAt(39, 19), 0) << "the up picture is shown and is only 8 x 6";
    // The pressed state reaches the pixels through updateShownImage(), so the test calls it after
    // press() and before reading alpha.
    button.press();
    button.updateShownImage();
    EXPECT_EQ(button.alphaAt(39, 19), 255);
    // The grid visits the button's whole size whichever picture is shown.
    ButtonPage page(String("p"));
    // The page gets a heap copy because the original lives on the stack. The copy is taken while
    // the button is pressed, so it has to be released before its up picture shows again.
    page.addButton(new OverlayButton(button));
    page.buttons[0]->release();
    page.buttons[0]->updateShownImage();
    ButtonHitGrid grid;
    grid.fill(page, 400, 300, true);
    EXPECT_EQ(grid.buttonAt(3, 3), page.buttons[0]);
    // (30, 15) lies inside the 40 x 20 bounds but outside the 8 x 6 up picture, so the lookup
    // finds nothing there.
    EXPECT_EQ(grid.buttonAt(30, 15), nullptr);

    // One pixel over the side limit is enough for a refusal, and the refused load must leave the
    // earlier file name in place.
    EXPECT_FALSE(button.loadUpImage(String("huge.png")));
    EXPECT_EQ(button.upFile, String("up.png"));
    EXPECT_TRUE(button.loadUpImage(String("up.png")));
    EXPECT_TRUE(button.downFile.isEmpty()) << "a new up image derives its pressed image again";
}

// Layout groups buttons by anchor and centres the group. Each 32-pixel button takes 33 pixels, so
// three left ones need 99 and start at (600 - 99) / 2 = 250, then 283 and 316. Screen y grows
// upwards, which is why the top button ends near 600.
TEST(ButtonPage, AutoColumnsAndRowsTakeTheirPlaces)
{
    ButtonPage page(String("p"));
    for (int i = 0; i < 3; ++i) {
        page.addButton(newButton(commandNumber(Command::Cube)));
        page.buttons[i]->setAnchor(kAnchorAutoLeft);
    }
    page.addButton(newButton(commandNumber(Command::Cube)));
    page.buttons[3]->setAnchor(kAnchorAutoRight);
    page.addButton(newButton(commandNumber(Command::Cube)));
    page.buttons[4]->setAnchor(kAnchorAutoTop);
    page.layout(800, 600);
    EXPECT_EQ(page.buttons[2]->offsetY, 250) << "the last button of the list ends at the bottom";
    EXPECT_EQ(page.buttons[1]->offsetY, 283);
    EXPECT_EQ(page.buttons[0]->offsetY, 316);
    EXPECT_EQ(page.buttons[0]->screenX, 8);
    EXPECT_EQ(page.buttons[0]->screenY, 316);
    // Automatic right buttons are placed by a negative offset from the right edge: 800 - 40 = 760,
    // which leaves 8 pixels beside a 32-pixel button, the same margin as on the left.
    EXPECT_EQ(page.buttons[3]->offsetX, -40);
    EXPECT_EQ(page.buttons[3]->screenX, 760);
    EXPECT_EQ(page.buttons[3]->screenY, (600 - 33) / 2);
    EXPECT_EQ(page.buttons[4]->screenX, 400 + 1 - 33 / 2);
    EXPECT_EQ(page.buttons[4]->screenY, 600 - 32 - 21);

    page.moveButtonUp(page.buttons[1]);
    EXPECT_EQ(page.buttons[0]->offsetY, 283) << "the order was swapped, the layout not yet renewed";
    // Moving the first button up or the last one down has no neighbour to swap with; the list must
    // simply keep its five entries.
    page.moveButtonUp(page.buttons[0]);
    page.moveButtonDown(page.buttons[4]);
    EXPECT_EQ(page.buttons.count, 5);
    page.removeButton(page.buttons[4]);
    EXPECT_EQ(page.buttons.count, 4);
}

// The anchor is a percentage of the window and the offset is added in pixels; the result is then
// held between 0 and the window size less the button's 32 pixels. For example, 100 percent of 100
// with offset 10 gives 110, which is pulled back to 68.
TEST(OverlayButton, PlacementKeepsButtonsInsideTheWindow)
{
    // The less obvious rows: 50 percent of 101 rounds down to 50; an anchor of 150 lands at 50,
    // not at the 68 that clamping to 100 would give; a window of 20 is narrower than the button,
    // so the lower limit 0 wins; and the largest int must not overflow when the width is added to
    // it.
    const struct {
        int anchor;
        int offset;
        int window;
        int expected;
    } cases[] = {
        { 0, 5, 100, 5 },
        { 100, -40, 100, 60 },
        { 50, 0, 101, 50 },
        { 150, 0, 100, 50 },
        { 0, -20, 100, 0 },
        { 100, 10, 100, 68 },
        { 0, 0, 20, 0 },
        { 0, 2147483647, 100, 68 },
    };
    for (const auto& c : cases) {
        OverlayButton button(commandNumber(Command::Cube), String(), c.offset, 0, c.anchor, 0);
        button.setAnchor(kAnchorCustom);
        button.place(c.window, 100);
        EXPECT_EQ(button.screenX, c.expected) << c.anchor << " " << c.offset << " " << c.window;
        EXPECT_LT(button.anchorX, 101);
    }
}

TEST(ButtonHitGrid, PointsOutsideTheWindowAndWindowsWithoutAreaFindNothing)
{
    MemoryImageLoader loader;
    loader.addPicture("clear.png", 32, 32, kClear);
    ButtonPage page(String("p"));
    page.addButton(newButton(commandNumber(Command::Cube)));
    page.addButton(newButton(commandNumber(Command::Sphere), "clear.png"));
    page.buttons[0]->setAnchor(kAnchorCustom);
    // The 100 acts as a percentage here: the button is pushed to the right edge of the 400-pixel
    // window and covers columns 368 to 399, rows 0 to 31.
    page.buttons[0]->setAnchorOffsets(100, 0);
    page.buttons[1]->setAnchor(kAnchorCustom);
    page.buttons[1]->setAnchorOffsets(0, 0);
    page.layout(400, 300);
    ButtonHitGrid grid;
    grid.fill(page, 400, 300, true);
    EXPECT_EQ(grid.buttonAt(399, 0), page.buttons[0]);
    EXPECT_EQ(grid.buttonAt(368, 31), page.buttons[0]);
    EXPECT_EQ(grid.buttonAt(400, 0), nullptr) << "right of the window is not the next row";
    // With rows of 400 cells stored one after another, (-1, 1) would be cell 399, the last of row
    // 0, which belongs to the first button. Column and row must therefore be checked before they
    // are combined.
    EXPECT_EQ(grid.buttonAt(-1, 1), nullptr);
    EXPECT_EQ(grid.buttonAt(0, 300), nullptr);
    EXPECT_EQ(grid.buttonAt(5, 5), nullptr) << "a fully transparent button is clicked through";

    // The grid still holds the earlier fill, where (399, 0) found a button. Filling for a window
    // without area must drop those cells, not just return early.
    grid.fill(page, 0, 300, true);
    EXPECT_EQ(grid.buttonAt(0, 0), nullptr);
    EXPECT_EQ(grid.buttonAt(399, 0), nullptr);
    grid.fill(page, 400, 0, true);
    EXPECT_EQ(grid.buttonAt(399, 0), nullptr);
}

class ButtonPages : public ::testing::Test {
protected:
    // Gives the display manager a window size before a test asks for layout or hits.
    void SetUp() override { display().resizeWindow(640, 480); }
    SceneDisplayManager& display() { return scene.controller->displayManager(); }
    SceneApplicationManager& application() { return scene.controller->applicationManager(); }
    // Hands the page to the manager and returns the pointer so that tests can compare identities
    // later.
    ButtonPage* addPage(const char* name)
    {
        ButtonPage* page = new ButtonPage(String(name));
        display().onScreenButtons().addPage(page);
        return page;
    }

    SceneFixture scene;
};

TEST_F(ButtonPages, PagesStepWrapShowAndDelete)
{
    // A null page with no pages present makes the manager create one, name it and show it.
    display().onScreenButtons().addButton(newButton(commandNumber(Command::Cube)), nullptr);
    ASSERT_EQ(display().onScreenButtons().pages().count, 1);
    EXPECT_EQ(display().onScreenButtons().pages()[0]->name, String("New Button Page"));
    EXPECT_EQ(display().onScreenButtons().current(), display().onScreenButtons().pages()[0]);
    ButtonPage* first = display().onScreenButtons().pages()[0];
    ButtonPage* second = addPage("second");
    ButtonPage* third = addPage("third");
    EXPECT_EQ(display().onScreenButtons().current(), first) << "only the first page added becomes current";

    // Indices start at 0, so this shows the third page, the starting point for testing the wrap in
    // both directions.
    display().onScreenButtons().show(2);
    display().onScreenButtons().step(1);
    EXPECT_EQ(display().onScreenButtons().current(), first) << "Next from the last page wraps to the first";
    display().onScreenButtons().step(-1);
    EXPECT_EQ(display().onScreenButtons().current(), third);
    EXPECT_EQ(display().onScreenButtons().currentIndex(), 2);
    display().onScreenButtons().show(9);
    EXPECT_EQ(display().onScreenButtons().current(), third) << "a page that does not exist is not shown";

    // The current page is followed by identity: after the swap the third page is still shown, now
    // at index 0. The next swap names index 3 of three pages and must change nothing.
    display().onScreenButtons().swap(0, 2);
    EXPECT_EQ(display().onScreenButtons().currentIndex(), 0);
    display().onScreenButtons().swap(0, 3);
    EXPECT_EQ(display().onScreenButtons().pages()[0], third);

    // With no replacement the page is removed. The order is now second, first, so the second page
    // becomes current.
    display().onScreenButtons().replaceOrDelete(third, nullptr);
    EXPECT_EQ(display().onScreenButtons().pages().count, 2);
    EXPECT_EQ(display().onScreenButtons().current(), display().onScreenButtons().pages()[0])
        << "the current page gave way to the first";
    display().onScreenButtons().replaceOrDelete(second, nullptr);
    ASSERT_EQ(display().onScreenButtons().pages().count, 1);
    display().onScreenButtons().replaceOrDelete(first, nullptr);
    EXPECT_EQ(display().onScreenButtons().pages().count, 1) << "the only page is kept";

    display().onScreenButtons().step(1);
    EXPECT_EQ(display().onScreenButtons().current(), first) << "one page does not step";
    // Unlike replaceOrDelete(), this removes the last page too, leaving index -1 and a null
    // current page, which step() must tolerate.
    display().onScreenButtons().deleteAll();
    EXPECT_TRUE(display().onScreenButtons().pages().isEmpty());
    EXPECT_EQ(display().onScreenButtons().currentIndex(), -1);
    display().onScreenButtons().step(1);
    EXPECT_EQ(display().onScreenButtons().current(), nullptr);
}

TEST_F(ButtonPages, ButtonsShowTheStateTheirCommandsSet)
{
    ButtonPage* page = addPage("states");
    const int commands[] = { commandNumber(Command::FaceSelectionMode), commandNumber(Command::RotateManipulatorTool),
        commandNumber(Command::ShowButtonsToggle), commandNumber(Command::ButtonPage1), commandNumber(Command::Cube) };
    for (int command : commands)
        page->addButton(newButton(command));
    // Bound after the buttons are added, so that the ones whose commands have a state can follow
    // it. Cube has none and stays up until it is pressed.
    display().onScreenButtons().bindStates();
    scene.addCube();
    // Refreshes each button before reading it, since state changes are picked up in
    // updateShownImage(). The result is in the order of the commands array.
    auto shown = [&] {
        std::vector<bool> out;
        for (OverlayButton* button : page->buttons) {
            button->updateShownImage();
            out.push_back(button->showsPressed());
        }
        return out;
    };
    scene.controller->runCommand(commandNumber(Command::ObjectSelectionMode), String(), 0, 0, 0);
    scene.controller->runCommand(commandNumber(Command::MoveManipulatorTool), String(), 0, 0, 0);
    // Object mode and the move tool leave the first two buttons up; buttons are visible and this
    // page is the first and current one, so the next two show pressed.
    EXPECT_EQ(shown(), (std::vector<bool> { false, false, true, true, false }));
    scene.controller->runCommand(commandNumber(Command::FaceSelectionMode), String(), 0, 0, 0);
    scene.controller->runCommand(commandNumber(Command::RotateManipulatorTool), String(), 0, 0, 0);
    scene.controller->runCommand(commandNumber(Command::ShowButtonsToggle), String(), 0, 0, 0);
    EXPECT_EQ(shown(), (std::vector<bool> { true, true, false, true, false }));
    page->buttons[4]->press();
    EXPECT_EQ(shown()[4], true) << "an unbound button shows pressed while held";
}

TEST_F(ButtonPages, ShowButtonsOffLetsPressesReachTheViews)
{
    ButtonPage* page = addPage("p");
    page->addButton(newButton(commandNumber(Command::Cube)));
    // Must run before screenX and screenY are read, so that the lookup and the coordinates
    // describe the same layout.
    display().onScreenButtons().updateHitGrid();
    OverlayButton* button = page->buttons[0];
    EXPECT_EQ(display().onScreenButtons().buttonAt(button->screenX + 1, button->screenY + 1), button);
    scene.controller->runCommand(commandNumber(Command::ShowButtonsToggle), String(), 0, 0, 0);
    // The grid is not refreshed by the test after the toggle, so the command alone has to stop the
    // lookup from finding the button.
    EXPECT_EQ(display().onScreenButtons().buttonAt(button->screenX + 1, button->screenY + 1), nullptr);
}

} // namespace
