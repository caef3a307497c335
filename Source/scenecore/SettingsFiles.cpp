/*
 * Runs the user's saving and loading of settings files, from the file dialog to the groups and
 * back to the program's live state. Saving first stores live state into the groups where it is
 * kept apart from them, then writes the chosen groups. Key, mouse, button and whole-set loading
 * checks the file in a first pass that changes nothing and reads it in a second, so a damaged file
 * is refused before any group is touched. Presets skip that check and keep what was read before
 * the damage. After a load, state held outside the groups has to be applied from them.
 */
#include "scenecore/SettingsFiles.h"

#include "scenecore/CommandCatalogue.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SettingsFileReading.h"

namespace {

// The list is a pair: the file extension, then the description that belongs to it.
StringArray settingsFileTypes()
{
    StringArray types;
    types.append(String("vnp"));
    types.append(String("Vanto Preferences"));
    return types;
}

// The verb brings its own trailing space, as in "Save ", since nothing is put between the two
// parts.
String presetDialogTitle(const char* verb, int groupId)
{
    return String(verb).concat(String(commandName(groupId)));
}

// The reader takes an empty filter to mean every group, so reading a single group depends on this
// list really holding it.
Array<PrefGroup*> oneGroup(PrefGroup* group)
{
    Array<PrefGroup*> list;
    list.append(group);
    return list;
}

} // namespace

String SettingsFiles::presetsFolder() const
{
    return application.preferencesFolder().concat("Presets/");
}

void SettingsFiles::savePreferencePreset(int groupId, const String& startFolder)
{
    saveGroupsAs(
        presetDialogTitle("Save ", groupId), oneGroup(application.preferences().preferenceGroup(groupId)), startFolder);
}

// False covers both a cancelled dialog and a failed read; only the failed read shows a message.
bool SettingsFiles::loadPreferencePreset(int groupId)
{
    const String path
        = application.fileDialogs().openDialog(presetDialogTitle("Load ", groupId), settingsFileTypes(), String());
    if (path.isEmpty())
        return false;
    return readPresetFile(path, groupId);
}

// The file is read straight into the group without a check beforehand, so after a false answer the
// group may already hold some of the file's values.
bool SettingsFiles::readPresetFile(const String& path, int groupId)
{
    SettingsReadResult result;
    const bool read
        = application.settingsFile().read(path, oneGroup(application.preferences().preferenceGroup(groupId)), &result);
    if (read && result.problem == SettingsProblem::None)
        return true;
    // A read that failed without naming a problem would leave the message without a cause, so it
    // is reported as unreadable.
    if (result.problem == SettingsProblem::None)
        result.problem = SettingsProblem::Unreadable;
    application.showMessage(settingsProblemText(result), 0);
    return false;
}

void SettingsFiles::saveMouseSettings()
{
    saveGroupsAs(String("Save Mouse Settings"),
        oneGroup(application.preferences().preferenceGroup(SettingsGroup::MouseSettings)));
}

void SettingsFiles::loadMouseSettings()
{
    loadMouseSettingsFile(
        application.fileDialogs().openDialog(String("Load Mouse Settings"), settingsFileTypes(), String()));
}

void SettingsFiles::loadMouseSettingsFile(const String& path)
{
    // The group's items are the mouse table itself: reading sets the bindings.
    if (!path.isEmpty())
        readGroupFile(path, SettingsGroup::MouseSettings);
}

void SettingsFiles::saveKeyboardSettings()
{
    // The file is written from the group's items, so the present key bindings must be stored there
    // first, or the file would get an older list.
    application.bindings().storeKeyCommands();
    saveGroupsAs(String("Save Keyboard Settings"),
        oneGroup(application.preferences().preferenceGroup(SettingsGroup::KeyboardSettings)));
}

void SettingsFiles::loadKeyboardSettings()
{
    loadKeyboardSettingsFile(
        application.fileDialogs().openDialog(String("Load Keyboard Settings"), settingsFileTypes(), String()));
}

