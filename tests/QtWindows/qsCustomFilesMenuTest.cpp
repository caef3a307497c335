/*
 * Checks a menu built from the model files in a folder, using a temporary folder of empty files.
 * The constructor scans the folder, and rescan() does so again. Entries are sorted by name and
 * numbered upwards from the first id, and entryPath() turns such an id back into the file's path.
 */
#include "qsCustomMenu.h"
#include "qsMenuAction.h"
#include "qsStringConversion.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const int kPrimitivesMenu = 100145;
const int kFirstEntry = 200000;

// A failed ASSERT leaves only this helper, not the test that called it.
void touch(const QTemporaryDir& folder, const char* name)
{
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}


// The cast relies on each entry of the menu being a qsMenuAction.
QList<QPair<int, QString>> listed(const qsCustomMenu& menu)
{
    QList<QPair<int, QString>> entries;
    for (QAction* action : menu.actionList())
        entries.append({static_cast<qsMenuAction*>(action)->commandId(), action->text()});
    return entries;
}

class CustomFilesMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        touch(folder, "Box.vnb");
        touch(folder, "arch.obj");
        touch(folder, "notes.txt");
        // The path ends in a slash because file names are appended to it directly.
        folderPath = stringFromQString(folder.path() + "/");
    }

    QTemporaryDir folder;
    String folderPath;
};

TEST_F(CustomFilesMenuTest, ListsModelFilesByNameIgnoringCaseWithIdsFromTheFirst)
{
    qsCustomFilesMenu menu(kPrimitivesMenu, folderPath, kFirstEntry, nullptr);
    // Ignoring case puts "arch" before "Box", where plain byte order would not; "notes.txt" is
    // left out. Two entries of 20 pixels give the height of 40.
    const QList<QPair<int, QString>> expected = {{kFirstEntry, "arch"}, {kFirstEntry + 1, "Box"}};
    EXPECT_EQ(listed(menu), expected);
    EXPECT_EQ(menu.height(), 40);

    EXPECT_STREQ(menu.entryPath(kFirstEntry + 1).c_str(), folderPath.concat("Box.vnb").c_str());
    EXPECT_STREQ(menu.entryPath(kFirstEntry).c_str(), folderPath.concat("arch.obj").c_str());
    EXPECT_TRUE(menu.entryPath(kFirstEntry + 2).isEmpty());
    EXPECT_TRUE(menu.entryPath(kFirstEntry - 1).isEmpty());
}

// The old entries are dropped and the ids start afresh, so "Cone" takes the third id and 5 * 20 =
// 100 is the new height.
TEST_F(CustomFilesMenuTest, RescanReplacesTheEntriesOfTheLastScan)
{
    qsCustomFilesMenu menu(kPrimitivesMenu, folderPath, kFirstEntry, nullptr);
    touch(folder, "Cone.3ds");
    touch(folder, "ring.fac");
    touch(folder, "shell.vna");
    menu.rescan();
    const QList<QPair<int, QString>> expected = {
        {kFirstEntry, "arch"},     {kFirstEntry + 1, "Box"},   {kFirstEntry + 2, "Cone"},
        {kFirstEntry + 3, "ring"}, {kFirstEntry + 4, "shell"},
    };
    EXPECT_EQ(listed(menu), expected);
    EXPECT_EQ(menu.height(), 100);
}

// A folder that cannot be found is no error: the menu has no entries, and it can still be opened.
TEST(CustomFilesMenuMissingFolderTest, MissingFolderGivesAnEmptyMenu)
{
    qsCustomFilesMenu menu(kPrimitivesMenu, "/no/such/folder/", kFirstEntry, nullptr);
    EXPECT_EQ(menu.actionList().count, 0);
    EXPECT_EQ(menu.height(), 0);
    EXPECT_TRUE(menu.entryPath(kFirstEntry).isEmpty());

    menu.popupAt(QPoint(100, 100));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

} // namespace
