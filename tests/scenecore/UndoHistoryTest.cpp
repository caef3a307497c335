#include "scenecore/UndoHistory.h"

#include "core/CoreSettings.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/PreferenceCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/UndoCommand.h"
#include "support/ScriptedWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// What the commands of one test did, and how many of them are alive: every
// command handed to a history must be destroyed exactly once.
struct Journal {
    Events events;
    int alive = 0;
};

class LoggedCommand : public UndoCommand {
public:
    struct Answers {
        bool execute = true;
        bool undo = true;
        bool redo = true;
    };

    LoggedCommand(Journal& journal, std::string name, Answers answers)
        : journal(journal), name(std::move(name)), answers(answers)
    {
        ++journal.alive;
    }
    ~LoggedCommand() override
    {
        journal.events.push_back("~" + name);
        --journal.alive;
    }

    bool execute() override { return log("do", answers.execute); }
    bool undo() override { return log("undo", answers.undo); }
    bool redo() override { return log("redo", answers.redo); }

private:
    bool log(const char* step, bool answer)
    {
        journal.events.push_back(std::string(step) + " " + name);
        return answer;
    }

    Journal& journal;
    std::string name;
    Answers answers;
};

constexpr LoggedCommand::Answers kSucceeds{};
constexpr LoggedCommand::Answers kExecuteFails{false, true, true};
constexpr LoggedCommand::Answers kUndoFails{true, false, true};
constexpr LoggedCommand::Answers kRedoFails{true, true, false};

class History : public ::testing::Test {
protected:
    Journal journal;
    UndoHistory history;
    int recorded = 0;

    void SetUp() override { coreSettings().undoLevelLimit = 10; }
    void TearDown() override { coreSettings() = CoreSettings(); }

    bool record(const std::string& name, LoggedCommand::Answers answers = kSucceeds)
    {
        return history.recordCommand(new LoggedCommand(journal, name, answers));
    }
    // Records commands named c<n> in recording order.
    void recordSteps(int count)
    {
        for (int i = 0; i < count; ++i)
            record("c" + std::to_string(recorded++));
    }
    // Runs a script of steps: r record, u undo, R redo, s save, b begin, e end,
    // j join the newest two.
    void run(const std::string& script)
    {
        for (char step : script) {
            switch (step) {
            case 'r': recordSteps(1); break;
            case 'u': history.undoLast(); break;
            case 'R': history.redoNext(); break;
            case 's': history.markSaved(); break;
            case 'b': history.beginGroup(); break;
            case 'e': history.endGroup(); break;
            case 'j': history.joinNewestTwo(); break;
            default: break;
            }
        }
    }
    Events takeEvents()
    {
        Events taken;
        taken.swap(journal.events);
        return taken;
    }
};

} // namespace

TEST_F(History, TheEleventhStepAtLevelTenDestroysTheOldest)
{
    recordSteps(11);
    EXPECT_EQ(history.undoCount(), 10);
    EXPECT_EQ(journal.alive, 10);
    EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), "~c0"), 1);
    takeEvents();
    run("uuuuuuuuuuu");
    EXPECT_EQ(journal.events.front(), "undo c10");
    EXPECT_EQ(journal.events.back(), "undo c1");
    EXPECT_EQ(history.redoCount(), 10);
}

TEST_F(History, LoweringTheLevelDropsOneOldestStepPerRecord)
{
    recordSteps(5);
    takeEvents();
    coreSettings().undoLevelLimit = 3;
    recordSteps(2);
    EXPECT_EQ(history.undoCount(), 5);
    EXPECT_EQ(takeEvents(), (Events{"do c5", "~c0", "do c6", "~c1"}));
}

TEST_F(History, ALevelBelowOneStillKeepsTheNewestStep)
{
    for (int level : {0, -3}) {
        coreSettings().undoLevelLimit = level;
        recordSteps(3);
        EXPECT_EQ(history.undoCount(), 1) << level;
        EXPECT_EQ(journal.alive, 1) << level;
        history.undoLast();
        EXPECT_EQ(journal.events.back(), "undo c" + std::to_string(recorded - 1));
        history.clear();
    }
}

