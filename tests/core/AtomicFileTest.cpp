#include "core/AtomicFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

int filesIn(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

// Lowers the largest file this process may write, so that writes fail for
// real (EFBIG), as on a full disk; restores the limit afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit previous;
    void (*previousHandler)(int);
};

} // namespace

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
