// Tool windows that float, because the main window is too low for them or
// by the "Open Windows" setting, open where they hide none of the docks a
// window manager shows beside them, and none of each other. Geometry is
// read from the server, where the window manager decides it.
#include "MenuUser.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "WindowManagerRun.h"
#include "qsWindow.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A window manager on a loaded machine may take its time to map a window.
constexpr int kFramePatienceMs = 20000;

struct ShownDock {
    std::string title;
    QRect frame;
};

std::string describe(const ShownDock& dock)
{
    const QRect& f = dock.frame;
    return dock.title + " " + std::to_string(f.width()) + "x" + std::to_string(f.height()) + " at "
        + std::to_string(f.x()) + "," + std::to_string(f.y());
}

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
    // A floating dock's window with the frame the window manager gave it.
    QRect floatingFrame(QDockWidget& dock) const
    {
        const QRect inside = screen.areaOf(dock.winId());
        const QRect frame = dock.frameGeometry();
        const QRect client = dock.geometry();
        return inside.adjusted(frame.left() - client.left(), frame.top() - client.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom());
    }

    static std::vector<QDockWidget*> floatingDocks(qtApplicationWindow& window)
    {
        std::vector<QDockWidget*> docks;
        for (QDockWidget* dock : window.findChildren<QDockWidget*>())
            if (dock->isVisible() && dock->isFloating())
                docks.push_back(dock);
        return docks;
    }

    // Waits until the server shows the dock where the program placed it,
    // at its full size.
    void waitForPlace(QDockWidget& dock)
    {
        const auto placed = [&] { return QRect(dock.mapToGlobal(QPoint(0, 0)), dock.size()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.areaOf(dock.winId()) == placed(); }, kFramePatienceMs))
            << describe({ dock.windowTitle().toStdString() + " placed", placed() }) << ", shown "
            << describe({ "", screen.areaOf(dock.winId()) });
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

    WindowManagerRun manager;
    ScreenUser screen;
};

TEST_F(FloatingToolWindows, OpenBesideTheDocksAndHideNone)
{
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    qtApplicationWindow window;
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    // Low enough that the settings windows float, while the reading
    // windows still dock.
    window.resize(960, 560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.areaOf(window.winId()).height() == 560; }, kFramePatienceMs));
    MenuUser user(window);
    for (Command command :
        { Command::SceneInfo, Command::SceneEditor, Command::KeyboardSettings, Command::ButtonSettings }) {
        ASSERT_TRUE(user.choose(command)) << commandNumber(command);
        user.closeAll();
    }
    const std::vector<ShownDock> floating = floatingFrames(window);
    ASSERT_EQ(floating.size(), 2u) << "Keyboard and Button Settings float beside the low main window";

    const QRect mainArea = screen.areaOf(window.winId());
    std::vector<ShownDock> docked;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock->isVisible() && !dock->isFloating())
            docked.push_back({ dock->windowTitle().toStdString(),
                QRect(mainArea.topLeft() + dock->mapTo(&window, QPoint(0, 0)), dock->size()) });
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
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    qtApplicationWindow window;
    *window.sceneController().applicationManager().preferences().prefIntAddress(
        SettingsGroup::GeneralSettings, "Open Windows")
        = int(OpenWindowsChoice::FloatingLeft);
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    MenuUser user(window);
    ASSERT_TRUE(user.choose(Command::KeyboardSettings));
    user.closeAll();
    const std::vector<QDockWidget*> opened = floatingDocks(window);
    ASSERT_EQ(opened.size(), 1u);
    QDockWidget& first = *opened.front();
    const auto shown = [&] { return screen.areaOf(first.winId()); };
    const auto believed = [&] { return QRect(first.mapToGlobal(QPoint(0, 0)), first.size()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == believed(); }, kFramePatienceMs));

    // The place the window would open at, were the first one there.
    const QRect truePlace = shown();
    const QPoint elsewhere = truePlace.topLeft() + QPoint(300, 200);
    bool toldElsewhere = false;
    FirstMoveTo told(first, elsewhere, toldElsewhere);
    screen.tellMoved(first.winId(), elsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldElsewhere; }, kFramePatienceMs)) << "the notice arrived";
    EXPECT_TRUE(QTest::qWaitFor([&] { return believed() == truePlace && shown() == truePlace; }, kFramePatienceMs))
        << describe({ "believed", believed() }) << ", shown " << describe({ "", shown() });

    ASSERT_TRUE(user.choose(Command::ButtonSettings));
    user.closeAll();
    const std::vector<ShownDock> frames = floatingFrames(window);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].frame.intersects(frames[1].frame)) << describe(frames[1]) << " hides " << describe(frames[0]);
}

