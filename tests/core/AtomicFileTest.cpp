#include "core/AtomicFile.h"

#include "support/ChildRun.h"
#include "support/FileSizeLimit.h"
#include "support/KernelRefusals.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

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

namespace {

// A save in a child process, stopped once it has written a megabyte (flushed,
// so that the part written is on disk) until the test lets it commit or
// kills it, as a user ends the program or the machine runs out of memory.
class SaveInChild {
public:
    SaveInChild(const std::string& target, bool withoutUnnamedFiles)
    {
        int started[2];
        int go[2];
        if (pipe(started) != 0 || pipe(go) != 0)
            return;
        child = fork();
        if (child == 0) {
            ::close(started[0]);
            ::close(go[1]);
            if (withoutUnnamedFiles && !refuseUnnamedFiles())
                _exit(2);
            AtomicFile file(String(target.c_str()));
            const std::string block(1 << 20, 'x');
            const bool written = file.open() && file.write(block.data(), block.size()) && file.writeAt(0, "n", 1);
            char word = 0;
            if (::write(started[1], written ? "w" : "f", 1) != 1 || read(go[0], &word, 1) != 1)
                _exit(2);
            _exit(file.commit() ? 0 : 1);
        }
        ::close(started[1]);
        ::close(go[0]);
        report = started[0];
        release = go[1];
    }
    ~SaveInChild() { kill(); }
    SaveInChild(const SaveInChild&) = delete;
    SaveInChild& operator=(const SaveInChild&) = delete;

