// Reading settings files into the preference groups, the start-up file
// among them.
#include "scenecore/SceneApplicationManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/DataFolderSetup.h"
#include "scenecore/SettingsFileReading.h"

namespace {

// Looked up without making the group: a file that sets nothing adds none.
String renderCommandOf(const SceneApplicationManager& manager)
{
    const PrefItem* item = manager.findPrefItem(SettingsGroup::RenderExternalOptions, "Render Command");
    return item ? item->stringValue() : String();
}

} // namespace

bool SceneApplicationManager::readSettingsFile(
    const String& path, const Array<PrefGroup*>& filter, SettingsReadResult* result)
{
    SettingsReadResult found;
    const String renderCommand = renderCommandOf(*this);
    if (readSettingsFileAt(path, this, filter, nullptr, found))
        redrawNow();
    renderConsent.noteLoad(renderCommand, renderCommandOf(*this));
    if (result)
        *result = found;
    return found.problem != SettingsProblem::Missing && found.problem != SettingsProblem::Unreadable;
}

// A file without the key or button list (written before the list existed,
// or cut short) would start the program with no keys or buttons at all.
void SceneApplicationManager::readShippedStateListsMissingFrom(const Array<int>& groupsInFile)
{
    Array<PrefGroup*> missing;
    for (const SettingsGroup list : { SettingsGroup::KeyboardSettings, SettingsGroup::ButtonSettings })
        if (!groupsInFile.contains(groupNumber(list)))
            missing.append(preferenceGroup(list));
    if (missing.count > 0)
        readSettingsFile(shippedDataFolder().concat("Preferences/vantodata.vnp"), missing);
}

bool SceneApplicationManager::loadStartupSettings()
{
    String failedPath;
    const DataFolderProblem problem = installDataFolder(shippedDataFolder(), userDataFolder, failedPath);
    if (problem != DataFolderProblem::none)
        showMessage(dataFolderProblemMessage(problem, failedPath), 0);
    inputBindings.resetMouseBindings();
    SettingsReadResult result;
    Array<int> groupsInFile;
    if (readSettingsFileAt(settingsFilePath(), this, Array<PrefGroup*>(), &groupsInFile, result))
        redrawNow();
    readShippedStateListsMissingFrom(groupsInFile);
    // Without a file this is a first start and there is nothing to say;
    // otherwise the user learns why some settings are still at their
    // defaults, unless the folder itself is missing, which was said already.
    // Either way the program starts.
    const bool worthSaying = result.problem != SettingsProblem::None && result.problem != SettingsProblem::Missing;
    if (worthSaying && problem == DataFolderProblem::none)
        showMessage(settingsProblemText(result), 0);
    return true;
}
