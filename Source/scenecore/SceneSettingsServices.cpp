// The settings windows' readings, presets, bindings and button pages.
#include "scenecore/SceneSettingsServices.h"

#include "display/OnScreenButtons.h"
#include "display/SceneDisplayManager.h"
#include "prefs/PrefGroup.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SettingsFiles.h"

int SceneSettingsServices::prefInt(SettingsGroup group, const char* item) const
{
    return application.prefInt(group, item);
}

PrefGroup* SceneSettingsServices::preferenceGroup(int groupId) const
{
    return application.preferenceGroup(groupId);
}

String SceneSettingsServices::presetsFolder() const
{
    return application.settingsFiles().presetsFolder();
}

String SceneSettingsServices::buttonImagesFolder() const
{
    return application.buttonImagesFolder();
}

bool SceneSettingsServices::userAgrees(const String& question) const
{
    return application.askUser(question, 0) == 1;
}

void SceneSettingsServices::runCommand(int commandId)
{
    application.runCommand(commandId, String(), kPhaseDirect, 0, 0);
}

void SceneSettingsServices::applyReadGroup(const PrefGroup& group)
{
    if (group.applyCommandId() != -1)
        runCommand(group.applyCommandId());
    application.redrawNow();
}

void SceneSettingsServices::loadGroupPreset(const PrefGroup& group)
{
    application.settingsFiles().loadPreferencePreset(group.id());
    applyReadGroup(group);
}

void SceneSettingsServices::readGroupPresetFile(const PrefGroup& group, const String& path)
{
    application.settingsFiles().readPresetFile(path, group.id());
    applyReadGroup(group);
}

void SceneSettingsServices::saveGroupPreset(const PrefGroup& group)
{
    application.settingsFiles().savePreferencePreset(group.id());
}

void SceneSettingsServices::loadSettings(SettingsFileKind kind)
{
    SettingsFiles& files = application.settingsFiles();
    switch (kind) {
    case SettingsFileKind::Keys:
        files.loadKeyboardSettings();
        break;
    case SettingsFileKind::Mouse:
        files.loadMouseSettings();
        break;
    case SettingsFileKind::Buttons:
        files.loadButtonSettings();
        break;
    }
}

void SceneSettingsServices::readSettingsFile(SettingsFileKind kind, const String& path)
{
    SettingsFiles& files = application.settingsFiles();
    switch (kind) {
    case SettingsFileKind::Keys:
        files.loadKeyboardSettingsFile(path);
        break;
    case SettingsFileKind::Mouse:
        files.loadMouseSettingsFile(path);
        break;
    case SettingsFileKind::Buttons:
        files.loadButtonSettingsFile(path);
        break;
    }
}

void SceneSettingsServices::saveSettings(SettingsFileKind kind)
{
    SettingsFiles& files = application.settingsFiles();
    switch (kind) {
    case SettingsFileKind::Keys:
        files.saveKeyboardSettings();
        break;
    case SettingsFileKind::Mouse:
        files.saveMouseSettings();
        break;
    case SettingsFileKind::Buttons:
        files.saveButtonSettings();
        break;
    }
}

bool SceneSettingsServices::keyForCommand(int commandId, int& key, int& modifiers) const
{
    return application.keyForCommand(commandId, key, modifiers);
}

void SceneSettingsServices::assignShortcut(int commandId, int key, int modifiers)
{
    application.assignShortcut(commandId, key, modifiers);
}

InputBindings& SceneSettingsServices::bindings() const
{
    return application.bindings();
}

OnScreenButtons& SceneSettingsServices::onScreenButtons() const
{
    return displayManagerOf(*application.managerTable()).onScreenButtons();
}

void SceneSettingsServices::changeButtons(const std::function<void()>& change)
{
    change();
    onScreenButtons().updateHitGrid();
    application.redrawNow();
}
