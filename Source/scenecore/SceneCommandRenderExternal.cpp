// Render External: the scene exported into the session's render folder and
// handed to the renderer the user configured, which runs on without being
// waited for.
#include "scenecore/CommandLineSplit.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/ProgramStart.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

// A command line a settings load brought in runs only after the user saw
// it and said yes.
bool userAgreesToRun(SceneApplicationManager& application, const RenderCommandLine& line)
{
    RenderCommandConsent& consent = application.renderCommandConsent();
    if (!consent.awaits(line))
        return true;
    String question = String("Loaded settings changed the render command to\n\n").concat(line.program);
    if (!line.options.isEmpty())
        question = question.concat("\n\nwith the options\n\n").concat(line.options);
    question = question.concat("\n\nStart this program?");
    if (application.askUser(question, 0) != kAnswerYes)
        return false;
    consent.agree(line);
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
    const RenderCommandLine line = renderCommandLineOf(preferences);
    if (!userAgreesToRun(application, line)) {
        application.showMessage(String("Render cancelled."), 0);
        return;
    }
    const String folder = application.renderFolder().path();
    const String path = folder.concat(name);
    String reason;
    if (folder.isEmpty() || exportFile(path.c_str(), table, false, &reason) != ExportProblem::None) {
        String message = String("Could not write ").concat(name);
        if (!reason.isEmpty())
            message = message.concat(": ").concat(reason);
        application.showMessage(message, 0);
        return;
    }
    application.showMessage(String(), 0);
    // The program is taken whole and the file is one argument, so blanks
    // and quotes in either reach the renderer as they stand.
    StringArray arguments;
    arguments.append(path);
    arguments.appendAll(splitCommandLine(line.options));
    startProgramDetached(line.program, arguments);
}
