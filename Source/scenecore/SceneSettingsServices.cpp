// The settings windows' readings, presets, bindings and button pages.
#include "scenecore/SceneSettingsServices.h"

#include "display/OnScreenButtons.h"
#include "display/SceneDisplayManager.h"
#include "prefs/PrefGroup.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SettingsFiles.h"

// Answers the settings windows by passing each request to the application manager or to an object
// it hands out, such as the preferences, the settings files or the bindings. No state is kept here
// beyond the reference to that manager. Both ways of reading a group preset end in one shared step
// that runs the group's apply command and redraws. Keyboard, mouse and button files share a table
// of member pointers, picked by kind. Edits of the on-screen buttons are wrapped so that the hit
// grid and the screen follow them.
int SceneSettingsServices::prefInt(SettingsGroup group, const char* item) const
{
    return application.preferences().prefInt(group, item);
}

PrefGroup* SceneSettingsServices::preferenceGroup(int groupId) const
{
    return application.preferences().preferenceGroup(groupId);
}

String SceneSettingsServices::presetsFolder() const
{
    return application.settingsFiles().presetsFolder();
}

String SceneSettingsServices::buttonImagesFolder() const
{
    return application.buttonImagesFolder();
}

// Only an answer of exactly 1 counts as agreement; every other return value reads as a refusal.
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
    // An id of -1 means the group has no apply command; the redraw below still runs.
    if (group.applyCommandId() != -1)
        runCommand(group.applyCommandId());
    application.redrawNow();
}

// The apply step follows without a condition, so the group's command and the redraw run whatever
// came of the load.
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

void SceneSettingsServices::saveGroupPreset(const PrefGroup& group, const String& startFolder)
{
    application.settingsFiles().savePreferencePreset(group.id(), startFolder);
}

namespace {

// How each kind of settings file is loaded through its dialog, read from a
// named file and saved.
struct SettingsFileRoutes {
    SettingsFileKind kind;
    void (SettingsFiles::*load)();
    void (SettingsFiles::*readFile)(const String&);
    void (SettingsFiles::*save)();
};

// A new kind needs a row of its own here, or its load, read and save would all go to the first
// row, the keyboard's.
constexpr SettingsFileRoutes kSettingsFileRoutes[] = {
    { SettingsFileKind::Keys, &SettingsFiles::loadKeyboardSettings, &SettingsFiles::loadKeyboardSettingsFile,
        &SettingsFiles::saveKeyboardSettings },
    { SettingsFileKind::Mouse, &SettingsFiles::loadMouseSettings, &SettingsFiles::loadMouseSettingsFile,
        &SettingsFiles::saveMouseSettings },
    { SettingsFileKind::Buttons, &SettingsFiles::loadButtonSettings, &SettingsFiles::loadButtonSettingsFile,
        &SettingsFiles::saveButtonSettings },
};

// The returned reference points into a table with static storage, so it stays valid after the
// call.
const SettingsFileRoutes& routesOf(SettingsFileKind kind)
{
    for (const SettingsFileRoutes& routes : kSettingsFileRoutes)
        if (routes.kind == kind)
            return routes;
    // Reached only for a kind without a row.
    return kSettingsFileRoutes[0];
}

} // namespace

// For Mouse this ends in loadMouseSettings. The outer parentheses are needed because a call binds
// tighter than the .* operator.
void SceneSettingsServices::loadSettings(SettingsFileKind kind)
{
    (application.settingsFiles().*routesOf(kind).load)();
}

void SceneSettingsServices::readSettingsFile(SettingsFileKind kind, const String& path)
{
    (application.settingsFiles().*routesOf(kind).readFile)(path);
}

void SceneSettingsServices::saveSettings(SettingsFileKind kind)
{
    (application.settingsFiles().*routesOf(kind).save)();
}

bool SceneSettingsServices::keyForCommand(int commandId, int& key, int& modifiers) const
{
    return application.bindings().keyForCommand(commandId, key, modifiers);
}

void SceneSettingsServices::assignShortcut(int commandId, int key, int modifiers)
{
    application.bindings().assignShortcut(commandId, key, modifiers);
}

InputBindings& SceneSettingsServices::bindings() const
{
    return application.bindings();
}

// The path runs through the application's manager table, whose pointer is dereferenced here, so
// the table must be set before this or changeButtons is called.
OnScreenButtons& SceneSettingsServices::onScreenButtons() const
{
    return displayManagerOf(*application.managerTable()).onScreenButtons();
}

void SceneSettingsServices::changeButtons(const std::function<void()>& change)
{
    // An empty function throws std::bad_function_call here, before the grid or the screen is
    // touched.
    change();
    // Comes after the change and before the redraw, so the grid already matches the edited buttons
    // when they are drawn.
    onScreenButtons().updateHitGrid();
    application.redrawNow();
}
