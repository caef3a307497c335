// Presets: one preference group saved to and loaded from a settings file.
#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"

namespace {

StringArray presetFileTypes()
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

} // namespace

String SceneApplicationManager::presetsFolder() const
{
    return preferencesFolder().concat("Presets/");
}

void SceneApplicationManager::savePreferencePreset(int groupId)
{
    const String path = saveFileDialog(presetDialogTitle("Save ", groupId), presetFileTypes(), String(), String());
    if (path.isEmpty())
        return;
    Array<PrefGroup*> list;
    list.append(preferenceGroup(groupId));
    if (!writeSettingsFile(list, path))
        showMessage(String::format("The preset could not be saved to %s", path.c_str()), 0);
}

bool SceneApplicationManager::loadPreferencePreset(int groupId)
{
    const String path = openFileDialog(presetDialogTitle("Load ", groupId), presetFileTypes(), String());
    if (path.isEmpty())
        return false;
    readPresetFile(path, groupId);
    return true;
}

bool SceneApplicationManager::readPresetFile(const String& path, int groupId)
{
    Array<PrefGroup*> filter;
    filter.append(preferenceGroup(groupId));
    SettingsReadResult result;
    const bool read = readSettingsFile(path, filter, &result);
    if (read && result.problem == SettingsProblem::None)
        return true;
    if (result.problem == SettingsProblem::None)
        result.problem = SettingsProblem::Unreadable;
    showMessage(settingsProblemText(result), 0);
    return false;
}
