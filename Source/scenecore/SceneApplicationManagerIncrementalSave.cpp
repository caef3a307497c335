// Saving under the next free numbered name.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

namespace {
constexpr int kMaxPadding = 32;
// Without a maximum the search for a free name is linear in the names
// already taken; past this many the folder is not one a person numbers by hand.
constexpr int kMaxIncrementalTries = 100000;
} // namespace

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
