// The scene-file commands: new, open, load into the scene, save, save as,
// export, save the selection, and the screenshot.
#include "scenecore/SceneDocument.h"

#include "display/SceneDisplayManager.h"
#include "scene/Image.h"
#include "scene/ImageFileTypes.h"
#include "scenecore/FailureText.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/SceneToolManager.h"

namespace {

// Scene files are opened, merged, saved and exported here by pairing a dialog or a given path with
// a read or write and a message telling the outcome. Saves meet in saveScene, which changes the
// file name, recent files and edit history only after exportFile has succeeded; saveCurrent writes
// in place and turns to saveScene when it cannot. newScene and openScene first pass
// saveIfModifiedPrompt, and a false answer from it ends them before the scene is touched. The
// small text builders at the top word the progress lines and problem boxes.
String savingText(const String& path)
{
    return String::format("Saving %s, please wait...", path.c_str());
}

String loadingText(const String& path)
{
    return String::format("Loading %s, please wait...", path.c_str());
}

// The problem is appended after a full stop, so it has to read as a sentence of its own.
String openFailedText(const String& path, const String& problem)
{
    return String::format("Could not open %s. %s", path.c_str(), problem.c_str());
}

String damagedOpenText(const String& path, const String& problem)
{
    return String::format("%s is damaged. %s Anything after the damage is missing from the scene; Save asks for a "
                          "file name so that the file is not overwritten with the part.",
        path.c_str(), problem.c_str());
}

// For a file that was read without damage but holds parts left out on the way in; damagedOpenText
// takes over when there is damage as well.
String partlyReadText(const String& path, const String& leftOut)
{
    return String::format("%s holds parts Vanto does not read. %s Save asks for a file name so that the file is not "
                          "overwritten without them.",
        path.c_str(), leftOut.c_str());
}

// The words every save that would lose parts starts with.
String cannotKeepText(const String& path, const String& parts, bool selectedOnly)
{
    return String::format("%s cannot keep the %s %s.", path.c_str(),
        selectedOnly ? "selection's" : "scene's", parts.c_str());
}

String unkeptText(const String& path, const String& parts)
{
    // The flag is false because saveCurrent, which shows this text, writes the whole scene and not
    // the selection.
    return cannotKeepText(path, parts, false).concat(" Save asks for a file name so that they are not lost.");
}

String writeWithoutQuestion(const String& path, const String& parts, bool selectedOnly)
{
    return cannotKeepText(path, parts, selectedOnly)
        .concat(" Write the file without them? No goes back to choose another name or type.");
}

} // namespace

// An empty list of lost parts counts as agreement, so a format that keeps everything brings up no
// box. The list is worked out from the path and the scene before anything is written.
int SceneDocument::askToWriteWithoutUnkept(const String& path, bool selectedOnly)
{
    const String unkept = unkeptBySaving(path.c_str(), managers(), selectedOnly);
    return unkept.isEmpty() ? int(kAnswerYes) : application.askUser(writeWithoutQuestion(path, unkept, selectedOnly), 0);
}

String SceneDocument::askSavePath(const SaveOptions& options)
{
    StringArray types;
    offeredFileTypes(FileTypeUse::Export, types);
    FileDialogs& dialogs = application.fileDialogs();
    // The loop ends with an accepted path or a cancel. For example, a first choice answered with
    // No brings the dialog up again, and a second choice that loses nothing is returned without a
    // question.
    for (;;) {
        const String target = options.exportDialog
            ? dialogs.saveDialog(String("Export Scene"), types, String(), String())
            : dialogs.saveDialog(String("Save Scene"), types, sceneFileName, String("Scene"));
        if (target.isEmpty())
            return target;
        switch (askToWriteWithoutUnkept(target, options.selectedOnly)) {
        case kAnswerYes:
            return target;
        case kAnswerNo:
            // This continues the for loop, not the switch, so the user is back in the same dialog.
            continue;
        default:
            // Cancelling the question looks to the caller just like cancelling the dialog: an
            // empty path and nothing written.
            return String();
        }
    }
}

