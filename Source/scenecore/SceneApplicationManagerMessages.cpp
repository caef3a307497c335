// Messages and questions to the user, and what the core asks of the main
// window directly.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoApplicationWindow.h"

// Passes text, questions and window requests from the core to mainWindow. Level 0 goes to the
// status line and level 3 to a message box; other levels show nothing.
void SceneApplicationManager::showMessage(const String& text, int level)
{
    if (level == 0) {
        mainWindow->showStatusMessage(text);
    } else if (level == 3) {
        requestRedraw();
        mainWindow->messageBox(text, true);
    }
}

int SceneApplicationManager::askUser(const String& text, int kind)
{
    requestRedraw();
    // Only kind 1 sets the flag that showMessage also sets for its box. The answer is returned
    // unchanged, and callers compare it with kAnswerYes.
    return mainWindow->messageBox(text, kind == 1);
}

void SceneApplicationManager::showHelpText(int commandId)
{
    mainWindow->showHelpText(commandId);
}

void SceneApplicationManager::setViewportCursor(int cursor)
{
    mainWindow->setViewportCursor(cursor);
}

void SceneApplicationManager::showContextMenu()
{
    mainWindow->showContextMenu(StringArray());
}

void SceneApplicationManager::closeMainWindow()
{
    mainWindow->close();
}

void SceneApplicationManager::openOnlineManual()
{
    mainWindow->openUrl(String("https://www.brenhollow.com/vanto/manual_referral"));
}

void SceneApplicationManager::showAbout()
{
    // Kind 1 because this is a notice, not a question; the answer is dropped.
    askUser(String(kProductTitle).concat("\n\nPolygon and subdivision surface modeling.\n"
                                           "Built with Qt, OpenGL and libtiff."),
        1);
}
