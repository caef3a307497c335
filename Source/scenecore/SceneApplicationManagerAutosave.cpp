// Saving under the next free numbered name, the autosave that runs after
// commands, and going back to the newest autosave.
#include "formats/FileDispatch.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr int kMaxPadding = 32;
constexpr int kAutosaveCount = 10;
// Without a maximum the search for a free name is linear in the names
// already taken; past this many the folder is not one a person numbers by hand.
constexpr int kMaxIncrementalTries = 100000;

String autosaveName(int number)
{
    return String::format("save%i.vnb", number);
}

} // namespace

String SceneApplicationManager::autosaveFolder() const
{
    return userDataFolder.concat("Autosaves/");
}

String SceneApplicationManager::nextIncrementalName(const String& base, int maximum, int padding)
{
    String name = base;
    long long number = static_cast<long long>(name.takeTrailingNumber()) + 1;
    if (maximum > 0 && number > maximum)
        number = 1;
    String digits = String::format("%lld", number);
    while (digits.length() < padding)
        digits = String("0").concat(digits);
    return name.concat(digits);
}

bool SceneApplicationManager::saveIncremental()
{
    if (sceneFileName.isEmpty())
        return saveScene(String(), SaveOptions());
    const String name = sceneFileName.fileName();
    // Empty for a name without a folder.
    const String folder = sceneFileName.substring(0, sceneFileName.length() - name.length() - 1);
    const String extension = sceneFileName.extension();
    const int maximum = prefInt(SettingsGroup::SaveIncrementalOptions, "Max Index (0 to disable)");
    int padding = prefInt(SettingsGroup::SaveIncrementalOptions, "Number Padding");
    padding = padding < 1 ? 1 : (padding > kMaxPadding ? kMaxPadding : padding);
    // Every index from 1 to a maximum may be taken; the search then gives up
    // rather than overwrite one of them.
    const int tries = maximum > 0 ? maximum : kMaxIncrementalTries;
    String base = name.withoutExtension();
    String candidate;
    bool found = false;
    for (int i = 0; i < tries && !found; ++i) {
        base = nextIncrementalName(base, maximum, padding);
        candidate = folder.concat(base).concat(".").concat(extension);
        found = !fileExists(candidate);
    }
    if (!found) {
        showMessage(String::format("Could not find a free numbered name for %s.", sceneFileName.c_str()), 3);
        return false;
    }
    if (exportFile(candidate.c_str(), *managerTable(), false) != ExportProblem::None)
        return saveScene(String(), SaveOptions());
    commandManagerOf(*managerTable()).editHistory().markSaved();
    while (recentFileList.removeFirst(sceneFileName)) { }
    addRecentFile(candidate);
    setFileName(candidate);
    return true;
}

void SceneApplicationManager::revertToAutosaved()
{
    const String path = autosaveFolder().concat(autosaveName(0));
    if (!fileExists(path)) {
        showMessage(String("No autosaves found - check the Autosaves folder in your install directory"), 0);
        return;
    }
    // The autosave must not become the scene's file: the next autosave
    // would move it away and a Save would write into the rotation.
    if (openScene(path, false))
        setFileName(String());
    showMessage(String("More autosaves can be found in the Autosaves folder in your install directory"), 0);
}

void SceneApplicationManager::commandExecuted(int, int)
{
    autosaveTick();
}

void SceneApplicationManager::autosaveTick()
{
    const int minutes = prefInt(SettingsGroup::GeneralSettings, "Minutes To Autosave");
    if (minutes == 0)
        return;
    const time_t now = std::time(nullptr);
    if (!(double(now - lastAutosave) / 60 > minutes))
        return;
    lastAutosave = now;
    showMessage(String("Autosaving..."), 0);
    const String folder = autosaveFolder();
    const String fresh = folder.concat("saving.vnb");
    std::error_code error;
    fs::create_directories(fs::path(folder.c_str()), error);
    // The new autosave is written whole before any older one moves, so a
    // failing disk never rotates the good autosaves away.
    if (exportFile(fresh.c_str(), *managerTable(), false) != ExportProblem::None) {
        showMessage(String::format("Autosave failed: could not write into %s", folder.c_str()), 0);
        return;
    }
    // Missing older autosaves are no failure.
    fs::remove(fs::path(folder.concat(autosaveName(kAutosaveCount - 1)).c_str()), error);
    for (int n = kAutosaveCount - 2; n >= 0; --n)
        fs::rename(fs::path(folder.concat(autosaveName(n)).c_str()),
            fs::path(folder.concat(autosaveName(n + 1)).c_str()), error);
    std::error_code newest;
    fs::rename(fs::path(fresh.c_str()), fs::path(folder.concat(autosaveName(0)).c_str()), newest);
    if (newest) {
        showMessage(String::format("Autosave failed: could not write into %s", folder.c_str()), 0);
        return;
    }
    showMessage(String("Autosaved"), 0);
}
