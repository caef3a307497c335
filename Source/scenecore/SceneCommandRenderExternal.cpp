// Render External: the scene exported into the working folder and handed to
// the renderer the user configured, which runs on without being waited for.
#include "formats/FileDispatch.h"
#include "scenecore/CommandLineSplit.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/ProgramStart.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"

void SceneCommandManager::renderExternally()
{
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    const int group = groupNumber(SettingsGroup::RenderExternalOptions);
    const String extension = application.prefChoiceText(group, "File Format");
    // A relative name, so the file lands in the working folder the
    // renderer is started in.
    const String name = String("RenderScene.").concat(extension);
    if (extension.isEmpty() || !exportsExtension(extension)) {
        application.showMessage(String("no writer for ").concat(name), 0);
        return;
    }
    if (exportFile(name.c_str(), table, false) != ExportProblem::None) {
        application.showMessage(String("Could not write ").concat(name), 0);
        return;
    }
    application.showMessage(String(), 0);
    // The program is taken whole and the file is one argument, so blanks
    // and quotes in either reach the renderer as they stand.
    StringArray arguments;
    arguments.append(name);
    arguments.appendAll(splitCommandLine(application.prefString(group, "Command Line Options")));
    startProgramDetached(application.prefString(group, "Render Command"), arguments);
}
