// Progress of long operations on the main window's status bar, and the size
// the main window opens at before any geometry was stored.
#include "core/Progress.h"
#include "core/String.h"
#include "qtApplicationWindow.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MainWindowProgress : public ::testing::Test {
protected:
    // Qt by default quits the application when its last window closes, and each test here has a
    // window of its own.
    static void SetUpTestSuite() { QApplication::setQuitOnLastWindowClosed(false); }

    TemporaryFolder documents;
    // Declared before the window so that the hook is in place while the window is built and until
    // it is destroyed.
    ScopedDocumentsFolder documentsHook { documents.path() };
    qtApplicationWindow window;
};

TEST_F(MainWindowProgress, TasksAreShownOnTheStatusBarWhileThePendingEventsRun)
{
    bool deferredCallRan = false;
    // A zero timer fires only when events are processed, and the test runs no loop itself, so the
    // flag shows that reportProgress did.
    QTimer::singleShot(0, [&deferredCallRan] { deferredCallRan = true; });
    reportProgress("Raycasting Normal Map", 42);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Raycasting Normal Map 42% Completed"));
    EXPECT_TRUE(deferredCallRan);

    reportProgress("Raycasting Displacement Map", 7);
    EXPECT_EQ(window.statusBar()->currentMessage(),
        QStringLiteral("Raycasting Normal Map 42% Completed - Raycasting Displacement Map 7% Completed"));
    // Finishing one task empties the whole message, although the other was last reported at 7.
    reportProgress("Raycasting Normal Map", 100);
    EXPECT_EQ(window.statusBar()->currentMessage(), QString());
}

TEST_F(MainWindowProgress, AFirstStartOpensAtThreeQuartersOfTheScreen)
{
    // A 1920 by 1080 available area gives 1440 by 810.
    const QSize expected = QGuiApplication::primaryScreen()->availableGeometry().size() * 3 / 4;
    EXPECT_EQ(window.size(), expected);
}

} // namespace
