// Tool windows that float, because the main window is too low for them or
// by the "Open Windows" setting, open where they hide none of the docks a
// window manager shows beside them, nor each other's title bars, and stay
// where they are put. Geometry is read from the server, where the window
// manager decides it; the checks hold at whatever scale the toolkit runs
// and on small screens (ScaledFloatingToolWindows runs them at 2 and at 1.5,
// and on screens of 1024 x 768 and 800 x 1280).
#include "MenuUser.h"
#include "RectDescription.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "WindowManagerRun.h"
#include "qsWindow.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A window manager on a loaded machine may take its time to map a window.
constexpr int kFramePatienceMs = 20000;
// How long a notice sent to a window may go untaken before it is sent again:
// the toolkit drops a notice of a window when a later one is queued.
constexpr int kNoticeRoundMs = 1000;

struct ShownDock {
    std::string title;
    QRect frame;
};

std::string describe(const ShownDock& dock)
{
    return dock.title + " " + describe(dock.frame);
}

// The toolkit's rectangle as the server shows it: on a scaled screen the
// server counts the device's pixels, the scale times the toolkit's from the
// screen's corner.
QRect onDevice(const QRect& logical)
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const QPoint corner = screen.geometry().topLeft();
    const qreal scale = screen.devicePixelRatio();
    return QRect(corner + (QPointF(logical.topLeft() - corner) * scale).toPoint(),
        (QSizeF(logical.size()) * scale).toSize());
}

QPoint toolkitPoint(const QPoint& device)
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const QPoint corner = screen.geometry().topLeft();
    return corner + (QPointF(device - corner) / screen.devicePixelRatio()).toPoint();
}

// The server's rectangle in the toolkit's pixels, as the toolkit takes it
// from the server. At a scale such as 1.5 not every device pixel has a
// pixel of the toolkit: the two agree where this matches.
QRect inToolkit(const QRect& device)
{
    return QRect(toolkitPoint(device.topLeft()),
        (QSizeF(device.size()) / QGuiApplication::primaryScreen()->devicePixelRatio()).toSize());
}

// The processor time this program has used, in seconds.
double processorSeconds()
{
    timespec used {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

// Counts the moves of a widget, its own and the window manager's.
class MoveCount : public QObject {
public:
    explicit MoveCount(QWidget& widget) { widget.installEventFilter(this); }
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

// Notes whether the widget's inside was ever moved to the corner.
class FirstMoveTo : public QObject {
public:
    FirstMoveTo(QWidget& widget, QPoint corner, bool& seen)
        : widget(widget)
        , corner(corner)
        , seen(seen)
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && widget.mapToGlobal(QPoint(0, 0)) == corner)
            seen = true;
        return false;
    }

private:
    QWidget& widget;
    QPoint corner;
    bool& seen;
};

class FloatingToolWindows : public FirstStart {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.ready());
        ASSERT_TRUE(screen.ready());
        // The scale asked for is the scale the toolkit took.
        if (const char* asked = std::getenv("QT_SCALE_FACTOR")) {
            ASSERT_NEAR(QGuiApplication::primaryScreen()->devicePixelRatio(), std::atof(asked), 1e-6);
        }
    }

    void chooseOpenWindows(qtApplicationWindow& window, OpenWindowsChoice choice)
    {
        *window.sceneController().applicationManager().preferences().prefIntAddress(
            SettingsGroup::GeneralSettings, "Open Windows")
            = int(choice);
    }

    // Resizes the shown main window and waits until the server shows it so.
    void resizeOnScreen(qtApplicationWindow& window, int width, int height)
    {
        window.resize(width, height);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return inToolkit(screen.areaOf(window.winId())).height() == height; },
            kFramePatienceMs));
    }

    // Where the program has the dock's inside.
    static QRect believed(const QDockWidget& dock) { return QRect(dock.mapToGlobal(QPoint(0, 0)), dock.size()); }

    // A floating dock's window with the frame the window manager gave it,
    // in the server's pixels.
    QRect floatingFrame(QDockWidget& dock) const
    {
        return screen.areaOf(dock.winId()).marginsAdded(screen.frameOf(dock.winId()));
    }

    static std::vector<QDockWidget*> floatingDocks(qtApplicationWindow& window)
    {
        std::vector<QDockWidget*> docks;
        for (QDockWidget* dock : window.findChildren<QDockWidget*>())
            if (dock->isVisible() && dock->isFloating())
                docks.push_back(dock);
        return docks;
    }

    // Opens the window through the menu; its dock, the only floating one,
    // or null (with the failure told) when there are none or more.
    static QDockWidget* openTheOnlyFloating(qtApplicationWindow& window, MenuUser& user, Command command)
    {
        EXPECT_TRUE(user.choose(command));
        user.closeAll();
        const std::vector<QDockWidget*> opened = floatingDocks(window);
        EXPECT_EQ(opened.size(), 1u);
        return opened.size() == 1 ? opened.front() : nullptr;
    }

    // Waits until the server shows the dock where the program believes it,
    // at its full size (in the toolkit's pixels).
    void waitForPlace(QDockWidget& dock)
    {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return inToolkit(screen.areaOf(dock.winId())) == believed(dock); }, kFramePatienceMs))
            << describe({ dock.windowTitle().toStdString() + " believed", onDevice(believed(dock)) }) << ", shown "
            << describe(screen.areaOf(dock.winId()));
    }

    // The frames of the visible floating docks once the window manager has
    // shown them all.
    std::vector<ShownDock> floatingFrames(qtApplicationWindow& window)
    {
        const std::vector<QDockWidget*> docks = floatingDocks(window);
        for (QDockWidget* dock : docks)
            waitForPlace(*dock);
        std::vector<ShownDock> frames;
        for (QDockWidget* dock : docks)
            frames.push_back({ dock->windowTitle().toStdString(), floatingFrame(*dock) });
        return frames;
    }

    // Does the step, then waits for the condition; does the step again each
    // round the condition does not hold, for as long as the patience lasts.
    static bool waitResending(const std::function<void()>& step, const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < kFramePatienceMs; waited += kNoticeRoundMs) {
            step();
            if (QTest::qWaitFor(condition, kNoticeRoundMs))
                return true;
        }
        return false;
    }

    WindowManagerRun manager;
    ScreenUser screen;
};

