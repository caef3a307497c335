/*
 * Drives a scene controller through its input entry points (keys, mouse buttons, drags, the wheel)
 * and through runCommand, then checks which commands ran and what reached the window. An input is
 * looked up in the application manager's bindings, and the command found runs with a phase number
 * that tells press, repeat and release apart; runs() returns the recorded pairs of command and
 * phase in order. After an input the controller makes an update pass, which redraws if a manager
 * has raised a flag. The start-up tests build their own controller, and the temporary documents
 * folder has to be in place before initialize() reads the settings from it.
 */
#include "scenecore/SceneController.h"

#include "display/SceneDisplayManager.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "support/SceneFixture.h"
#include "tools/SceneToolManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

constexpr int kKey = 'K';

class Controller : public ::testing::Test {
protected:
    // The two references below bind to parts of this fixture, so it has to stay declared first:
    // members are initialised in declaration order.
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    ControllerWindow& window = scene.window;

    // Appends to the live binding list of the application manager, so the next key event already
    // finds the entry. Only key and command are set; the binding answers modifier 0 in the tests
    // below and not modifier 4.
    void bindKey(int key, int command)
    {
        KeyBinding binding;
        binding.key = key;
        binding.command = command;
        controller.applicationManager().bindings().keys.append(binding);
    }
    // The mouse table is indexed by the same pair that mousePress receives as its last two
    // arguments, here 0 and 0. A press with another button or modifier reads another entry.
    void bindLeftButton(int command)
    {
        controller.applicationManager().bindings().mouse[InputBindings::mouseEntry(0, 0)] = command;
    }
};

} // namespace

TEST_F(Controller, EveryManagerListsTheSixInUpdateOrderAndTheTableHoldsThemAtFixedPositions)
{
    SceneManager* const application = &controller.applicationManager();
    SceneManager* const command = &controller.commandManager();
    SceneManager* const display = &controller.displayManager();
    SceneManager* const object = &controller.objectManager();
    SceneManager* const selection = &controller.selectionManager();
    SceneManager* const tool = &controller.toolManager();
    // Two orders are in play. The update order is the list each manager holds, with the
    // application manager first; the start order is the controller's own list, with the
    // application manager last.
    const std::vector<SceneManager*> updateOrder = { application, command, display, object, selection, tool };
    const std::vector<SceneManager*> startOrder = { display, command, object, selection, tool, application };

    // Copied into a vector so that one comparison covers both the length and the order of the
    // list.
    std::vector<SceneManager*> started(controller.managers().begin(), controller.managers().end());
    EXPECT_EQ(started, startOrder);
    for (SceneManager* manager : startOrder) {
        std::vector<SceneManager*> listed(manager->managerList().begin(), manager->managerList().end());
        EXPECT_EQ(listed, updateOrder);
        EXPECT_EQ(manager->managerTable(), &controller.managerTable());
    }
    const ManagerTable& table = controller.managerTable();
    // The positions follow neither of the two orders above. They are written as plain numbers, so
    // renumbering the table fails here even if its named constants move along with it.
    EXPECT_EQ(table.manager(5), command);
    EXPECT_EQ(table.manager(1), tool);
    EXPECT_EQ(table.manager(0), object);
    EXPECT_EQ(table.manager(2), selection);
    EXPECT_EQ(table.manager(3), display);
    EXPECT_EQ(table.manager(4), application);
}

TEST_F(Controller, BuiltInPreferencesExistAndTheWindowSizeReachesTheDisplay)
{
    EXPECT_NE(controller.findPrefItem(groupNumber(SettingsGroup::Cube), "Width"), nullptr);
    EXPECT_EQ(controller.preferenceGroup(164)->id(), 164);
    // Nothing in the test sets a size, so the display manager must already hold 640 by 480 once
    // the fixture has set the controller up.
    EXPECT_EQ(controller.displayManager().windowWidth(), 640);
    EXPECT_EQ(controller.displayManager().windowHeight(), 480);
}