void SettingsFiles::loadKeyboardSettingsFile(const String& path)
{
    // The reader empties the key list and the group when it meets the group,
    // so the file's keys replace the present ones.
    if (!path.isEmpty() && readGroupFile(path, SettingsGroup::KeyboardSettings))
        application.bindings().applyKeyCommands();
}

void SettingsFiles::saveButtonSettings()
{
    // As with the keys, the pages must be in the group before it is written.
    application.buttonPageSettings().store();
    saveGroupsAs(String("Save Button Settings"),
        oneGroup(application.preferences().preferenceGroup(SettingsGroup::ButtonSettings)));
}

void SettingsFiles::loadButtonSettings()
{
    loadButtonSettingsFile(
        application.fileDialogs().openDialog(String("Load Button Settings"), settingsFileTypes(), String()));
}

void SettingsFiles::loadButtonSettingsFile(const String& path)
{
    // The reader empties the group when it meets it; the pages are rebuilt
    // only then, so a file without pages leaves the present ones.
    if (path.isEmpty() || !readGroupFile(path, SettingsGroup::ButtonSettings))
        return;
    // Reading has only filled the group; this step turns its items into pages, with the file's own
    // folder given for their images.
    application.buttonPageSettings().apply(path.directory());
    application.redrawNow();
}

void SettingsFiles::saveAllSettings()
{
    // Each manager puts its present state into the groups first, since only the groups are
    // written.
    for (SceneManager* manager : application.managerList())
        manager->writeSettings();
    saveGroupsAs(String("Save Preferences"), groupsLoadedTogether());
}

void SettingsFiles::loadAllSettings()
{
    application.requestRedraw();
    const String path = application.fileDialogs().openDialog(String("Load Preferences"), settingsFileTypes(), String());
    // The check runs before any manager stores its state, so a cancelled dialog or a refused file
    // leaves the groups as they were.
    if (path.isEmpty() || !refuseUnlessSound(checkSettingsFile(path)))
        return;
    // Stored first, so that what the file lacks keeps the present state
    // when every manager applies the groups again.
    for (SceneManager* manager : application.managerList())
        manager->writeSettings();
    application.settingsFile().read(path, groupsLoadedTogether());
    for (SceneManager* manager : application.managerList())
        manager->readSettings();
    application.redrawNow();
}

// Saving and loading share this list. A file that does hold window states, such as the start-up
// file, therefore has them passed over on loading, because the list is the reader's filter.
Array<PrefGroup*> SettingsFiles::groupsLoadedTogether() const
{
    // Which tool windows are open belongs to this run, not to a settings set.
    Array<PrefGroup*> list;
    for (PrefGroup* group : application.preferences().preferenceGroups())
        if (group->id() != groupNumber(SettingsGroup::WindowStates))
            list.append(group);
    return list;
}

void SettingsFiles::saveGroupsAs(const String& title, const Array<PrefGroup*>& list, const String& startFolder)
{
    const String path = application.fileDialogs().saveDialog(title, settingsFileTypes(), startFolder, String());
    if (!path.isEmpty())
        application.settingsFile().writeOrSay(list, path);
}

// True means the file may be used, despite the name; callers stop on false and need not show a
// message of their own.
bool SettingsFiles::refuseUnlessSound(const SettingsReadResult& check)
{
    if (check.problem == SettingsProblem::None)
        return true;
    application.showMessage(settingsProblemText(check), 0);
    return false;
}

// The first pass runs without a manager and only collects the group ids, so a file that lacks the
// wanted group is turned away with nothing changed. Callers apply the group to the live state only
// after a true answer.
bool SettingsFiles::readGroupFile(const String& path, SettingsGroup group)
{
    Array<int> held;
    if (!refuseUnlessSound(checkSettingsFile(path, &held)))
        return false;
    if (!held.contains(groupNumber(group))) {
        application.showMessage(String("The file holds no ").concat(commandName(groupNumber(group))).concat("."), 0);
        return false;
    }
    return application.settingsFile().read(path, oneGroup(application.preferences().preferenceGroup(group)));
}
