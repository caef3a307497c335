// The session's render folder: made once and kept private, made afresh when
// something took its place, and removed with what it holds at the end,
// never through a link.
#include "scenecore/RenderFolder.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

TEST(RenderFolder, OnePrivateFolderServesTheSessionAndGoesWithItsFiles)
{
    // Set up before the RenderFolder, so the folder it makes lands in an empty place where entries
    // can be counted.
    TemporaryFolder temporary;
    const ScopedSystemTemporaryFolder scoped(temporary.path());
    std::string made;
    {
        // The inner block ends the RenderFolder's life before the last count, so the drop from one
        // entry to none is its destructor's work.
        RenderFolder folder;
        made = folder.path().c_str();
        ASSERT_FALSE(made.empty());
        // A second call must answer the same path, or the count below would be two.
        EXPECT_EQ(folder.path().c_str(), made);
        EXPECT_EQ(made.back(), '/');
        struct stat status;
        ASSERT_EQ(lstat(made.c_str(), &status), 0);
        // The mask drops the file type bits, leaving 0700: full access for the owner, none for
        // group or others.
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        writeWholeFile(made + "RenderScene.pov", "scene");
        EXPECT_EQ(filesIn(temporary.path()), 1);
    }
    EXPECT_EQ(filesIn(temporary.path()), 0);
}

TEST(RenderFolder, AFolderGoneOrReplacedByALinkGivesWayToAFreshOne)
{
    TemporaryFolder temporary;
    TemporaryFolder elsewhere;
    const ScopedSystemTemporaryFolder scoped(temporary.path());
    writeWholeFile(elsewhere.file("kept"), "not the render's");
    {
        RenderFolder folder;
        const std::string first = folder.path().c_str();
        std::filesystem::remove_all(first);
        const std::string second = folder.path().c_str();
        EXPECT_NE(second, first);
        EXPECT_TRUE(std::filesystem::is_directory(second));

        std::filesystem::remove_all(second);
        // Without its trailing slash the path names the entry itself, so the link stands exactly
        // where the folder was.
        std::filesystem::create_directory_symlink(elsewhere.path(), second.substr(0, second.size() - 1));
        const std::string third = folder.path().c_str();
        EXPECT_NE(third, second);
        EXPECT_FALSE(std::filesystem::is_symlink(third.substr(0, third.size() - 1)));
    }
    EXPECT_EQ(readWholeFile(elsewhere.file("kept")), "not the render's");
    // The test removed the first two folders and the destructor the third, which leaves the link
    // under the second's name.
    EXPECT_EQ(filesIn(temporary.path()), 1) << "only the link is left";
}
