#include "core/AtomicFile.h"

#include "support/FileSizeLimit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit)
{
    TemporaryFolder folder;
    const std::string target = folder.file("settings.vnp");
    writeWholeFile(target, "old");
    {
        AtomicFile file(String(target.c_str()));
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.writeText("new content"));
        EXPECT_EQ(readWholeFile(target), "old");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readWholeFile(target), "new content");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFile, AnAbandonedSaveLeavesNoTrace)
{
    TemporaryFolder folder;
    const std::string target = folder.file("settings.vnp");
    writeWholeFile(target, "old");
    {
        AtomicFile file(String(target.c_str()));
        ASSERT_TRUE(file.open());
        file.writeText("half");
    }
    EXPECT_EQ(readWholeFile(target), "old");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFile, AFailedWriteReportsFailureAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    const std::string target = folder.file("scene.vnb");
    writeWholeFile(target, "old");
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active);
        AtomicFile file(String(target.c_str()));
        ASSERT_TRUE(file.open());
        const std::string block(100000, 'x');
        file.write(block.data(), block.size());
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(file.failed());
    }
    EXPECT_EQ(readWholeFile(target), "old");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

TEST(AtomicFile, RefusesWhatCannotBeWritten)
{
    TemporaryFolder folder;
    AtomicFile missingFolder(String(folder.file("none/x.vnp").c_str()));
    EXPECT_FALSE(missingFolder.open());
    EXPECT_FALSE(missingFolder.write("x", 1));
    EXPECT_FALSE(missingFolder.commit());
    AtomicFile noPath{String()};
    EXPECT_FALSE(noPath.open());
}

TEST(AtomicFile, WritesThroughTheGivenTemporaryFileAndNeverTakesOverAnExistingOne)
{
    TemporaryFolder folder;
    const std::string target = folder.file("car.obj");
    const std::string temporary = folder.file("_temp_car.obj");
    {
        AtomicFile file(String(target.c_str()), String(temporary.c_str()));
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(std::filesystem::exists(temporary));
        file.writeText("0123456789");
        EXPECT_TRUE(file.writeAt(2, "ab", 2));
        file.writeText("!");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readWholeFile(target), "01ab456789!");
    EXPECT_FALSE(std::filesystem::exists(temporary));

    writeWholeFile(temporary, "someone else's");
    {
        AtomicFile file(String(target.c_str()), String(temporary.c_str()));
        EXPECT_FALSE(file.open());
    }
    EXPECT_EQ(readWholeFile(temporary), "someone else's");
    EXPECT_EQ(readWholeFile(target), "01ab456789!");
}
