// The on-screen buttons in the real main window: the pages a first start
// ships, drawn over the views; clicks that switch the manipulator or the
// page; pages pressed, dragged and kept for the next start.
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "WindowPatience.h"
#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Image.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "tools/MultiManipulator.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

// A point on the button's plate, clear of its glyph, in window pixels from
// the bottom left.
QPoint plateOf(const OverlayButton& button)
{
    // Four pixels in and halfway up. For the shipped buttons, 32 pixels wide, this is the spot the
    // first test probes with alphaAt(4, 16), where the picture must be opaque enough to show over
    // the view.
    return QPoint(button.screenX + 4, button.screenY + button.height / 2);
}

// Two coordinate systems meet in this fixture: buttons and read-back frames count y from the
// bottom, mouse events count it from the top. Points stay in window pixels until clickButton
// converts them, so a point from plateOf goes to drawnAt as it is.
class ButtonPagesWindow : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    // Searches the pages in order, whether or not they are showing, and returns the first button
    // with the command's number. The tests dereference the result at once, so the command must be
    // on some page.
    OverlayButton* buttonFor(Command command)
    {
        for (const ButtonPage* page : display().onScreenButtons().pages())
            for (OverlayButton* button : page->buttons)
                if (button->commandId == commandNumber(command))
                    return button;
        // ASSERT and FAIL return without a value, which this function cannot do; ADD_FAILURE
        // records the failure and lets it return a pointer.
        ADD_FAILURE() << "no button runs " << commandNumber(command);
        return nullptr;
    }

    QPoint widgetPointOf(QPoint windowPoint)
    {
        // Flips y. In a viewport 600 pixels high, window row 0 becomes widget row 599 and row 599
        // becomes 0; without the -1 the bottom row would fall outside the widget.
        return QPoint(windowPoint.x(), viewport().height() - 1 - windowPoint.y());
    }

    void clickButton(const OverlayButton& button)
    {
        const QPoint at = widgetPointOf(plateOf(button));
        moveTo(at, Qt::NoButton);
        QTest::mouseClick(&viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The frame drawn anew and read back at the window point.
    Colour drawnAt(QPoint windowPoint)
    {
        Image frame;
        display().readFrameBuffer(frame);
        // Four bytes to a pixel, rows stored from the bottom up, so the window's y needs no flip.
        // In a frame 800 wide, point (12, 100) starts at byte (100 * 800 + 12) * 4 = 320048. The
        // fourth byte is left out of the colour.
        const unsigned char* pixel = frame.pixels() + (windowPoint.y() * frame.width + windowPoint.x()) * 4;
        return Colour { pixel[0], pixel[1], pixel[2] };
    }

    MenuUser user { window };
};

TEST_F(ButtonPagesWindow, AFirstStartShowsTheShippedPagesOverTheViewsAndTheMenuHidesThem)
{
    const Array<ButtonPage*>& pages = display().onScreenButtons().pages();
    ASSERT_EQ(pages.count, 3);
    EXPECT_EQ(pages[0]->name, String("Selection Modes"));
    EXPECT_EQ(pages[1]->name, String("Manipulators"));
    EXPECT_EQ(pages[2]->name, String("Subdivision Levels"));
    for (const ButtonPage* page : pages) {
        EXPECT_TRUE(page->persistent);
        for (const OverlayButton* button : page->buttons) {
            EXPECT_EQ(button->width, 32) << button->commandId;
            // The painted picture, not the square of a missing one.
            EXPECT_EQ(button->alphaAt(0, 0), 0) << button->commandId;
            EXPECT_GT(button->alphaAt(4, 16), 0) << button->commandId;
        }
    }
    ASSERT_EQ(pages[1]->buttons.count, 7);
    EXPECT_EQ(pages[1]->buttons[6]->commandId, commandNumber(Command::MultiManipulatorTool));

    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1) << "the modes switch with an object in the scene";
    const OverlayButton& edges = *buttonFor(Command::EdgeSelectionMode);
    // Taken once, so that the shown, hidden and shown-again colours are read from the same pixel.
    const QPoint at = plateOf(edges);
    const Colour shown = drawnAt(at);
    ASSERT_TRUE(user.choose(Command::ShowButtonsToggle));
    const Colour hidden = drawnAt(at);
    EXPECT_NE(shown, hidden) << "the plate is drawn over the view";
    clickButton(edges);
    // Also proves that the mode was not edge mode already, so the same click after the buttons
    // return is what sets it.
    EXPECT_NE(controller().selectionManager().selectionMode(), kEdgeMode) << "the click reached the view";
    ASSERT_TRUE(user.choose(Command::ShowButtonsToggle));
    EXPECT_EQ(drawnAt(at), shown);
    clickButton(edges);
    EXPECT_EQ(controller().selectionManager().selectionMode(), kEdgeMode);

    ASSERT_TRUE(user.choose(Command::NextButtonPage));
    EXPECT_EQ(display().onScreenButtons().current(), pages[1]);
}

