// Settings files the user saves and loads: one group as a preset, the mouse
// and key bindings, the button pages, and every group at once.
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

StringArray settingsFileTypes()
{
    StringArray types;
    types.append(String("vnp"));
    types.append(String("Vanto Preferences"));
    return types;
}

String presetDialogTitle(const char* verb, int groupId)
{
    return String(verb).concat(String(commandName(groupId)));
}

Array<PrefGroup*> oneGroup(PrefGroup* group)
{
    Array<PrefGroup*> list;
    list.append(group);
    return list;
}

} // namespace

String SceneApplicationManager::presetsFolder() const
{
    return preferencesFolder().concat("Presets/");
}

void SceneApplicationManager::savePreferencePreset(int groupId)
{
    saveGroupsAs(presetDialogTitle("Save ", groupId), oneGroup(preferenceGroup(groupId)));
}

bool SceneApplicationManager::loadPreferencePreset(int groupId)
{
    const String path = openFileDialog(presetDialogTitle("Load ", groupId), settingsFileTypes(), String());
    if (path.isEmpty())
        return false;
    return readPresetFile(path, groupId);
}

bool SceneApplicationManager::readPresetFile(const String& path, int groupId)
{
    SettingsReadResult result;
    const bool read = readSettingsFile(path, oneGroup(preferenceGroup(groupId)), &result);
    if (read && result.problem == SettingsProblem::None)
        return true;
    if (result.problem == SettingsProblem::None)
        result.problem = SettingsProblem::Unreadable;
    showMessage(settingsProblemText(result), 0);
    return false;
}

void SceneApplicationManager::saveMouseSettings()
{
    saveGroupsAs(String("Save Mouse Settings"), oneGroup(preferenceGroup(SettingsGroup::MouseSettings)));
}

void SceneApplicationManager::loadMouseSettings()
{
    loadMouseSettingsFile(openFileDialog(String("Load Mouse Settings"), settingsFileTypes(), String()));
}

void SceneApplicationManager::loadMouseSettingsFile(const String& path)
{
    // The group's items are the mouse table itself: reading sets the bindings.
    if (!path.isEmpty())
        readGroupFile(path, SettingsGroup::MouseSettings);
}

void SceneApplicationManager::saveKeyboardSettings()
{
    storeKeyCommands();
    saveGroupsAs(String("Save Keyboard Settings"), oneGroup(preferenceGroup(SettingsGroup::KeyboardSettings)));
}

void SceneApplicationManager::loadKeyboardSettings()
{
    loadKeyboardSettingsFile(openFileDialog(String("Load Keyboard Settings"), settingsFileTypes(), String()));
}

void SceneApplicationManager::loadKeyboardSettingsFile(const String& path)
{
    // The reader empties the key list and the group when it meets the group,
    // so the file's keys replace the present ones.
    if (!path.isEmpty() && readGroupFile(path, SettingsGroup::KeyboardSettings))
        applyKeyCommands();
}

void SceneApplicationManager::saveButtonSettings()
{
    storeButtonPages();
    saveGroupsAs(String("Save Button Settings"), oneGroup(preferenceGroup(SettingsGroup::ButtonSettings)));
}

void SceneApplicationManager::loadButtonSettings()
{
    loadButtonSettingsFile(openFileDialog(String("Load Button Settings"), settingsFileTypes(), String()));
}

void SceneApplicationManager::loadButtonSettingsFile(const String& path)
{
    // The reader empties the group when it meets it; the pages are rebuilt
    // only then, so a file without pages leaves the present ones.
    if (path.isEmpty() || !readGroupFile(path, SettingsGroup::ButtonSettings))
        return;
    applyButtonPages(path.directory());
    redrawNow();
}

void SceneApplicationManager::saveAllSettings()
{
    for (SceneManager* manager : managerList())
        manager->writeSettings();
    saveGroupsAs(String("Save Preferences"), groupsLoadedTogether());
}

void SceneApplicationManager::loadAllSettings()
{
    requestRedraw();
    const String path = openFileDialog(String("Load Preferences"), settingsFileTypes(), String());
    if (path.isEmpty() || !refuseUnlessSound(checkSettingsFile(path)))
        return;
    // Stored first, so that what the file lacks keeps the present state
    // when every manager applies the groups again.
    for (SceneManager* manager : managerList())
        manager->writeSettings();
    readSettingsFile(path, groupsLoadedTogether());
    for (SceneManager* manager : managerList())
        manager->readSettings();
    redrawNow();
}

Array<PrefGroup*> SceneApplicationManager::groupsLoadedTogether() const
{
    // Which tool windows are open belongs to this run, not to a settings set.
    Array<PrefGroup*> list;
    for (PrefGroup* group : groups)
        if (group->id() != groupNumber(SettingsGroup::WindowStates))
            list.append(group);
    return list;
}

void SceneApplicationManager::saveGroupsAs(const String& title, const Array<PrefGroup*>& list)
{
    const String path = saveFileDialog(title, settingsFileTypes(), String(), String());
    if (!path.isEmpty())
        writeSettingsOrSay(list, path);
}

bool SceneApplicationManager::refuseUnlessSound(const SettingsReadResult& check)
{
    if (check.problem == SettingsProblem::None)
        return true;
    showMessage(settingsProblemText(check), 0);
    return false;
}

bool SceneApplicationManager::readGroupFile(const String& path, SettingsGroup group)
{
    Array<int> held;
    if (!refuseUnlessSound(checkSettingsFile(path, &held)))
        return false;
    if (!held.contains(groupNumber(group))) {
        showMessage(String("The file holds no ").concat(commandName(groupNumber(group))).concat("."), 0);
        return false;
    }
    return readSettingsFile(path, oneGroup(preferenceGroup(group)));
}
