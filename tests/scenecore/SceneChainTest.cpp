// The whole chain from a command through the dispatcher, the object and
// selection managers and both histories to the window's title.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class SceneChain : public ::testing::Test {
protected:
    // Declared before the references below: members are initialised in this order, and each
    // reference is bound through this scene.
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    ControllerWindow& window = scene.window;
    SceneObjectManager& objects = controller.objectManager();
    SceneSelectionManager& selection = controller.selectionManager();
    SceneCommandManager& commands = controller.commandManager();

    void run(int id, int phase = 0) { controller.runCommand(id, String(), phase, 0, 0); }
    void run(Command command, int phase = 0) { run(commandNumber(command), phase); }
    bool modified() { return commands.editHistory().isModified(); }
};

} // namespace

TEST_F(SceneChain, ACubeMadeByCommandIsUndoneAndRedoneWithTheModifiedMark)
{
    controller.applicationManager().sceneDocument().setFileName(String("/scenes/box.vnb"));
    // The saved mark is the base for the later checks: one edit past it adds an asterisk to the
    // title, and undoing back to it takes the asterisk away.
    commands.editHistory().markSaved();
    EXPECT_EQ(window.title, "box.vnb");

    run(Command::Cube);
    ASSERT_EQ(objects.allShapesList().count, 1);
    Shape* cube = objects.allShapesList()[0];
    EXPECT_EQ(cube->faces.count, 6);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_EQ(selection.selectedObjects().count, 1);
    EXPECT_TRUE(cube->isSelected());
    EXPECT_TRUE(modified());
    EXPECT_EQ(window.title, "box.vnb*");
    EXPECT_GE(window.redraws, 1);

    run(Command::FaceSelectionMode);
    // Recorded after the switch to face mode and before the face is picked, so the entry that Undo
    // Selection returns to at the end holds face mode.
    commands.recordSelection();
    Array<Geometry*> face;
    face.append(cube->faces[2]);
    selection.replaceSelection(face);
    ASSERT_EQ(selection.selectedFaces().count, 1);
    EXPECT_EQ(selection.selectedFaces()[0], cube->faces[2]);

    // Picking the face left no step in the edit history, so a single Undo reaches the cube, and
    // the picked face has to leave the selection together with its shape.
    run(Command::Undo);
    EXPECT_TRUE(objects.allShapesList().isEmpty());
    EXPECT_TRUE(selection.selectedFaces().isEmpty());
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
    EXPECT_FALSE(modified());
    EXPECT_EQ(window.title, "box.vnb");

    run(Command::Redo);
    ASSERT_EQ(objects.allShapesList().count, 1);
    // Redo must bring back the very same Shape object, not an equal copy, so pointers taken before
    // the Undo still name it.
    EXPECT_EQ(objects.allShapesList()[0], cube);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_TRUE(modified());
    EXPECT_EQ(window.title, "box.vnb*");

    // Undo Selection goes back to the face mode the selection was recorded in.
    run(Command::UndoSelection);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    // Stepping back in the selection history leaves the cube's one edit step in place.
    EXPECT_EQ(commands.editHistory().undoCount(), 1);
}

TEST_F(SceneChain, ACubeMadeWhileFacesAreSelectedBecomesTheOnlySelection)
{
    run(Command::Cube);
    Shape* first = objects.allShapesList()[0];
    run(Command::FaceSelectionMode);
    Array<Geometry*> face;
    face.append(first->faces[0]);
    selection.replaceSelection(face);

    run(Command::Cube);
    ASSERT_EQ(objects.allShapesList().count, 2);
    Shape* second = objects.allShapesList()[1];
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    ASSERT_EQ(selection.selectedObjects().count, 1);
    EXPECT_EQ(selection.selectedObjects()[0], second);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(commands.editHistory().undoCount(), 2);
}

TEST_F(SceneChain, TheCubeTakesItsSizeFromItsOptionsAndAHeldKeyOpensThem)
{
    // The width has to be set before the key goes down; the x extent of 4 at the end shows that
    // the cube took it.
    controller.findPrefItem(groupNumber(SettingsGroup::Cube), "Width")->setFloatValue(4);
    KeyBinding binding;
    binding.key = 'C';
    binding.command = 108;
    controller.applicationManager().bindings().keys.append(binding);
    controller.keyPress('C', 0);
    controller.keyRepeat('C', 0);
    controller.keyReleaseAfterHold('C');
    // The bound command 108 runs with 1 for the press, 2 for the repeat and 3 for the release; the
    // run of 164 comes ahead of the release's.
    EXPECT_EQ(scene.controller->runs(),
        (std::vector<std::pair<int, int>> { { 108, 1 }, { 108, 2 }, { 164, 0 }, { 108, 3 } }));
    // Three runs of 108 leave just one cube: holding and releasing the key must not add another.
    ASSERT_EQ(objects.allShapesList().count, 1);
    EXPECT_FLOAT_EQ(objects.boundsMax().x - objects.boundsMin().x, 4);
}
