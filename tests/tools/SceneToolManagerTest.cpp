/*
 * Drives the tool manager through the scene controller, as mouse, key and command input would, and
 * checks which active tools hear each event and what remains active afterwards. Recording tools
 * append a line to one shared log for the events they receive, and can be told to consume an
 * event, so a test compares the log with the expected order. Tools marked as transform
 * manipulators can become the default tool; the others are temporary and give way to it. A test
 * first activates its list of tools, which also empties the log and the record of commands, and
 * then sends its input.
 */
#include "tools/SceneToolManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "support/RecordingTool.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using Runs = std::vector<std::pair<int, int>>;

// No test relies on a default binding for this key: unbound it reports command -1, and bindKey
// gives it one where a test needs it.
constexpr int kKey = 'K';

// Member order matters. The log is built before the tools that refer to it, and the scene is
// destroyed before the tools its manager may still list.
class ToolManager : public ::testing::Test {
protected:
    // The tools exist before the scene, as every tool does before the tool
    // manager's start-up.
    Log log;
    RecordingTool first { log, "A" };
    RecordingTool second { log, "B" };
    RecordingTool third { log, "C" };
    RecordingTool manipulator { log, "M" };
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneToolManager& tools = controller.toolManager();
    ControllerWindow& window = scene.window;

    // This flag is what makes M a candidate for the default tool; A, B and C count as temporary
    // unless a test changes them.
    ToolManager() { manipulator.transform = true; }

    void activate(std::initializer_list<RecordingTool*> list)
    {
        // Ending the previous tools writes end entries of its own, which is why the log and the
        // commands are cleared last. What a tool consumes is not reset here, so a test has to
        // clear that itself.
        tools.endAllTools();
        for (RecordingTool* tool : list)
            tools.appendActiveTool(*tool);
        log.clear();
        scene.controller->commands.clear();
    }
    // M stands alone as the default tool.
    void makeManipulatorDefault()
    {
        // M has to be active when the default is remembered, because the manager picks from the
        // active list.
        activate({ &manipulator });
        tools.rememberDefaultTool();
    }
    std::vector<Tool*> active() const
    {
        return std::vector<Tool*>(tools.activeTools().begin(), tools.activeTools().end());
    }
    // The entries of one event, in order.
    Log entries(const std::string& event) const
    {
        Log out;
        for (const std::string& entry : log) {
            // Skips the one-letter tool name and the colon, then reads up to the space: "A:drag
            // 3,4" gives "drag". An entry without a space, such as "A:enter", has npos as the find
            // result, and substr then runs to the end. Longer tool names would break this.
            const std::string name = entry.substr(2, entry.find(' ') - 2);
            if (name == event)
                out.push_back(entry);
        }
        return out;
    }
    void run(int id, int phase = 0) { controller.runCommand(id, String(), phase, 0, 0); }
    void run(Command command, int phase = 0) { run(commandNumber(command), phase); }
    int shapeCount() const { return controller.objectManager().shapes3D().count; }
    void bindKey(int key, int command)
    {
        KeyBinding binding;
        binding.key = key;
        binding.command = command;
        controller.applicationManager().bindings().keys.append(binding);
    }
};

} // namespace

