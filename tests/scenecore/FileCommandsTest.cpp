/*
 * Drives the file commands of a complete scene controller through a scripted window and checks
 * what reached the disk, what the user was told and whether the scene still counts as modified.
 * Tests queue paths and answers before the command that uses them; a path dialog with nothing
 * queued counts as cancelled, and a question without a queued answer gets the window's unscripted
 * one. Counts of dialogs and questions are taken before a command, so the differences show what it
 * asked. Failures come from the system itself: size limits, dangling links, or child processes
 * with other rights, mounts or refused calls.
 */
#include "core/Face.h"
#include "formats/DxfFormat.h"
#include "formats/SceneFileText.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Group.h"
#include "scene/ImageFileTypes.h"
#include "scene/Material.h"
#include "scenecore/CommandIds.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/IncrementalFileName.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/ChildRun.h"
#include "support/FileSizeLimit.h"
#include "support/HangWatch.h"
#include "support/KernelRefusals.h"
#include "support/MeshFixtures.h"
#include "support/PartsFormatsLose.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test starts with a new controller and a temporary folder of its own. The accessors reach
// through the controller, so the tests see the same managers as the commands they run.
class FileCommands : public ::testing::Test {
protected:
    void run(int id) { scene.controller->runCommand(id, String(), 0, 0, 0); }
    void run(Command command) { run(commandNumber(command)); }
    SceneApplicationManager& application() { return scene.controller->applicationManager(); }
    SceneDocument& document() { return application().sceneDocument(); }
    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    bool modified() { return scene.controller->commandManager().editHistory().isModified(); }
    ControllerWindow& window() { return scene.window; }
    std::string file(const std::string& name) { return folder.file(name); }
    // Gives an empty string before the first message, as back() on an empty vector is undefined.
    std::string lastStatus() { return window().statusMessages.empty() ? "" : window().statusMessages.back(); }
    // The index is not checked here, so a test asserts the length of the list first.
    std::string recent(int i) { return document().recentFiles()[i].c_str(); }

    // A modified scene with one cube, saved as name in the folder, whatever
    // its format loses of the cube.
    void saveCube(const std::string& name)
    {
        // The unscripted Yes accepts the box that some formats raise over parts they lose. It is
        // set to No afterwards, so a question a later step did not expect cannot make it write a
        // file.
        run(Command::Cube);
        window().savePaths.push_back(file(name));
        window().unscriptedAnswer = kAnswerYes;
        run(Command::SaveSceneAs);
        window().unscriptedAnswer = kAnswerNo;
    }
    std::string autosave(int n)
    {
        // Number 0 is the newest autosave and 9 the oldest. The folder's own path ends in a slash,
        // so the name can follow it directly.
        return std::string(document().autosave().folder().c_str()) + "save" + std::to_string(n) + ".vnb";
    }
    // Moves the time of the last autosave back instead of waiting. With an interval of 15 minutes,
    // or 900 seconds, 890 is too early and 1000 makes an autosave due at the next command.
    void secondsSinceLastAutosave(int seconds) { document().autosave().setLastTime(std::time(nullptr) - seconds); }

    // Parts only the scene files keep all of, beside the first object.
    void addLooseEdge() { parts_formats_lose::addLooseEdge(*objects().shapes3D()[0]); }
    void addUnusedVertex() { parts_formats_lose::addUnusedVertex(*objects().shapes3D()[0]); }
    void addPointObject() { objects().addShape(parts_formats_lose::pointObject()); }

    SceneFixture scene;
    TemporaryFolder folder;
};

TEST_F(FileCommands, SaveOfANewSceneAsksForAPathAndCancellingKeepsItModified)
{
    run(Command::Cube);
    run(Command::SaveScene);
    // No path has been queued, so the dialog is shown and comes back empty. That leaves the scene
    // unsaved and modified.
    ASSERT_EQ(window().dialogTitles.size(), 1u);
    EXPECT_EQ(window().dialogTitles[0], "Save Scene");
    // A scene without a file is offered the name "Scene" in the data folder.
    EXPECT_EQ(window().dialogStarts[0], application().dataFolder().concat("Scene").c_str());
    EXPECT_EQ(window().dialogTypes[0], "vnb vna obj dxf 3ds fac rib stl pov")
        << "only formats with a writer are offered";
    EXPECT_TRUE(modified());
    // The title is the file name followed by a star for unsaved changes; with no file name only
    // the star is left.
    EXPECT_EQ(window().title, "*");

    window().savePaths.push_back(file("chair.vnb"));
    run(Command::SaveScene);
    EXPECT_FALSE(modified());
    EXPECT_EQ(window().title, "chair.vnb");
    EXPECT_EQ(lastStatus(), "File saved to " + file("chair.vnb"));
    // A binary scene file opens with these four letters, which tells a real save from an empty or
    // foreign file.
    EXPECT_EQ(readWholeFile(file("chair.vnb")).substr(0, 4), "HEAD");

    // A named scene saves silently into its file; the dialog starts there.
    run(Command::Cube);
    const size_t statuses = window().statusMessages.size();
    run(Command::SaveScene);
    EXPECT_FALSE(modified());
    EXPECT_EQ(window().title, "chair.vnb");
    EXPECT_EQ(window().statusMessages.size(), statuses) << "nothing is shown from a direct run";
    window().savePaths.push_back(file("other.vnb"));
    run(Command::SaveSceneAs);
    // The proposal takes the folder of the current file but the default name again, not "chair".
    EXPECT_EQ(window().dialogStarts.back(), file("Scene"));
}

TEST_F(FileCommands, RecentFilesHoldEachPathOnceNewestFirstAndExportLeavesThemAlone)
{
    saveCube("a.vnb");
    window().savePaths.push_back(file("b.vnb"));
    run(Command::SaveSceneAs);
    window().savePaths.push_back(file("a.vnb"));
    run(Command::SaveSceneAs);
    // Saving a, b and then a again moves a to the front instead of listing it twice, so two
    // entries remain.
    ASSERT_EQ(document().recentFiles().count, 2);
    EXPECT_EQ(recent(0), file("a.vnb"));
    EXPECT_EQ(recent(1), file("b.vnb"));

    window().savePaths.push_back(file("exported.vnb"));
    run(Command::ExportScene);
    EXPECT_EQ(window().dialogTitles.back(), "Export Scene");
    EXPECT_TRUE(fs::exists(file("exported.vnb")));
    // Export writes a copy: the scene keeps its own file name and title, and the exported path
    // does not enter the recent files.
    EXPECT_EQ(document().fileName().c_str(), file("a.vnb"));
    EXPECT_EQ(window().title, "a.vnb");
    EXPECT_EQ(document().recentFiles().count, 2);
}

TEST_F(FileCommands, AFailedSaveKeepsThePreviousFileTheAutosavesTheNameAndTheModifiedStateAndSaysSo)
{
    saveCube("scene.vnb");
    const std::string previous = readWholeFile(file("scene.vnb"));
    // Makes the scene differ from its file, so that a save which did get through would be visible
    // in the bytes.
    run(Command::Cube);
    // Ten autosaves of the scene as it was, and the next one due.
    *application().preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Minutes To Autosave") = 15;
    // Starts from an empty folder, so that the count of ten further down covers just the files
    // written here and would reveal a leftover temporary file.
    fs::remove_all(document().autosave().folder().c_str());
    fs::create_directories(document().autosave().folder().c_str());
    // Each autosave ends in its own digit, so a rotation that moved even one of them would be
    // noticed.
    for (int n = 0; n < 10; ++n)
        writeWholeFile(autosave(n), previous + std::to_string(n));
    secondsSinceLastAutosave(1000);
    {
        // A full disk: the save into the scene's own file fails, and so
        // do the one into the path the user then picks and the autosave
        // that falls due after the command.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active);
        // This path is for the dialog that follows the failed save in place. It names the same
        // file again, so the second attempt has to leave that file alone as well.
        window().savePaths.push_back(file("scene.vnb"));
        run(Command::SaveScene);
    }
    EXPECT_EQ(readWholeFile(file("scene.vnb")), previous);
    // The autosave falls due after the command has finished, so its failure is the last message,
    // and the save's own failure is looked for among the questions.
    EXPECT_EQ(lastStatus().rfind("Autosave failed", 0), 0u) << lastStatus();
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(readWholeFile(autosave(n)), previous + std::to_string(n)) << n;
    EXPECT_EQ(filesIn(document().autosave().folder().c_str()), 10) << "nothing half written is left beside them";
    EXPECT_TRUE(modified());
    EXPECT_EQ(document().fileName().c_str(), file("scene.vnb"));
    ASSERT_FALSE(window().questions.empty());
    EXPECT_EQ(window().questions.back(),
        "Could not save " + file("scene.vnb") + ". File too large. The file on disk was left as it was.");

    // A folder that cannot take the file.
    writeWholeFile(file("not-a-folder"), "x");
    // The parent in this path is an ordinary file, so the system refuses with "Not a directory"
    // for any user, root included.
    window().savePaths.push_back(file("not-a-folder/scene.vnb"));
    run(Command::SaveSceneAs);
    EXPECT_EQ(window().questions.back(),
        "Could not save " + file("not-a-folder/scene.vnb") + ". Not a directory. The file on disk was left as it was.");
    // Only the first save succeeded, and a failed one adds no path to the list.
    EXPECT_EQ(document().recentFiles().count, 1);
}

