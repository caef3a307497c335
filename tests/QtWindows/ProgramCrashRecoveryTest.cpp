// The program killed while it runs: the next start says in its status line
// where the autosaves are, Revert To Autosaved brings the scene back as
// changed, and closing it then asks first.
//
// Where the menu entry lies and how the status line should look is learnt
// from the same window built in this process at the program's size.
#include "MenuUser.h"
#include "ProcessWindow.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "WindowCloseRun.h"
#include "XCloseRequest.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"

#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

constexpr int kScreenPatienceMs = 20000;

class ProgramCrashRecovery : public ShippedWindowTest {
protected:
    // The program's status bar, where this process's window has its own.
    QRect statusBarOnScreen(const QRect& area) const
    {
        return QRect(area.topLeft() + window.statusBar()->mapTo(&window, QPoint(0, 0)), window.statusBar()->size());
    }
    // The status bar of this process's window showing the text, as drawn.
    QImage statusLineShowing(const QString& text)
    {
        window.statusBar()->showMessage(text);
        return window.statusBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage shownOnScreen(const QRect& rect) const { return user.grab(rect).convertToFormat(QImage::Format_RGB32); }

    ScreenUser user;
};

TEST_F(ProgramCrashRecovery, AKilledSessionsWorkComesBackAsChangedAndClosingAsksAboutIt)
{
    ASSERT_TRUE(user.ready()) << "the X server's test extension is needed to be a user";
    const QString program = QStringLiteral(VANTO_PROGRAM_PATH);
    QTemporaryDir home;
    const QString autosaves = home.path() + QStringLiteral("/Documents/Vanto Data/Autosaves/");
    {
        QProcess killed;
        startWithOwnHome(killed, program, home.path());
        ASSERT_NE(shownWindowOf(killed), 0ul) << killed.readAllStandardError().constData();
        // Two cubes autosaved, as the killed program would have written them
        // a minute into its work.
        controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
        controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
        SaveOptions asAutosave;
        asAutosave.addToRecent = false;
        asAutosave.becomeCurrent = false;
        ASSERT_TRUE(controller().applicationManager().sceneDocument().saveScene(
            String((autosaves + QStringLiteral("save0.vnb")).toUtf8().constData()), asAutosave));
        killed.kill();
        ASSERT_TRUE(killed.waitForFinished(kWindowPatienceMs));
        ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    }

    QProcess restarted;
    startWithOwnHome(restarted, program, home.path());
    const unsigned long shown = shownWindowOf(restarted);
    ASSERT_NE(shown, 0ul) << restarted.readAllStandardError().constData();
    const QRect area = user.areaOf(shown);
    ASSERT_FALSE(area.isEmpty());
    window.setGeometry(area);
    window.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == area; }, kWindowPatienceMs));
    const QImage note = statusLineShowing(
        QStringLiteral("Vanto did not close properly last time: Revert To Autosaved opens the newest autosave in ")
        + autosaves);
    MenuUser menus(window);
    const MenuPath revert = menus.find(Command::RevertToAutosaved);
    ASSERT_TRUE(revert.barMenu);
    ASSERT_FALSE(revert.subMenu) << "the entry is reached from its bar menu";
    ASSERT_TRUE(menus.hoverEntry(revert));
    const QRect menuArea = revert.barMenu->geometry();
    const QPoint entry = revert.barMenu->mapToGlobal(MenuUser::textCell(revert.entryRow));
    QPoint title;
    for (qsCustomMenuBarItem* item : window.customMenuBar().titles())
        if (item->menu() == revert.barMenu)
            title = item->mapToGlobal(item->rect().center());
    menus.closeAll();
    // What this window leaves on the screen stays there until the program
    // draws over it, so it must not read as the note.
    const QRect statusBar = statusBarOnScreen(area);
    const QImage blank = statusLineShowing(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnScreen(statusBar) == blank; }, kScreenPatienceMs));
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return shownWindowsOfProcess(QCoreApplication::applicationPid()).empty(); }, kWindowPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownOnScreen(statusBar) == note; }, kScreenPatienceMs))
        << "the status line says where the autosaves are";

    const QImage beforeMenu = shownOnScreen(menuArea);
    user.click(title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnScreen(menuArea) != beforeMenu; }, kScreenPatienceMs));
    user.click(entry);
    const std::string changedTitle = std::string(kProductTitle) + " - *";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindowTitle(shown) == changedTitle; }, kScreenPatienceMs))
        << shownWindowTitle(shown);

    const size_t windowsBeforeClose = shownWindowsOfProcess(restarted.processId()).size();
    ASSERT_TRUE(sendWindowManagerClose(shown));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return restarted.state() != QProcess::Running
                || shownWindowsOfProcess(restarted.processId()).size() > windowsBeforeClose;
        },
        kScreenPatienceMs));
    EXPECT_EQ(restarted.state(), QProcess::Running) << "the recovered scene was dropped without a question";
    restarted.kill();
    restarted.waitForFinished(kWindowPatienceMs);
}

} // namespace
