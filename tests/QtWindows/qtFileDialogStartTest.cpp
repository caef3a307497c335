// Where the file dialogs of the File menu open on a fresh start: in the
// data folder, never in the folder the program happened to be started
// from; once a file was chosen, that dialog comes back to its folder.
#include "SceneFilesByMenu.h"

#include <QDir>

namespace {

using FileDialogStart = SceneFilesByMenu;

TEST_F(FileDialogStart, EachDialogStartsInTheDataFolderUntilAFileWasChosenInIt)
{
    const QString dataFolder = QDir(path("Vanto Data")).canonicalPath();
    ASSERT_FALSE(dataFolder.isEmpty());
    ASSERT_NE(dataFolder, QDir::current().canonicalPath());
    const Command commands[]
        = { Command::OpenScene, Command::SaveSceneAs, Command::LoadIntoScene, Command::ExportScene };
    for (const Command command : commands) {
        SCOPED_TRACE(commandNumber(command));
        FileDialogScript cancel { QString() };
        cancel.arm();
        ASSERT_TRUE(menus.choose(command));
        ASSERT_TRUE(cancel.answered());
        EXPECT_EQ(QDir(cancel.folder()).canonicalPath(), dataFolder) << cancel.title().toStdString();
    }

    ASSERT_TRUE(QDir(path("")).mkdir(QStringLiteral("scenes")));
    ASSERT_TRUE(chooseWithFile(Command::SaveSceneAs, "scenes/kept.vnb"));
    FileDialogScript cancel { QString() };
    cancel.arm();
    ASSERT_TRUE(menus.choose(Command::SaveSceneAs));
    ASSERT_TRUE(cancel.answered());
    EXPECT_EQ(QDir(cancel.folder()).canonicalPath(), QDir(path("scenes")).canonicalPath());
}

} // namespace