// A plain user's own file made read-only is saved over by none of Save,
// Save As and Export, as a plain write into it would be refused: each says
// why, and the file stays as it was.
TEST_F(FileCommands, SaveSaveAsAndExportRefuseAFileItsOwnerMadeReadOnly)
{
    // Permission bits do not stop root, so under root the saves have to be run by a child that has
    // given up its rights. Run by a plain user, the child keeps the rights it has.
    const bool root = geteuid() == 0;
    const std::string own = file("own");
    const std::string path = own + "/scene.vnb";
    // The other user must be able to pass through the temporary folder to reach the one inside it.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    saveCube("own/scene.vnb");
    const std::string before = readWholeFile(path);
    if (root) {
        // The folder and the file both go to the plain user. The folder stays writable, so a save
        // that replaced the file through a new one beside it could succeed; only the file's own
        // mode speaks against it.
        ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The child works on its own copy of the scene and window, so nothing it does shows in the
    // parent's objects. What it saw comes back as text through the output; exit code 2 means it
    // could not change user, 3 that the text was not written whole.
    const ChildOutcome outcome = runInChild(
        [&](int output) {
            if (root && !becomeNobody())
                return 2;
            run(Command::Cube);
            // No path is queued at this moment, so the dialog that follows the refusal is
            // cancelled and the reason is left in the status messages. The two commands after it
            // get the same path by dialog and answer in a box.
            run(Command::SaveScene);
            window().savePaths.push_back(path);
            run(Command::SaveSceneAs);
            window().savePaths.push_back(path);
            run(Command::ExportScene);
            std::string said;
            for (const std::string& status : window().statusMessages)
                said += "status: " + status + "\n";
            for (const std::string& question : window().questions)
                said += "box: " + question + "\n";
            return ::write(output, said.data(), said.size()) == ssize_t(said.size()) ? 0 : 3;
        },
        60);
    ASSERT_TRUE(outcome.finished);
    ASSERT_NE(outcome.exitCode, 2) << "the child could not become a plain user";
    const std::string refusal = "Could not save " + path + ". Permission denied. The file on disk was left as it was.";
    EXPECT_NE(outcome.output.find("status: " + refusal + "\n"), std::string::npos) << "Save says why" << outcome.output;
    // The two boxes must follow each other directly, which shows that neither command asked
    // anything in between.
    EXPECT_NE(outcome.output.find("box: " + refusal + "\nbox: " + refusal + "\n"), std::string::npos)
        << "so do Save As and Export" << outcome.output;
    EXPECT_TRUE(readWholeFile(path) == before) << "the file was written over";
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A count of one means that no temporary file was left beside the original.
    EXPECT_EQ(filesIn(own), 1);
}

TEST_F(FileCommands, NewAndOpenAskFirstAndOpenReplacesTheScene)
{
    saveCube("one.vnb");
    run(Command::Cube);
    // One cube is in the file and two are in the scene, so the count tells below whether the scene
    // was kept or replaced.
    ASSERT_EQ(objects().shapes3D().count, 2);
    window().answers.push_back(kAnswerCancel);
    run(Command::NewScene);
    EXPECT_EQ(window().questions.back(), "Save current file?");
    EXPECT_EQ(objects().shapes3D().count, 2) << "Cancel changes nothing";

    // No declines to save the changed scene, after which the open dialog takes the queued path.
    window().answers.push_back(kAnswerNo);
    window().openPaths.push_back(file("one.vnb"));
    run(Command::OpenScene);
    EXPECT_EQ(window().dialogTitles.back(), "Open Scene");
    // Shorter than the list for saving: only the types that can be read are offered here.
    EXPECT_EQ(window().dialogTypes.back(), "vnb vna obj dxf 3ds fac");
    EXPECT_EQ(objects().shapes3D().count, 1);
    EXPECT_FALSE(modified());
    EXPECT_EQ(window().title, "one.vnb");
    EXPECT_EQ(lastStatus(), "File loaded successfully.");

    window().openPaths.push_back(file("one.vnb"));
    run(Command::LoadIntoScene);
    // The scene held the one cube from the file, and loading the same file into it adds a second
    // instead of replacing the first.
    EXPECT_EQ(objects().shapes3D().count, 2);
    EXPECT_EQ(window().title, "one.vnb*")
        << "the file loaded into the scene does not become its file, and the scene is changed";

    window().answers.push_back(kAnswerNo);
    run(Command::NewScene);
    EXPECT_TRUE(objects().shapes3D().isEmpty());
    EXPECT_EQ(window().title, "");
}

// A file loaded into the scene, here from its Custom Primitives entry, is one
// step: undo takes away its objects, light, material and group and leaves
// the scene's own, one named as the file's, as they were; redo brings back
// the very same, the faces on their material and in their group. A file
// that adds nothing makes no step.
TEST_F(FileCommands, UndoTakesBackWhatALoadIntoTheSceneBroughtAndRedoTheSame)
{
    SceneCommandManager& commands = scene.controller->commandManager();
    SceneSelectionManager& selection = scene.controller->selectionManager();
    UndoHistory& edits = commands.editHistory();
    // Turns a list into plain addresses, so comparing two of them asks for the same objects in the
    // same order and not merely for equal ones.
    auto listed = [](const auto& list) { return std::vector<const void*>(list.begin(), list.end()); };

    run(Command::Cube);
    Shape* fileCube = objects().shapes3D()[0];
    // Painted red and put on just two faces, so that the material, its colour and the faces that
    // use it can each be recognised after loading.
    Material* fileMaterial = commands.materialEdits().newMaterial();
    fileMaterial->setDiffuse(1, 0, 0, 1);
    selection.setSelectionMode(kFaceMode);
    Array<Geometry*> twoFaces;
    twoFaces.append(fileCube->faces[0]);
    twoFaces.append(fileCube->faces[1]);
    selection.selectElements(twoFaces);
    commands.materialEdits().applyMaterial(fileMaterial);
    // The two faces are still selected, so the group holds faces and not the cube itself.
    // Restoring it depends on the faces being there again.
    run(Command::GroupSelection);
    run(Command::AddLight);
    window().savePaths.push_back(file("parts.vnb"));
    run(Command::SaveSceneAs);
    run(Command::NewScene);

    run(Command::Cube);
    // The new scene names its first material as the earlier scene did, which gives the clash of
    // names this test needs. Its green differs from the file's red, so mixing up the two would
    // show.
    Material* own = commands.materialEdits().newMaterial();
    own->setDiffuse(0, 0.5f, 0, 1);
    const std::vector<const void*> materialsBefore = listed(objects().materials());
    const std::vector<const void*> shapesBefore = listed(objects().allShapesList());
    const std::vector<const void*> groupsBefore = listed(objects().groups());
    const int stepsBefore = edits.undoCount();

    // The entry's command number is mapped to a path here, so running that command loads the file
    // without a dialog.
    window().fileEntries[commandNumber(Command::FirstFileEntry)] = file("parts.vnb");
    run(Command::FirstFileEntry);
    ASSERT_EQ(edits.undoCount(), stepsBefore + 1);
    ASSERT_EQ(objects().materials().count, int(materialsBefore.size()) + 1);
    Material* loaded = objects().materials().last();
    EXPECT_STREQ(loaded->name.c_str(), own->name.c_str()) << "the file's material keeps the name the scene has too";
    EXPECT_EQ(own->diffuse[1], 0.5f);
    ASSERT_EQ(objects().lights().count, 1);
    ASSERT_EQ(objects().groups().count, int(groupsBefore.size()) + 1);
    // The scene's own cube is at index 0 and the loaded one comes after it.
    const Shape* loadedCube = objects().shapes3D()[1];
    ASSERT_EQ(loadedCube->faces.count, 6);
    const Group* loadedGroup = objects().groups().last();
    const std::vector<const void*> materialsAfter = listed(objects().materials());
    const std::vector<const void*> shapesAfter = listed(objects().allShapesList());
    const std::vector<const void*> groupsAfter = listed(objects().groups());

    run(Command::Undo);
    EXPECT_EQ(listed(objects().materials()), materialsBefore);
    EXPECT_EQ(listed(objects().allShapesList()), shapesBefore);
    EXPECT_EQ(listed(objects().groups()), groupsBefore);
    EXPECT_EQ(own->diffuse[1], 0.5f);

    run(Command::Redo);
    EXPECT_EQ(listed(objects().materials()), materialsAfter);
    EXPECT_EQ(listed(objects().allShapesList()), shapesAfter);
    EXPECT_EQ(listed(objects().groups()), groupsAfter);
    // The pointer taken before the undo is used again after the redo, which holds only if the step
    // keeps the removed objects alive and puts the same ones back.
    EXPECT_EQ(loadedCube->faces[0]->material, loaded);
    EXPECT_EQ(loadedCube->faces[1]->material, loaded);
    EXPECT_EQ(loaded->diffuse[0], 1.0f);
    Array<Geometry*> members;
    loadedGroup->liveMembers(members);
    EXPECT_EQ(members.count, 2) << "the group holds the loaded cube's faces again";

    // A file that is not there leaves the step count and the materials as they were, so a failed
    // load cannot be met by undo.
    window().fileEntries[commandNumber(Command::FirstFileEntry)] = file("missing.vnb");
    run(Command::FirstFileEntry);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    EXPECT_EQ(listed(objects().materials()), materialsAfter);
}

// A file that does not load costs the user nothing: the open scene, its
// file name and its saved state stay, and a message box says why.
TEST_F(FileCommands, AFailedOpenKeepsTheOpenSceneAndItsFileNameAndSaysWhy)
{
    saveCube("good.vnb");
    // A name that the file does not hold: if the scene were quietly replaced by the saved file,
    // the description would no longer match.
    objects().allShapesList()[0]->name = "Kept";
    const std::vector<std::string> before = scene_file_fixtures::describeShapes(objects());
    writeWholeFile(file("broken.vnb"), "not a scene");
    writeWholeFile(file("words.vna"), "not a scene either");
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape. The length of 6 counts one byte for the escape, three letters and two
    // further bytes.
    writeWholeFile(file("program.dxf"),
        std::string("\x7f"
                    "ELF\x02\x01",
            6));
    // Model files that hold nothing readable: empty, foreign or cut short.
    writeWholeFile(file("empty.obj"), "");
    writeWholeFile(file("words.obj"), "not a model\n");
    writeWholeFile(file("empty.fac"), "");
    writeWholeFile(file("words.fac"), "not a model\n");
    writeWholeFile(file("cut.dxf"), "0");
    for (const char* name : { "broken.vnb", "words.vna", "missing.vna", "program.dxf", "empty.obj", "words.obj",
             "empty.fac", "words.fac", "cut.dxf" }) {
        window().answers.push_back(kAnswerNo);
        window().openPaths.push_back(file(name));
        run(Command::OpenScene);
        EXPECT_EQ(scene_file_fixtures::describeShapes(objects()), before) << name;
        EXPECT_EQ(document().fileName().c_str(), file("good.vnb")) << name;
        EXPECT_EQ(window().title, "good.vnb") << name;
        ASSERT_FALSE(window().questions.empty());
        // Compares only the beginning, up to the path, since the reason that follows differs from
        // one reader to the next.
        EXPECT_EQ(window().questions.back().rfind("Could not open " + file(name) + ". ", 0), 0u)
            << window().questions.back();
    }
}

// Damage the reader goes past still opens what is sound, and a box says
// what is missing.
TEST_F(FileCommands, ATruncatedFileOpensItsSoundPartAndABoxSaysWhatWasLost)
{
    // Two cubes in the text format, so that the cut can damage the second one and leave the first
    // whole.
    run(Command::Cube);
    run(Command::Cube);
    window().savePaths.push_back(file("two.vna"));
    run(Command::SaveSceneAs);
    const std::string text = readWholeFile(file("two.vna"));
    // Cut inside the last face of the second cube.
    const size_t lastFace = text.rfind("-face");
    ASSERT_NE(lastFace, std::string::npos);
    // Keeps the five letters of "-face" and three characters more, so the last face has begun but
    // is not complete.
    writeWholeFile(file("cut.vna"), text.substr(0, lastFace + 8));
    const size_t questions = window().questions.size();

    window().openPaths.push_back(file("cut.vna"));
    run(Command::OpenScene);
    EXPECT_EQ(objects().shapes3D().count, 2);
    // The second cube keeps the five faces that came before the cut; the sixth is dropped instead
    // of being filled in.
    EXPECT_EQ(objects().shapes3D()[1]->faces.count, 5);
    // Even a file opened in part becomes the scene's file.
    EXPECT_EQ(document().fileName().c_str(), file("cut.vna"));
    ASSERT_EQ(window().questions.size(), questions + 1) << "a box says what was lost";
    EXPECT_NE(window().questions.back().find(textSceneProblemText(TextSceneProblem::Truncated)), std::string::npos)
        << window().questions.back();
}

// A sound file with parts no reader takes opens what it can; its box names
// what was left out without calling the file damaged, and Save asks for a
// name, so that the parts are not lost by saving over it.
TEST_F(FileCommands, ASoundFileWithPartsNoReaderTakesOpensAndItsBoxNamesThem)
{
    // One square given as a 3DFACE, which becomes the shape, and one circle, which the reader
    // passes over and counts.
    writeWholeFile(file("parts.dxf"),
        "0\nSECTION\n2\nENTITIES\n"
        "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n"
        "0\nENDSEC\n0\nEOF\n");
    const size_t questions = window().questions.size();

    window().openPaths.push_back(file("parts.dxf"));
    run(Command::OpenScene);
    ASSERT_EQ(objects().shapes3D().count, 1);
    ASSERT_EQ(window().questions.size(), questions + 1) << "a box says what was left out";
    EXPECT_EQ(window().questions.back(),
        file("parts.dxf")
            + " holds parts Vanto does not read. Left out: 1 CIRCLE entity. Save asks for a file name so that the file is "
              "not overwritten without them.");
    // The scene counts as changed straight after opening, because it no longer holds what the file
    // holds and leaving it unasked would hide that.
    EXPECT_TRUE(modified());
    EXPECT_EQ(lastStatus(), "File loaded without the parts Vanto does not read.") << "the status line agrees";
}

// Other modelers write guides and markers into OBJ files as lines ("l"),
// point lists ("p") and vertices no face uses; the reader leaves them out
// and names them, and Save then asks for a name rather than write the file
// again without them.
TEST_F(FileCommands, AnObjWithLinesAndPointsOpensNamingThemAndSaveAsksForAName)
{
    // Vertices are numbered from 1 through the whole file and not anew for each object, so the
    // line uses 5 and 6, and the points 7, 8 and 9.
    const std::string guides = "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"
                               "o Guide\nv 0 0 1\nv 1 0 1\nl 5 6\n"
                               "o Markers\nv 2 0 0\nv 2 1 0\nv 2 2 0\np 7 8 9\n";
    writeWholeFile(file("guides.obj"), guides);
    const size_t questions = window().questions.size();

    window().openPaths.push_back(file("guides.obj"));
    run(Command::OpenScene);
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->faces.count, 1);
    ASSERT_EQ(window().questions.size(), questions + 1) << "a box says what was left out";
    // The five unused vertices are the guide's two and the markers' three, as no face uses them.
    // They are counted in addition to the edge and the point object that they belong to.
    EXPECT_EQ(window().questions.back(),
        file("guides.obj")
            + " holds parts Vanto does not read. Left out: 1 loose edge, 1 point object, 5 unused vertices. Save "
              "asks for a file name so that the file is not overwritten without them.");
    EXPECT_EQ(lastStatus(), "File loaded without the parts Vanto does not read.");

    const size_t dialogs = window().dialogTitles.size();
    // Nothing is queued, so the dialog is cancelled and the file must still read as it was first
    // written.
    run(Command::SaveScene);
    ASSERT_EQ(window().dialogTitles.size(), dialogs + 1);
    EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
    EXPECT_EQ(readWholeFile(file("guides.obj")), guides) << "the cancelled dialog wrote nothing";
}