    // Waits until the child has written; false when it could not.
    bool started() const
    {
        char word = 0;
        return child > 0 && read(report, &word, 1) == 1 && word == 'w';
    }
    void kill()
    {
        if (child > 0) {
            ::kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        finish();
    }
    // Lets the child commit; true when it did.
    bool commit()
    {
        int status = 0;
        const bool committed = child > 0 && ::write(release, "c", 1) == 1 && waitpid(child, &status, 0) == child
            && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        finish();
        return committed;
    }

private:
    void finish()
    {
        child = -1;
        if (report >= 0)
            ::close(report);
        if (release >= 0)
            ::close(release);
        report = release = -1;
    }

    pid_t child = -1;
    int report = -1;
    int release = -1;
};

} // namespace

// A save killed while it writes cannot clean up. Where the folder holds
// unnamed files, what it wrote has no name; elsewhere (a FAT or exFAT
// stick, a FUSE mount) it is left, and the next save into the folder takes
// it away, but never the temporary of a save still running beside it.
TEST(AtomicFile, WhatAKilledSaveLeftGoesAtTheNextSaveAndWhatARunningOneHoldsStays)
{
    for (const bool withoutUnnamedFiles : { false, true }) {
        SCOPED_TRACE(withoutUnnamedFiles ? "without unnamed files" : "as the folder allows");
        TemporaryFolder folder;
        const bool named = withoutUnnamedFiles || !unnamedFilesIn(folder.path().c_str());
        const std::string killedTarget = folder.file("scene.vnb");
        const std::string runningTarget = folder.file("beside.vnb");
        writeWholeFile(killedTarget, "old");
        writeWholeFile(runningTarget, "old");
        SaveInChild killed(killedTarget, withoutUnnamedFiles);
        SaveInChild running(runningTarget, withoutUnnamedFiles);
        ASSERT_TRUE(killed.started());
        ASSERT_TRUE(running.started());
        killed.kill();
        EXPECT_EQ(readWholeFile(killedTarget), "old");
        EXPECT_EQ(filesIn(folder.path()), named ? 4 : 2) << "each named save's temporary beside the two files";

        AtomicFile next(String(folder.file("next.vnb").c_str()));
        ASSERT_TRUE(next.open());
        next.writeText("next");
        EXPECT_TRUE(next.commit());
        EXPECT_EQ(filesIn(folder.path()), named ? 4 : 3)
            << "the killed save's temporary is gone, the running one's not";

        EXPECT_TRUE(running.commit());
        const std::string saved = readWholeFile(runningTarget);
        EXPECT_EQ(saved.size(), size_t(1) << 20);
        EXPECT_EQ(saved.substr(0, 2), "nx");
        EXPECT_EQ(readWholeFile(killedTarget), "old");
        EXPECT_EQ(filesIn(folder.path()), 3);
    }
}

// Only what a save's temporary file could be is taken away: a regular file
// of that very name and no lock; anything merely like it stays.
TEST(AtomicFile, TheNextSaveLeavesWhatOnlyLooksLikeATemporary)
{
    TemporaryFolder folder;
    writeWholeFile(folder.file("scene.vnb"), "old");
    const std::vector<std::string> alike = { ".vanto-short", ".vanto-abcdefghijklm", ".vanto-abcdefghij-l",
        ".vanto-abcdefghijkl.old", "vanto-abcdefghijkl" };
    for (const std::string& name : alike)
        writeWholeFile(folder.file(name), "kept");
    ASSERT_EQ(mkdir(folder.file(".vanto-folder000000").c_str(), 0700), 0);
    ASSERT_EQ(symlink("scene.vnb", folder.file(".vanto-link00000000").c_str()), 0);
    AtomicFile file(String(folder.file("scene.vnb").c_str()));
    ASSERT_TRUE(file.open());
    file.writeText("new");
    EXPECT_TRUE(file.commit());
    for (const std::string& name : alike)
        EXPECT_EQ(readWholeFile(folder.file(name)), "kept") << name;
    EXPECT_EQ(filesIn(folder.path()), int(alike.size()) + 3);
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
    AtomicFile noPath { String() };
    EXPECT_FALSE(noPath.open());
}

TEST(AtomicFile, WritingAtAnOffsetOverwritesAndGoesOnAtTheEnd)
{
    TemporaryFolder folder;
    const std::string target = folder.file("car.obj");
    {
        AtomicFile file(String(target.c_str()));
        ASSERT_TRUE(file.open());
        file.writeText("0123456789");
        EXPECT_TRUE(file.writeAt(2, "ab", 2));
        file.writeText("!");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readWholeFile(target), "01ab456789!");
    EXPECT_EQ(filesIn(folder.path()), 1);
}

// The temporary file's name does not grow with the target's, so a name as
// long as the folder takes (255 bytes, or 82 three-byte characters) saves,
// new or over an old file, with a companion of the same length.
TEST(AtomicFile, ANameAsLongAsTheFolderTakesIsSaved)
{
    std::string wide;
    for (int i = 0; i < 82; ++i)
        wide += "模";
    const struct {
        const char* name;
        std::string stem; // the names are this and ".vnb" or ".mtl"
    } cases[] = {
        { "255 bytes", std::string(251, 'n') },
        { "250 bytes of three-byte characters", wide },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string target = folder.file(c.stem + ".vnb");
        const std::string companionPath = folder.file(c.stem + ".mtl");
        for (const char* content : { "first", "second" }) {
            AtomicFile file(String(target.c_str()));
            ASSERT_TRUE(file.open()) << file.failureReason().c_str();
            AtomicFile* companion = file.openCompanion(String((c.stem + ".mtl").c_str()));
            ASSERT_NE(companion, nullptr);
            file.writeText(content);
            companion->writeText(content);
            EXPECT_TRUE(file.commit()) << file.failureReason().c_str();
        }
        EXPECT_EQ(readWholeFile(target), "second");
        EXPECT_EQ(readWholeFile(companionPath), "second");
        EXPECT_EQ(filesIn(folder.path()), 2);
    }
}

// Started from a folder the user may not search (another user's home, a
// launcher's folder), a path from the root saves as anywhere else; a path
// relative to that folder is refused, saying the working folder is why.
TEST(AtomicFile, AWorkingFolderTheUserCannotEnterStopsOnlyRelativePaths)
{
    TemporaryFolder folder;
    const std::string away = folder.file("away");
    const std::string writable = folder.file("writable");
    ASSERT_EQ(mkdir(away.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(writable.c_str(), 0700), 0);
    // As root the child becomes nobody, locked out of root's folder and
    // owning the writable one; any other user locks its own folder.
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    if (root) {
        ASSERT_EQ(chown(writable.c_str(), kNobody, kNobody), 0);
    }
    const struct {
        const char* name;
        std::string path;
        bool saved;
    } cases[] = {
        { "from the root", writable + "/scene.vnb", true },
        { "relative", "scene.vnb", false },
        { "relative, up and out", "../writable/up.vnb", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildOutcome outcome = runInChild(
            [&](int output) {
                if (chdir(away.c_str()) != 0)
                    return 2;
                if (root ? setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0
                         : chmod(".", 0) != 0)
                    return 2;
                // The working folder is closed to the user indeed.
                if (access(".", X_OK) == 0)
                    return 3;
                AtomicFile file(String(c.path.c_str()));
                const bool saved = file.open() && file.writeText("new") && file.commit();
                const std::string reason = file.failureReason().c_str();
                if (write(output, reason.data(), reason.size()) < 0)
                    return 2;
                return saved ? 0 : 1;
            },
            30);
        if (!root)
            chmod(away.c_str(), 0700);
        ASSERT_TRUE(outcome.finished);
        ASSERT_NE(outcome.exitCode, 2) << "the child could not become a user locked out of its working folder";
        ASSERT_NE(outcome.exitCode, 3) << "the working folder was still open to the child";
        EXPECT_EQ(outcome.exitCode, c.saved ? 0 : 1) << outcome.output;
        if (c.saved) {
            EXPECT_EQ(readWholeFile(c.path), "new");
        } else {
            EXPECT_NE(outcome.output.find("working folder, which cannot be entered"), std::string::npos)
                << outcome.output;
            EXPECT_NE(outcome.output.find(c.path), std::string::npos) << outcome.output;
        }
    }
    EXPECT_EQ(filesIn(away), 0);
    EXPECT_EQ(filesIn(writable), 1);
}

// A file system without Unix modes or owners (FAT through FUSE) refuses to
// set them in one of these ways; the save goes on, and the file has what
// that file system gives it. Any other failure still stops the save.
TEST(AtomicFile, ASaveGoesOnWhereTheFileSystemRefusesModes)
{
    const struct {
        const char* name;
        int error;
        bool saved;
    } cases[] = {
        { "not implemented (FAT through FUSE)", ENOSYS, true },
        { "not permitted", EPERM, true },
        { "not supported", EOPNOTSUPP, true },
        { "an input/output error", EIO, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string replaced = folder.file("scene.vnb");
        const std::string fresh = folder.file("fresh.vnb");
        writeWholeFile(replaced, "old");
        ASSERT_EQ(chmod(replaced.c_str(), 0640), 0);
        const ChildOutcome outcome = runInChild(
            [&](int output) {
                if (!refuseModeChanges(c.error))
                    return 2;
                for (const std::string& path : { replaced, fresh }) {
                    AtomicFile file(String(path.c_str()));
                    const bool saved = file.open() && file.writeText("new") && file.commit();
                    const std::string reason = file.failureReason().c_str();
                    if (::write(output, reason.data(), reason.size()) < 0 || saved != c.saved)
                        return 1;
                }
                return 0;
            },
            30);
        ASSERT_TRUE(outcome.finished);
        ASSERT_NE(outcome.exitCode, 2) << "the kernel would not refuse mode changes";
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_EQ(readWholeFile(replaced), c.saved ? "new" : "old");
        EXPECT_EQ(fs::exists(fresh), c.saved);
        EXPECT_EQ(filesIn(folder.path()), c.saved ? 2 : 1);
    }
}

namespace {

// A folder a plain user (nobody, when the tests run as root) owns and may
// reach, holding the user's scene.vnb with the given group and mode.
struct PlainUsersFile {
    TemporaryFolder folder;
    std::string own = folder.file("own");
    std::string path = own + "/scene.vnb";

    PlainUsersFile(gid_t group, mode_t mode)
    {
        const uid_t user = geteuid() == 0 ? 65534 : geteuid();
        const bool made = chmod(folder.path().c_str(), 0755) == 0 && mkdir(own.c_str(), 0755) == 0
            && chown(own.c_str(), user, static_cast<gid_t>(-1)) == 0;
        writeWholeFile(path, "old");
        ready = made && chown(path.c_str(), user, group) == 0 && chmod(path.c_str(), mode) == 0;
    }
    // Saves "new" over the file in a child, as the plain user of the given
    // other groups or as the one running the tests; the failure's reason
    // comes back as output.
    ChildOutcome save(bool asPlainUser, const std::vector<gid_t>& otherGroups = {}) const
    {
        return runInChild(
            [&](int output) {
                if (asPlainUser && geteuid() == 0 && !becomeNobody(otherGroups))
                    return 2;
                AtomicFile file(String(path.c_str()));
                const bool saved = file.open() && file.writeText("new") && file.commit();
                const std::string reason = file.failureReason().c_str();
                if (::write(output, reason.data(), reason.size()) < 0)
                    return 2;
                return saved ? 0 : 1;
            },
            30);
    }
    struct stat status() const
    {
        struct stat status = {};
        stat(path.c_str(), &status);
        return status;
    }

    bool ready = false;
};

} // namespace

// A save by a member of the file's group keeps that group, as it keeps the
// mode, so the group goes on reading the file; a user outside the group
// still saves, the file taking the user's own group.
TEST(AtomicFile, AReplacedFileKeepsItsGroupWhereTheSaverBelongsToIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users and groups need root";
    constexpr gid_t kTeam = 54321;
    const struct {
        const char* name;
        bool asPlainUser;
        std::vector<gid_t> otherGroups;
        gid_t group;
    } cases[] = {
        { "a plain user of the group", true, { kTeam }, kTeam },
        { "a plain user outside the group", true, {}, 65534 },
        { "root", false, {}, kTeam },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainUsersFile file(kTeam, 0660);
        ASSERT_TRUE(file.ready);
        const ChildOutcome outcome = file.save(c.asPlainUser, c.otherGroups);
        ASSERT_TRUE(outcome.finished);
        ASSERT_NE(outcome.exitCode, 2) << "the child could not become a plain user";
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_EQ(readWholeFile(file.path), "new");
        EXPECT_EQ(file.status().st_gid, c.group);
        EXPECT_EQ(file.status().st_mode & 07777, 0660u);
    }
}

// A file its owner made read-only is saved over no more than a plain write
// into it would be: its owner is refused with the system's reason and the
// file stays as it was; root writes, as root's own tools do.
TEST(AtomicFile, AFileItsOwnerMadeReadOnlyIsSavedOverOnlyAsAPlainWriteWouldBe)
{
    const bool root = geteuid() == 0;
    const struct {
        const char* name;
        bool asPlainUser;
        bool saved;
    } cases[] = {
        { "its owner, a plain user", true, false },
        { "root", false, true },
    };
    for (const auto& c : cases) {
        if (!c.asPlainUser && !root)
            continue;
        SCOPED_TRACE(c.name);
        const PlainUsersFile file(getegid(), 0444);
        ASSERT_TRUE(file.ready);
        const ChildOutcome outcome = file.save(c.asPlainUser);
        ASSERT_TRUE(outcome.finished);
        ASSERT_NE(outcome.exitCode, 2) << "the child could not become a plain user";
        EXPECT_EQ(outcome.exitCode, c.saved ? 0 : 1) << outcome.output;
        EXPECT_EQ(outcome.output, c.saved ? "" : "Permission denied");
        EXPECT_EQ(readWholeFile(file.path), c.saved ? "new" : "old");
        EXPECT_EQ(file.status().st_mode & 07777, 0444u);
        EXPECT_EQ(filesIn(file.own), 1);
    }
}

namespace {

// A scene file reached through links, laid out in a throw-away folder: the
// links from first to last, each pointing at the next (the last at the file),
// written as the link's own text.
struct LinkedScene {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // link path, link text
    std::string linkedFile;
    bool fileExists;
};

const LinkedScene kLinkedScenes[] = {
    { "absolute", { { "scene.vnb", "@real/scene.vnb" } }, "real/scene.vnb", true },
    { "relative", { { "scene.vnb", "real/scene.vnb" } }, "real/scene.vnb", true },
    { "relative chain across folders",
        { { "scene.vnb", "links/middle.vnb" }, { "links/middle.vnb", "../real/scene.vnb" } }, "real/scene.vnb", true },
    { "dangling", { { "scene.vnb", "real/new.vnb" } }, "real/new.vnb", false },
    { "through a folder link and back up",
        { { "scene.vnb", "links/to-real/../real/scene.vnb" }, { "links/to-real", "../real" } }, "real/scene.vnb",
        true },
    { "through an absolute folder link", { { "scene.vnb", "links/to-real/scene.vnb" }, { "links/to-real", "@real" } },
        "real/scene.vnb", true },
};

// Lays the links out under the folder; "@" in a link's text stands for the folder.
void layOut(const TemporaryFolder& folder, const LinkedScene& scene)
{
    fs::create_directories(folder.file("real"));
    fs::create_directories(folder.file("links"));
    if (scene.fileExists) {
        writeWholeFile(folder.file(scene.linkedFile), "old");
        fs::permissions(
            folder.file(scene.linkedFile), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    for (const auto& [link, text] : scene.links) {
        std::string linkText = text;
        if (linkText[0] == '@')
            linkText = folder.path() + linkText.substr(1);
        fs::create_symlink(linkText, folder.file(link));
    }
}

// The relative link still stands, and the file it names holds the content
// alone in its folder.
void expectLinkKeptAndItsFileHolds(const TemporaryFolder& folder, const std::string& content)
{
    EXPECT_TRUE(fs::is_symlink(folder.file("scene.vnb")));
    EXPECT_EQ(readWholeFile(folder.file("real/scene.vnb")), content);
    EXPECT_EQ(filesIn(folder.file("real")), 1);
}

} // namespace

TEST(AtomicFile, SavingThroughLinksReplacesTheLinkedFileAndKeepsTheLinks)
{
    for (const LinkedScene& scene : kLinkedScenes) {
        SCOPED_TRACE(scene.name);
        TemporaryFolder folder;
        layOut(folder, scene);
        {
            AtomicFile file(String(folder.file("scene.vnb").c_str()));
            ASSERT_TRUE(file.open());
            file.writeText("new");
            ASSERT_TRUE(file.commit());
        }
        for (const auto& link : scene.links)
            EXPECT_TRUE(fs::is_symlink(folder.file(link.first))) << link.first;
        EXPECT_EQ(readWholeFile(folder.file(scene.linkedFile)), "new");
        EXPECT_EQ(filesIn(folder.file("real")), 1);
        if (scene.fileExists) {
            EXPECT_EQ(fs::status(folder.file(scene.linkedFile)).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
}

TEST(AtomicFile, AFailedSaveThroughALinkKeepsTheLinkedFile)
{
    TemporaryFolder folder;
    layOut(folder, kLinkedScenes[1]);
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active);
        AtomicFile file(String(folder.file("scene.vnb").c_str()));
        ASSERT_TRUE(file.open());
        const std::string block(100000, 'x');
        file.write(block.data(), block.size());
        EXPECT_FALSE(file.commit());
    }
    expectLinkKeptAndItsFileHolds(folder, "old");
}

namespace {

// The files (not folders) this process holds open directly in a folder,
// named or unnamed, as the system lists them; a file open twice counts once.
int filesOpenIn(const std::string& folder)
{
    const std::string within = fs::canonical(folder).string() + "/";
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.compare(0, within.size(), within) == 0
            && target.find('/', within.size()) == std::string::npos && !fs::is_directory(entry.path(), error))
            files.insert(target);
    }
    return static_cast<int>(files.size());
}

} // namespace

TEST(AtomicFile, TheTemporaryFileLiesInTheLinkedFilesFolder)
{
    TemporaryFolder folder;
    layOut(folder, kLinkedScenes[1]);
    {
        AtomicFile file(String(folder.file("scene.vnb").c_str()));
        ASSERT_TRUE(file.open());
        EXPECT_EQ(filesOpenIn(folder.file("real")), 1);
        EXPECT_EQ(filesOpenIn(folder.path()), 0);
        file.writeText("new");
        EXPECT_TRUE(file.commit());
    }
    expectLinkKeptAndItsFileHolds(folder, "new");
}

// A chain of links that never ends, the file's or a folder's, and a path
// that ends in a folder name no file; each is refused and nothing is made.
TEST(AtomicFile, RefusesALoopOfLinksAndAPathEndingInAFolder)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link path, link text
        std::string target;
    } cases[] = {
        { "two files naming each other", { { "a.vnb", "b.vnb" }, { "b.vnb", "a.vnb" } }, "a.vnb" },
        { "a folder naming itself", { { "loop", "loop" } }, "loop/scene.vnb" },
        { "a folder naming a folder inside itself", { { "deeper", "deeper/d" } }, "deeper/scene.vnb" },
        { "a trailing slash", {}, "real/" },
        { "a link to a folder's own name", { { "up.vnb", "real/.." } }, "up.vnb" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        fs::create_directory(folder.file("real"));
        for (const auto& [link, text] : c.links)
            fs::create_symlink(text, folder.file(link));
        AtomicFile file(String(folder.file(c.target).c_str()));
        EXPECT_FALSE(file.open());
        EXPECT_FALSE(file.failureReason().isEmpty());
        EXPECT_EQ(filesIn(folder.path()), 1 + static_cast<int>(c.links.size()));
        EXPECT_EQ(filesIn(folder.file("real")), 0);
    }
}

// A companion commits with its file: both are replaced, or, when either
// cannot be, neither; the companion's old file is put back, or a new one
// taken away, and no temporary file stays.
TEST(AtomicFile, ACompanionIsReplacedWithItsFileOrNotAtAll)
{
    const struct {
        const char* name;
        bool companionExists;
        bool fileBlocked; // a folder in the file's place
        bool companionFails;
    } cases[] = {
        { "both replaced", true, false, false },
        { "a new companion", false, false, false },
        { "the file cannot take its place", true, true, false },
        { "the file cannot take its place, no old companion", false, true, false },
        { "the companion fails to write", true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string target = folder.file("car.obj");
        const std::string companionPath = folder.file("car.mtl");
        if (c.fileBlocked)
            fs::create_directory(target);
        else
            writeWholeFile(target, "old");
        if (c.companionExists)
            writeWholeFile(companionPath, "old library");
        const int before = filesIn(folder.path());
        bool committed = false;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active);
            AtomicFile file(String(target.c_str()));
            ASSERT_TRUE(file.open());
            AtomicFile* companion = file.openCompanion("car.mtl");
            ASSERT_NE(companion, nullptr);
            EXPECT_EQ(file.openCompanion("car.mtl"), nullptr);
            file.writeText("new");
            const std::string library = c.companionFails ? std::string(100000, 'x') : "new library";
            companion->write(library.data(), library.size());
            committed = file.commit();
            EXPECT_EQ(file.failureReason().isEmpty(), committed);
        }
        const bool replaced = !c.fileBlocked && !c.companionFails;
        EXPECT_EQ(committed, replaced);
        EXPECT_EQ(filesIn(folder.path()), before + (replaced && !c.companionExists ? 1 : 0));
        if (!c.fileBlocked) {
            EXPECT_EQ(readWholeFile(target), replaced ? "new" : "old");
        }
        if (replaced)
            EXPECT_EQ(readWholeFile(companionPath), "new library");
        else if (c.companionExists)
            EXPECT_EQ(readWholeFile(companionPath), "old library");
        else
            EXPECT_FALSE(fs::exists(companionPath));
    }
}

TEST(AtomicFile, ACompanionGoesToTheFolderOfTheLinkedFile)
{
    TemporaryFolder folder;
    layOut(folder, kLinkedScenes[1]);
    {
        AtomicFile file(String(folder.file("scene.vnb").c_str()));
        ASSERT_TRUE(file.open());
        AtomicFile* companion = file.openCompanion("scene.mtl");
        ASSERT_NE(companion, nullptr);
        file.writeText("new");
        companion->writeText("library");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_TRUE(fs::is_symlink(folder.file("scene.vnb")));
    EXPECT_EQ(readWholeFile(folder.file("real/scene.vnb")), "new");
    EXPECT_EQ(readWholeFile(folder.file("real/scene.mtl")), "library");
    EXPECT_EQ(filesIn(folder.file("real")), 2);
    EXPECT_FALSE(fs::exists(folder.file("scene.mtl")));
}

// A link another user made in a folder others can write to may name any
// file the user can write, or any folder holding one. It is followed only
// when the user or the folder's owner made it (the kernel's rule for shared
// temporary folders), or when no one but the folder's owner may write
// there; otherwise the save is refused, naming the link, and nothing is
// written. A folder link on the way meets the same rule as the last name.
TEST(AtomicFile, AnotherUsersLinkInAFolderOthersCanWriteToIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t kOtherUser = 54321;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
        bool toFolder; // shared/sub -> .. on the way to shared/sub/real.vnb
    } cases[] = {
        { "the user's own link in a shared folder", 01777, 0, 0, true, false },
        { "another user's link in a shared folder", 01777, 0, kOtherUser, false, false },
        { "another user's link in a folder its group can write to", 0770, 0, kOtherUser, false, false },
        { "the shared folder's owner's link", 01777, kOtherUser, kOtherUser, true, false },
        { "another user's link in a folder only its owner can write to", 0755, 0, kOtherUser, true, false },
        { "the user's own folder link in a shared folder", 01777, 0, 0, true, true },
        { "another user's folder link in a shared folder", 01777, 0, kOtherUser, false, true },
        { "another user's folder link in a folder only its owner can write to", 0755, 0, kOtherUser, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string linked = folder.file("real.vnb");
        writeWholeFile(linked, "old");
        const std::string shared = folder.file("shared");
        const std::string link = shared + (c.toFolder ? "/sub" : "/scene.vnb");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(symlink(c.toFolder ? ".." : "../real.vnb", link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);
        {
            AtomicFile file(String((c.toFolder ? link + "/real.vnb" : link).c_str()));
            const bool opened = file.open();
            EXPECT_EQ(opened, c.followed);
            if (opened) {
                file.writeText("new");
                EXPECT_TRUE(file.commit());
            } else {
                EXPECT_NE(strstr(file.failureReason().c_str(), link.c_str()), nullptr) << file.failureReason().c_str();
            }
        }
        EXPECT_EQ(readWholeFile(linked), c.followed ? "new" : "old");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(filesIn(shared), 1);
        EXPECT_EQ(filesIn(folder.path()), 2);
    }
}

// The folder is held from open to commit: a folder moved away meanwhile and
// a link put in its place change where nothing is written.
TEST(AtomicFile, ALinkPlantedAfterOpenDoesNotRedirectTheSave)
{
    TemporaryFolder folder;
    fs::create_directory(folder.file("mine"));
    fs::create_directory(folder.file("victim"));
    writeWholeFile(folder.file("victim/scene.vnb"), "precious");
    AtomicFile file(String(folder.file("mine/scene.vnb").c_str()));
    ASSERT_TRUE(file.open());
    file.writeText("new");
    fs::rename(folder.file("mine"), folder.file("moved"));
    fs::create_symlink("victim", folder.file("mine"));
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(readWholeFile(folder.file("victim/scene.vnb")), "precious");
    EXPECT_EQ(readWholeFile(folder.file("moved/scene.vnb")), "new");
    EXPECT_EQ(filesIn(folder.file("victim")), 1);
}