TEST_F(History, NestedGroupsBecomeOneStepOnlyAtTheOutermostEnd)
{
    history.beginGroup();
    history.beginGroup();
    record("a");
    // Kept in the group all the same: its siblings changed the scene already.
    EXPECT_FALSE(record("b", kExecuteFails));
    record("c");
    EXPECT_TRUE(history.isModified());
    history.endGroup();
    EXPECT_EQ(history.undoCount(), 0);
    EXPECT_EQ(history.changeCount(), 0);
    history.endGroup();
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(history.changeCount(), 1);
    EXPECT_EQ(takeEvents(), (Events{"do a", "do b", "do c"}));

    history.undoLast();
    EXPECT_EQ(takeEvents(), (Events{"undo c", "undo b", "undo a"}));
    history.redoNext();
    EXPECT_EQ(takeEvents(), (Events{"redo a", "redo b", "redo c"}));
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(journal.alive, 3);
}

TEST_F(History, TheNewestTwoStepsJoinedUndoAndRedoAsOne)
{
    run("rrr");
    takeEvents();
    const int mark = history.newestStepMark();
    run("j");
    EXPECT_EQ(history.undoCount(), 2);
    EXPECT_NE(history.newestStepMark(), mark);
    run("u");
    EXPECT_EQ(takeEvents(), (Events{"undo c2", "undo c1"}));
    run("R");
    EXPECT_EQ(takeEvents(), (Events{"redo c1", "redo c2"}));
    EXPECT_EQ(journal.alive, 3);
    // Inside a group, or with one step, nothing is joined.
    run("bj");
    EXPECT_EQ(history.undoCount(), 2);
    history.clear();
    run("rj");
    EXPECT_EQ(history.undoCount(), 1);
}

// A save between the joined steps names a state the history no longer has.
TEST_F(History, JoiningMovesOrLosesTheSavedPosition)
{
    const struct {
        const char* script;
        bool modified;
    } cases[] = {
        { "srrj", true },
        { "srrju", false },
        { "rsrj", true },
        { "rsrju", true },
        { "rrsj", false },
        { "rrsju", true },
        { "rrsjuR", false },
    };
    for (const auto& c : cases) {
        history.clear();
        history.markSaved();
        run(c.script);
        EXPECT_EQ(history.isModified(), c.modified) << c.script;
    }
}

TEST_F(History, AnEmptyGroupIsStillAStep)
{
    run("se");
    EXPECT_EQ(history.undoCount(), 0);
    EXPECT_FALSE(history.isModified());
    run("be");
    EXPECT_EQ(history.undoCount(), 1);
    EXPECT_EQ(history.changeCount(), 1);
    EXPECT_TRUE(history.isModified());
    history.undoLast();
    EXPECT_EQ(history.redoCount(), 1);
    EXPECT_FALSE(history.isModified());
}

TEST_F(History, ACommandWhoseExecuteFailsIsNotRecordedButTheRedoListStillGoes)
{
    run("ru");
    ASSERT_EQ(history.redoCount(), 1);
    takeEvents();
    EXPECT_FALSE(record("x", kExecuteFails));
    EXPECT_EQ(takeEvents(), (Events{"~c0", "do x", "~x"}));
    EXPECT_EQ(history.undoCount(), 0);
    EXPECT_EQ(history.redoCount(), 0);
    EXPECT_EQ(journal.alive, 0);
}

TEST_F(History, AnUndoOrRedoThatFailsDestroysTheCommand)
{
    record("a", kUndoFails);
    history.markSaved();
    history.undoLast();
    EXPECT_EQ(takeEvents(), (Events{"do a", "undo a", "~a"}));
    EXPECT_EQ(history.undoCount() + history.redoCount(), 0);
    // Where the failed step left the scene is unknown, so it must be saved again.
    EXPECT_TRUE(history.isModified());

    record("b", kRedoFails);
    run("suR");
    EXPECT_EQ(takeEvents(), (Events{"do b", "undo b", "redo b", "~b"}));
    EXPECT_EQ(history.undoCount() + history.redoCount(), 0);
    EXPECT_TRUE(history.isModified());
    EXPECT_EQ(journal.alive, 0);
}

