// A start after a session that ended without closing says where its
// autosaves are; a clean close, a first start and another window still
// running say nothing of the kind.
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SessionMarker.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One start of the program's core on the shared data folder.
struct Session {
    Session()
        : controller(&window)
    {
        controller.initialize();
    }
    // The status lines of the start that tell of an unclean end.
    std::vector<std::string> uncleanEndNotes() const
    {
        std::vector<std::string> notes;
        for (const std::string& line : window.statusMessages)
            if (line.find("did not close properly") != std::string::npos)
                notes.push_back(line);
        return notes;
    }

    ControllerWindow window;
    RecordingController controller;
};

class UncleanEnd : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dataFolder); }

    // A session killed while it ran: its mark stays, its lock is gone.
    void killedSession()
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SessionMarker marker;
            marker.begin(String(dataFolder.c_str()));
            std::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    void leaveAutosave() const
    {
        fs::create_directories(autosaves);
        writeWholeFile(autosaves + "save0.vnb", "autosaved");
    }

    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    const std::string dataFolder = documents.file("Vanto Data/");
    const std::string autosaves = dataFolder + "Autosaves/";
};

TEST_F(UncleanEnd, AKilledSessionIsToldOfOnceWithTheFolderOfItsAutosaves)
{
    const struct {
        const char* name;
        bool autosaved;
        std::string note;
    } cases[] = {
        { "autosaved", true,
            "Vanto did not close properly last time: Revert To Autosaved opens the newest autosave in " + autosaves },
        { "no autosave", false, "Vanto did not close properly last time; no autosaves were found in " + autosaves },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(autosaves);
        if (c.autosaved)
            leaveAutosave();
        killedSession();
        {
            Session next;
            EXPECT_EQ(next.uncleanEndNotes(), std::vector<std::string> { c.note });
            EXPECT_EQ(next.window.statusMessages.back(), c.note) << "the note is the start's last word";
        }
        Session after;
        EXPECT_TRUE(after.uncleanEndNotes().empty()) << "one unclean end is told of once";
    }
}

TEST_F(UncleanEnd, ACleanCloseAFirstStartAndAWindowStillRunningAreNoUncleanEnd)
{
    leaveAutosave();
    {
        Session first;
        EXPECT_TRUE(first.uncleanEndNotes().empty()) << "first start";
        Session second;
        EXPECT_TRUE(second.uncleanEndNotes().empty()) << "the first window still runs";
        ASSERT_TRUE(second.controller.closeRequested());
        ASSERT_TRUE(first.controller.closeRequested());
    }
    Session next;
    EXPECT_TRUE(next.uncleanEndNotes().empty()) << "both closed";
}

} // namespace

// The start opens each mark before it tries its lock; the session may close
// in between. Only a mark still named and still unlocked is an unclean end.
TEST_F(UncleanEnd, AMarkGoneOrReplacedBeforeItsLockIsTriedIsNoUncleanEnd)
{
    enum class Between { KilledBefore, ClosedCleanly, ClosedAndNameTaken };
    const struct {
        const char* name;
        Between between;
        bool unclean;
    } cases[] = {
        { "a session killed before the open", Between::KilledBefore, true },
        { "the session closed after the open", Between::ClosedCleanly, false },
        { "closed, and another file took the mark's name", Between::ClosedAndNameTaken, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto running = std::make_unique<SessionMarker>();
        if (c.between == Between::KilledBefore) {
            running.reset();
            killedSession();
        } else {
            running->begin(String(dataFolder.c_str()));
        }
        std::vector<fs::path> marks;
        for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder))
            if (entry.path().filename().string().rfind("session-", 0) == 0)
                marks.push_back(entry.path());
        ASSERT_EQ(marks.size(), 1u);
        const int descriptor = ::open(marks[0].c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        running.reset();
        if (c.between == Between::ClosedAndNameTaken)
            writeWholeFile(marks[0].string(), "");
        EXPECT_EQ(SessionMarker::takeIfAbandoned(descriptor, String(marks[0].c_str())), c.unclean);
        ::close(descriptor);
        fs::remove(marks[0]);
    }
}