TEST_F(Controller, KeysRunTheirCommandWithThePhasesOfAHoldOrATap)
{
    // The phases read from the recorded pairs: 1 for the press, 2 for a repeat, 3 for the release
    // after a hold, 4 for the release after a tap. A hold with one repeat therefore gives 1, 2, 3
    // and a tap gives 1, 4.
    bindKey(kKey, commandNumber(Command::SelectAll));
    controller.keyPress(kKey, 0);
    controller.keyRepeat(kKey, 0);
    controller.keyReleaseAfterHold(kKey);
    EXPECT_EQ(scene.controller->runs(),
        (Runs { { commandNumber(Command::SelectAll), 1 }, { commandNumber(Command::SelectAll), 2 },
            { commandNumber(Command::SelectAll), 3 } }));

    // The record accumulates over the whole test; without this the tap's two entries would follow
    // the three of the hold.
    scene.controller->commands.clear();
    controller.keyPress(kKey, 0);
    controller.keyReleaseAfterTap(kKey);
    EXPECT_EQ(
        scene.controller->runs(), (Runs { { commandNumber(Command::SelectAll), 1 }, { commandNumber(Command::SelectAll), 4 } }));
}

TEST_F(Controller, AHoldWhoseRepeatRanNothingEndsLikeATapBeforeItsHoldRelease)
{
    // The command started by the press still gets an end. Phase 1 comes from the press, phase 4
    // closes Select All as a tap would, and the hold release then has only "No Function" left to
    // run with phase 3.
    bindKey(kKey, commandNumber(Command::SelectAll));
    controller.keyPress(kKey, 0);
    // The repeat arrives with a modifier that nothing is bound to.
    controller.keyRepeat(kKey, 4);
    controller.keyReleaseAfterHold(kKey);
    EXPECT_EQ(scene.controller->runs(),
        (Runs { { commandNumber(Command::SelectAll), 1 }, { commandNumber(Command::SelectAll), 4 },
            { commandNumber(Command::NoFunction), 3 } }));
}

TEST_F(Controller, AnUnboundKeyRunsNothing)
{
    controller.keyPress(kKey, 0);
    controller.keyReleaseAfterTap(kKey);
    // The tap release offers the pending "No Function" and nothing else.
    EXPECT_EQ(scene.controller->runs(), (Runs { { commandNumber(Command::NoFunction), 4 } }));
}

TEST_F(Controller, AClickRunsTheBoundCommandOnceAndADragRunsItAgainAtTheRelease)
{
    bindLeftButton(commandNumber(Command::SelectAll));
    controller.mousePress(10, 20, 0, 0);
    controller.mouseRelease(10, 20);
    // An assertion that stops the test, because the lines below index entry 0 and would read past
    // the end of an empty record.
    ASSERT_EQ(scene.controller->commands.size(), 1u);
    EXPECT_EQ(scene.controller->runs(), (Runs { { commandNumber(Command::SelectAll), 1 } }));
    EXPECT_EQ(scene.controller->commands[0].x, 10);
    EXPECT_EQ(scene.controller->commands[0].y, 20);

    // The drag adds no entry of its own. The press at (10, 20) gives phase 1 and the release at
    // (50, 60) gives phase 3, so entry 1 must carry x 50, the point of release, and not 30 from
    // the drag.
    scene.controller->commands.clear();
    controller.mousePress(10, 20, 0, 0);
    controller.mouseDrag(30, 40);
    controller.mouseRelease(50, 60);
    EXPECT_EQ(
        scene.controller->runs(), (Runs { { commandNumber(Command::SelectAll), 1 }, { commandNumber(Command::SelectAll), 3 } }));
    EXPECT_EQ(scene.controller->commands[1].x, 50);

    // The drag ended the pending press: a plain release afterwards runs nothing.
    scene.controller->commands.clear();
    controller.mouseDrag(1, 1);
    controller.mouseRelease(1, 1);
    EXPECT_TRUE(scene.controller->commands.empty());
}