TEST_F(ToolManager, EachEventReachesTheActiveToolsInOrderAndStopsAtTheFirstThatConsumesIt)
{
    // The event name serves twice: it is what B is told to consume and what the log is filtered
    // by. Each expected list ends at B, so an entry from C means the event went on too far.
    struct Route {
        const char* event;
        std::function<void()> send;
        Log reached;
    };
    // The numbers in the key row are the phase and the bound command. K has no binding here, hence
    // -1; the SelectAll rows show its command number, 14, and phase 0.
    const std::vector<Route> routes = {
        { "drag", [&] { controller.mouseDrag(3, 4); }, { "A:drag 3,4", "B:drag 3,4" } },
        { "hover", [&] { controller.mouseHover(3, 4); }, { "A:hover 3,4", "B:hover 3,4" } },
        { "release", [&] { controller.mouseRelease(3, 4); }, { "A:release 3,4", "B:release 3,4" } },
        { "press", [&] { controller.mousePress(3, 4, 0, 0); }, { "A:press 3,4", "B:press 3,4" } },
        { "key", [&] { controller.keyPress(kKey, 0); }, { "A:key 1,-1", "B:key 1,-1" } },
        { "enter", [&] { controller.keyReturn(); }, { "A:enter", "B:enter" } },
        { "delete", [&] { controller.keyDelete(); }, { "A:delete", "B:delete" } },
        { "command", [&] { run(Command::SelectAll); }, { "A:command 14,0", "B:command 14,0" } },
        { "undo", [&] { run(Command::Undo); }, { "A:undo", "B:undo" } },
        { "redo", [&] { run(Command::Redo); }, { "A:redo", "B:redo" } },
    };
    for (const Route& route : routes) {
        activate({ &first, &second, &third });
        second.consumes = { route.event };
        route.send();
        EXPECT_EQ(entries(route.event), route.reached) << route.event;
        // The Delete key that a tool consumed ran no Delete command.
        if (std::string(route.event) == "delete") {
            // Only this route could have run a command behind the tool's back, as keyDelete falls
            // through to Delete when no tool takes it.
            EXPECT_TRUE(scene.controller->commands.empty());
        }
    }
}

TEST_F(ToolManager, AConsumedPressIsFollowedAtOnceByADragAtThePressPoint)
{
    // B does not see the press that A consumed, yet the drag that follows is a new event and is
    // offered to both.
    activate({ &first, &second });
    first.consumes = { "press" };
    controller.mousePress(5, 6, 0, 0);
    EXPECT_EQ(log, (Log { "A:press 5,6", "A:drag 5,6", "B:drag 5,6" }));
}

TEST_F(ToolManager, ToolsThatTakePressesFirstHaveThemBeforeTheOthersAndNeverWithTabHeld)
{
    activate({ &first, &second });
    // A tool with this flag is asked in a pass before the normal one, even though it stands second
    // in the list.
    second.pressFirst = true;
    second.consumes = { "press" };
    controller.mousePress(5, 6, 0, 0);
    EXPECT_EQ(log, (Log { "B:press 5,6" })) << "taken in the pre-check: no main press, no drag";

    log.clear();
    // When B declines in the early pass, the press goes on to A, and B is not asked a second time.
    second.consumes.clear();
    controller.mousePress(5, 6, 0, 0);
    EXPECT_EQ(entries("press"), (Log { "B:press 5,6", "A:press 5,6" }));

    log.clear();
    // The last argument, 8, is the state with Tab held; with it neither the early nor the normal
    // pass offers the press.
    controller.mousePress(5, 6, 0, 8);
    EXPECT_TRUE(entries("press").empty());
}

TEST_F(ToolManager, ACommandRunDirectlyEndsTheDragFirstThenEveryToolHearsOfIt)
{
    activate({ &first, &second });
    // A consumes the release, so B's release is absent from the expected log. The executed notice
    // cannot be consumed this way and reaches both tools, after the release.
    first.consumes = { "release" };
    run(Command::SelectAll);
    EXPECT_EQ(
        log, (Log { "A:command 14,0", "B:command 14,0", "A:release -1,-1", "A:executed 14,0", "B:executed 14,0" }));

    log.clear();
    run(Command::SelectAll, 1);
    EXPECT_TRUE(entries("release").empty()) << "a pressed command leaves the drag alone";
    EXPECT_EQ(entries("executed"), (Log { "A:executed 14,1", "B:executed 14,1" }));
}

TEST_F(ToolManager, AClaimedCommandDoesNotRun)
{
    activate({ &first });
    // The tool is asked before the command does its work, so no cube appears, but the command is
    // already noted for repeating by then.
    first.consumes = { "command" };
    run(Command::Cube);
    EXPECT_EQ(shapeCount(), 0);
    EXPECT_EQ(controller.commandManager().repeatCommand(), commandNumber(Command::Cube))
        << "the claim comes after the echo";

    first.consumes.clear();
    run(Command::Cube);
    EXPECT_EQ(shapeCount(), 1);
}