// An OBJ file whose material library cannot be made beside it (here its
// name is a link into a folder that is not there, as a full disk would
// refuse it) is saved without materials, and the user is told so.
TEST_F(FileCommands, AnObjSavedWithoutItsMaterialLibrarySaysSo)
{
    run(Command::Cube);
    // A material on a single face is enough to make the save want a library beside the file.
    objects().shapes3D()[0]->faces[0]->material = scene.controller->commandManager().materialEdits().newMaterial();
    // The link's target lies in a folder that does not exist, so the library cannot be made
    // through it, while the folder around it takes the model file as usual.
    fs::create_symlink("gone/painted.mtl", file("painted.mtl"));
    const size_t questions = window().questions.size();

    window().savePaths.push_back(file("painted.obj"));
    run(Command::SaveSceneAs);
    const std::string saved = readWholeFile(file("painted.obj"));
    EXPECT_NE(saved.find("\nf "), std::string::npos) << "the file itself is saved";
    // Without the library the file must not refer to it either, or a reader would look for a
    // library that is not there.
    EXPECT_EQ(saved.find("mtllib"), std::string::npos);
    const std::string unwritten
        = "Its materials were not written: the library painted.mtl could not be made beside it.";
    ASSERT_EQ(window().questions.size(), questions + 1);
    EXPECT_EQ(window().questions.back(), file("painted.obj") + " was saved. " + unwritten);
    EXPECT_EQ(lastStatus(), "File saved to " + file("painted.obj") + ". " + unwritten);

    // Moves a vertex directly, without an undo step, and then saves into the current file. No path
    // is queued, so this shows that the notice comes without the dialog too.
    objects().shapes3D()[0]->vertices[0]->x += 1;
    run(Command::SaveScene);
    ASSERT_EQ(window().questions.size(), questions + 2) << "Save over the file tells it again";
    EXPECT_EQ(window().questions.back(), file("painted.obj") + " was saved. " + unwritten);

    *application().preferences().prefIntAddress(SettingsGroup::SaveIncrementalOptions, "Number Padding") = 1;
    // With a padding of 1 the next name is painted1, and its library gets a name of its own, so
    // that name needs a dangling link as well.
    fs::create_symlink("gone/painted1.mtl", file("painted1.mtl"));
    run(Command::SaveIncremental);
    ASSERT_EQ(document().fileName().c_str(), file("painted1.obj"));
    ASSERT_EQ(window().questions.size(), questions + 3) << "so does a numbered save";
    EXPECT_EQ(window().questions.back(),
        file("painted1.obj")
            + " was saved. Its materials were not written: the library painted1.mtl could not be made "
              "beside it.");
}