// More floating windows than one row over the view holds, from each side
// the "Open Windows" setting offers: the later ones take rows further down,
// then cascade, and none opens over another so that it hides it or reads as
// one window with it. In a lower window the cascade of the tall ones reaches
// the view's bottom.
struct SideAndHeight {
    OpenWindowsChoice side;
    int height;
};

class FloatingToolWindowsOfHeight : public FloatingToolWindows, public ::testing::WithParamInterface<SideAndHeight> {
};

TEST_P(FloatingToolWindowsOfHeight, MoreThanARowOpenWhereEachStaysInSight)
{
    const SideAndHeight param = GetParam();
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    qtApplicationWindow window;
    *window.sceneController().applicationManager().preferences().prefIntAddress(
        SettingsGroup::GeneralSettings, "Open Windows")
        = int(param.side);
    ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
    window.resize(1100, param.height);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.areaOf(window.winId()).height() == param.height; }, kFramePatienceMs));
    MenuUser user(window);
    const Command commands[] = { Command::BrushEditor, Command::MaterialEditor, Command::NumericalEditor,
        Command::SceneInfo, Command::SceneEditor, Command::ObjectProperties, Command::ColorSettings,
        Command::KeyboardSettings, Command::ButtonSettings, Command::MouseSettings, Command::DisplaySettings };
    for (Command command : commands) {
        const std::vector<QDockWidget*> before = floatingDocks(window);
        ASSERT_TRUE(user.choose(command)) << commandNumber(command);
        user.closeAll();
        // Each window finds its place among those the server already shows.
        for (QDockWidget* dock : floatingDocks(window))
            if (std::find(before.begin(), before.end(), dock) == before.end())
                waitForPlace(*dock);
    }
    const std::vector<ShownDock> floating = floatingFrames(window);
    ASSERT_EQ(floating.size(), std::size(commands));
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < floating.size(); ++i) {
        EXPECT_TRUE(screenArea.contains(floating[i].frame)) << describe(floating[i]) << " leaves the screen";
        // Docks are made as their windows open, so the later one lies on top.
        for (size_t k = 0; k < i; ++k) {
            const QRect& later = floating[i].frame;
            const QRect& earlier = floating[k].frame;
            EXPECT_FALSE(later.contains(earlier)) << describe(floating[i]) << " hides " << describe(floating[k]);
            EXPECT_FALSE(std::abs(later.x() - earlier.x()) < 20 && std::abs(later.y() - earlier.y()) < 20)
                << describe(floating[i]) << " opens on " << describe(floating[k]);
        }
    }
}

std::string sideAndHeightName(const ::testing::TestParamInfo<SideAndHeight>& info)
{
    const char* side = info.param.side == OpenWindowsChoice::FloatingLeft ? "Left"
        : info.param.side == OpenWindowsChoice::FloatingRight             ? "Right"
                                                                          : "Centre";
    return side + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, FloatingToolWindowsOfHeight,
    ::testing::Values(SideAndHeight { OpenWindowsChoice::FloatingLeft, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingLeft, 640 },
        SideAndHeight { OpenWindowsChoice::FloatingCenter, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingCenter, 640 },
        SideAndHeight { OpenWindowsChoice::FloatingRight, 800 },
        SideAndHeight { OpenWindowsChoice::FloatingRight, 640 }),
    sideAndHeightName);

} // namespace
