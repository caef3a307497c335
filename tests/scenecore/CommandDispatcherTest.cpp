/*
 * Runs commands by id and phase through the controller and checks what the dispatcher does around
 * them. A press shows the name and help, Repeat remembers the command at any phase, and UV space
 * can refuse it. Some phases start a second, nested run, which the controller records after the
 * outer one, so tests compare the whole list of id and phase pairs. The remaining tests cover the
 * selection history, the settings behind the show toggles and the calls that reach the window.
 */
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "support/SceneFixture.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

class Dispatcher : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it, and members are
    // initialised in the order of their declaration.
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    ControllerWindow& window = scene.window;
    SceneCommandManager& commands = controller.commandManager();

    // Through the controller, which records nested runs and the outer one alike.
    void run(int id, int phase = 0) { controller.runCommand(id, String(), phase, 0, 0); }
    void run(Command command, int phase = 0) { run(commandNumber(command), phase); }
};

} // namespace

TEST_F(Dispatcher, IdsWithoutANameAndBeyondTheRangesDoNothingAtAll)
{
    // Gives Repeat a known command, id 35, so the loop can show that the ignored ids don't replace
    // it.
    run(Command::ObjectSelectionMode);
    window.statusMessages.clear();
    window.helpTexts.clear();
    for (int id : { 9000, 100147, 300000 }) {
        run(id);
        EXPECT_TRUE(window.statusMessages.empty()) << id;
        EXPECT_TRUE(window.helpTexts.empty()) << id;
        EXPECT_EQ(commands.repeatCommand(), 35) << id;
    }
    EXPECT_EQ(window.redraws, 0);
}

TEST_F(Dispatcher, OddIdsTakeOnlyTheCommonStepsAndNeverCrash)
{
    for (int id : { -1, 306, INT_MIN }) {
        window.statusMessages.clear();
        window.helpTexts.clear();
        // The press phase is needed here, since the other phases echo nothing and the lists would
        // stay empty.
        run(id, kPhasePress);
        // The echo shows the (empty) name, passes the help text and makes
        // the id the Repeat command; nothing else happens.
        ASSERT_EQ(window.statusMessages.size(), 1u) << id;
        EXPECT_EQ(window.statusMessages[0], "") << id;
        EXPECT_EQ(window.helpTexts, std::vector<int> { id });
        EXPECT_EQ(commands.repeatCommand(), id);
        EXPECT_EQ(controller.objectManager().allShapesList().count, 0);
    }
    // Every phase, valid or not, of ids across and beyond every range.
    for (int id :
        { INT_MIN, -2, -1, 150, 306, 307, 9000, 9016, 99999, 100000, 199999, 200000, 299999, 300000, INT_MAX })
        for (int phase : { INT_MIN, -1, 0, 1, 2, 3, 4, 5, INT_MAX })
            EXPECT_EQ(controller.runCommand(id, String("x"), phase, -5, 100000), 1) << id << " " << phase;
}

TEST_F(Dispatcher, ACommandRefusedInUvSpaceIsStillEchoedAndRepeated)
{
    controller.objectManager().setSpace(SceneObjectManager::kUvSpace);
    // Repeat is still unset and the echo happens only at a press, so this one run shows the order:
    // name first, then the refusal, with 108 remembered all the same.
    run(Command::Cube, kPhasePress);
    EXPECT_EQ(
        window.statusMessages, (std::vector<std::string> { "Cube", "You cannot perform that operation in UV space" }));
    EXPECT_EQ(commands.repeatCommand(), 108);
    EXPECT_EQ(controller.objectManager().allShapesList().count, 0);
    // Commands allowed in UV space run.
    window.statusMessages.clear();
    run(Command::FaceSelectionMode, kPhasePress);
    EXPECT_EQ(window.statusMessages, (std::vector<std::string> { "Face Selection Mode" }));
}

// A key's release and a menu's run would otherwise cover what the command
// reported at its press, such as the path a save wrote; Repeat still takes
// the command at every phase.
TEST_F(Dispatcher, OnlyThePressEchoesTheNameAndHelp)
{
    for (int phase : { kPhaseDirect, kPhaseFirstRepeat, kPhaseReleaseHold, kPhaseReleaseTap }) {
        // Each round first makes Object Selection Mode the Repeat command. Finding Face Selection
        // Mode afterwards then proves that this phase stored it, not an earlier round.
        run(Command::ObjectSelectionMode, kPhasePress);
        window.statusMessages.clear();
        window.helpTexts.clear();
        run(Command::FaceSelectionMode, phase);
        EXPECT_TRUE(window.statusMessages.empty()) << phase;
        EXPECT_TRUE(window.helpTexts.empty()) << phase;
        EXPECT_EQ(commands.repeatCommand(), commandNumber(Command::FaceSelectionMode)) << phase;
    }
}

TEST_F(Dispatcher, RepeatAfterUndoRepeatsTheCommandBeforeIt)
{
    scene.addCube();
    run(Command::FaceSelectionMode);
    run(Command::Undo);
    run(Command::Repeat);
    // Undo is recorded but not remembered, so Repeat, 181, starts a nested run of 34, the command
    // before the Undo.
    EXPECT_EQ(scene.controller->runs(), (Runs { { 34, 0 }, { 68, 0 }, { 181, 0 }, { 34, 0 } }));
    EXPECT_EQ(commands.repeatCommand(), 34);
    // Repeat, Undo, Redo and "No Function" are never the command Repeat runs.
    for (int id : { 68, 69, 150, 181 }) {
        // For 181 this runs 34 once more inside Repeat, which leaves the remembered command the
        // same.
        run(id);
        EXPECT_EQ(commands.repeatCommand(), 34) << id;
    }
}