TEST_F(FloatingToolWindows, OpenBesideTheDocksAndHideNone)
{
    qtApplicationWindow window;
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    // Low enough that the settings windows float, while the reading
    // windows still dock.
    ASSERT_NO_FATAL_FAILURE(resizeOnScreen(window, 960, 560));
    MenuUser user(window);
    for (Command command :
        { Command::SceneInfo, Command::SceneEditor, Command::KeyboardSettings, Command::ButtonSettings }) {
        ASSERT_TRUE(user.choose(command)) << commandNumber(command);
        user.closeAll();
    }
    const std::vector<ShownDock> floating = floatingFrames(window);
    ASSERT_EQ(floating.size(), 2u) << "Keyboard and Button Settings float beside the low main window";

    std::vector<ShownDock> docked;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating())
            docked.push_back({ dock->windowTitle().toStdString(), onDevice(believed(*dock)) });
    ASSERT_GE(docked.size(), 2u) << "Scene Info and the Scene Editor stay docked";
    for (size_t i = 0; i < floating.size(); ++i) {
        for (const ShownDock& other : docked)
            EXPECT_FALSE(floating[i].frame.intersects(other.frame))
                << describe(floating[i]) << " hides " << describe(other);
        for (size_t k = i + 1; k < floating.size(); ++k)
            EXPECT_FALSE(floating[i].frame.intersects(floating[k].frame))
                << describe(floating[i]) << " hides " << describe(floating[k]);
    }
}

// A notice of the window manager can tell the toolkit of a place the window
// has left already, and none follows while the window stays: the window
// then follows where the server shows it, so that the next window opens
// clear of it.
TEST_F(FloatingToolWindows, AStaleNoticeOfItsPlaceLeavesNoWindowOverAnother)
{
    qtApplicationWindow window;
    chooseOpenWindows(window, OpenWindowsChoice::FloatingLeft);
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    MenuUser user(window);
    QDockWidget* opened = openTheOnlyFloating(window, user, Command::KeyboardSettings);
    ASSERT_TRUE(opened);
    QDockWidget& first = *opened;
    const auto shown = [&] { return screen.areaOf(first.winId()); };
    ASSERT_NO_FATAL_FAILURE(waitForPlace(first));

    // The place the window would open at, were the first one there.
    const QRect truePlace = shown();
    const QPoint elsewhere = truePlace.topLeft() + QPoint(300, 200);
    bool toldElsewhere = false;
    FirstMoveTo told(first, toolkitPoint(elsewhere), toldElsewhere);
    // The window's own follow makes the manager send a notice of its own,
    // and the toolkit may drop the stale one for it.
    ASSERT_TRUE(waitResending([&] { screen.tellMoved(first.winId(), elsewhere); }, [&] { return toldElsewhere; }))
        << "the notice arrived";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return believed(first) == inToolkit(truePlace) && shown() == truePlace; }, kFramePatienceMs))
        << describe({ "believed", onDevice(believed(first)) }) << ", shown " << describe(shown());

    ASSERT_TRUE(user.choose(Command::ButtonSettings));
    user.closeAll();
    const std::vector<ShownDock> frames = floatingFrames(window);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].frame.intersects(frames[1].frame)) << describe(frames[1]) << " hides " << describe(frames[0]);
}

