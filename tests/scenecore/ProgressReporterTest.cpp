// The progress list of long operations and what the status bar shows of it.
#include "core/Progress.h"
#include "core/String.h"
#include "scenecore/ProgressReporter.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/ScriptedWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the requests to process events instead of handling any, so a test can tell how often a
// report let the window catch up.
struct ProgressWindow : ScriptedApplicationWindow {
    int eventPasses = 0;
    void processPendingEvents() override { ++eventPasses; }
};

// The reporter is one for the program: each test starts from an empty list
// and leaves no window attached.
class Progress : public ::testing::Test {
protected:
    // Tasks left over from elsewhere are ended while the window is attached, which can post
    // messages and event passes; both records are therefore cleared last.
    Progress()
    {
        progressReporter().attachWindow(&window);
        endEveryTask();
        window.statusMessages.clear();
        window.eventPasses = 0;
    }
    // The reporter outlives the fixture and knows the address of its window member, so it has to
    // let go here, before the members are destroyed.
    ~Progress() override
    {
        endEveryTask();
        progressReporter().detachWindow(&window);
    }

    static void endEveryTask()
    {
        while (progressReporter().tasks().count > 0) {
            // The name is copied because the report at 100 removes the entry it comes from. Each
            // pass drops at least the first task, so the loop ends.
            const String first = progressReporter().tasks()[0].taskName;
            reportProgress(first, 100);
        }
    }

    // The placeholder tells a window that never got a message from one that got an empty text,
    // which is what the end of the last task posts.
    std::string shown() const { return window.statusMessages.empty() ? "(nothing)" : window.statusMessages.back(); }

    ProgressWindow window;
};

TEST_F(Progress, OneTaskIsShownUntilItEnds)
{
    reportProgress("Raycasting Normal Map", 10);
    EXPECT_EQ(shown(), "Raycasting Normal Map 10% Completed");
    reportProgress("Raycasting Normal Map", 50);
    EXPECT_EQ(shown(), "Raycasting Normal Map 50% Completed");
    EXPECT_EQ(progressReporter().tasks().count, 1);
    reportProgress("Raycasting Normal Map", 100);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(progressReporter().tasks().count, 0);
    // Every report lets the window repaint.
    EXPECT_EQ(window.eventPasses, 3);
}

TEST_F(Progress, NinetyNinePercentIsStillRunning)
{
    reportProgress("Bake", 99);
    EXPECT_EQ(shown(), "Bake 99% Completed");
    reportProgress("Bake", 100);
    EXPECT_EQ(shown(), "");
}

TEST_F(Progress, SeveralTasksAreJoinedInTheOrderTheyStarted)
{
    reportProgress("A", 20);
    reportProgress("B", 5);
    // A further report updates A's entry in place, so A stays ahead of B although it reported
    // last.
    reportProgress("A", 30);
    EXPECT_EQ(shown(), "A 30% Completed - B 5% Completed");
    reportProgress("C", 7);
    EXPECT_EQ(shown(), "A 30% Completed - B 5% Completed - C 7% Completed");
}

TEST_F(Progress, EndingATaskEndsTheTasksStartedAfterIt)
{
    reportProgress("A", 20);
    reportProgress("B", 5);
    reportProgress("C", 7);
    // C goes together with B although it stood at 7 percent. Its next report starts a new entry
    // behind A.
    reportProgress("B", 100);
    EXPECT_EQ(shown(), "A 20% Completed");
    reportProgress("C", 8);
    EXPECT_EQ(shown(), "A 20% Completed - C 8% Completed");
}

// A first task that ends while a later one is still listed must not stay on
// the status bar as running at 100 percent.
TEST_F(Progress, EndingTheFirstTaskEndsTheList)
{
    reportProgress("A", 20);
    reportProgress("B", 5);
    reportProgress("A", 100);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(progressReporter().tasks().count, 0);
}

TEST_F(Progress, WithoutAWindowOnlyTheListChanges)
{
    // Without a window the reporter still records the task and can build the status text; it just
    // posts nothing.
    progressReporter().detachWindow(&window);
    reportProgress("A", 40);
    EXPECT_TRUE(window.statusMessages.empty());
    EXPECT_EQ(window.eventPasses, 0);
    ASSERT_EQ(progressReporter().tasks().count, 1);
    EXPECT_EQ(progressReporter().tasks()[0].percent, 40);
    EXPECT_EQ(progressReporter().statusText(), String("A 40% Completed"));
}

TEST_F(Progress, TheApplicationManagerShowsProgressInItsWindowWhileItLives)
{
    // With the fixture's window out of the way, only the manager can have attached the one that
    // receives the message.
    progressReporter().detachWindow(&window);
    ProgressWindow mainWindow;
    {
        SceneApplicationManager manager(&mainWindow);
        reportProgress("Raycasting Displacement Map", 42);
        EXPECT_EQ(mainWindow.statusMessages,
            std::vector<std::string> { "Raycasting Displacement Map 42% Completed" });
        EXPECT_EQ(mainWindow.eventPasses, 1);
    }
    // The manager is gone and has detached its window, so this report adds no second message. The
    // task it leaves behind is ended by the fixture's destructor.
    reportProgress("Raycasting Displacement Map", 43);
    EXPECT_EQ(mainWindow.statusMessages.size(), 1u);
}

} // namespace