// The scene is unmodified exactly when the history stands where it was saved;
// the change tally follows its own rules and is not the modified state.
TEST_F(History, ModifiedStateFollowsTheSavedPosition)
{
    struct Case {
        const char* script;
        bool modified;
        int changeCount;
    };
    const Case cases[] = {
        {"", false, 0},
        {"r", true, 1},
        {"rs", false, 0},
        {"rsru", false, 0},
        // Undoing past the save and editing leaves no way back to the file,
        // although the tally comes back to 0.
        {"rsur", true, 0},
        {"rsuR", false, 1},
        {"rrsuuR", true, 3},
        {"rrsuuRR", false, 5},
        {"rsuRur", true, 1},
        {"uR", false, 0},
        {"sbrre", true, 1},
    };
    for (const Case& c : cases) {
        history.clear();
        history.markSaved();
        run(c.script);
        EXPECT_EQ(history.isModified(), c.modified) << c.script;
        EXPECT_EQ(history.changeCount(), c.changeCount) << c.script;
    }
}

TEST_F(History, TheSavedPositionMovesWithDroppedSteps)
{
    recordSteps(10);
    history.markSaved();
    recordSteps(1);
    EXPECT_TRUE(history.isModified());
    history.undoLast();
    EXPECT_FALSE(history.isModified());

    // Saved before the oldest step, which the level then pushed out.
    history.clear();
    history.markSaved();
    recordSteps(11);
    run("uuuuuuuuuu");
    EXPECT_EQ(history.undoCount(), 0);
    EXPECT_TRUE(history.isModified());
}

TEST_F(History, ClearingDestroysEveryCommandAndAbandonsAnOpenGroup)
{
    run("rrus");
    history.beginGroup();
    record("g");
    history.clear();
    EXPECT_EQ(journal.alive, 0);
    EXPECT_EQ(history.undoCount() + history.redoCount(), 0);
    EXPECT_TRUE(history.isModified());
    // The abandoned group is not pushed by a late end.
    history.endGroup();
    EXPECT_EQ(history.undoCount(), 0);
    history.markSaved();
    EXPECT_FALSE(history.isModified());

    run("rs");
    history.clear();
    EXPECT_FALSE(history.isModified());
}

TEST_F(History, AHistoryDestroysWhatItStillHolds)
{
    {
        UndoHistory scoped;
        scoped.recordCommand(new LoggedCommand(journal, "kept", kSucceeds));
        scoped.recordCommand(new LoggedCommand(journal, "undone", kSucceeds));
        scoped.undoLast();
        scoped.beginGroup();
        scoped.recordCommand(new LoggedCommand(journal, "grouped", kSucceeds));
        EXPECT_EQ(journal.alive, 3);
    }
    EXPECT_EQ(journal.alive, 0);
}

TEST_F(History, UndoAndRedoOnEmptyListsChangeNothing)
{
    run("rsu");
    takeEvents();
    history.undoLast();
    EXPECT_EQ(history.changeCount(), -1);
    run("R");
    history.redoNext();
    EXPECT_EQ(history.changeCount(), 1);
    EXPECT_EQ(takeEvents(), (Events{"redo c0"}));
}

TEST_F(History, TheUndoLevelPreferenceSetsTheLevelOfEveryHistory)
{
    ScriptedApplicationWindow window;
    SceneApplicationManager manager(&window);
    definePreferences(manager);
    PrefItem* level = manager.preferences().findPrefItem(SettingsGroup::GeneralSettings, "Undo Level");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->setIntValue(2));
    EXPECT_EQ(coreSettings().undoLevelLimit, 2);

    UndoHistory selections;
    for (UndoHistory* each : {&history, &selections}) {
        for (int i = 0; i < 4; ++i)
            each->recordCommand(new LoggedCommand(journal, "c", kSucceeds));
        EXPECT_EQ(each->undoCount(), 2);
    }
}

// A tool keeps the mark of the step it recorded last and acts on it only
// while it is still newest, so every way the newest step changes must show,
// even one that brings back the same count of steps.
TEST_F(History, TheNewestStepMarkNeverComesBack)
{
    std::vector<int> seen { history.newestStepMark() };
    const auto expectNew = [&](const char* script) {
        run(script);
        const int mark = history.newestStepMark();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), mark), 0) << script;
        seen.push_back(mark);
    };
    for (const char* script : { "r", "u", "R", "ur", "bre" })
        expectNew(script);
    history.clear();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), history.newestStepMark()), 0) << "clear";
    const int afterClear = history.newestStepMark();
    run("s");
    EXPECT_EQ(history.newestStepMark(), afterClear) << "saving keeps the newest step";
}
