/*
 * Saves the scene on a timer into a numbered rotation, opens the newest of those files on request,
 * and reports at start-up when the session before did not close. Work starts in tick(), which
 * returns at once until the interval has passed, then exports to a side file and shifts the
 * numbered files only after that worked. Number 0 is therefore the newest, and both the start-up
 * message and the revert look for it in the same folder.
 */
#include "scenecore/Autosave.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/FailureText.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneDocument.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Valid numbers run from 0, the newest, to 9, the oldest.
constexpr int kAutosaveCount = 10;

String autosaveName(int number)
{
    return String::format("save%i.vnb", number);
}

// The system's reason, as Save gives it, after the folder.
String autosaveFailedText(const String& folder, const String& reason)
{
    return withReason(String::format("Autosave failed: could not write into %s.", folder.c_str()), reason);
}

} // namespace

Autosave::Autosave(SceneApplicationManager& owner, SceneDocument& sceneFile)
    : application(owner)
    , document(sceneFile)
    , lastAutosave(std::time(nullptr))
{
}

String Autosave::folder() const
{
    return application.dataFolder().concat("Autosaves/");
}

void Autosave::startSession()
{
    // The call comes first because it also marks this session as running; only its true result
    // leads to a message.
    if (!session.begin(application.dataFolder()))
        return;
    const String where = folder();
    application.showMessage(fileExists(where.concat(autosaveName(0)))
            ? String::format("Vanto did not close properly last time: Revert To Autosaved opens the newest autosave "
                             "in %s",
                  where.c_str())
            : String::format("Vanto did not close properly last time; no autosaves were found in %s", where.c_str()),
        0);
}

void Autosave::revertToAutosaved()
{
    const String where = folder();
    const String path = where.concat(autosaveName(0));
    if (!fileExists(path)) {
        application.showMessage(String::format("No autosaves found in %s", where.c_str()), 0);
        return;
    }
    // The autosave must not become the scene's file: the next autosave
    // would move it away and a Save would write into the rotation.
    if (document.openScene(path, false))
        document.detachFromFile();
    application.showMessage(String::format("More autosaves can be found in %s", where.c_str()), 0);
}

void Autosave::tick()
{
    // Zero minutes turns the autosave off.
    const int minutes = application.preferences().prefInt(SettingsGroup::GeneralSettings, "Minutes To Autosave");
    if (minutes == 0)
        return;
    const time_t now = std::time(nullptr);
    // Strictly more than the interval must have passed: with 10 minutes set, 600 seconds still
    // wait and 601 go ahead.
    if (!(double(now - lastAutosave) / 60 > minutes))
        return;
    // The clock restarts before the write, so a failed autosave is tried again after a full
    // interval, not after the next command.
    lastAutosave = now;
    application.showMessage(String("Autosaving..."), 0);
    const String where = folder();
    const String fresh = where.concat("saving.vnb");
    std::error_code error;
    fs::create_directories(fs::path(where.c_str()), error);
    // The new autosave is written whole before any older one moves, so a
    // failing disk never rotates the good autosaves away.
    String reason;
    if (exportFile(fresh.c_str(), *application.managerTable(), false, &reason) != ExportProblem::None) {
        application.showMessage(autosaveFailedText(where, reason), 0);
        return;
    }
    // Missing older autosaves are no failure.
    fs::remove(fs::path(where.concat(autosaveName(kAutosaveCount - 1)).c_str()), error);
    // Oldest first: 8 moves to 9, then 7 to 8, down to 0 to 1, so each target has already been
    // vacated. Counting upward would move each file onto the next older one before that one had
    // been moved.
    for (int n = kAutosaveCount - 2; n >= 0; --n)
        fs::rename(fs::path(where.concat(autosaveName(n)).c_str()), fs::path(where.concat(autosaveName(n + 1)).c_str()),
            error);
    // Only this last move decides between success and failure, so it has its own error code, apart
    // from the moves whose errors are ignored.
    std::error_code newest;
    fs::rename(fs::path(fresh.c_str()), fs::path(where.concat(autosaveName(0)).c_str()), newest);
    if (newest) {
        application.showMessage(autosaveFailedText(where, String(newest.message().c_str())), 0);
        return;
    }
    application.showMessage(String("Autosaved"), 0);
}