TEST_F(Controller, AnUnboundPressRunsNothingAndLeavesRepeatAlone)
{
    // Gives the controller a command to repeat before the unbound inputs arrive. The record is
    // then cleared so that only those inputs can fill it, and the 35 read at the end is the repeat
    // command they must leave in place.
    controller.runCommand(commandNumber(Command::ObjectSelectionMode), String(), 0, 0, 0);
    scene.controller->commands.clear();
    // Relies on the fixture's bindings having no command for button 2 or for wheel entry 5 when
    // the modifier is 0. A default binding added there would break the test.
    controller.mousePress(10, 20, 2, 0);
    controller.mouseDrag(30, 40);
    controller.mouseRelease(30, 40);
    controller.mouseWheel(5, 5, 5, 0);
    EXPECT_TRUE(scene.controller->commands.empty());
    EXPECT_EQ(controller.commandManager().repeatCommand(), 35);
}

TEST_F(Controller, TheWheelRunsItsBindingWithPhaseOne)
{
    // The wheel shares the table of the mouse buttons: entry 5 with modifier 1 matches the last
    // two arguments of mouseWheel, while 3 and 4 are the position. There is no release, so a
    // single run with phase 1 is all that is recorded.
    controller.applicationManager().bindings().mouse[InputBindings::mouseEntry(5, 1)]
        = commandNumber(Command::SelectAll);
    controller.mouseWheel(3, 4, 5, 1);
    EXPECT_EQ(scene.controller->runs(), (Runs { { commandNumber(Command::SelectAll), 1 } }));
}

TEST_F(Controller, BackspaceWithNoToolRunsDeleteDirectly)
{
    // Phase 0 sets this run apart from one that came through a binding, which carries 1 to 4.
    // Return and Escape have no such direct command when no tool is active.
    controller.keyDelete();
    EXPECT_EQ(scene.controller->runs(), (Runs { { 10, 0 } }));
    scene.controller->commands.clear();
    controller.keyReturn();
    controller.keyEscape();
    EXPECT_TRUE(scene.controller->commands.empty());
}

// The window only hears what became of a command: its status text and the
// redraw. It takes no part in running the command a key is bound to.
TEST(ControllerCommands, AKeysCommandRunsInTheCoreAndTheWindowIsToldTheStatusAndTheRedraw)
{
    // The order of these locals matters. The folder hook must be active before initialize(), and
    // destruction runs in reverse, so the controller goes before the window it points to and the
    // folder goes last.
    TemporaryFolder documents;
    ScopedDocumentsFolder hook(documents.path());
    ScriptedApplicationWindow window;
    SceneController controller(&window);
    controller.initialize();
    KeyBinding binding;
    binding.key = kKey;
    binding.command = commandNumber(Command::Cube);
    controller.applicationManager().bindings().keys.append(binding);
    // Forgets any redraw counted so far, so the check at the end can only be met by the key.
    window.redraws = 0;

    controller.keyPress(kKey, 0);
    controller.keyReleaseAfterTap(kKey);
    // The tap runs the command with two phases, yet exactly one cube may come of it.
    EXPECT_EQ(controller.objectManager().shapes3D().count, 1);
    EXPECT_THAT(window.statusMessages, ::testing::Contains("Cube"));
    EXPECT_GT(window.redraws, 0);
}

TEST(ControllerStart, DrawsNoFrameBeforeItsStartUpHasReturned)
{
    TemporaryFolder documents;
    ScopedDocumentsFolder hook(documents.path());
    const std::string preferences = documents.path() + "Vanto Data/Preferences/";
    // The quotes keep the space in the folder name within one shell argument. A failed mkdir stops
    // the test here rather than showing up later as a missing setting.
    ASSERT_EQ(std::system(("mkdir -p '" + preferences + "'").c_str()), 0);
    // Sets one value in group 161, the group read back below as SoftSelection. The 7.5 differs
    // from the default radius of 2, and binary floating point holds it exactly, so a plain
    // equality check works.
    writeWholeFile(preferences + "vantodata.vnp",
        "<preffile>\n<prefgrp name=\"Soft Selection Options\" id=\"161\">\n"
        "<item type=\"float\" name=\"Radius\" val=\"7.5\"></item>\n"
        "</prefgrp>\n</preffile>\n");

    ControllerWindow window;
    SceneController controller(&window);
    controller.initialize();
    EXPECT_EQ(window.redraws, 0);
    // Proof that the file was read: its value replaced the default.
    EXPECT_EQ(controller.applicationManager().preferences().prefFloat(SettingsGroup::SoftSelection, "Radius"), 7.5f);

    // Shows that the window does count frames, so the zero above means that none was drawn.
    controller.applicationManager().redrawNow();
    EXPECT_EQ(window.redraws, 1);
}

