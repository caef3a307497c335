/*
 * Sends made-up mouse, wheel, key, focus and tablet events to a viewport widget and checks which
 * controller calls come out, with which numbers and in which order. The widget is built on a
 * controller whose input handlers only add a line of text to a list, so nothing is routed on to a
 * scene and a whole gesture can be compared as one list of strings. Tests read and empty that list
 * through take(). The focus test looks at the widget's focus instead, and the tablet test at the
 * pen pressure held by the controller's tool manager.
 */
#include "qtVantoGLWidget.h"
#include "WindowPatience.h"
#include "scenecore/SceneController.h"
#include "support/TestFolders.h"
#include "tools/SceneToolManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the name and the numbers with single spaces, so describe("press", { 10, 100, 0, 0 }) gives
// "press 10 100 0 0". Expected strings written by hand have to match this exactly.
std::string describe(const char* what, std::initializer_list<int> values)
{
    std::string text = what;
    for (int value : values)
        text += " " + std::to_string(value);
    return text;
}

// Keeps what the viewport handed over, in order, instead of routing it.
class RecordingController : public SceneController {
public:
    RecordingController()
        : SceneController(nullptr)
    {
    }

    std::vector<std::string> calls;

    void mousePress(int x, int y, int button, int modifiers) override
    {
        calls.push_back(describe("press", { x, y, button, modifiers }));
    }
    void mouseDrag(int x, int y) override { calls.push_back(describe("drag", { x, y })); }
    void mouseHover(int x, int y) override { calls.push_back(describe("hover", { x, y })); }
    void mouseRelease(int x, int y) override { calls.push_back(describe("release", { x, y })); }
    void mouseWheel(int x, int y, int code, int modifiers) override
    {
        calls.push_back(describe("wheel", { x, y, code, modifiers }));
    }
    // These three calls carry no key code, so Return and Enter leave the same line in the list.
    void keyReturn() override { calls.push_back("return"); }
    void keyEscape() override { calls.push_back("escape"); }
    void keyDelete() override { calls.push_back("delete"); }
    void keyPress(int key, int modifiers) override { calls.push_back(describe("key", { key, modifiers })); }
    void keyRepeat(int key, int modifiers) override { calls.push_back(describe("repeat", { key, modifiers })); }
    void keyReleaseAfterTap(int key) override { calls.push_back(describe("tap", { key })); }
    void keyReleaseAfterHold(int key) override { calls.push_back(describe("hold", { key })); }
    int runCommand(int commandId, const String& text, int phase, int x, int y) override
    {
        // The numbers stand in the order command, phase, x, y, which is not the order of the
        // parameters. A text is recorded only as the word at the end, so a line without it also
        // states that the text was empty.
        calls.push_back(describe("run", { commandId, phase, x, y }) + (text.isEmpty() ? "" : " text"));
        return 1;
    }
};

using Calls = std::vector<std::string>;

class ViewportInput : public ::testing::Test {
protected:
    // The height of 100 keeps the flipped rows easy to check: row y of the widget reaches the
    // controller as 100 - y.
    void SetUp() override { widget.resize(200, 100); }

    // Presses with several buttons down need the held set QTest does not keep.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The held set has to include the button being pressed, as it does in Qt's own press
        // events. sendEvent delivers at once, so the calls are in the list when this returns.
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&widget, &event);
    }
    void key(bool press, int code, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::simulateEvent(&widget, press, code, modifiers, QString(), repeat);
    }
    Calls take()
    {
        // Swapping with an empty list also clears the record, so a later take() would see only
        // what came after this one.
        Calls out;
        out.swap(controller.calls);
        return out;
    }

    // The order of these members matters. The documents folder is redirected before the controller
    // and the widget are built, and destruction runs backwards: the widget goes before the
    // controller it was given, and the folder goes last.
    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    RecordingController controller;
    qtVantoGLWidget widget { nullptr, controller };
};

TEST_F(ViewportInput, PositionsCountFromTheBottomRow)
{
    // With a height of 100 the top row gives 100 and the last row, 99, gives 1, so positions run
    // from 1 to 100 and not from 0.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 0));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 99));
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(199, 40));
    EXPECT_EQ(take(), (Calls { "press 10 100 0 0", "release 10 1", "press 199 60 2 0" }));
}

