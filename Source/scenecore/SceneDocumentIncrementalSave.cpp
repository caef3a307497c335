// Saving under the next free numbered name.
#include "scenecore/SceneDocument.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/FailureText.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/IncrementalFileName.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/VantoApplicationWindow.h"

// Writes the whole scene to a free numbered name beside its current one and makes that the scene's
// file. A scene without a file, a No to the question about lost parts and a failed write all end
// in saveScene's dialog, whose answer is passed on. The history, recent files and name change only
// after the write has succeeded.
bool SceneDocument::saveIncremental()
{
    if (sceneFileName.isEmpty())
        return saveScene(String(), SaveOptions());
    const int maximum
        = application.preferences().prefInt(SettingsGroup::SaveIncrementalOptions, "Max Index (0 to disable)");
    const int padding = application.preferences().prefInt(SettingsGroup::SaveIncrementalOptions, "Number Padding");
    const String candidate = freeIncrementalPath(sceneFileName, maximum, padding);
    if (candidate.isEmpty()) {
        application.showMessage(
            String::format("Could not find a free numbered name for %s.", sceneFileName.c_str()), 3);
        return false;
    }
    switch (askToWriteWithoutUnkept(candidate, false)) {
    case kAnswerYes:
        break;
    case kAnswerNo:
        return saveScene(String(), SaveOptions());
    default:
        return false;
    }
    String reason;
    String unwritten;
    if (exportFile(candidate.c_str(), managers(), false, &reason, &unwritten) != ExportProblem::None) {
        // The dialog that follows lets the user pick another place.
        application.showMessage(saveFailedText(candidate, reason), 0);
        return saveScene(String(), SaveOptions());
    }
    if (!unwritten.isEmpty())
        application.showMessage(savedWithoutText(candidate, unwritten), 3);
    commandManagerOf(managers()).editHistory().markSaved();
    // Runs before setFileName, while sceneFileName still holds the old name: after chair007 is
    // saved as chair008, chair008 takes its place in the recent files.
    while (recentFileList.removeFirst(sceneFileName)) { }
    addRecentFile(candidate);
    setFileName(candidate);
    return true;
}
