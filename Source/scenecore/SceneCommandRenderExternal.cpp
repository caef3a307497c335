// Render External: the scene exported into a fresh temporary folder and
// handed to the renderer the user configured, which runs on without being
// waited for.
#include "scenecore/CommandLineSplit.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/ProgramStart.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/VantoApplicationWindow.h"

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace {

// A folder of this render's own under the system's temporary folder, which
// only the user may enter: no file of that name is replaced, and no other
// user can put one in its place before the renderer reads it. Empty when
// none could be made. The renderer reads the file after this command
// returns, so the folder stays.
String freshRenderFolder()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return String();
    std::string pattern = (temporary / "vanto-render-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return String();
    return String(pattern.c_str()).concat("/");
}

// A program a settings load brought in runs only after the user saw it and
// said yes.
bool userAgreesToRun(SceneApplicationManager& application, const String& program)
{
    RenderCommandConsent& consent = application.renderCommandConsent();
    if (!consent.awaits(program))
        return true;
    const String question
        = String("Loaded settings changed the render command to\n\n").concat(program).concat("\n\nStart this program?");
    if (application.askUser(question, 0) != kAnswerYes)
        return false;
    consent.agree(program);
    return true;
}

} // namespace

void SceneCommandManager::renderExternally()
{
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    const int group = groupNumber(SettingsGroup::RenderExternalOptions);
    PreferenceStore& preferences = application.preferences();
    const String extension = preferences.prefChoiceText(group, "File Format");
    const String name = String("RenderScene.").concat(extension);
    if (extension.isEmpty() || !exportsExtension(extension)) {
        application.showMessage(String("no writer for ").concat(name), 0);
        return;
    }
    const String program = preferences.prefString(group, "Render Command");
    if (!userAgreesToRun(application, program)) {
        application.showMessage(String("Render cancelled."), 0);
        return;
    }
    const String folder = freshRenderFolder();
    const String path = folder.concat(name);
    if (folder.isEmpty() || exportFile(path.c_str(), table, false) != ExportProblem::None) {
        application.showMessage(String("Could not write ").concat(name), 0);
        return;
    }
    application.showMessage(String(), 0);
    // The program is taken whole and the file is one argument, so blanks
    // and quotes in either reach the renderer as they stand.
    StringArray arguments;
    arguments.append(path);
    arguments.appendAll(splitCommandLine(preferences.prefString(group, "Command Line Options")));
    startProgramDetached(program, arguments);
}