// A tall window opened at the right, as it first shows and after another
// program (a pager, a keyboard move) moves it: the server shows it where
// the program put it, and where the other program asked, and the program
// then leaves it alone.
TEST_F(FloatingToolWindows, StayWherePutAndGoWhereAnotherProgramMovesThem)
{
    qtApplicationWindow window;
    chooseOpenWindows(window, OpenWindowsChoice::FloatingRight);
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    MenuUser user(window);
    QDockWidget* opened = openTheOnlyFloating(window, user, Command::KeyboardSettings);
    ASSERT_TRUE(opened);
    QDockWidget& dock = *opened;
    const QRect placed = believed(dock);
    const auto shown = [&] { return screen.areaOf(dock.winId()); };
    // Exposed, the window has compared its place with the server's.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return dock.windowHandle()->isExposed() && believed(dock) == placed && inToolkit(shown()) == placed;
        },
        kFramePatienceMs))
        << describe({ "placed", onDevice(placed) }) << ", believed " << describe(onDevice(believed(dock)))
        << ", shown " << describe(shown());

    const QMargins frame = screen.frameOf(dock.winId());
    const QPoint asked = onDevice(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft(), QSize(1, 1)))
                             .topLeft()
        + QPoint(40, 30);
    const auto frameCorner = [&] { return shown().topLeft() - QPoint(frame.left(), frame.top()); };
    screen.askMove(dock.winId(), asked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frameCorner() == asked && believed(dock) == inToolkit(shown()); }, kFramePatienceMs))
        << "asked for the frame at " << asked.x() << "," << asked.y() << ": believed "
        << describe(onDevice(believed(dock))) << ", shown " << describe(shown()) << " in a frame from "
        << frameCorner().x() << "," << frameCorner().y();

    // Idle: a window that chased its own place would move all the time.
    const MoveCount moved(dock);
    const double before = processorSeconds();
    constexpr int kIdleMs = 10000;
    QTest::qWait(kIdleMs);
    const double used = processorSeconds() - before;
    EXPECT_EQ(moved.moves, 0) << "the window moved while nobody moved it";
    EXPECT_LT(used, 0.1 * kIdleMs / 1000) << "the program was busy for " << used << " s while nothing happened";
    EXPECT_EQ(frameCorner(), asked);
    EXPECT_EQ(believed(dock), inToolkit(shown()));
}

// Every window of the Editors/Options menu opened in turn, from each side
// the "Open Windows" setting offers: however the later ones lie over the
// earlier, as the window manager stacks them, each keeps at least half its
// title bar and some of what it holds in sight, and lies on the screen. In a
// lower main window the view holds fewer rows of them, and a main window as
// it first opens takes three quarters of the screen, which on a small
// screen leaves them little room.
struct SideAndHeight {
    OpenWindowsChoice side;
    int height;
};

constexpr int kAsFirstOpened = 0;

class FloatingToolWindowsOfHeight : public FloatingToolWindows, public ::testing::WithParamInterface<SideAndHeight> {
protected:
    // What a user sees of a floating window: its frame, the title bar
    // along the frame's top (the window manager's, and the dock's own where
    // the toolkit draws one), and its inside, as the server shows them, in
    // the toolkit's pixels.
    struct SeenWindow {
        std::string title;
        QRect inside;
        QRect frame;
        QRect titleBar;
    };

    // The visible floating docks as the window manager stacks them, the
    // bottom one first, once it has shown them all.
    std::vector<SeenWindow> bottomFirst(qtApplicationWindow& window)
    {
        const std::vector<QDockWidget*> docks = floatingDocks(window);
        for (QDockWidget* dock : docks)
            waitForPlace(*dock);
        std::vector<SeenWindow> seen;
        for (unsigned long id : screen.stackingOrder())
            for (QDockWidget* dock : docks)
                if (dock->winId() == id) {
                    const QRect inside = screen.areaOf(id);
                    const QRect framed = inside.marginsAdded(screen.frameOf(id));
                    const int ownTitle = dock->widget()->y();
                    seen.push_back({ dock->windowTitle().toStdString(), inToolkit(inside), inToolkit(framed),
                        QRect(inToolkit(framed).topLeft(),
                            QSize(inToolkit(framed).width(), inToolkit(inside).top() - inToolkit(framed).top() + ownTitle)) });
                }
        return seen;
    }
};

