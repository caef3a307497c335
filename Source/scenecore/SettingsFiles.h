// Settings files the user saves and loads through dialogs: one group as a
// preset, the mouse and key bindings, the button pages, and every group at
// once.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/SettingsProblem.h"

class PrefGroup;
class SceneApplicationManager;

class SettingsFiles {
public:
    // The groups, dialogs and messages are the application manager's.
    explicit SettingsFiles(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    SettingsFiles(const SettingsFiles&) = delete;
    SettingsFiles& operator=(const SettingsFiles&) = delete;

    // The preferences folder followed by "Presets/"; a window's presets lie
    // in the folder of its name below it.
    String presetsFolder() const;
    // Presets of one group, through the "Save <command name>" and "Load
    // <command name>" dialogs. Loading reads only that group from the chosen
    // file and answers true only when the whole file was read: false for a
    // cancelled dialog, and for a damaged file, read as far as it is sound,
    // with the problem in the status bar. Saving starts in the start folder,
    // or without one where the dialog last was.
    void savePreferencePreset(int groupId, const String& startFolder);
    bool loadPreferencePreset(int groupId);
    // Reads the one group from a preset file; false, with the reason in the
    // status bar, when the file is missing, unreadable or damaged.
    bool readPresetFile(const String& path, int groupId);
    // Settings files of the bindings, the button pages and every group, each
    // through its "Save …" or "Load …" dialog; a cancelled dialog changes
    // nothing. A loader refuses a file that is damaged or lacks its group,
    // with the reason in the status bar, and then changes nothing.
    void saveMouseSettings();
    void loadMouseSettings();
    // Only the mouse entries the file holds change.
    void loadMouseSettingsFile(const String& path);
    void saveKeyboardSettings();
    void loadKeyboardSettings();
    // The file's key commands replace the present ones.
    void loadKeyboardSettingsFile(const String& path);
    void saveButtonSettings();
    void loadButtonSettings();
    // The file's pages replace the present ones; their images are looked
    // up beside the file first.
    void loadButtonSettingsFile(const String& path);
    // Command::SaveAllSettings: every manager stores its state, then every
    // group but the window states is written.
    void saveAllSettings();
    // Command::LoadAllSettings: every manager stores its state, the file's
    // groups (not the window states) are read, then every manager applies
    // them; what the file lacks keeps the present state.
    void loadAllSettings();

private:
    Array<PrefGroup*> groupsLoadedTogether() const;
    void saveGroupsAs(const String& title, const Array<PrefGroup*>& list, const String& startFolder = String());
    // True for a sound file; otherwise shows why and answers false.
    bool refuseUnlessSound(const SettingsReadResult& check);
    // Reads the one group from a sound file that holds it.
    bool readGroupFile(const String& path, SettingsGroup group);

    SceneApplicationManager& application;
};