TEST_F(ToolManager, UndoAndRedoTakenByAToolLeaveTheHistoryAlone)
{
    // Each history step is tried twice, first claimed and then free, so the cube count runs 1, 1,
    // 0, 0, 1. An unchanged count after a claimed step shows that neither the scene nor the
    // history position moved.
    activate({ &first });
    run(Command::Cube);
    first.consumes = { "undo", "redo" };
    run(Command::Undo);
    EXPECT_EQ(shapeCount(), 1);
    first.consumes.clear();
    run(Command::Undo);
    EXPECT_EQ(shapeCount(), 0);
    first.consumes = { "redo" };
    run(Command::Redo);
    EXPECT_EQ(shapeCount(), 0);
    first.consumes.clear();
    run(Command::Redo);
    EXPECT_EQ(shapeCount(), 1);
}

TEST_F(ToolManager, AKeyAToolClaimsRunsNoCommandAtThePressOrTheRelease)
{
    bindKey(kKey, commandNumber(Command::SelectAll));
    activate({ &first });
    // Covers the press and the release alike, so the tap as a whole has to run nothing. With the
    // binding in place the press reports command 14 where an unbound key reports -1.
    first.consumes = { "key" };
    controller.keyPress(kKey, 0);
    controller.keyReleaseAfterTap(kKey);
    EXPECT_EQ(log, (Log { "A:key 1,14", "A:key 4,150" }));
    EXPECT_TRUE(scene.controller->commands.empty());

    first.consumes.clear();
    controller.keyPress(kKey, 0);
    EXPECT_EQ(scene.controller->runs(), (Runs { { commandNumber(Command::SelectAll), 1 } }));
}

TEST_F(ToolManager, TheTestToolConsumesNothingAndReturnEndsItForTheDefaultTool)
{
    // Gives the manager a default to go back to when Return ends the test tool.
    makeManipulatorDefault();
    run(Command::TestTool);
    EXPECT_EQ(entries("end"), (Log { "M:end" }));
    EXPECT_EQ(active(), (std::vector<Tool*> { &tools.testTool() }));
    EXPECT_EQ(tools.defaultTool(), &manipulator);

    // Drops the record of the TestTool command itself, so the next comparison sees Delete alone.
    scene.controller->commands.clear();
    controller.keyDelete();
    EXPECT_EQ(scene.controller->runs(), (Runs { { 10, 0 } })) << "Delete reaches the Delete command";
    controller.mousePress(5, 5, 0, 0);
    controller.mouseRelease(5, 5);
    EXPECT_EQ(active(), (std::vector<Tool*> { &tools.testTool() }));

    controller.keyReturn();
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator }));
}

TEST_F(ToolManager, EscapeEndsOnlyTheTemporaryToolsAndIsNeverConsumed)
{
    makeManipulatorDefault();
    // M stands between the two temporary tools, so the ending has to skip an entry in the middle
    // and still reach B.
    activate({ &first, &manipulator, &second });
    controller.keyEscape();
    EXPECT_EQ(log, (Log { "A:end", "B:end" }));
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator }));

    log.clear();
    // Both flags are lowered first, so that finding them raised below shows this very Escape
    // raised them, although no tool ended.
    tools.clearRedrawFlag();
    tools.clearChangedFlag();
    EXPECT_FALSE(tools.onEscapeKey());
    EXPECT_TRUE(log.empty()) << "a transform manipulator stays without being ended";
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator }));
    EXPECT_TRUE(tools.needsRedraw());
    EXPECT_TRUE(tools.hasSceneChanged());

    // Activating A alone drops M from the list but leaves it remembered as the default.
    activate({ &first });
    controller.keyEscape();
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator })) << "the default tool returns to an empty list";
}

