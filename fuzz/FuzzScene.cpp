// The one scene core of a scene-file fuzz target.
#include "FuzzScene.h"

#include "FuzzScratch.h"
#include "scenecore/SceneController.h"

SceneController& startedFuzzScene()
{
    static SceneController* controller = [] {
        useScratchDocumentsFolder();
        SceneController* made = new SceneController(nullptr);
        made->initialize();
        return made;
    }();
    return *controller;
}
