// Construction of the application manager and its folders.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/CommandCatalogue.h"
#include "scenecore/DocumentsFolder.h"
#include "scenecore/ProgressReporter.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

VantoApplicationWindow& bareWindow()
{
    static VantoApplicationWindow window;
    return window;
}

} // namespace

SceneApplicationManager::SceneApplicationManager(VantoApplicationWindow* window)
    : mainWindow(window ? window : &bareWindow())
    , preferenceStore(commandName)
    , userDataFolder(dataFolderUnder(documentsFolder()))
{
    if (window)
        progressReporter().attachWindow(window);
}

SceneApplicationManager::~SceneApplicationManager()
{
    progressReporter().detachWindow(mainWindow);
}

String SceneApplicationManager::preferencesFolder() const
{
    // The closing "/" is needed, since callers append the next name directly.
    return userDataFolder.concat("Preferences/");
}

String SceneApplicationManager::buttonImagesFolder() const
{
    return preferencesFolder().concat("Buttons/");
}

String SceneApplicationManager::primitivesFolder() const
{
    return userDataFolder.concat("Primitives/");
}

String SceneApplicationManager::helpFolder() const
{
    return userDataFolder.concat("Help/");
}

String SceneApplicationManager::settingsFilePath() const
{
    return preferencesFolder().concat("vantodata.vnp");
}
