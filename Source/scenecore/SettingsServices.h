// What the settings windows (the options forms and the key, mouse and button
// editors) and the window base may read and change of the program's
// settings: their one door to the application manager. A change that shows
// in the views ends with one redraw, so a window never draws by hand.
#pragma once

#include "core/String.h"
#include "prefs/SettingsGroupIds.h"

#include <functional>

class InputBindings;
class OnScreenButtons;
class PrefGroup;

// The settings a window loads and saves as a file of its own.
enum class SettingsFileKind {
    Keys,
    Mouse,
    Buttons,
};

class SettingsServices {
public:
    virtual ~SettingsServices() = default;

    // Readings. A group missing from the settings is made with its
    // defaults, as the application manager's getters do.
    virtual int prefInt(SettingsGroup group, const char* item) const = 0;
    virtual PrefGroup* preferenceGroup(int groupId) const = 0;
    // The preferences folder followed by "Presets/"; a window's presets lie
    // in the folder of its name below it.
    virtual String presetsFolder() const = 0;
    virtual String buttonImagesFolder() const = 0;
    // Whether the user answers yes to the question.
    virtual bool userAgrees(const String& question) const = 0;

    // A command of an options form, run as from a menu.
    virtual void runCommand(int commandId) = 0;
    // A group's presets, through the dialogs or from a preset file. What
    // is read is applied by the group's apply command, then drawn. Saving
    // starts in the start folder, or without one where it last did.
    virtual void loadGroupPreset(const PrefGroup& group) = 0;
    virtual void readGroupPresetFile(const PrefGroup& group, const String& path) = 0;
    virtual void saveGroupPreset(const PrefGroup& group, const String& startFolder) = 0;

    // The key, mouse and button settings, each through its dialogs or from
    // a preset file; button pages read are drawn.
    virtual void loadSettings(SettingsFileKind kind) = 0;
    virtual void readSettingsFile(SettingsFileKind kind, const String& path) = 0;
    virtual void saveSettings(SettingsFileKind kind) = 0;

    // The key bound to a command (false when none), and binding one; a key
    // of -1 unbinds the command.
    virtual bool keyForCommand(int commandId, int& key, int& modifiers) const = 0;
    virtual void assignShortcut(int commandId, int key, int modifiers) = 0;
    // The mouse table the mouse editor reads and writes in place.
    virtual InputBindings& bindings() const = 0;

    // The on-screen button pages, which the button editor reads and edits
    // in place. Each edit runs inside changeButtons, which lays the pages
    // out again and draws once.
    virtual OnScreenButtons& onScreenButtons() const = 0;
    virtual void changeButtons(const std::function<void()>& change) = 0;
};