std::string describe(const std::string& title, const QRect& frame)
{
    return title + " " + describe(frame);
}

TEST_P(FloatingToolWindowsOfHeight, EveryEditorOpenedKeepsItsTitleBarInSight)
{
    const SideAndHeight param = GetParam();
    qtApplicationWindow window;
    chooseOpenWindows(window, param.side);
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    if (param.height != kAsFirstOpened) {
        ASSERT_NO_FATAL_FAILURE(resizeOnScreen(window, 1100, param.height));
    }
    MenuUser user(window);
    // The Editors/Options menu's entries, top down, and whether each opens
    // a window: Subdivision Settings shows in the Tool Properties window,
    // open by then.
    const struct {
        Command command;
        bool opens;
    } entries[] = { { Command::SceneEditor, true }, { Command::SceneInfo, true }, { Command::ObjectProperties, true },
        { Command::ToolProperties, true }, { Command::CreateProperties, true }, { Command::NumericalEditor, true },
        { Command::MaterialEditor, true }, { Command::BrushEditor, true }, { Command::GeneralSettings, true },
        { Command::SubdivisionSettings, false }, { Command::DisplaySettings, true }, { Command::ColorSettings, true },
        { Command::ButtonSettings, true }, { Command::KeyboardSettings, true }, { Command::MouseSettings, true } };
    for (const auto& entry : entries) {
        const std::vector<QDockWidget*> before = floatingDocks(window);
        ASSERT_TRUE(user.choose(entry.command)) << commandNumber(entry.command);
        user.closeAll();
        std::vector<QDockWidget*> opened;
        for (QDockWidget* dock : floatingDocks(window))
            if (std::find(before.begin(), before.end(), dock) == before.end())
                opened.push_back(dock);
        EXPECT_EQ(opened.size(), entry.opens ? 1u : 0u) << "windows opened by " << commandName(commandNumber(entry.command));
        // Each window finds its place among those the server already shows.
        for (QDockWidget* dock : opened)
            waitForPlace(*dock);
    }
    const std::vector<SeenWindow> seen = bottomFirst(window);
    ASSERT_EQ(seen.size(), floatingDocks(window).size()) << "the window manager stacks every window";
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < seen.size(); ++i) {
        const SeenWindow& under = seen[i];
        EXPECT_TRUE(screenArea.contains(under.frame)) << describe(under.title, under.frame) << " leaves the screen";
        QRegion titleShown(under.titleBar);
        QRegion contentShown(under.inside.adjusted(0, under.titleBar.bottom() + 1 - under.inside.top(), 0, 0));
        std::string over;
        for (size_t k = i + 1; k < seen.size(); ++k) {
            if (titleShown.intersects(seen[k].frame))
                over += "\n  " + describe(seen[k].title, seen[k].frame);
            titleShown -= seen[k].frame;
            contentShown -= seen[k].frame;
        }
        EXPECT_GE(2 * areaOf(titleShown), areaOf(QRegion(under.titleBar)))
            << "less than half the title bar of " << describe(under.title, under.frame) << " in sight under" << over;
        EXPECT_FALSE(contentShown.isEmpty()) << describe(under.title, under.frame) << " is buried under" << over;
    }
}

std::string sideAndHeightName(const ::testing::TestParamInfo<SideAndHeight>& info)
{
    const char* side = info.param.side == OpenWindowsChoice::FloatingLeft ? "Left"
        : info.param.side == OpenWindowsChoice::FloatingRight             ? "Right"
                                                                          : "Centre";
    return side + (info.param.height == kAsFirstOpened ? std::string("AsFirstOpened") : std::to_string(info.param.height));
}

INSTANTIATE_TEST_SUITE_P(Windows, FloatingToolWindowsOfHeight,
    ::testing::Values(SideAndHeight { OpenWindowsChoice::FloatingLeft, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingLeft, 640 },
        SideAndHeight { OpenWindowsChoice::FloatingCenter, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingCenter, 640 },
        SideAndHeight { OpenWindowsChoice::FloatingRight, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingRight, 640 }),
    sideAndHeightName);

// Apart, so that the runs on small screens pick these alone.
INSTANTIATE_TEST_SUITE_P(FirstSize, FloatingToolWindowsOfHeight,
    ::testing::Values(SideAndHeight { OpenWindowsChoice::FloatingLeft, kAsFirstOpened },
        SideAndHeight { OpenWindowsChoice::FloatingCenter, kAsFirstOpened },
        SideAndHeight { OpenWindowsChoice::FloatingRight, kAsFirstOpened }),
    sideAndHeightName);

} // namespace
