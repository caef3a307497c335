// The main window's folders, files, title, key bindings and menu commands.
#include "scenecore/SceneMainWindowServices.h"

#include "scenecore/CommandPhase.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"

// Each call from the main window is passed straight on to the controller or to what its
// application manager holds: the folders, the scene document, the tool windows and the key
// bindings. Nothing is computed or stored on the way.
String SceneMainWindowServices::helpFolder() const
{
    return controller.applicationManager().helpFolder();
}

String SceneMainWindowServices::primitivesFolder() const
{
    return controller.applicationManager().primitivesFolder();
}

String SceneMainWindowServices::preferencesFolder() const
{
    return controller.applicationManager().preferencesFolder();
}

StringArray SceneMainWindowServices::recentFiles() const
{
    // The document hands out a reference to its own list; returning by value gives the window a
    // copy that later opens and saves do not alter.
    return controller.applicationManager().sceneDocument().recentFiles();
}

void SceneMainWindowServices::openScene(const String& path)
{
    // The true puts the opened file among the recent files. The result is dropped because the
    // document tells the user about a failure itself.
    controller.applicationManager().sceneDocument().openScene(path, true);
}

void SceneMainWindowServices::updateWindowTitle()
{
    controller.applicationManager().sceneDocument().updateWindowTitle();
}

void SceneMainWindowServices::redrawNow()
{
    controller.applicationManager().redrawNow();
}

void SceneMainWindowServices::runChosenCommand(int commandId)
{
    controller.runChosenCommand(commandId);
}

void SceneMainWindowServices::runDirectly(int commandId)
{
    // Runs with an empty text argument and the direct phase, where runChosenCommand leaves such
    // choices to the controller.
    controller.runCommand(commandId, String(), kPhaseDirect, 0, 0);
}

VantoWindow* SceneMainWindowServices::toolWindow(ToolWindowEntry entry) const
{
    return controller.applicationManager().toolWindows().window(entry);
}

bool SceneMainWindowServices::keyForCommand(int commandId, int& key, int& modifiers) const
{
    return controller.applicationManager().bindings().keyForCommand(commandId, key, modifiers);
}

int SceneMainWindowServices::commandForKey(int key, int modifiers) const
{
    return controller.applicationManager().bindings().commandForKey(key, modifiers);
}

void SceneMainWindowServices::assignShortcut(int commandId, int key, int modifiers)
{
    controller.applicationManager().bindings().assignShortcut(commandId, key, modifiers);
}
