// Instance Mirror Toggle through the dispatcher.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

TEST(InstanceMirrorToggle, SwitchesEachSelectedObjectAboutTheChosenAxis)
{
    SettingsGuard guard;
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    auto run = [&](int id) { scene.controller->runCommand(id, String(), 0, 0, 0); };

    run(182);
    EXPECT_EQ(scene.window.statusMessages.back(), "You must select at least one object to set instance mirroring");

    *controller.applicationManager().prefIntAddress(124, "Mirror From Axis") = 2;
    run(108);
    Shape* cube = controller.objectManager().shapes3D()[0];
    run(182);
    ASSERT_NE(cube->mirrorInstance, nullptr);
    EXPECT_EQ(cube->mirrorType, 2);
    run(182);
    EXPECT_EQ(cube->mirrorInstance, nullptr);
}