TEST_F(ViewportInput, PressesCarryButtonAndModifierIndexes)
{
    // Ctrl counts 1, Alt 2 and Shift 4, so Ctrl with Shift gives 5. The presses need no releases
    // between them, because each event names only its own button as held.
    QTest::mousePress(&widget, Qt::MiddleButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 50));
    QTest::mousePress(&widget, Qt::XButton2, Qt::AltModifier, QPoint(5, 50));
    // Meta reads as Ctrl on a press; all three modifiers are no listed set.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::MetaModifier, QPoint(5, 50));
    QTest::mousePress(
        &widget, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, QPoint(5, 50));
    EXPECT_EQ(take(), (Calls { "press 5 50 1 5", "press 5 50 4 2", "press 5 50 0 1", "press 5 50 0 0" }));
}

TEST_F(ViewportInput, ChordsRunViewNavigationWithoutTheBindings)
{
    const Qt::MouseButtons left = Qt::LeftButton;
    // Left alone is an ordinary press. Once a second button joins it, the controller gets a
    // command with phase 1 and the position, and no press. Alt turns both chords into the same
    // command, 9012.
    mouse(QEvent::MouseButtonPress, QPoint(20, 30), Qt::LeftButton, left);
    mouse(QEvent::MouseButtonPress, QPoint(20, 30), Qt::MiddleButton, left | Qt::MiddleButton);
    mouse(QEvent::MouseButtonPress, QPoint(20, 30), Qt::MiddleButton, left | Qt::MiddleButton, Qt::AltModifier);
    mouse(QEvent::MouseButtonPress, QPoint(20, 30), Qt::RightButton, left | Qt::RightButton);
    mouse(QEvent::MouseButtonPress, QPoint(20, 30), Qt::RightButton, left | Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(take(),
        (Calls { "press 20 70 0 0", "run 9013 1 20 70", "run 9012 1 20 70", "run 9011 1 20 70", "run 9012 1 20 70" }));
}

TEST_F(ViewportInput, DoubleClickReportsNoModifiers)
{
    // A double click arrives as a press whose button number is 7 higher than usual: the right
    // button's 2 becomes 9 and the first extra button's 3 becomes 10. Ctrl and Alt are held here,
    // yet the modifier index is 0.
    QTest::mouseDClick(&widget, Qt::RightButton, Qt::ControlModifier, QPoint(30, 10));
    QTest::mouseDClick(&widget, Qt::XButton1, Qt::AltModifier, QPoint(30, 10));
    EXPECT_EQ(take(), (Calls { "press 30 90 9 0", "press 30 90 10 0" }));
}

TEST_F(ViewportInput, MovesDragWithMainButtonsAndHoverWithNone)
{
    mouse(QEvent::MouseMove, QPoint(7, 20), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseMove, QPoint(8, 21), Qt::NoButton, Qt::RightButton);
    // Three moves give only two calls: with just an extra button held, a move is neither a drag
    // nor a hover.
    mouse(QEvent::MouseMove, QPoint(9, 22), Qt::NoButton, Qt::XButton1);
    EXPECT_EQ(take(), (Calls { "hover 7 80", "drag 8 79" }));
}

TEST_F(ViewportInput, MovingOverTheViewportTakesTheKeyboardFocusAndTabKeepsIt)
{
    QWidget window;
    QLineEdit field(&window);
    widget.setParent(&window);
    // The fixture owns the viewport, so the window must let go of it.
    struct GiveBack {
        QWidget& child;
        // Runs before the window is destroyed, even when an ASSERT leaves the test early, because
        // it is declared later. Otherwise the window would delete the fixture's member as its
        // child.
        ~GiveBack() { child.setParent(nullptr); }
    } giveBack { widget };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
    // A widget has the keyboard focus only while its window is active, so the checks below would
    // fail without this wait.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowPatienceMs));
    field.setFocus();
    ASSERT_TRUE(field.hasFocus());
    mouse(QEvent::MouseMove, QPoint(7, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(widget.hasFocus());
    // The line edit is there as a place for the focus to go, which is where Qt would normally take
    // it on Tab.
    QTest::keyClick(&widget, Qt::Key_Tab);
    QTest::keyClick(&widget, Qt::Key_Backtab);
    EXPECT_TRUE(widget.hasFocus());
}

TEST_F(ViewportInput, WheelDirectionGivesItsCode)
{
    const QPoint at(40, 25);
    QWheelEvent away(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
        Qt::NoScrollPhase, false);
    QWheelEvent towards(at, widget.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::MetaModifier,
        Qt::NoScrollPhase, false);
    // Turning away from the user gives 5 and turning towards gives 6, in the place where a press
    // carries its button.
    QApplication::sendEvent(&widget, &away);
    QApplication::sendEvent(&widget, &towards);
    // Meta is no modifier for the wheel.
    EXPECT_EQ(take(), (Calls { "wheel 40 75 5 4", "wheel 40 75 6 0" }));
}

TEST_F(ViewportInput, HeldKeyPressesRepeatsOnceThenReleasesAfterHold)
{
    // Releases marked as auto-repeat are dropped, and of the marked presses only the first is
    // reported. The real release then counts as a hold, because a repeat came before it; the
    // second press has none and ends as a tap.
    key(true, Qt::Key_K);
    key(false, Qt::Key_K, true);
    key(true, Qt::Key_K, true);
    key(false, Qt::Key_K, true);
    key(true, Qt::Key_K, true);
    key(false, Qt::Key_K);
    key(true, Qt::Key_K);
    key(false, Qt::Key_K);
    EXPECT_EQ(take(),
        (Calls { describe("key", { Qt::Key_K, 0 }), describe("repeat", { Qt::Key_K, 0 }),
            describe("hold", { Qt::Key_K }), describe("key", { Qt::Key_K, 0 }), describe("tap", { Qt::Key_K }) }));
}

TEST_F(ViewportInput, PlainPressesOfAHeldKeyAreItsRepeatsUntilItIsReleasedOrTheFocusGoes)
{
    key(true, Qt::Key_K);
    key(true, Qt::Key_K);
    key(true, Qt::Key_K);
    key(false, Qt::Key_K);
    key(true, Qt::Key_K);
    // The release went to another widget.
    QFocusEvent focusOut(QEvent::FocusOut);
    // Losing the focus makes the widget forget the held key without reporting a release, so the
    // next press of K is a new one and not a repeat.
    QApplication::sendEvent(&widget, &focusOut);
    key(true, Qt::Key_K);
    EXPECT_EQ(take(),
        (Calls { describe("key", { Qt::Key_K, 0 }), describe("repeat", { Qt::Key_K, 0 }),
            describe("hold", { Qt::Key_K }), describe("key", { Qt::Key_K, 0 }), describe("key", { Qt::Key_K, 0 }) }));
}

TEST_F(ViewportInput, EditingKeysGoToTheirOwnCallsAndModifierKeysToNone)
{
    for (int code : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Backspace }) {
        key(true, code);
        key(false, code);
    }
    for (int code : { Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta }) {
        key(true, code);
        key(false, code);
    }
    // The keypad's Enter has no release of its own; the others release as
    // taps. Ctrl itself is a key, held by its own press.
    key(true, Qt::Key_Control);
    key(true, Qt::Key_A, false, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // A comes again with no release in between, yet with these other modifiers it is expected as a
    // new press and not as a repeat.
    key(true, Qt::Key_A, false, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(take(),
        (Calls { "return", describe("tap", { Qt::Key_Return }), "return", "escape", describe("tap", { Qt::Key_Escape }),
            "delete", describe("tap", { Qt::Key_Delete }), "delete", describe("tap", { Qt::Key_Backspace }),
            describe("key", { Qt::Key_Control, 1 }), describe("key", { Qt::Key_A, 7 }),
            describe("key", { Qt::Key_A, 0 }) }));
}

TEST_F(ViewportInput, TabHeldMakesEveryModifierEightUntilAMouseRelease)
{
    key(true, Qt::Key_Tab);
    key(true, Qt::Key_B, false, Qt::ShiftModifier);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
    // This release ends the Tab state although Tab itself was never released, so B with Shift
    // falls from 8 to its usual 4. Tab's own release ends it too, as the last B with 0 shows. Tab
    // is never reported as a key.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
    key(true, Qt::Key_B, false, Qt::ShiftModifier);
    key(true, Qt::Key_Tab);
    key(false, Qt::Key_Tab);
    key(true, Qt::Key_B);
    EXPECT_EQ(take(),
        (Calls { describe("key", { Qt::Key_B, 8 }), "press 1 99 0 8", "release 1 99", describe("key", { Qt::Key_B, 4 }),
            describe("key", { Qt::Key_B, 0 }) }));
}

TEST_F(ViewportInput, TabletPressureReachesTheToolsAndTheEventGoesOn)
{
    const QPointF at(12, 34);
    QTabletEvent pen(QEvent::TabletPress, at, widget.mapToGlobal(at.toPoint()), QTabletEvent::Stylus, QTabletEvent::Pen,
        0.625, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(&widget, &pen);
    EXPECT_FLOAT_EQ(controller.toolManager().penPressure(), 0.625f);
    // Qt follows a tablet event that nobody accepts with a mouse event, so leaving it unaccepted
    // lets the pen work as a pointer as well.
    EXPECT_FALSE(pen.isAccepted());
}

} // namespace
