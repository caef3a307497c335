// Saves and exports that fail, through the File menu and Ctrl+S: the words
// the user reads carry the reason, the writer's or the system's.
#include "SceneFilesByMenu.h"

#include "formats/StlFormat.h"
#include "scenecore/SceneCommandManager.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

using SaveFailure = SceneFilesByMenu;

TEST_F(SaveFailure, AnStlExportRefusedForOpenEdgesSaysWhyInItsBox)
{
    writeWholeFile(documents.file("quad.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    window.openSceneFile(path("quad.obj"));
    ASSERT_EQ(shapes().count, 1);

    FileDialogScript answer(path("quad.stl"));
    answer.chooseType(QStringLiteral("Stl File"));
    answer.arm();
    ModalScript box(QStringLiteral("OK"));
    box.armAfter([&answer] { return answer.answered(); });
    ASSERT_TRUE(menus.choose(Command::ExportScene));
    ASSERT_TRUE(answer.answered());
    ASSERT_TRUE(box.answered());
    EXPECT_TRUE(box.shownText().contains(QString::fromLatin1(kStlNotClosedText))) << box.shownText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("quad.stl")));
}

// The material library cannot be made beside the OBJ file (its name is a
// link into a folder that is not there, as a full disk refuses it too): the
// file is saved without materials, and the box and the status line say so.
TEST_F(SaveFailure, AnObjSavedWithoutItsMaterialLibrarySaysSo)
{
    controller().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    ASSERT_EQ(shapes().count, 1);
    shapes()[0]->faces[0]->material = controller().commandManager().materialEdits().newMaterial();
    ASSERT_TRUE(QFile::link(QStringLiteral("gone/painted.mtl"), path("painted.mtl")));

    ModalScript box(QStringLiteral("OK"));
    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "painted.obj", &box));
    ASSERT_TRUE(box.answered());
    const QString unwritten
        = QStringLiteral("Its materials were not written: the library painted.mtl could not be made beside it.");
    EXPECT_EQ(box.shownText().simplified(), path("painted.obj") + QStringLiteral(" was saved. ") + unwritten);
    EXPECT_EQ(window.statusBar()->currentMessage(),
        QStringLiteral("File saved to ") + path("painted.obj") + QStringLiteral(". ") + unwritten);
    EXPECT_TRUE(QFileInfo::exists(path("painted.obj")));
}

TEST_F(SaveFailure, CtrlSIntoAFolderThatBecameAFileSaysWhyAndOffersAnotherPlace)
{
    ASSERT_TRUE(QDir(path("")).mkdir(QStringLiteral("scenes")));
    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "scenes/scene.vnb"));
    ASSERT_TRUE(QDir(path("scenes")).removeRecursively());
    writeWholeFile(documents.file("scenes"), "a file now");

    FileDialogScript cancel { QString() };
    cancel.arm();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(cancel.answered());
    const QString said = window.statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Could not save ") + path("scenes/scene.vnb"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Not a directory"))) << said.toStdString();
    EXPECT_EQ(readWholeFile(documents.file("scenes")), "a file now");
}

} // namespace