// A refused file's box tells what the reader passed over: it may be all
// the file held.
TEST_F(FileCommands, ARefusedFileOfPartsNoReaderTakesNamesThem)
{
    std::string circles = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 3; ++i)
        circles += "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n";
    // Closed properly, so the file is not damaged: it is refused only because the three circles
    // were all it held. The message counts them and uses the plural.
    writeWholeFile(file("circles.dxf"), circles + "0\nENDSEC\n0\nEOF");
    window().openPaths.push_back(file("circles.dxf"));
    run(Command::OpenScene);
    ASSERT_FALSE(window().questions.empty());
    EXPECT_EQ(window().questions.back(),
        "Could not open " + file("circles.dxf") + ". Nothing in the file could be read. Left out: 3 CIRCLE entities.");
}

// A DXF without its closing EOF was cut short: it opens what it holds with
// the damage box, and Save then asks for a name rather than write the part
// over the file.
TEST_F(FileCommands, ADxfCutShortOpensAsDamagedAndSaveAsksForAName)
{
    saveCube("two.vnb");
    run(Command::Cube);
    window().savePaths.push_back(file("two.dxf"));
    // Accepts the box about what a DXF file loses of the two cubes.
    window().answers.push_back(kAnswerYes);
    run(Command::SaveSceneAs);
    const std::string whole = readWholeFile(file("two.dxf"));
    // Three quarters of the bytes are enough to hold some faces, but the closing marker at the end
    // is gone.
    const std::string cut = whole.substr(0, whole.size() * 3 / 4);
    writeWholeFile(file("cut.dxf"), cut);
    const size_t questions = window().questions.size();

    window().openPaths.push_back(file("cut.dxf"));
    run(Command::OpenScene);
    ASSERT_FALSE(objects().shapes3D().isEmpty());
    ASSERT_EQ(window().questions.size(), questions + 1) << "a box says the file is damaged";
    EXPECT_EQ(window().questions.back().rfind(file("cut.dxf") + " is damaged. ", 0), 0u) << window().questions.back();
    // Both the beginning of the box and the reader's own text for a cut file are checked, which
    // keeps this message apart from the one for sound files with unread parts.
    EXPECT_NE(window().questions.back().find(dxfProblemText(DxfProblem::Truncated)), std::string::npos);
    EXPECT_EQ(lastStatus(), "File loaded in part: it is damaged.") << "the status line agrees with the box";

    const size_t dialogs = window().dialogTitles.size();
    run(Command::SaveScene);
    ASSERT_EQ(window().dialogTitles.size(), dialogs + 1);
    EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
    // The dialog was cancelled, so the shortened file is still what it was and not the even
    // smaller part that could be read.
    EXPECT_EQ(readWholeFile(file("cut.dxf")), cut);
}

