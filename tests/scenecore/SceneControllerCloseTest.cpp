/*
 * Drives close requests on a scene whose window takes its answers from a prepared list and keeps
 * the questions put to it. A scene without edits closes at once, while an edited one asks first
 * and closes or stays open by the answer. The settings file on disk tells the outcomes apart: it
 * is there once a close went ahead and missing after a refused one. Answers have to be queued
 * before the request that uses them.
 */
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kQuestion = "Save current file before closing?";

// A scene whose settings file can be written.
struct ClosingScene : SceneFixture {
    ClosingScene()
    {
        std::filesystem::create_directories(controller->applicationManager().preferencesFolder().c_str());
    }
    void edit() { controller->runCommand(commandNumber(Command::Cube), String(), 0, 0, 0); }
    bool settingsWritten() const
    {
        return std::filesystem::exists(controller->applicationManager().settingsFilePath().c_str());
    }
};

class CloseRequest : public ::testing::Test {
protected:
    ClosingScene scene;
    ControllerWindow& window = scene.window;
};

TEST_F(CloseRequest, UnmodifiedSceneClosesWithoutAQuestionAndWritesTheSettings)
{
    EXPECT_TRUE(scene.controller->closeRequested());
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(scene.settingsWritten());
}

TEST(CloseRequestAnswers, UnsavedEditsAreAskedAbout)
{
    struct Case {
        int answer;
        bool closes;
    } cases[] = {
        { kAnswerCancel, false },
        { kAnswerNo, true },
        // Yes whose save leaves the scene unsaved (its dialog cancelled here)
        // must not lose the edits.
        { kAnswerYes, false },
    };
    for (const Case& c : cases) {
        // Each answer gets a new scene, so the edits and questions of one case do not reach the
        // next.
        ClosingScene fresh;
        fresh.edit();
        fresh.window.answers.push_back(c.answer);
        // Set back after the edit, so that only redraws made by the close request count.
        fresh.window.redraws = 0;
        EXPECT_EQ(fresh.controller->closeRequested(), c.closes) << "answer " << c.answer;
        EXPECT_EQ(fresh.window.questions, std::vector<std::string> { kQuestion });
        // The scene is shown as it is before the question.
        EXPECT_GE(fresh.window.redraws, 1);
        EXPECT_EQ(fresh.settingsWritten(), c.closes);
    }
}

TEST_F(CloseRequest, RefusedCloseCanBeAskedAgain)
{
    scene.edit();
    // Taken in order: the first request meets Cancel and is refused, the second meets No and
    // closes.
    window.answers = { kAnswerCancel, kAnswerNo };
    EXPECT_FALSE(scene.controller->closeRequested());
    EXPECT_FALSE(scene.settingsWritten());
    EXPECT_TRUE(scene.controller->closeRequested());
    EXPECT_EQ(window.questions.size(), 2u);
}

} // namespace
