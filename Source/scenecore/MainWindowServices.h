// What the main window reads of the program and asks of it beside running
// commands (the folders its menus list, the recent files, the title, the
// key bindings its menus show and change, the check marks): its one door
// to the managers, as the settings windows have SettingsServices and the
// tool windows WindowServices.
#pragma once

#include "core/String.h"
#include "core/StringArray.h"
#include "scenecore/MenuCheckStates.h"
#include "scenecore/ToolWindowSet.h"

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The data folder's "Help/", "Primitives/" and "Preferences/".
    virtual String helpFolder() const = 0;
    virtual String primitivesFolder() const = 0;
    virtual String preferencesFolder() const = 0;
    // Newest first.
    virtual StringArray recentFiles() const = 0;
    // Opens the scene file as a recent file is opened; a file that fails to
    // load is reported to the user and leaves the open scene.
    virtual void openScene(const String& path) = 0;
    // The file name part of the scene file, with "*" while it is modified.
    virtual void updateWindowTitle() = 0;
    // Draws the views at once.
    virtual void redrawNow() = 0;
    // A command chosen from a menu: announced as a pressed key's is, then
    // run directly.
    virtual void runChosenCommand(int commandId) = 0;
    // A command the menus run for a key they keep for themselves.
    virtual void runDirectly(int commandId) = 0;
    virtual VantoWindow* toolWindow(ToolWindowEntry entry) const = 0;

    // The key bound to a command (false when none), the command bound to a
    // key (-1 when none), and binding one, after asking before the key is
    // taken from another command.
    virtual bool keyForCommand(int commandId, int& key, int& modifiers) const = 0;
    virtual int commandForKey(int key, int modifiers) const = 0;
    virtual void assignShortcut(int commandId, int key, int modifiers) = 0;

    // What the menus' check marks show now.
    virtual MenuCheckStates menuCheckStates() const = 0;
    // What picks the context menu: the space the user works in and the
    // selection mode.
    virtual bool inUvSpace() const = 0;
    virtual int selectionMode() const = 0;
};
