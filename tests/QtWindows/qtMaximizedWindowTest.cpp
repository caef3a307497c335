// The main window maximised by a window manager on the test's X server
// comes back maximised at the next start, its docks with it. Geometry is
// read from the server, where the window manager decides it.
#include "MenuUser.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "WindowManagerRun.h"

#include "scenecore/CommandIds.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

#include <sstream>

namespace {

// A window manager on a loaded machine may take its time to map a window.
constexpr int kMapPatienceMs = 20000;

std::string describeArea(const QRect& area)
{
    std::ostringstream text;
    text << area.width() << "x" << area.height() << " at " << area.x() << "," << area.y();
    return text.str();
}

class MaximizedWindow : public FirstStart {
protected:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The window's inside as the server has it.
    QRect shownArea(qtApplicationWindow& window) const { return screen.areaOf(window.winId()); }
    // Maximised by the window manager: the inside spans the available
    // width and lies within the available area.
    bool fillsTheScreen(qtApplicationWindow& window) const
    {
        const QRect area = shownArea(window);
        return available().contains(area) && area.width() == available().width()
            && area.height() > available().height() * 9 / 10;
    }

    WindowManagerRun manager;
    ScreenUser screen;
};

TEST_F(MaximizedWindow, ARestartBringsItBackMaximisedWithItsDocks)
{
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    {
        qtApplicationWindow window;
        window.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kMapPatienceMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(window); }, kMapPatienceMs))
            << describeArea(shownArea(window));
        MenuUser user(window);
        ASSERT_TRUE(user.choose(Command::SceneInfo));
        user.closeAll();
        ASSERT_TRUE(window.isMaximized());
        ASSERT_TRUE(window.close());
    }
    // As the program starts: built, then shown.
    qtApplicationWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kMapPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(window); }, kMapPatienceMs))
        << describeArea(shownArea(window)) << " on " << describeArea(available());
    EXPECT_TRUE(window.isMaximized());
    bool sceneInfoShown = false;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        sceneInfoShown = sceneInfoShown || (dock->isVisible() && dock->windowTitle() == QStringLiteral("Scene Info"));
    EXPECT_TRUE(sceneInfoShown);
}

// Tool windows opened one after another into a maximised window share the
// screen with it: the window's frame never grows past the available area,
// and its status bar stays in sight.
TEST_F(MaximizedWindow, ToolWindowsOpenedIntoItNeverPushItOffTheScreen)
{
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    qtApplicationWindow window;
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kMapPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fillsTheScreen(window); }, kMapPatienceMs))
        << describeArea(shownArea(window));
    MenuUser user(window);
    for (Command command : { Command::SceneInfo, Command::SceneEditor, Command::ObjectProperties,
             Command::NumericalEditor, Command::MaterialEditor, Command::KeyboardSettings, Command::ButtonSettings }) {
        ASSERT_TRUE(user.choose(command)) << commandNumber(command);
        user.closeAll();
        QTest::qWait(200);
        const QRect area = shownArea(window);
        EXPECT_TRUE(available().contains(area))
            << describeArea(area) << " on " << describeArea(available()) << " after " << commandNumber(command);
        const QRect bar(area.topLeft() + window.statusBar()->mapTo(&window, QPoint(0, 0)), window.statusBar()->size());
        EXPECT_TRUE(window.statusBar()->isVisible() && available().contains(bar))
            << "status bar " << describeArea(bar) << " after " << commandNumber(command);
    }
}

} // namespace