TEST_F(Dispatcher, RepeatBeforeAnyCommandRunsNothing)
{
    run(Command::Repeat);
    // The list has no entry after 181, so no nested run was started with an unset command.
    EXPECT_EQ(scene.controller->runs(), (Runs { { 181, 0 } }));
}

TEST_F(Dispatcher, HeldDisplayTogglesRunOnceMoreAtTheReleaseAndOtherReleasesRunNothing)
{
    for (int id : { 92, 132, 149, 302 }) {
        scene.controller->commands.clear();
        run(id, 3);
        // The release after a hold starts a nested run of the same command at phase 0. It flips
        // the display a second time and so takes back what the press did.
        EXPECT_EQ(scene.controller->runs(), (Runs { { id, 3 }, { id, 0 } })) << id;
    }
    scene.controller->commands.clear();
    // Phase 4 is the release after a tap. It starts no nested run, so a tapped toggle keeps its
    // new state.
    run(Command::SingleViewLayout, 4);
    run(Command::FaceSelectionMode, 3);
    EXPECT_EQ(scene.controller->runs(), (Runs { { 92, 4 }, { 34, 3 } }));
    // Id 34 was run only at a release, so the selection mode is still the one the scene started
    // with.
    EXPECT_EQ(controller.selectionManager().selectionMode(), kObjectMode);
}

TEST_F(Dispatcher, TheFirstRepeatOfAPrimitiveOpensItsOptions)
{
    run(Command::Cube, 2);
    run(Command::Sphere, 2);
    run(Command::FaceSelectionMode, 2);
    // At phase 2 the cube, 108, leads to 164 and the sphere, 105, to 166. Face Selection Mode has
    // no options to open and stays a single run.
    EXPECT_EQ(scene.controller->runs(), (Runs { { 108, 2 }, { 164, 0 }, { 105, 2 }, { 166, 0 }, { 34, 2 } }));
    // The options open without creating anything, so holding the key adds no object at this phase.
    EXPECT_EQ(controller.objectManager().allShapesList().count, 0);
}

TEST_F(Dispatcher, SelectionModeCommandsRecordTheSelectionFirst)
{
    scene.addCube();
    run(Command::FaceSelectionMode);
    run(Command::EdgeSelectionMode);
    run(Command::MultiSelectionMode);
    EXPECT_EQ(controller.selectionManager().selectionMode(), kMultiMode);
    // Three mode changes make three steps in the selection history and none in the edit history,
    // so undoing edits doesn't step through mode changes.
    EXPECT_EQ(commands.selectionHistory().undoCount(), 3);
    EXPECT_EQ(commands.editHistory().undoCount(), 0);
    run(Command::UndoSelection);
    EXPECT_EQ(controller.selectionManager().selectionMode(), kEdgeMode);
    run(Command::RedoSelection);
    EXPECT_EQ(controller.selectionManager().selectionMode(), kMultiMode);
}

TEST_F(Dispatcher, ShowTogglesFlipTheirSettingsAndAHeldSeamsKeyShowsThemOnlyWhileHeld)
{
    SceneApplicationManager& application = controller.applicationManager();
    struct Toggle {
        Command command;
        const char* setting;
    };
    for (const Toggle& toggle :
        { Toggle { Command::ShowManipulatorToggle, "Show Manipulators" }, Toggle { Command::ShowUVSeamsToggle, "Show UV Seams" } }) {
        // The starting value is read rather than assumed, and the second run puts it back, so each
        // toggle leaves its setting as it found it.
        const bool before = application.preferences().prefBool(SettingsGroup::Display, toggle.setting);
        run(toggle.command);
        EXPECT_EQ(application.preferences().prefBool(SettingsGroup::Display, toggle.setting), !before)
            << toggle.setting;
        run(toggle.command);
        EXPECT_EQ(application.preferences().prefBool(SettingsGroup::Display, toggle.setting), before) << toggle.setting;
    }
    EXPECT_TRUE(controller.toolManager().showManipulators());
    // The seams are hidden again after the loop, so the press has to turn them on and the release
    // after the hold has to turn them off.
    run(Command::ShowUVSeamsToggle, kPhasePress);
    EXPECT_TRUE(application.preferences().prefBool(SettingsGroup::Display, "Show UV Seams"));
    run(Command::ShowUVSeamsToggle, kPhaseReleaseHold);
    EXPECT_FALSE(application.preferences().prefBool(SettingsGroup::Display, "Show UV Seams"));
}

TEST_F(Dispatcher, ContextMenuAndAboutReachTheWindow)
{
    run(Command::ContextMenu);
    EXPECT_EQ(window.contextMenus, 1);
    run(Command::AboutDialog);
    ASSERT_EQ(window.questions.size(), 1u);
    // A search backwards from position 0 can match only at the very start, so the result is 0 just
    // when the text begins with the title.
    EXPECT_EQ(window.questions[0].rfind(kProductTitle, 0), 0u) << "the name and version come first";
    EXPECT_GT(window.questions[0].size(), std::string(kProductTitle).size());
}