TEST_F(ToolManager, AToolThatEndsTheTemporaryToolsWhileOfferedReturnStopsTheOffer)
{
    makeManipulatorDefault();
    activate({ &first, &second, &manipulator });
    first.consumes = { "enter" };
    // The tool shortens the active list from inside the walk over it. B must get its end but no
    // Return, and the walk must not go on through entries that are gone.
    first.onEnter = [&] { tools.endTemporaryTools(); };
    controller.keyReturn();
    EXPECT_EQ(log, (Log { "A:enter", "A:end", "B:end" }));
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator }));
}

TEST_F(ToolManager, EveryToolEndsOnceWhenAnEndEndsTheTemporaryTools)
{
    makeManipulatorDefault();
    activate({ &first, &second });
    // A's end calls back into the manager while it is still ending tools. Each tool must log one
    // end, and the list must stay empty, although endTemporaryTools on its own would bring M back.
    first.onEnd = [&] { tools.endTemporaryTools(); };
    tools.endAllTools();
    EXPECT_EQ(log, (Log { "A:end", "B:end" }));
    EXPECT_TRUE(active().empty());

    // The same re-entry with the calling tool last and with endTemporaryTools as the outer call,
    // which does restore M.
    activate({ &second, &first });
    log.clear();
    tools.endTemporaryTools();
    EXPECT_EQ(log, (Log { "B:end", "A:end" }));
    EXPECT_EQ(active(), (std::vector<Tool*> { &manipulator }));
}

TEST_F(ToolManager, TheDefaultToolIsTheFirstActiveTransformManipulatorRemembered)
{
    RecordingTool& otherManipulator = third;
    // Turns C into a second manipulator, so its log entries still begin with C.
    otherManipulator.transform = true;
    activate({ &first });
    tools.rememberDefaultTool();
    EXPECT_EQ(tools.defaultTool(), &tools.moveManipulator()) << "a temporary tool never becomes the default";
    tools.endTemporaryTools();
    EXPECT_EQ(active(), (std::vector<Tool*> { &tools.moveManipulator() }))
        << "the first default is the move manipulator";

    // Two manipulators are active and C comes before M, so C is remembered; A is passed over
    // although it is first.
    activate({ &first, &otherManipulator, &manipulator });
    tools.rememberDefaultTool();
    EXPECT_EQ(tools.defaultTool(), &otherManipulator);
    EXPECT_TRUE(tools.hasTemporaryTool());
    // The remembered tool is not in this list. Restoring ends M as well as A and leaves C on its
    // own.
    activate({ &manipulator, &first });
    tools.restoreDefaultTool();
    EXPECT_EQ(log, (Log { "M:end", "A:end" }));
    EXPECT_EQ(active(), (std::vector<Tool*> { &otherManipulator }));
    EXPECT_FALSE(tools.hasTemporaryTool());
}

TEST_F(ToolManager, AManipulatorKeyEndsATemporaryToolAloneButWorksBesideOneAmongOthers)
{
    activate({ &first });
    run(Command::RotateManipulatorTool);
    EXPECT_EQ(entries("end"), (Log { "A:end" })) << "the tool alone ends";
    EXPECT_EQ(active(), (std::vector<Tool*> { &tools.rotateManipulator() }));
    EXPECT_EQ(tools.defaultTool(), &tools.moveManipulator()) << "the default stays what it was before the tool";

    // The list is now the rotate manipulator and A. The next manipulator command replaces the
    // manipulator and appends the new one after A, and the replaced one becomes the default.
    tools.appendActiveTool(first);
    log.clear();
    run(Command::ScaleManipulatorTool);
    EXPECT_EQ(entries("end"), Log {}) << "the temporary tool keeps working under the new manipulator";
    EXPECT_EQ(active(), (std::vector<Tool*> { &first, &tools.scaleManipulator() }));
    EXPECT_EQ(tools.defaultTool(), &tools.rotateManipulator());
    // The release of a held key goes back to the default alone, so A leaves the list here too.
    run(Command::ScaleManipulatorTool, kPhaseReleaseHold);
    EXPECT_EQ(active(), (std::vector<Tool*> { &tools.rotateManipulator() })) << "a held key's release";
}