// Each switch is checked three ways: the tool set's manipulator kind, the button's own pressed
// state, and the pixels drawn. The move button goes first so that the rotate button starts
// unpressed and its plain colour can serve as the baseline.
TEST_F(ButtonPagesWindow, AClickOnAManipulatorButtonSwitchesTheManipulatorAndItsImageShowsPressed)
{
    OverlayButton& move = *buttonFor(Command::MoveManipulatorTool);
    OverlayButton& rotate = *buttonFor(Command::RotateManipulatorTool);
    OverlayButton& multi = *buttonFor(Command::MultiManipulatorTool);
    clickButton(move);
    ASSERT_EQ(tools().manipulatorKind(), kMoveManipulator);
    const Colour rotateUp = drawnAt(plateOf(rotate));
    EXPECT_FALSE(rotate.showsPressed());

    clickButton(rotate);
    EXPECT_EQ(tools().manipulatorKind(), kRotateManipulator);
    const Colour rotateDown = drawnAt(plateOf(rotate));
    EXPECT_TRUE(rotate.showsPressed());
    EXPECT_FALSE(move.showsPressed());
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(rotateDown[c], rotateUp[c]) << "the pressed plate is drawn lighter, channel " << c;

    clickButton(multi);
    EXPECT_EQ(tools().manipulatorKind(), kMultiManipulator);
    EXPECT_TRUE(tools().activeTools().contains(&tools().multiManipulator()));
    // The colour must match the baseline exactly: choosing another manipulator releases the rotate
    // button's picture too, not just its state.
    EXPECT_EQ(drawnAt(plateOf(rotate)), rotateUp);
    EXPECT_TRUE(multi.showsPressed());

    // The same switches by menu: leaving the multi manipulator must take it out of the active
    // tools, and choosing it again must give the same kind as its button did.
    ASSERT_TRUE(user.choose(Command::MoveManipulatorTool));
    EXPECT_FALSE(tools().activeTools().contains(&tools().multiManipulator()));
    ASSERT_TRUE(user.choose(Command::MultiManipulatorTool));
    EXPECT_EQ(tools().manipulatorKind(), kMultiManipulator);
}

