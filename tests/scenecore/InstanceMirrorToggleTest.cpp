// Instance Mirror Toggle through the dispatcher.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

// Runs one toggle command three times in a fresh scene, with nothing selected, then on a plain
// cube, then on the mirrored cube, expecting a refusal message, a mirror and its removal.
TEST(InstanceMirrorToggle, SwitchesEachSelectedObjectAboutTheChosenAxis)
{
    SettingsGuard guard;
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    auto run = [&](Command command) { scene.controller->runCommand(commandNumber(command), String(), 0, 0, 0); };

    run(Command::InstanceMirrorToggle);
    EXPECT_EQ(scene.window.statusMessages.back(), "You must select at least one object to set instance mirroring");

    *controller.applicationManager().preferences().prefIntAddress(SettingsGroup::InstanceMirror, "Mirror From Axis")
        = 2;
    // No select command follows, so the toggle relies on the new cube being left selected.
    run(Command::Cube);
    Shape* cube = controller.objectManager().shapes3D()[0];
    run(Command::InstanceMirrorToggle);
    // Stops here on failure, since a toggle that did nothing would also pass the final null check.
    ASSERT_NE(cube->mirrorInstance, nullptr);
    // The 2 written to the preference above comes back as the mirror's type.
    EXPECT_EQ(cube->mirrorType, 2);
    run(Command::InstanceMirrorToggle);
    EXPECT_EQ(cube->mirrorInstance, nullptr);
}
