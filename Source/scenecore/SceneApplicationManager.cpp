// Construction of the application manager, its folders and the scene-wide
// clean-up of the file formats.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/DocumentsFolder.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/ProgressReporter.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "shapes/Shape.h"

namespace {

VantoApplicationWindow& bareWindow()
{
    static VantoApplicationWindow window;
    return window;
}

} // namespace

SceneApplicationManager::SceneApplicationManager(VantoApplicationWindow* window)
    : mainWindow(window ? window : &bareWindow()), inputBindings(new InputBindings),
      userDataFolder(dataFolderUnder(documentsFolder())), lastAutosave(std::time(nullptr))
{
    if (window)
        progressReporter().attachWindow(window);
}

SceneApplicationManager::~SceneApplicationManager()
{
    progressReporter().detachWindow(mainWindow);
    for (PrefGroup* group : groups)
        delete group;
    delete inputBindings;
}

String SceneApplicationManager::preferencesFolder() const
{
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

bool SceneApplicationManager::removeDegenerateFaces()
{
    for (Shape* shape : objectManagerOf(*managerTable()).allShapesList())
        shape->removeDegenerateFaces();
    return true;
}
