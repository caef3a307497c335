#include "scenecore/FileDispatch.h"

#include "scenecore/ManagerTable.h"
#include "scenecore/SceneCommandManager.h"
#include "support/FileSizeLimit.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace scene_file_fixtures;

namespace {

class FileDispatch : public ::testing::Test {
protected:
    ~FileDispatch() override { emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }

    // A cube whose last face lost all but two corners.
    Shape* addCubeWithSliver()
    {
        Shape* cube = scene.addCube();
        cube->faces.lastItem()[0]->corners.count = 2;
        return cube;
    }

    SceneFixture scene;
};

} // namespace

// The export's temporary file is named apart from its target, so any name
// the folder takes can be exported.
TEST_F(FileDispatch, ANameAsLongAsTheFolderTakesIsExported)
{
    scene.addCube();
    const std::string target = scene.documents.file(std::string(251, 'n') + ".vnb");
    const int before = filesIn(scene.documents.path());
    String reason;
    EXPECT_EQ(exportFile(target.c_str(), managers(), false, &reason), ExportProblem::None) << reason.c_str();
    EXPECT_EQ(readWholeFile(target).substr(0, 4), "HEAD");
    EXPECT_EQ(filesIn(scene.documents.path()), before + 1);
}

namespace {

// Forks a child that runs save once the parent closes go's writing end; it
// first tells the parent on ready that it is set. Answers the child's id,
// or -1.
pid_t forkSaver(const int ready[2], const int go[2], const std::function<bool()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(go[1]);
        char byte = 0;
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 0)
            _exit(2);
        _exit(save() ? 0 : 1);
    }
    return child;
}

} // namespace

// Two instances of the program started alike (here two children of one
// process, forked afresh each round) save the same name at the same time:
// each save gets a temporary file of its own, so neither fails.
TEST_F(FileDispatch, TwoInstancesSavingOneNameAtOnceBothSucceed)
{
    for (int i = 0; i < 20; ++i)
        scene.addCube();
    const std::string target = scene.documents.file("shared.vnb");
    const int before = filesIn(scene.documents.path());
    constexpr int kRounds = 5;
    constexpr int kInstances = 2;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        int go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kInstances; ++i) {
            const pid_t child = forkSaver(ready, go,
                [&] { return exportFile(target.c_str(), managers(), false) == ExportProblem::None; });
            if (child > 0)
                children.push_back(child);
        }
        close(ready[1]);
        close(go[0]);
        // All are set before any goes.
        char byte;
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(go[1]);
        ASSERT_EQ(children.size(), size_t(kInstances));
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the child answered 1: its save failed";
        }
    }
    EXPECT_EQ(readWholeFile(target).substr(0, 4), "HEAD");
    EXPECT_EQ(filesIn(scene.documents.path()), before + 1);
}

TEST_F(FileDispatch, TheExtensionAloneChoosesTheFormatWhateverItsCase)
{
    scene.addCube();
    const std::string upper = scene.documents.file("scene.VNB");
    EXPECT_EQ(exportFile(upper.c_str(), managers(), false), ExportProblem::None);
    const std::string bytes = readWholeFile(upper);
    EXPECT_EQ(bytes.substr(0, 4), "HEAD");

    for (const char* name : { "copy.vnb", "copy.Vnb" }) {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, bytes);
        String problem("unchanged");
        EXPECT_TRUE(importFile(path.c_str(), managers(), &problem)) << name;
        EXPECT_STREQ(problem.c_str(), "") << name;
    }
    EXPECT_EQ(objects().allShapesList().count, 3);

    for (const char* name : { "scene", "scene.vnb.bak", "archive.vna.gz" }) {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, bytes);
        String problem;
        EXPECT_FALSE(importFile(path.c_str(), managers(), &problem)) << name;
        EXPECT_FALSE(problem.isEmpty()) << name;
        EXPECT_EQ(exportFile(scene.documents.file(std::string("out-") + name).c_str(), managers(), false),
            ExportProblem::NoWriter)
            << name;
    }
    // Export-only formats are written but never read.
    for (const char* name : { "scene.stl", "scene.pov" }) {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), false), ExportProblem::None) << name;
        EXPECT_FALSE(importFile(path.c_str(), managers())) << name;
    }
    EXPECT_EQ(objects().allShapesList().count, 3);
}

// Saving is no edit: whatever the format, the scene is written as it
// stands and left so, a face the scene holds with two corners included.
TEST_F(FileDispatch, NoExportChangesTheScene)
{
    addCubeWithSliver();
    const std::vector<std::string> before = describeShapes(objects());
    for (const char* name :
        { "out.vnb", "out.vna", "out.obj", "out.3ds", "out.fac", "out.stl", "out.pov", "out.dxf", "out.rib" }) {
        exportFile(scene.documents.file(name).c_str(), managers(), false);
        EXPECT_EQ(describeShapes(objects()), before) << name;
    }
}

