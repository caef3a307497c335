// A whole scene core drawing into the GL test window: the display manager's
// window is the test window, so frames and picks can be read back.
#pragma once

#include "core/Face.h"
#include "display/SceneDisplayManager.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "support/GLTestContext.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <memory>

class DisplaySceneTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        createTessellator();
        scene = std::make_unique<SceneFixture>();
        controller().resize(GLTestContext::kWidth, GLTestContext::kHeight, 1);
        controller().applicationManager().updateManagers();
    }
    void TearDown() override { scene.reset(); }

    SceneController& controller() { return *scene->controller; }
    SceneDisplayManager& display() { return controller().displayManager(); }
    SceneObjectManager& objects() { return controller().objectManager(); }
    SceneSelectionManager& selection() { return controller().selectionManager(); }

    SettingsGuard guard;
    std::unique_ptr<SceneFixture> scene;
};