// Save writes the current file in place only when its format, under its
// options of the moment, holds the whole scene; otherwise a box names what
// it would lose and the dialog asks for a name, the file on disk left as
// it was. A new cube is mapped; a DXF holds no texture coordinates.
TEST_F(FileCommands, SaveOverAFileThatCannotHoldTheSceneSaysWhatAndAsksForAName)
{
    using Edit = std::function<void()>;
    // A reference into the live preferences: changing it changes what an OBJ file can hold at the
    // next save, which the case without texture coordinates relies on.
    bool& exportUvs = *application().preferences().prefBoolAddress(SettingsGroup::ObjOptions, "Export UVs");
    const Edit crease = [this] { objects().shapes3D()[0]->edges[0]->setFlag(kCrease); };
    const Edit level = [this] { objects().shapes3D()[0]->setLevel(1); };
    // Painted on a level, which is then left for the cage (Home).
    const Edit displace = [this] {
        Shape& cube = *objects().shapes3D()[0];
        cube.setLevel(1);
        cube.setLevelDisplacement(1, 0, Point3D(0, 0.2f, 0));
        // Goes back to the base, so the displacement sits on a level that is not shown. The
        // expected message then names the displacement but no subdivision levels.
        cube.setLevel(0);
    };
    const Edit move = [this] { objects().shapes3D()[0]->vertices[0]->x += 1; };
    const Edit secondCube = [this] { run(Command::Cube); };
    const auto namedCube = [this](const char* name) {
        // The name is captured by value, since the inner function runs long after this call has
        // returned.
        return [this, name] {
            run(Command::Cube);
            objects().shapes3D().last()->name = name;
        };
    };
    const Edit crateA = [this] { objects().shapes3D()[0]->name = "Crate A"; };
    // The face takes the cube's first four corners around the frame's
    // hole, so the frame's own four corners are left unused.
    const Edit hole = [this] {
        Shape& cube = *objects().shapes3D()[0];
        // The cube's own vertices are 0 to 7, so the frame's hole corners, 4 to 7 in the frame's
        // counting, become 12 to 15 here.
        mesh_fixtures::addFrameWithHole(cube, { 4 + 8, 5 + 8, 6 + 8, 7 + 8 });
        cube.rebuildEdges();
    };
    const Edit pin = [this] {
        Shape* cube = objects().shapes3D()[0];
        cube->markChanged();
        // The pin is set on a vertex of a UV proxy, so the proxies have to exist first. The
        // assertion leaves only this function when it fails; the case itself goes on.
        scene.controller->commandManager().updateUvProxies(true);
        ASSERT_FALSE(objects().uvProxies().isEmpty());
        objects().uvProxies()[0]->vertices[0]->setFlag(kPinned);
    };
    const Edit paint = [this] {
        objects().shapes3D()[0]->faces[0]->material = scene.controller->commandManager().materialEdits().newMaterial();
    };
    const Edit light = [this] { run(Command::AddLight); };
    // The scene becomes the saved file as read back.
    const Edit reopen = [this] {
        // Reading the file back drops what its format cannot hold. A new cube reopened from a DXF
        // has no texture coordinates, so the edits after it lose nothing unless they bring new
        // ones.
        window().openPaths.push_back(document().fileName().c_str());
        run(Command::OpenScene);
        ASSERT_EQ(objects().shapes3D().count, 1);
    };
    const Edit perFace = [this] {
        run(Command::SelectAll);
        run(Command::RecreateUVsPerFace);
    };
    const Edit withoutUvs = [&exportUvs] { exportUvs = false; };
    const Edit looseEdge = [this] { addLooseEdge(); };
    const Edit points = [this] { addPointObject(); };
    const Edit unusedVertex = [this] { addUnusedVertex(); };
    // Edits run in the order given, on a cube just saved under the file's name. In "crates.dxf"
    // the two names differ in the scene, but "Crate A" and "Crate_A" end up the same in the file.
    // In "mapped.dxf" the reopened cube has no coordinates until they are made again per face, and
    // only then is there something to lose. The last two rows pile up nearly all the edits, which
    // the scene formats must hold whole.
    const struct {
        const char* file;
        std::vector<Edit> edits;
        const char* lost; // empty: saved in place
    } cases[] = {
        { "plain.obj", { move }, "" },
        { "creased.obj", { crease }, "creases" },
        { "stepped.3ds", { crease, level }, "creases and subdivision levels" },
        { "displaced.obj", { displace }, "painted displacement" },
        { "displaced.rib", { displace }, "painted displacement and texture coordinates" },
        { "holed.fac", { hole }, "faces with holes and unused vertices" },
        { "pinned.obj", { pin }, "pinned UVs" },
        { "unmapped.obj", { withoutUvs }, "texture coordinates" },
        { "opened.dxf", { reopen, move }, "" },
        { "mapped.dxf", { reopen, perFace }, "texture coordinates" },
        { "two.obj", { secondCube }, "" },
        { "two.dxf", { secondCube }, "texture coordinates and objects that share a name in the file" },
        { "named.dxf", { namedCube("Other") }, "texture coordinates" },
        { "crates.dxf", { crateA, namedCube("Crate_A") },
            "texture coordinates and objects that share a name in the file" },
        { "two.stl", { namedCube("Other") }, "texture coordinates and separate objects" },
        { "painted.obj", { paint }, "" },
        { "painted.dxf", { paint, light }, "texture coordinates, materials and lights" },
        { "lit.pov", { paint, light }, "" },
        { "creased.rib", { crease, level }, "texture coordinates" },
        { "guides.obj", { looseEdge, points }, "loose edges and objects made only of points" },
        { "guides.3ds", { looseEdge, points }, "loose edges and objects made only of points" },
        { "guides.fac", { looseEdge, points }, "loose edges" },
        { "points.fac", { points }, "" },
        { "guides.dxf", { reopen, looseEdge, points }, "objects made only of points" },
        { "edged.dxf", { reopen, looseEdge }, "" },
        { "unused.obj", { unusedVertex }, "unused vertices" },
        { "unused.fac", { unusedVertex, points }, "unused vertices" },
        { "unused.dxf", { reopen, looseEdge, unusedVertex }, "unused vertices" },
        { "all.vna", { crease, displace, level, hole, pin, secondCube, paint, light, looseEdge, points, unusedVertex },
            "" },
        { "all.vnb", { crease, displace, level, hole, pin, secondCube, paint, light, looseEdge, points, unusedVertex },
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Put back for each case, since one of them turns it off.
        exportUvs = true;
        // The scene of the case before may still be modified; the question about saving it gets
        // the unscripted No.
        run(Command::NewScene);
        saveCube(c.file);
        ASSERT_EQ(document().fileName().c_str(), file(c.file));
        for (const Edit& edit : c.edits)
            edit();
        // Read after the edits, as reopening reads this file and the comparison below must start
        // from its latest content.
        const std::string before = readWholeFile(file(c.file));
        const size_t dialogs = window().dialogTitles.size();
        const size_t questions = window().questions.size();
        run(Command::SaveScene);
        // An empty text means that nothing is lost: no dialog, no box, and bytes that differ from
        // before, which proves that the save really wrote.
        if (*c.lost == 0) {
            EXPECT_EQ(window().dialogTitles.size(), dialogs);
            EXPECT_EQ(window().questions.size(), questions);
            EXPECT_NE(readWholeFile(file(c.file)), before) << "written in place";
            continue;
        }
        ASSERT_EQ(window().questions.size(), questions + 1);
        EXPECT_EQ(window().questions.back(),
            file(c.file) + " cannot keep the scene's " + c.lost
                + ". Save asks for a file name so that they are not lost.");
        // One box and then one dialog. No path is queued, so the dialog is cancelled and nothing
        // is written.
        ASSERT_EQ(window().dialogTitles.size(), dialogs + 1);
        EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
        EXPECT_EQ(readWholeFile(file(c.file)), before) << "the cancelled dialog wrote nothing";
    }
    exportUvs = true;
}

// Save As, Export and Save Incremental into a format that would lose parts
// of the scene name them in a box and write only on Yes; No goes back to
// the dialog, Cancel saves nothing. The scene files keep every part and
// are written without a question, and read back whole.
TEST_F(FileCommands, SaveAsExportAndIncrementalNameWhatTheFormatLosesAndWriteOnlyWhenTold)
{
    run(Command::Cube);
    addLooseEdge();
    addUnusedVertex();
    addPointObject();
    // The two scene formats come last because their branch opens the file it has written and so
    // replaces the scene. The text format then starts from what the binary one gave back and must
    // reach the same counts.
    const struct {
        const char* extension;
        const char* lost; // empty: kept whole
    } cases[] = {
        { "obj", "loose edges, objects made only of points and unused vertices" },
        { "3ds", "loose edges, objects made only of points and unused vertices" },
        { "dxf", "objects made only of points, unused vertices and texture coordinates" },
        { "fac", "loose edges and unused vertices" },
        { "vnb", "" },
        { "vna", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string name = file(std::string("guides.") + c.extension);
        // Builds the expected box for any path, since the same words are used for the plain name
        // and for both numbered ones.
        const auto question = [&c](const std::string& path) {
            return path + " cannot keep the scene's " + c.lost
                + ". Write the file without them? No goes back to choose another name or type.";
        };
        const size_t dialogs = window().dialogTitles.size();
        const size_t questions = window().questions.size();
        const std::string current = document().fileName().c_str();
        if (*c.lost == 0) {
            window().savePaths.push_back(name);
            run(Command::SaveSceneAs);
            EXPECT_EQ(window().questions.size(), questions);
            window().openPaths.push_back(name);
            run(Command::OpenScene);
            ASSERT_EQ(objects().shapes3D().count, 2);
            // Eight corners of the cube, two ends of the loose edge and the one unused vertex make
            // 11; the cube's 12 edges and the loose one make 13.
            EXPECT_EQ(objects().shapes3D()[0]->vertices.count, 11) << "the unused vertex is read back";
            EXPECT_EQ(objects().shapes3D()[0]->edges.count, 13) << "the loose edge is read back";
            EXPECT_EQ(objects().shapes3D()[1]->vertices.count, 3);
            continue;
        }
        // Only one path is queued. After No the dialog opens a second time, finds nothing and is
        // cancelled, which accounts for two dialogs and a single question.
        window().savePaths.push_back(name);
        window().answers.push_back(kAnswerNo);
        run(Command::SaveSceneAs);
        ASSERT_EQ(window().questions.size(), questions + 1);
        EXPECT_EQ(window().questions.back(), question(name));
        ASSERT_EQ(window().dialogTitles.size(), dialogs + 2) << "No goes back to the dialog";
        EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
        EXPECT_FALSE(fs::exists(name));
        EXPECT_EQ(document().fileName().c_str(), current);

        // Cancel ends the command at once, so there is just one dialog more than before.
        window().savePaths.push_back(name);
        window().answers.push_back(kAnswerCancel);
        run(Command::ExportScene);
        ASSERT_EQ(window().questions.size(), questions + 2);
        EXPECT_EQ(window().questions.back(), question(name));
        ASSERT_EQ(window().dialogTitles.size(), dialogs + 3) << "Cancel asks for no other file";
        EXPECT_EQ(window().dialogTitles.back(), "Export Scene");
        EXPECT_FALSE(fs::exists(name));

        window().savePaths.push_back(name);
        window().answers.push_back(kAnswerYes);
        run(Command::SaveSceneAs);
        EXPECT_TRUE(fs::exists(name));
        EXPECT_EQ(document().fileName().c_str(), name);
        // The user agreed to the loss, so the scene counts as saved under the new name even though
        // the file holds less than the scene.
        EXPECT_FALSE(modified());

        // Save's own box, then its dialog, which asks again.
        const std::string before = readWholeFile(name);
        // Save cannot write in place here and opens its dialog, where the queued path picks the
        // same file. That choice raises the second question, which is cancelled, so two questions
        // are added and the file stays.
        window().savePaths.push_back(name);
        window().answers.push_back(kAnswerCancel);
        run(Command::SaveScene);
        ASSERT_GE(window().questions.size(), 2u);
        EXPECT_EQ(window().questions[window().questions.size() - 2],
            name + " cannot keep the scene's " + c.lost + ". Save asks for a file name so that they are not lost.");
        EXPECT_EQ(window().questions.back(), question(name));
        EXPECT_EQ(readWholeFile(name), before);

        // The name has no number yet, so the first one is 1, filled up to three digits. The
        // numbered file then becomes the current one, which is why the next attempt asks about
        // 002.
        const std::string numbered = file(std::string("guides001.") + c.extension);
        window().answers.push_back(kAnswerYes);
        run(Command::SaveIncremental);
        EXPECT_EQ(window().questions.back(), question(numbered));
        EXPECT_TRUE(fs::exists(numbered));
        EXPECT_EQ(document().fileName().c_str(), numbered);

        const std::string next = file(std::string("guides002.") + c.extension);
        const size_t dialogsBefore = window().dialogTitles.size();
        // No leads from the numbered name to an ordinary save dialog. With no path queued that
        // dialog is cancelled, so neither the file nor the current name changes.
        window().answers.push_back(kAnswerNo);
        run(Command::SaveIncremental);
        EXPECT_EQ(window().questions.back(), question(next));
        ASSERT_EQ(window().dialogTitles.size(), dialogsBefore + 1) << "No asks for a file";
        EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
        EXPECT_FALSE(fs::exists(next));
        EXPECT_EQ(document().fileName().c_str(), numbered);
    }
}

// Save Selected Objects looks only at what it writes.
TEST_F(FileCommands, SaveSelectedNamesOnlyWhatTheSelectedObjectsWouldLose)
{
    run(Command::Cube);
    addPointObject();
    // Replaces the selection instead of adding to it, so the object chosen before does not count
    // towards what would be lost.
    const auto selectOnly = [this](int object) {
        Array<Geometry*> chosen;
        chosen.append(objects().shapes3D()[object]);
        scene.controller->selectionManager().replaceSelection(chosen);
    };
    selectOnly(0);
    window().savePaths.push_back(file("cube.obj"));
    run(Command::SaveSelectedObjects);
    // The point object is still in the scene, but it is not selected and so gives no reason to
    // ask.
    EXPECT_TRUE(window().questions.empty());
    EXPECT_TRUE(fs::exists(file("cube.obj")));

    selectOnly(1);
    window().savePaths.push_back(file("markers.obj"));
    run(Command::SaveSelectedObjects);
    // The question finds no queued answer and gets the unscripted one, and no further path is
    // queued, so nothing is written.
    ASSERT_EQ(window().questions.size(), 1u);
    EXPECT_EQ(window().questions.back(),
        file("markers.obj")
            + " cannot keep the selection's objects made only of points. Write the file without them? No goes "
              "back to choose another name or type.");
    EXPECT_FALSE(fs::exists(file("markers.obj")));
}

// A model file that would hold nothing its reader takes is not written, and
// the reason says so; the formats that keep points write them, and their
// files open again. A file of that name stays as it was.
TEST_F(FileCommands, ASceneOfPointsAloneIsWrittenWhereItOpensAgainAndRefusedWithTheReasonElsewhere)
{
    addPointObject();
    const struct {
        const char* name;
        const char* refusal; // empty: written
    } cases[] = {
        { "points.vnb", "" },
        { "points.vna", "" },
        { "points.fac", "" },
        { "points.obj", "The type Obj File keeps only faces" },
        { "points.3ds", "The type 3ds File keeps only faces" },
        { "points.dxf", "The type Dxf File keeps only faces and loose edges" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        // The path is already taken, so a refused export must leave these bytes and a successful
        // one must replace them.
        writeWholeFile(path, "earlier");
        window().answers.push_back(kAnswerYes);
        window().savePaths.push_back(path);
        run(Command::ExportScene);
        if (*c.refusal) {
            EXPECT_EQ(window().questions.back(),
                "Could not save " + path + ". " + c.refusal
                    + ", and the scene holds none: the file could not be opened again. The file on disk was left as "
                      "it was.");
            EXPECT_EQ(readWholeFile(path), "earlier");
            continue;
        }
        EXPECT_NE(readWholeFile(path), "earlier");
        // Reads the file with a second, empty controller, so the scene being tested is not touched
        // and cannot be mistaken for what was read.
        SceneFixture reader;
        String problem;
        ASSERT_TRUE(importFile(path.c_str(), reader.controller->managerTable(), &problem)) << problem.c_str();
        const SceneObjectManager& read = reader.controller->objectManager();
        ASSERT_EQ(read.shapes3D().count, 1);
        EXPECT_EQ(read.shapes3D()[0]->vertices.count, 3);
        EXPECT_TRUE(read.shapes3D()[0]->faces.isEmpty());
    }

    // Save Incremental says why before it asks for another file.
    document().setFileName(String(file("points.obj").c_str()));
    window().answers.push_back(kAnswerYes);
    run(Command::SaveIncremental);
    // The status line carries the reason before the dialog opens; the dialog then finds no path
    // and nothing is written.
    EXPECT_EQ(lastStatus(),
        "Could not save " + file("points001.obj")
            + ". The type Obj File keeps only faces, and the scene holds none: the file could not be opened again. "
              "The file on disk was left as it was.");
    EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
    EXPECT_FALSE(fs::exists(file("points001.obj")));
}

TEST_F(FileCommands, SaveSelectedWantsAnObjectAndWritesOnlyThroughTheExportDialog)
{
    // Nothing is selected in a new scene, so the command stops with its message before it shows
    // any dialog.
    run(Command::SaveSelectedObjects);
    EXPECT_EQ(lastStatus(), "At least one object must be selected to save selection.");
    EXPECT_TRUE(window().dialogTitles.empty());
    run(Command::Cube);
    window().savePaths.push_back(file("part.vnb"));
    run(Command::SaveSelectedObjects);
    EXPECT_EQ(window().dialogTitles.back(), "Export Scene");
    EXPECT_TRUE(fs::exists(file("part.vnb")));
    // A part was written, but the scene itself still has no file and remains modified.
    EXPECT_EQ(window().title, "*");
}

TEST(IncrementalName, RaisesTheTrailingNumberWithPaddingAndWrapsPastTheMaximum)
{
    // Three digits turn 7 + 1 into 008, and a name without a number begins at 1. 99 + 1 is past
    // the maximum of 50 and starts again at 001, while a maximum of 0 sets no limit. Longer
    // numbers are not shortened: 1235 keeps four digits. The case after it goes past the largest
    // 32-bit signed number, and in "007" the whole name is the number.
    const struct {
        const char* base;
        int maximum;
        int padding;
        const char* next;
    } cases[] = {
        { "chair7", 100, 3, "chair008" },
        { "part", 100, 2, "part01" },
        { "part99", 50, 3, "part001" },
        { "part1234", 0, 3, "part1235" },
        { "p2147483647", 0, 1, "p2147483648" },
        { "007", 0, 3, "008" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(nextIncrementalName(String(c.base), c.maximum, c.padding).c_str(), c.next) << c.base;
}

TEST_F(FileCommands, IncrementalSaveTakesTheNextFreeNumberAndGivesUpWhenAllAreTaken)
{
    saveCube("chair7.vnb");
    // The next number after 7 is taken, so the save has to move on to 009 and leave this file
    // alone.
    writeWholeFile(file("chair008.vnb"), "taken");
    run(Command::Cube);
    run(Command::SaveIncremental);
    EXPECT_EQ(document().fileName().c_str(), file("chair009.vnb"));
    EXPECT_EQ(readWholeFile(file("chair008.vnb")), "taken");
    EXPECT_FALSE(modified());
    EXPECT_EQ(recent(0), file("chair009.vnb"));
    EXPECT_EQ(document().recentFiles().count, 1) << "the old name leaves the list";

    *application().preferences().prefIntAddress(SettingsGroup::SaveIncrementalOptions, "Max Index (0 to disable)") = 9;
    *application().preferences().prefIntAddress(SettingsGroup::SaveIncrementalOptions, "Number Padding") = 1;
    // With a maximum of 9 and one digit, the search from 009 would reach 10, wraps to 1 and finds
    // the names up to 9 taken. It has to stop there with a message instead of going round again.
    for (int n = 1; n <= 9; ++n)
        writeWholeFile(file("chair" + std::to_string(n) + ".vnb"), "taken");
    run(Command::SaveIncremental);
    EXPECT_EQ(window().questions.back(), "Could not find a free numbered name for " + file("chair009.vnb") + ".");
    EXPECT_EQ(document().fileName().c_str(), file("chair009.vnb"));
}

// Adds a fixed interval of 15 minutes to the file tests, so the seconds passed by the tests can be
// judged against 900 whatever the default setting is.
class Autosave : public FileCommands {
protected:
    void SetUp() override
    {
        *application().preferences().prefIntAddress(SettingsGroup::GeneralSettings, "Minutes To Autosave") = 15;
    }
};

TEST_F(Autosave, RunsAtTheFirstCommandMoreThanTheIntervalAfterTheLast)
{
    fs::remove_all(document().autosave().folder().c_str());
    run(Command::Cube);
    // Ten seconds short of the interval, so this command must not write an autosave; 910 seconds
    // below is just past it.
    secondsSinceLastAutosave(890);
    run(Command::Cube);
    EXPECT_FALSE(fs::exists(autosave(0)));
    secondsSinceLastAutosave(910);
    run(Command::Cube);
    ASSERT_TRUE(fs::exists(autosave(0))) << "the folder is made when missing";
    EXPECT_EQ(lastStatus(), "Autosaved");
    EXPECT_TRUE(modified()) << "the scene's own state stays";
    EXPECT_EQ(window().title, "*");
    // The autosave just made has set the time anew, so a command right after it is not due.
    run(Command::Cube);
    EXPECT_FALSE(fs::exists(autosave(1))) << "the next one waits a whole interval";
}

TEST_F(Autosave, TheRotationDropsTheTenthAndRunsOnlyAfterTheNewOneIsWritten)
{
    fs::create_directories(document().autosave().folder().c_str());
    for (int n = 0; n < 10; ++n)
        writeWholeFile(autosave(n), "old " + std::to_string(n));
    {
        // The limit lies well below the size of a scene, so writing the new autosave fails
        // partway. Had the old ones been moved beforehand, the oldest would already be lost.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active);
        secondsSinceLastAutosave(1000);
        run(Command::Cube);
    }
    EXPECT_EQ(lastStatus().rfind("Autosave failed", 0), 0u) << lastStatus();
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(readWholeFile(autosave(n)), "old " + std::to_string(n)) << "a failed autosave moves nothing";

    secondsSinceLastAutosave(1000);
    run(Command::Cube);
    EXPECT_EQ(readWholeFile(autosave(0)).substr(0, 4), "HEAD");
    // Each old file has moved up by one: old 0 is now number 1, and old 8 is number 9.
    for (int n = 1; n < 10; ++n)
        EXPECT_EQ(readWholeFile(autosave(n)), "old " + std::to_string(n - 1));
    EXPECT_EQ(filesIn(document().autosave().folder().c_str()), 10) << "old 9 is gone";
}

// A full disk, a folder on a file system mounted read-only and one the user
// may not write to: the autosave's failure gives the system's reason, as
// Save's does. Each runs in a child, in a mount namespace of its own.
TEST_F(Autosave, AFailureGivesTheReasonAsSaveDoes)
{
    // Mounting and changing user need root, so the test is skipped for anyone else instead of
    // failing.
    if (geteuid() != 0)
        GTEST_SKIP() << "a file system of its own and another user need root";
    const std::string where = document().autosave().folder().c_str();
    fs::create_directories(where);
    enum class Folder { Full, ReadOnly, NotTheUsers };
    const struct {
        const char* name;
        Folder folder;
        const char* reason;
    } cases[] = {
        { "a full disk", Folder::Full, "No space left on device." },
        { "a read-only file system", Folder::ReadOnly, "Read-only file system." },
        { "another user's folder", Folder::NotTheUsers, "Permission denied." },
    };
    constexpr uid_t kNobody = 65534;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child mounts over the autosave folder within its own namespace. Marking all mounts
        // private first keeps the new one from spreading to the parent.
        const ChildOutcome outcome = runInChild(
            [&](int output) {
                if (c.folder == Folder::NotTheUsers) {
                    // The order matters: once the user id has been given up, the process may no
                    // longer change its groups.
                    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                        return 2;
                } else if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                    || mount("tmpfs", where.c_str(), "tmpfs", c.folder == Folder::ReadOnly ? MS_RDONLY : 0, "size=4k")
                        != 0) {
                    return 2;
                }
                // Fills the small file system in blocks of 512 bytes until a write fails, so the
                // autosave that follows finds no space left.
                if (c.folder == Folder::Full) {
                    const int filler = ::open((where + "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                    const char block[512] = {};
                    while (::write(filler, block, sizeof block) > 0) { }
                    ::close(filler);
                }
                secondsSinceLastAutosave(1000);
                run(Command::Cube);
                const std::string status = lastStatus();
                return ::write(output, status.data(), status.size()) == ssize_t(status.size()) ? 0 : 3;
            },
            60);
        ASSERT_TRUE(outcome.finished);
        ASSERT_NE(outcome.exitCode, 2) << "the child could not mount a file system or become another user";
        // The whole output is compared, so the message must name the folder and end with the
        // system's own words for this case.
        EXPECT_EQ(outcome.output, "Autosave failed: could not write into " + where + ". " + c.reason);
    }
    // The mounted file systems went away with their children, so the real folder must show no
    // file, not even the filler.
    EXPECT_EQ(filesIn(where), 0);
}

// Where the file system refuses Unix modes (FAT through FUSE; here the
// kernel refuses them to a child), Save As, Save, Export and the autosave
// all write, and nothing says otherwise.
TEST_F(Autosave, SavesExportsAndTheAutosaveGoOnWhereTheFileSystemRefusesModes)
{
    fs::remove_all(document().autosave().folder().c_str());
    const ChildOutcome outcome = runInChild(
        [&](int output) {
            // Done in a child, so the refusal does not reach the parent and the tests after this
            // one. The autosave folder was removed beforehand, so making it has to work without
            // mode changes too.
            if (!refuseModeChanges(ENOSYS))
                return 2;
            saveCube("scene.vnb");
            run(Command::Cube);
            run(Command::SaveScene);
            // Complaints are gathered in front of the last status. If the save failed or any box
            // appeared, the output would no longer be the single word "Autosaved".
            std::string said = modified() ? "Save left the scene modified\n" : "";
            window().savePaths.push_back(file("export.obj"));
            run(Command::ExportScene);
            secondsSinceLastAutosave(1000);
            run(Command::Cube);
            for (const std::string& question : window().questions)
                said += question + "\n";
            said += lastStatus();
            return ::write(output, said.data(), said.size()) == ssize_t(said.size()) ? 0 : 3;
        },
        60);
    ASSERT_TRUE(outcome.finished);
    ASSERT_NE(outcome.exitCode, 2) << "the kernel would not refuse mode changes";
    EXPECT_EQ(outcome.output, "Autosaved");
    // The files outlive the child, so the parent can check that each of the three ways of writing
    // left real content.
    EXPECT_EQ(readWholeFile(file("scene.vnb")).substr(0, 4), "HEAD");
    EXPECT_NE(readWholeFile(file("export.obj")).find("\nf "), std::string::npos) << "the cube's faces";
    EXPECT_EQ(readWholeFile(autosave(0)).substr(0, 4), "HEAD");
}

TEST_F(Autosave, RevertOpensTheNewestAutosaveWithoutMakingItTheScenesFileAndNamesTheFolder)
{
    const std::string where = document().autosave().folder().c_str();
    // With no autosave yet the command only reports the folder it looked in, and no question is
    // asked first.
    run(Command::RevertToAutosaved);
    EXPECT_EQ(lastStatus(), "No autosaves found in " + where);
    run(Command::Cube);
    // Makes the second cube's command write the autosave, which therefore holds both cubes.
    secondsSinceLastAutosave(1000);
    run(Command::Cube);
    ASSERT_TRUE(fs::exists(autosave(0)));
    // Declines to save the modified scene before it is replaced.
    window().answers.push_back(kAnswerNo);
    run(Command::RevertToAutosaved);
    EXPECT_EQ(objects().shapes3D().count, 2);
    // The autosave's path becomes neither the file name nor a recent file, or the next Save would
    // write into the rotation.
    EXPECT_EQ(document().fileName().c_str(), std::string());
    EXPECT_EQ(document().recentFiles().count, 0);
    EXPECT_EQ(lastStatus(), "More autosaves can be found in " + where);
}

// What was brought back from an autosave is no file of the user's yet:
// every way of dropping it asks first, and Save asks for a name instead of
// writing into the rotation.
TEST_F(Autosave, ARevertedSceneCountsAsChangedUntilSavedUnderAName)
{
    // Each way returns whether the scene really was dropped. The cube counts tell them apart: 0
    // after a new scene, 1 after opening the other file, 2 while the reverted scene is still
    // there.
    const struct {
        const char* name;
        std::function<bool()> drop;
    } ways[] = {
        { "close", [this] { return scene.controller->closeRequested(); } },
        { "new scene",
            [this] {
                run(Command::NewScene);
                return objects().shapes3D().count == 0;
            } },
        { "open scene",
            [this] {
                window().openPaths.push_back(file("other.vnb"));
                run(Command::OpenScene);
                return objects().shapes3D().count == 1;
            } },
    };
    saveCube("other.vnb");
    secondsSinceLastAutosave(1000);
    run(Command::Cube);
    // Holds two cubes, one more than the saved file, and is kept to check at the end that Save did
    // not touch it.
    const std::string autosaved = readWholeFile(autosave(0));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The No belongs to the question that reverting itself asks; the Cancel queued further
        // down is for the way being tried.
        window().answers.push_back(kAnswerNo);
        run(Command::RevertToAutosaved);
        ASSERT_EQ(objects().shapes3D().count, 2);
        EXPECT_TRUE(modified());
        EXPECT_EQ(window().title, "*");
        const size_t asked = window().questions.size();
        window().answers.push_back(kAnswerCancel);
        EXPECT_FALSE(way.drop()) << "the cancelled question keeps the scene";
        EXPECT_EQ(window().questions.size(), asked + 1);
        EXPECT_EQ(objects().shapes3D().count, 2);
    }
    const size_t dialogs = window().dialogTitles.size();
    // The scene has no file name, so Save opens a dialog. It takes this path, and only then does
    // the scene count as saved.
    window().savePaths.push_back(file("recovered.vnb"));
    run(Command::SaveScene);
    ASSERT_EQ(window().dialogTitles.size(), dialogs + 1);
    EXPECT_EQ(window().dialogTitles.back(), "Save Scene");
    EXPECT_EQ(readWholeFile(autosave(0)), autosaved) << "the autosave is left as it was";
    EXPECT_FALSE(modified());
    EXPECT_EQ(window().title, "recovered.vnb");
}

TEST_F(FileCommands, DialogsReopenWhereTheirTitleWasLastUsed)
{
    saveCube("first.vnb");
    ASSERT_FALSE(window().dialogStarts.empty());
    // The start may have a default name after the folder, so only the beginning is compared.
    EXPECT_EQ(window().dialogStarts.front().rfind(application().dataFolder().c_str(), 0), 0u)
        << "a first dialog starts in the data folder, not wherever the program was started";
    window().openPaths.push_back(file("first.vnb"));
    run(Command::OpenScene);
    EXPECT_EQ(window().dialogStarts.back(), folder.path()) << "where a scene was last chosen, under any title";
    // No path is queued this time. A cancelled dialog still starts in the remembered folder and
    // does not change it.
    run(Command::OpenScene);
    EXPECT_EQ(window().dialogStarts.back(), folder.path());
    run(Command::LoadIntoScene);
    EXPECT_EQ(window().dialogStarts.back(), folder.path()) << "a new title starts where its kind of file was last";

    // A save dialog with a default name starts at that name in the folder
    // last used under its title.
    window().savePaths.push_back(file("work/a.vnb"));
    // Calls the dialog service directly under a title that no command uses, so its memory is
    // separate from the scene dialogs.
    EXPECT_STREQ(application().fileDialogs().saveDialog(String("Mine"), StringArray(), String(), String()).c_str(),
        file("work/a.vnb").c_str());
    application().fileDialogs().saveDialog(String("Mine"), StringArray(), String(), String("Scene"));
    EXPECT_EQ(window().dialogStarts.back(), file("work/Scene"));
    // The three are the titles under which a path was really chosen: saving, opening and "Mine".
    // The cancelled load added no entry.
    EXPECT_EQ(application().fileDialogs().folders().count, 3) << "cancelling remembered nothing new";

    // Kept between runs through the settings.
    application().writeSettings();
    application().readSettings();
    ASSERT_EQ(application().fileDialogs().folders().count, 3);
    // The order is kept as well, so the title used last is again the third.
    EXPECT_STREQ(application().fileDialogs().folders()[2].title.c_str(), "Mine");
    EXPECT_STREQ(application().fileDialogs().folders()[2].path.c_str(), file("work/a.vnb").c_str());
}

TEST_F(FileCommands, SettingsKeepFiveRecentFilesAndSkipStrayItems)
{
    PrefGroup* group = application().preferences().preferenceGroup(100010);
    group->clear();
    // Two items more than the list may hold; reading has to stop at five.
    for (int i = 0; i < 7; ++i)
        group->addItem(PrefItem::newText(String::format("RecentFile %i", i), String::format("/m/%i.vnb", i)));
    application().readSettings();
    EXPECT_EQ(document().recentFiles().count, 5);
    group->clear();
    group->addItem(PrefItem::newText(String("RecentFile 0"), String("/m/a.vnb")));
    // Has the wrong name for a recent file, so it is skipped even though its text looks like a
    // path.
    group->addItem(PrefItem::newText(String("Other 1"), String("/m/b.vnb")));
    application().readSettings();
    ASSERT_EQ(document().recentFiles().count, 1);
    EXPECT_EQ(recent(0), "/m/a.vnb");

    PrefGroup* folders = application().preferences().preferenceGroup(100111);
    folders->clear();
    // The path comes before any title and so belongs to no entry. The title after it still makes
    // one, whose path stays empty.
    folders->addItem(PrefItem::newText(String("DirectoryFile 0"), String("/lost")));
    folders->addItem(PrefItem::newText(String("DirectoryTitle 0"), String("Open Scene")));
    application().readSettings();
    ASSERT_EQ(application().fileDialogs().folders().count, 1);
    EXPECT_TRUE(application().fileDialogs().folders()[0].path.isEmpty());
}

TEST_F(FileCommands, TypeNamesCompareExactlyAndTheListsOfferWhatExists)
{
    EXPECT_STREQ(fileTypeDescription(String("obj")).c_str(), "Obj File");
    EXPECT_STREQ(fileTypeDescription(String("OBJ")).c_str(), "Not Found");
    StringArray types;
    offeredFileTypes(FileTypeUse::Open, types);
    // The list holds pairs, an extension followed by its description, so six types give 12 entries
    // and the odd places are the descriptions.
    ASSERT_EQ(types.count, 12);
    EXPECT_STREQ(types[1].c_str(), "Vanto File");
    EXPECT_STREQ(types[3].c_str(), "Vanto Ascii File");
    EXPECT_STREQ(types[5].c_str(), "Obj File");
    EXPECT_STREQ(types[7].c_str(), "Dxf File");
    EXPECT_STREQ(types[9].c_str(), "3ds File");
    EXPECT_STREQ(types[11].c_str(), "Fact File");
    types.clear();
    offeredFileTypes(FileTypeUse::Export, types);
    std::vector<std::string> exported;
    // Steps by two to pick the extensions and pass over their descriptions.
    for (int i = 0; i < types.count; i += 2)
        exported.push_back(types[i].c_str());
    EXPECT_EQ(exported, (std::vector<std::string> { "vnb", "vna", "obj", "dxf", "3ds", "fac", "rib", "stl", "pov" }));
    types.clear();
    imageOpenTypes(types);
    // Eight image types in pairs, the same eight that the filter below lists.
    EXPECT_EQ(types.count, 16);
    EXPECT_STREQ(imageFileFilter().c_str(), "Images (*.png *.jpg *.jpeg *.bmp *.tga *.gif *.tif *.tiff)")
        << "the tool windows' filter names every type the dialogs open";
    types.clear();
    imageSaveTypes(types);
    EXPECT_EQ(types.count, 0) << "without an image loader nothing can be written";
}

TEST_F(FileCommands, TheDockLayoutFileRoundTripsAndAnEmptyOrMissingOneRestoresNothing)
{
    const String path(file("windowdata.dat").c_str());
    // There is no file yet, so reading reports false and leaves the window as it is.
    EXPECT_FALSE(application().readWindowLayout(path));
    EXPECT_FALSE(application().writeWindowLayout(path)) << "an empty layout writes nothing";
    EXPECT_FALSE(fs::exists(path.c_str()));
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. Three bytes and the seven characters of " layout" make 10.
    window().layout = std::string("\x01\x00\xff layout", 10);
    EXPECT_TRUE(application().writeWindowLayout(path));
    EXPECT_EQ(readWholeFile(path.c_str()), window().layout);
    EXPECT_TRUE(application().readWindowLayout(path));
    EXPECT_EQ(window().restoredLayout, window().layout);

    // Cleared so that the last check can show that none of the unusable files below reached the
    // window.
    window().restoredLayout.clear();
    writeWholeFile(path.c_str(), "");
    EXPECT_FALSE(application().readWindowLayout(path));
    // One byte more than 1 << 20, or 1048576, is too large to be accepted as a layout.
    writeWholeFile(path.c_str(), std::string((1 << 20) + 1, 'x'));
    EXPECT_FALSE(application().readWindowLayout(path));
    fs::remove(path.c_str());
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
    // The watch turns such a wait into a reported failure.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    {
        HangWatch watch("reading a pipe as the window layout");
        EXPECT_FALSE(application().readWindowLayout(path))
            << "a pipe in the layout's place is passed over, not waited on";
    }
    EXPECT_TRUE(window().restoredLayout.empty());
}

TEST_F(FileCommands, ExitClosesTheMainWindowAndTheManualOpensInTheBrowser)
{
    run(Command::Exit);
    EXPECT_EQ(window().closes, 1);
    run(Command::OnlineManual);
    ASSERT_EQ(window().openedUrls.size(), 1u);
    // Only the path of the page is looked for, so the test does not depend on the host in front of
    // it.
    EXPECT_NE(window().openedUrls[0].find("/vanto/manual_referral"), std::string::npos);
}

} // namespace

TEST_F(FileCommands, RecentFileEntriesOpenTheirFileAndClearFileHistoryEmptiesTheList)
{
    saveCube("a.vnb");
    window().savePaths.push_back(file("b.vnb"));
    run(Command::SaveSceneAs);
    run(Command::NewScene);
    ASSERT_EQ(objects().shapes3D().count, 0);
    // An entry without a remembered file must do nothing, so the new scene stays empty and without
    // a name.
    run(Command::OpenRecentFile3); // past the two remembered files
    EXPECT_EQ(objects().shapes3D().count, 0);
    EXPECT_EQ(document().fileName().c_str(), std::string());

    // Entries count from 0 with the newest first: b.vnb is entry 0, and entry 1 is the older
    // a.vnb.
    run(Command::OpenRecentFile1);
    EXPECT_EQ(document().fileName().c_str(), file("a.vnb"));
    EXPECT_EQ(objects().shapes3D().count, 1);
    // Opening a file from the list moves it to the front, as saving it would.
    EXPECT_EQ(recent(0), file("a.vnb"));

    run(Command::ClearFileHistory);
    EXPECT_EQ(document().recentFiles().count, 0);
}