// A read cleans only what it adds: the objects the scene held keep their
// faces of fewer than three corners, also when nothing was read.
TEST_F(FileDispatch, AnImportLeavesTheObjectsTheSceneHeldAsTheyWere)
{
    addCubeWithSliver();
    const std::vector<std::string> before = describeShapes(objects());
    EXPECT_FALSE(importFile(scene.documents.file("nothing.xyz").c_str(), managers()));
    EXPECT_EQ(describeShapes(objects()), before);

    const std::string triangle = scene.documents.file("triangle.obj");
    writeWholeFile(triangle, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(importFile(triangle.c_str(), managers()));
    ASSERT_EQ(objects().allShapesList().count, 2);
    EXPECT_EQ(describeShapes(objects())[0], before[0]);
    EXPECT_EQ(objects().allShapesList()[1]->faces.count, 1);
}

TEST_F(FileDispatch, AFailedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    buildRichScene(objects());
    const std::string target = scene.documents.file("kept.vnb");
    writeWholeFile(target, "previous content");
    const int before = filesIn(scene.documents.path());
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active);
        EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite);
    }
    EXPECT_EQ(readWholeFile(target), "previous content");
    EXPECT_EQ(filesIn(scene.documents.path()), before);

    EXPECT_EQ(exportFile(scene.documents.file("no-such-folder/x.vnb").c_str(), managers(), false),
        ExportProblem::CannotCreate);
    EXPECT_EQ(filesIn(scene.documents.path()), before);

    EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::None);
    EXPECT_EQ(readWholeFile(target).substr(0, 4), "HEAD");
    EXPECT_EQ(filesIn(scene.documents.path()), before);
}

// Refusals that bind every user, root included (as in CI): no temporary file
// can be made under a plain file, and a finished one cannot be renamed over
// a folder. Each save fails, keeps what stood at the target and leaves no
// temporary file.
TEST_F(FileDispatch, ASaveTheFileSystemRefusesFailsAndLeavesEverythingAsItWas)
{
    scene.addCube();
    const std::string plainFile = scene.documents.file("plain");
    writeWholeFile(plainFile, "previous content");
    const int before = filesIn(scene.documents.path());
    EXPECT_EQ(exportFile((plainFile + "/scene.vnb").c_str(), managers(), false), ExportProblem::CannotCreate);
    EXPECT_EQ(readWholeFile(plainFile), "previous content");
    EXPECT_EQ(filesIn(scene.documents.path()), before);

    const std::string folderTarget = scene.documents.file("taken.vnb");
    std::filesystem::create_directory(folderTarget);
    EXPECT_EQ(exportFile(folderTarget.c_str(), managers(), false), ExportProblem::CannotWrite);
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
    EXPECT_EQ(filesIn(folderTarget), 0);
    EXPECT_EQ(filesIn(scene.documents.path()), before + 1);
}

// Where permissions bind (not for root), a read-only folder refuses too.
TEST_F(FileDispatch, ASaveIntoAReadOnlyFolderFailsAndKeepsThePreviousFile)
{
    scene.addCube();
    const std::string folder = scene.documents.file("locked/");
    std::filesystem::create_directory(folder);
    const std::string target = folder + "scene.vnb";
    writeWholeFile(target, "previous content");
    chmod(folder.c_str(), 0555);
    if (access(folder.c_str(), W_OK) == 0) {
        chmod(folder.c_str(), 0755);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotCreate);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(readWholeFile(target), "previous content");
    EXPECT_EQ(filesIn(folder), 1);
}

TEST_F(FileDispatch, AFilesMenuEntryImportsItsFileIntoTheScene)
{
    scene.addCube();
    const std::string primitive = scene.documents.file("Box.vnb");
    ASSERT_EQ(exportFile(primitive.c_str(), managers(), false), ExportProblem::None);
    emptyScene(objects());
    scene.window.fileEntries[200001] = primitive;
    scene.controller->runCommand(200001, String(), kPhaseDirect, 0, 0);
    EXPECT_EQ(objects().allShapesList().count, 1);
    scene.controller->runCommand(200002, String(), kPhaseDirect, 0, 0);
    EXPECT_EQ(objects().allShapesList().count, 1);
}

// A model file from which nothing could be read is refused with its reason
// and takes nothing with it, not even the empty object its reader began;
// one face is something, an OBJ file's material library alone is not.
TEST_F(FileDispatch, AModelFileThatBringsNothingIsRefused)
{
    scene.addCube();
    writeWholeFile(scene.documents.file("red.mtl"), "newmtl Red\nKd 1 0 0\n");
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const struct {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        { "empty.obj", "", false },
        { "picture.obj", png, false },
        { "named only.obj", "o Nothing\ng group\n", false },
        { "empty.fac", "", false },
        { "picture.fac", png, false },
        { "one byte.dxf", "0", false },
        { "header only.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF", false },
        { "unused point.obj", "v 1 2 3\n", false },
        { "one triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", true },
        { "library only.obj", "mtllib red.mtl\n", false },
        { "points and a library.obj", "mtllib red.mtl\nv 1 2 3\nv 3 2 1\nusemtl Red\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int shapes = objects().allShapesList().count;
        const int materials = objects().materials().count;
        const std::string path = scene.documents.file(c.name);
        writeWholeFile(path, c.text);
        String problem;
        EXPECT_EQ(importFile(path.c_str(), managers(), &problem), c.read);
        if (c.read) {
            EXPECT_GT(objects().allShapesList().count + objects().materials().count, shapes + materials);
            continue;
        }
        EXPECT_EQ(std::string(problem.c_str()).rfind("Nothing in the file could be read.", 0), 0u) << problem.c_str();
        EXPECT_EQ(objects().allShapesList().count, shapes);
        EXPECT_EQ(objects().materials().count, materials);
    }
}