// A path passed in is written without the question askSavePath puts; parts that did not get
// written are then told afterwards through unwritten. Such a save still answers true, since the
// file exists and the scene's state has moved on to it.
bool SceneDocument::saveScene(const String& path, const SaveOptions& options)
{
    const String target = path.isEmpty() ? askSavePath(options) : path;
    if (target.isEmpty())
        return false;
    application.showMessage(savingText(target), 0);
    String reason;
    String unwritten;
    if (exportFile(target.c_str(), managers(), options.selectedOnly, &reason, &unwritten) != ExportProblem::None) {
        // Takes down the "please wait" line before the failure is told, as no success line will
        // replace it.
        application.showMessage(String(), 0);
        application.showMessage(saveFailedText(target, reason), 3);
        return false;
    }
    application.showMessage(String("File saved successfully."), 0);
    // Exports and selection saves skip this step: their file is not the scene's whole, current
    // copy, so unsaved edits must still be asked about later.
    if (options.becomeCurrent) {
        commandManagerOf(managers()).editHistory().markSaved();
        setFileName(target);
    }
    if (options.addToRecent)
        addRecentFile(target);
    if (!unwritten.isEmpty()) {
        application.showMessage(String("File saved to ").concat(target).concat(". ").concat(unwritten), 0);
        application.showMessage(savedWithoutText(target, unwritten), 3);
        return true;
    }
    application.showMessage(String("File saved to ").concat(target), 0);
    return true;
}

bool SceneDocument::saveCurrent()
{
    // A damaged or partly read file is treated like no file at all, because writing in place would
    // replace the fuller file with what was read from it. The default options make the newly
    // chosen file the current one.
    if (sceneFileName.isEmpty() || sceneFileDamaged)
        return saveScene(String(), SaveOptions());
    // Written in place, what the file's format cannot hold would be gone at
    // the next open without a word.
    const String unkept = unkeptBySaving(sceneFileName.c_str(), managers(), false);
    if (!unkept.isEmpty()) {
        application.showMessage(unkeptText(sceneFileName, unkept), 3);
        return saveScene(String(), SaveOptions());
    }
    String reason;
    String unwritten;
    if (exportFile(sceneFileName.c_str(), managers(), false, &reason, &unwritten) != ExportProblem::None) {
        // The dialog that follows lets the user pick another place.
        application.showMessage(saveFailedText(sceneFileName, reason), 0);
        return saveScene(String(), SaveOptions());
    }
    // Marked before the title is rebuilt, since the title's "*" follows the edit history and would
    // otherwise stay after the save.
    commandManagerOf(managers()).editHistory().markSaved();
    updateWindowTitle();
    if (!unwritten.isEmpty())
        application.showMessage(savedWithoutText(sceneFileName, unwritten), 3);
    return true;
}

bool SceneDocument::saveSelected()
{
    if (selectionManagerOf(managers()).selectedObjects().isEmpty()) {
        application.showMessage(String("At least one object must be selected to save selection."), 0);
        return false;
    }
    SaveOptions options;
    // addToRecent keeps its default of true, so the selection's file enters the recent files
    // although the scene does not take its name.
    options.becomeCurrent = false;
    options.selectedOnly = true;
    options.exportDialog = true;
    return saveScene(String(), options);
}

bool SceneDocument::exportScene()
{
    SaveOptions options;
    options.addToRecent = false;
    options.becomeCurrent = false;
    options.exportDialog = true;
    return saveScene(String(), options);
}

