// Construction of the application manager, its folders, redraw and questions.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/DocumentsFolder.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

VantoApplicationWindow& bareWindow()
{
    static VantoApplicationWindow window;
    return window;
}

} // namespace

SceneApplicationManager::SceneApplicationManager(VantoApplicationWindow* window)
    : mainWindow(window ? window : &bareWindow()), inputBindings(new InputBindings),
      userDataFolder(dataFolderUnder(documentsFolder()))
{
}

SceneApplicationManager::~SceneApplicationManager()
{
    for (PrefGroup* group : groups)
        delete group;
    delete inputBindings;
}

String SceneApplicationManager::preferencesFolder() const
{
    return userDataFolder.concat("Preferences/");
}

String SceneApplicationManager::settingsFilePath() const
{
    return preferencesFolder().concat("vantodata.vnp");
}


int SceneApplicationManager::askUser(const String& text, int kind)
{
    requestRedraw();
    return mainWindow->messageBox(text, kind == 1);
}