TEST_F(ToolManager, AToolsFlagsRaiseTheManagersAndTheUpdatePassLowersThem)
{
    activate({ &first, &second });
    second.needsRedraw = true;
    const int redraws = window.redraws;
    // The hover raises no flag itself here; the update pass after it collects B's flag, asks for
    // one redraw and lowers the flag at its source.
    controller.mouseHover(1, 1);
    EXPECT_EQ(window.redraws, redraws + 1);
    EXPECT_FALSE(second.needsRedraw);

    second.sceneChanged = true;
    EXPECT_TRUE(tools.hasSceneChanged());
    // Clearing must reach into the tools; a flag left up in B would make hasSceneChanged true
    // again at once.
    tools.clearChangedFlag();
    EXPECT_FALSE(second.sceneChanged);
    EXPECT_FALSE(tools.hasSceneChanged());
}

TEST_F(ToolManager, TheSelectionQuestionsAreAnsweredForAllActiveTools)
{
    activate({});
    EXPECT_EQ(tools.selectionChangeAllowed(), 1);
    EXPECT_TRUE(tools.allowsSelectionModeChange()) << "no tool, nothing refuses";
    EXPECT_FALSE(tools.suppressesSceneUpdate());

    activate({ &first, &second });
    // The questions combine differently: one refusal is enough to block a selection change,
    // whereas a mode change is blocked when no active tool allows it.
    second.selectionChange = false;
    EXPECT_EQ(tools.selectionChangeAllowed(), 0);
    first.selectionModeChange = false;
    EXPECT_TRUE(tools.allowsSelectionModeChange()) << "one tool that allows it is enough";
    second.selectionModeChange = false;
    EXPECT_FALSE(tools.allowsSelectionModeChange());
    second.suppressUpdate = true;
    EXPECT_TRUE(tools.suppressesSceneUpdate());

    // A refused change leaves the selection as it was.
    scene.addCube();
    // The cube gives Select All something to pick, so an empty selection shows that B's refusal
    // held.
    run(Command::SelectAll);
    EXPECT_TRUE(controller.selectionManager().selectedObjects().isEmpty());
}

TEST_F(ToolManager, TransformManipulatorsDrawOnTopOnlyWhileShownAndNotSuppressed)
{
    activate({ &first, &manipulator });
    // The ordinary pass leaves transform manipulators out and the on-top pass draws nothing else,
    // so no tool is drawn twice. The 2D and after-frame calls make no such split.
    tools.drawOverlay3D();
    EXPECT_EQ(log, (Log { "A:overlay" }));
    log.clear();
    tools.drawOverlayOnTop();
    EXPECT_EQ(log, (Log { "M:overlay" }));
    log.clear();
    tools.drawOverlay2D();
    tools.afterFrame();
    EXPECT_EQ(log, (Log { "A:overlay2D", "M:overlay2D", "A:afterFrame", "M:afterFrame" }));

    manipulator.activeHandle = true;
    EXPECT_TRUE(tools.hasActiveHandle());
    log.clear();
    tools.setManipulatorsSuppressed(true);
    tools.drawOverlayOnTop();
    EXPECT_TRUE(log.empty());
    // Suppression is lifted before the preference is switched off, so each is shown to hide the
    // manipulator by itself. M still claims an active handle at the end, but a hidden
    // manipulator's handle does not count.
    tools.setManipulatorsSuppressed(false);
    *controller.applicationManager().preferences().prefBoolAddress(SettingsGroup::Display, "Show Manipulators") = false;
    tools.drawOverlayOnTop();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tools.hasActiveHandle());
}

TEST_F(ToolManager, StopDraggingReachesEveryActiveTool)
{
    // A manipulator and a temporary tool are both listed to show that neither kind is filtered
    // out.
    activate({ &first, &manipulator });
    tools.stopDragging();
    EXPECT_EQ(log, (Log { "A:stopDragging", "M:stopDragging" }));
}