// The start-up always completes; a settings file that is there but cannot
// be used is named in the status bar, while a missing one is a first start.
TEST(ControllerStart, ASettingsFileThatCannotBeUsedIsReportedAndTheStartGoesOn)
{
    const std::string setsRadius = "<preffile>\n<prefgrp name=\"\" id=\"161\">\n"
                                   "<item type=\"float\" name=\"Radius\" val=\"7.5\"></item>\n";
    const struct {
        const char* name;
        std::string file; // written as the settings file; "/" makes it a folder, "" leaves it out
        // Compared as a whole list, so an empty one demands that no message was shown at all.
        std::vector<std::string> messages;
        // The radius expected after the start: 7.5 wherever the item was complete, even if damage
        // follows it, and the default of 2 otherwise.
        float radius;
    } cases[] = {
        { "first start", "", {}, 2 },
        { "sound", setsRadius + "</prefgrp>\n</preffile>\n", {}, 7.5f },
        { "truncated", setsRadius + "<item type=\"int\" na",
            { "The settings file is damaged at line 4; the settings it could not read were left unchanged." }, 7.5f },
        { "empty", "\n", { "The settings file holds no settings." }, 2 },
        { "a folder", "/",
            { "The settings file is not a regular file (a folder, a device or a pipe); nothing was read." }, 2 },
    };
    for (const auto& c : cases) {
        // Each case gets a new folder; otherwise the settings of one case would still be there for
        // the next.
        TemporaryFolder documents;
        ScopedDocumentsFolder hook(documents.path());
        const std::string preferences = documents.path() + "Vanto Data/Preferences/";
        ASSERT_EQ(std::system(("mkdir -p '" + preferences + "'").c_str()), 0);
        if (c.file == "/")
            ASSERT_EQ(std::system(("mkdir '" + preferences + "vantodata.vnp'").c_str()), 0);
        else if (!c.file.empty())
            writeWholeFile(preferences + "vantodata.vnp", c.file);

        ControllerWindow window;
        SceneController controller(&window);
        controller.initialize();
        EXPECT_EQ(window.statusMessages, c.messages) << c.name;
        EXPECT_EQ(
            controller.applicationManager().preferences().prefFloat(SettingsGroup::SoftSelection, "Radius"), c.radius)
            << c.name;
        // None of the files mentions this setting, so its default of 12 must survive a sound, a
        // damaged and an absent file alike.
        EXPECT_EQ(controller.applicationManager().preferences().prefInt(SettingsGroup::Sphere, "Sections"), 12)
            << c.name;
    }
}

TEST_F(Controller, TheUpdatePassRedrawsOnlyWhenAManagerAskedForIt)
{
    // Running a command does not draw by itself: no flag is raised here, so the count stays at 0.
    controller.runCommand(9000, String(), 0, 0, 0);
    EXPECT_EQ(window.redraws, 0);
    // Raising the flag draws nothing yet. The next input, here a hover, ends in the update pass
    // that draws once and lowers the flag.
    controller.toolManager().requestRedraw();
    controller.mouseHover(1, 1);
    EXPECT_EQ(window.redraws, 1);
    EXPECT_FALSE(controller.toolManager().needsRedraw());
    // A changed scene is a second reason to redraw, with a flag of its own that the pass also
    // lowers.
    controller.objectManager().markSceneChanged();
    controller.mouseHover(1, 1);
    EXPECT_EQ(window.redraws, 2);
    EXPECT_FALSE(controller.objectManager().hasSceneChanged());
}

TEST_F(Controller, UndoRedrawsInsideTheCommandAndOnceMoreAfterIt)
{
    // No edit was recorded beforehand, and the two redraws still come: one from the command and
    // one from the update pass that follows it.
    controller.runCommand(commandNumber(Command::Undo), String(), 0, 0, 0);
    EXPECT_EQ(window.redraws, 2);
}