// The page commands have no menu entry; a user puts them on buttons. A
// page that stays shown holds one button per command, and each of the
// other eight pages one marker at a place of its own, which shows only
// while that page does.
TEST_F(ButtonPagesWindow, ButtonsRunningThePageCommandsShowEachPageAndStepBack)
{
    const String image(dataFile("Preferences/Buttons/level_up.png").c_str());
    // Clears the shipped pages, so that page number n is pages[n - 1] in the checks below.
    display().onScreenButtons().deleteAll();
    ButtonPage* switches = new ButtonPage(String("Switches"));
    // Keeps these buttons clickable after another page becomes current; otherwise the first switch
    // away would hide the button needed for the next.
    switches->persistent = true;
    display().onScreenButtons().addPage(switches);
    // The order matters: button number - 1 shows page number, and the last, index 9, steps back.
    const Command pageCommands[] = { Command::ButtonPage1, Command::ButtonPage2, Command::ButtonPage3,
        Command::ButtonPage4, Command::ButtonPage5, Command::ButtonPage6, Command::ButtonPage7, Command::ButtonPage8,
        Command::ButtonPage9, Command::PreviousButtonPage };
    for (Command command : pageCommands) {
        OverlayButton* button = new OverlayButton(commandNumber(command), image, 0, 0, 0, 0);
        button->setAnchor(kAnchorAutoLeft);
        display().onScreenButtons().addButton(button, switches);
    }
    // The null entry stands for page 1, which has no marker, so markers[n - 1] belongs to page n.
    std::vector<const OverlayButton*> markers { nullptr };
    for (int n = 2; n <= 9; ++n) {
        ButtonPage* page = new ButtonPage(String(std::to_string(n).c_str()));
        display().onScreenButtons().addPage(page);
        // Markers sit at x = 80 for page 2 up to 360 for page 9, 40 pixels apart, so each is
        // sampled at a place of its own. They are never clicked; their command is only a filler.
        OverlayButton* marker = new OverlayButton(commandNumber(Command::ShowLightsToggle), image, 40 * n, 20, 0, 0);
        marker->setAnchor(kAnchorBottomLeft);
        display().onScreenButtons().addButton(marker, page);
        markers.push_back(marker);
    }
    const Array<ButtonPage*>& pages = display().onScreenButtons().pages();
    ASSERT_EQ(pages.count, 9);
    ASSERT_EQ(display().onScreenButtons().current(), pages[0]);
    // These colours must be read while page 1 is still current, when no marker is drawn. The first
    // entry is a placeholder that keeps the indexes in step with markers.
    std::vector<Colour> unmarked { Colour {} };
    for (int n = 2; n <= 9; ++n)
        unmarked.push_back(drawnAt(plateOf(*markers[n - 1])));

    // The page shown is the current one, marked by its marker alone.
    auto expectShown = [&](int number) {
        EXPECT_EQ(display().onScreenButtons().current(), pages[number - 1]);
        // For page 1 no n equals number, so the loop then demands that the eight markers are
        // hidden.
        for (int n = 2; n <= 9; ++n) {
            const Colour drawn = drawnAt(plateOf(*markers[n - 1]));
            if (n == number)
                EXPECT_NE(drawn, unmarked[n - 1]) << "page " << n << " shows";
            else
                EXPECT_EQ(drawn, unmarked[n - 1]) << "page " << n << " is hidden";
        }
    };
    // Counting down from 9 makes each click a real change, since page 1 is current at the start.
    // It also ends on page 1, which the step back below relies on.
    for (int number = 9; number >= 1; --number) {
        SCOPED_TRACE(number);
        clickButton(*switches->buttons[number - 1]);
        expectShown(number);
    }
    const OverlayButton& previous = *switches->buttons[9];
    // From page 1 the step back wraps round to page 9; the second click goes on to page 8.
    clickButton(previous);
    expectShown(9);
    clickButton(previous);
    expectShown(8);
}