// A Yes is worth no more than the save behind it: if the user then cancels the save dialog,
// saveCurrent answers false and the caller must stop, or the edits would be lost.
bool SceneDocument::saveIfModifiedPrompt()
{
    if (!commandManagerOf(managers()).editHistory().isModified())
        return true;
    switch (application.askUser(String("Save current file?"), 0)) {
    case kAnswerYes:
        return saveCurrent();
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

void SceneDocument::newScene()
{
    if (!saveIfModifiedPrompt())
        return;
    // The name is dropped only after the prompt, which may need it to save the old scene into its
    // own file.
    setFileName(String());
    toolManagerOf(managers()).endTemporaryTools();
    objectManagerOf(managers()).clearScene();
    application.redrawNow();
}

// Answers true for a damaged or partly read file too, since the scene has then been replaced.
// False covers a cancelled prompt, a cancelled dialog and a file that did not load.
bool SceneDocument::openScene(const String& path, bool addToRecent)
{
    application.requestRedraw();
    application.markSceneChanged();
    if (!saveIfModifiedPrompt())
        return false;
    // The path is settled after the save prompt, so a user who cancels there is not asked to pick
    // a file first.
    String source = path;
    if (source.isEmpty()) {
        StringArray types;
        offeredFileTypes(FileTypeUse::Open, types);
        source = application.fileDialogs().openDialog(String("Open Scene"), types, String());
        if (source.isEmpty())
            return false;
    }
    toolManagerOf(managers()).endTemporaryTools();
    application.showMessage(loadingText(source), 0);
    String problem;
    String leftOut;
    const bool loaded = openFile(source.c_str(), managers(), &problem, &leftOut);
    application.redrawNow();
    if (loaded) {
        // The status line stays under the box: it must not call a damaged
        // or partly read file a success.
        application.showMessage(String(!problem.isEmpty()    ? "File loaded in part: it is damaged."
                                        : !leftOut.isEmpty() ? "File loaded without the parts Vanto does not read."
                                                             : "File loaded successfully."),
            0);
        UndoHistory& history = commandManagerOf(managers()).editHistory();
        history.markSaved();
        setFileName(source);
        if (addToRecent)
            addRecentFile(source);
        // Damage the reader went past, or parts it has no place for: the
        // scene is less than its file.
        if (!problem.isEmpty() || !leftOut.isEmpty()) {
            // This overrides the markSaved above, so the scene is asked about before it is
            // dropped. Together with the flag on the next line it also keeps saveCurrent from
            // writing over the source file.
            history.markUnsaved();
            sceneFileDamaged = true;
            updateWindowTitle();
            application.showMessage(problem.isEmpty()
                    ? partlyReadText(source, leftOut)
                    : damagedOpenText(source, leftOut.isEmpty() ? problem : problem.concat(" ").concat(leftOut)),
                3);
        }
    } else {
        // The open scene stays, with its own file name.
        application.showMessage(String(), 0);
        application.showMessage(openFailedText(source, problem), 3);
    }
    return loaded;
}

// There is no save prompt here because the open scene is added to, not replaced. A problem
// reported along with a successful load goes out as a plain message instead of the success line.
bool SceneDocument::loadIntoScene()
{
    application.requestRedraw();
    application.markSceneChanged();
    StringArray types;
    offeredFileTypes(FileTypeUse::Open, types);
    const String source = application.fileDialogs().openDialog(String("Load Into Scene"), types, String());
    if (source.isEmpty())
        return false;
    application.showMessage(loadingText(source), 0);
    String problem;
    const bool loaded = commandManagerOf(managers()).importIntoScene(source, problem);
    if (!loaded)
        application.showMessage(openFailedText(source, problem), 3);
    else if (!problem.isEmpty())
        application.showMessage(problem, 0);
    else
        application.showMessage(String("File loaded successfully"), 0);
    return loaded;
}

void SceneDocument::saveScreenshot()
{
    StringArray types;
    imageSaveTypes(types);
    const String target = application.fileDialogs().saveDialog(String("Save Screenshot"), types, String(), String());
    if (target.isEmpty())
        return;
    // The frame buffer is read after the dialog has returned a path, so a cancelled screenshot
    // costs no read.
    Image image;
    displayManagerOf(managers()).readFrameBuffer(image);
    saveImageOrSay(image, target, "the screenshot", application);
}
