// A whole scene core in the GL test window seen from the front, 32 pixels
// to the unit unless a fixture asks for finer, and looking at the XY plane,
// for tools driven by the pointer at known world points.
#pragma once

#include "display/Camera.h"
#include "display/Viewport.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/UndoHistory.h"
#include "support/DisplaySceneFixture.h"
#include "tools/SceneToolManager.h"

class FrontViewSceneTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        pane().camera->setOrthoHalfHeight(unitsPerPixel * float(pane().height) / 2);
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    Viewport& pane() { return *display().activeViewport(); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }
    void run(Command command) { controller().runCommand(commandNumber(command), String(), kPhaseDirect, 0, 0); }

    float unitsPerPixel = 0.03125f;
};
