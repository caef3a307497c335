// The close sequence: the save question, then every manager's shut-down,
// the settings file and the dock layout file.
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/UndoHistory.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {
}

bool SceneController::closeRequested()
{
    if (commands->editHistory().isModified()) {
        application->redrawNow();
        const int answer = application->askUser(String("Save current file before closing?"), 0);
        if (answer == kAnswerCancel)
            return false;
        // A save that did not happen (failed, cancelled in its dialog) leaves
        // the history modified, and closing then would lose the edits.
        if (answer == kAnswerYes) {
            application->runCommand(commandNumber(Command::SaveScene), String(), kPhaseDirect, 0, 0);
            if (commands->editHistory().isModified())
                return false;
        }
    }
    for (SceneManager* manager : startOrder)
        manager->shutdown();
    application->saveSettingsAndLayout();
    return true;
}
