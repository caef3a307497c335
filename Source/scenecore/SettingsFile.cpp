// Reading settings files into the preference groups, the start-up file
// among them.
#include "scenecore/SettingsFile.h"

#include "scenecore/SceneApplicationManager.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/DataFolderSetup.h"
#include "scenecore/SettingsFileReading.h"

bool SettingsFile::read(const String& path, const Array<PrefGroup*>& filter, SettingsReadResult* result)
{
    SettingsReadResult found;
    const RenderCommandLine before = renderCommandLineOf(application.preferences());
    const bool opened = readSettingsFileAt(path, &application, filter, nullptr, found);
    if (opened)
        application.redrawNow();
    application.renderCommandConsent().noteLoad(before, renderCommandLineOf(application.preferences()));
    // Answers are the user's, never a file's.
    RenderCommandConsent::forgetStored(application.preferences());
    if (result)
        *result = found;
    return opened && found.problem != SettingsProblem::Unreadable;
}

// A file without the key or button list (written before the list existed,
// or cut short) would start the program with no keys or buttons at all.
void SettingsFile::readShippedStateListsMissingFrom(const Array<int>& groupsInFile)
{
    Array<PrefGroup*> missing;
    for (const SettingsGroup list : { SettingsGroup::KeyboardSettings, SettingsGroup::ButtonSettings })
        if (!groupsInFile.contains(groupNumber(list)))
            missing.append(application.preferences().preferenceGroup(list));
    if (missing.count > 0)
        read(shippedDataFolder().concat("Preferences/vantodata.vnp"), missing);
}

bool SettingsFile::loadStartup()
{
    String failedPath;
    const DataFolderProblem problem = installDataFolder(shippedDataFolder(), application.dataFolder(), failedPath);
    if (problem != DataFolderProblem::none)
        application.showMessage(dataFolderProblemMessage(problem, failedPath), 0);
    application.bindings().resetMouseBindings();
    SettingsReadResult result;
    Array<int> groupsInFile;
    if (readSettingsFileAt(application.settingsFilePath(), &application, Array<PrefGroup*>(), &groupsInFile, result))
        application.redrawNow();
    application.renderCommandConsent().restoreFrom(application.preferences());
    readShippedStateListsMissingFrom(groupsInFile);
    // Without a file this is a first start and there is nothing to say;
    // otherwise the user learns why some settings are still at their
    // defaults, unless the folder itself is missing, which was said already.
    // Either way the program starts.
    const bool worthSaying = result.problem != SettingsProblem::None && result.problem != SettingsProblem::Missing;
    if (worthSaying && problem == DataFolderProblem::none)
        application.showMessage(settingsProblemText(result), 0);
    return true;
}