// A file that cannot be opened gives an empty string, not an error, so a caller needs a check that
// some expected text is present before it trusts that another text is absent.
std::string wholeFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first window lives in a block of its own, so it is closed and destroyed before the settings
// file is read and the second window is built from it.
TEST_F(FirstStart, ButtonPagesArePressedDraggedAndKeptForTheNextStart)
{
    const std::string image = dataFile("Preferences/Buttons/level_up.png");
    {
        qtApplicationWindow window;
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        qtVantoGLWidget& viewport = window.viewport();
        SceneDisplayManager& display = window.sceneController().displayManager();
        // The view is made 600 pixels high, so the column's places are known.
        window.resize(window.width(), window.height() - viewport.height() + 600);
        // The new size reaches the display through events, so the positions below can be checked
        // only once it reports 600.
        ASSERT_TRUE(QTest::qWaitFor([&] { return display.windowHeight() == 600; }, kWindowPatienceMs));

        display.onScreenButtons().deleteAll();
        ButtonPage* page = new ButtonPage(String("Mine"));
        display.onScreenButtons().addPage(page);
        // Commands that leave the scene unmodified, so the close asks nothing.
        for (Command command :
            { Command::WalkthroughModeToggle, Command::ShowUVSeamsToggle, Command::ShowLightsToggle }) {
            OverlayButton* button = new OverlayButton(commandNumber(command), String(image.c_str()), 0, 0, 0, 0);
            button->setAnchor(kAnchorAutoLeft);
            display.onScreenButtons().addButton(button, page);
        }
        // The three buttons stand 33 pixels apart, 316, 283 and 250, around the middle of the view
        // at 300.
        EXPECT_EQ(page->buttons[0]->screenY, 316) << "the first button of an Auto Left column is on top";
        EXPECT_EQ(page->buttons[1]->screenY, 283);
        EXPECT_EQ(page->buttons[2]->screenY, 250);
        EXPECT_EQ(page->buttons[0]->screenX, 8);

        auto widgetPoint = [&](const OverlayButton& button) {
            // Aims 16 pixels in from the button's left and bottom edges. The first button, at (8,
            // 316), gives widget point (24, 599 - 332) = (24, 267).
            return QPoint(button.screenX + 16, viewport.height() - 1 - (button.screenY + 16));
        };
        SceneApplicationManager& application = window.sceneController().applicationManager();
        // The value before the click is kept, so the check holds whichever way the preference
        // starts.
        const bool seamsShown = application.preferences().prefBool(SettingsGroup::Display, "Show UV Seams");
        QTest::mouseClick(&viewport, Qt::LeftButton, Qt::NoModifier, widgetPoint(*page->buttons[1]));
        EXPECT_NE(application.preferences().prefBool(SettingsGroup::Display, "Show UV Seams"), seamsShown);

        display.onScreenButtons().allowDragging(true);
        // Fixed before the drag, because the button's screen position changes as it moves.
        const QPoint from = widgetPoint(*page->buttons[0]);
        // Takes the button that changed apart from those held: a move names no button but has the
        // left one held, and the release names the left one with none held.
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, viewport.mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(20, -15), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(40, -30), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(40, -30), Qt::LeftButton, Qt::NoButton);
        display.onScreenButtons().allowDragging(false);
        const OverlayButton& dragged = *page->buttons[0];
        // The drag turns the automatic placement into a fixed one measured from the middle of the
        // left edge. The pointer went 40 right and 30 up, widget y growing downwards: 8 + 40 = 48
        // and 316 + 30 = 346, which is 46 above the middle at 300.
        EXPECT_EQ(dragged.anchorType, kAnchorMiddleLeft);
        EXPECT_EQ(dragged.screenX, 48) << "the button follows the pointer from where it was shown";
        EXPECT_EQ(dragged.screenY, 346);
        EXPECT_EQ(dragged.offsetY, 46);
        // The dragged button's command is the walkthrough toggle, so a drag taken for a click
        // would have switched this on.
        EXPECT_FALSE(display.walkthroughMode()) << "a drag runs no command";
        ASSERT_TRUE(window.close());
    }
    const std::string settings = wholeFile(dataFile("Preferences/vantodata.vnp"));
    EXPECT_NE(settings.find("name=\"ButtonPage 0\" val=\"Mine\""), std::string::npos);
    EXPECT_EQ(settings.find("Selection Modes"), std::string::npos) << "the shipped pages were deleted";

    qtApplicationWindow window;
    const Array<ButtonPage*>& pages = window.sceneController().displayManager().onScreenButtons().pages();
    ASSERT_EQ(pages.count, 1);
    EXPECT_EQ(pages[0]->name, String("Mine"));
    ASSERT_EQ(pages[0]->buttons.count, 3);
    const OverlayButton& first = *pages[0]->buttons[0];
    EXPECT_EQ(first.commandId, commandNumber(Command::WalkthroughModeToggle));
    EXPECT_EQ(first.anchorType, kAnchorMiddleLeft);
    // This window is never shown, so the stored offsets are compared rather than screen positions,
    // which depend on the view's size.
    EXPECT_EQ(first.offsetX, 48);
    EXPECT_EQ(first.offsetY, 46);
    EXPECT_EQ(first.upFile, String(image.c_str()));
    EXPECT_EQ(first.alphaAt(0, 0), 0) << "its picture is loaded again";
    EXPECT_EQ(pages[0]->buttons[2]->commandId, commandNumber(Command::ShowLightsToggle));
}

} // namespace
