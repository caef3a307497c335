// Every question the program asks before it closes, reverts or overwrites,
// read as it shows under a window manager on a screen the toolkit scales.
// The manager keeps a window to whole steps of its size increment, which a
// fractional scale makes two device pixels, so a box may come out a pixel
// smaller than it asked. The cases run as the tests run, at scale 1, and
// QuestionBoxesAtScales runs them again at 1.25, 1.5 and 2.
#include "ChildOfThisProgram.h"
#include "FileDialogScript.h"
#include "ModalScript.h"
#include "ShippedWindowTest.h"
#include "ShownWhole.h"

#include "prefs/CommandNumbers.h"
#include "scenecore/SceneApplicationManager.h"

#include <fstream>
#include <functional>

namespace {

class QuestionBoxes : public FirstStart {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.ready()) << WindowManagerRun::report();
        ASSERT_NO_FATAL_FAILURE(showOnScreen(window));
        ASSERT_EQ(run(Command::Cube), 1) << "a changed scene, which a close or a revert asks about";
    }

    int run(Command command) { return window.sceneController().runCommand(commandNumber(command), String(), 0, 0, 0); }
    SceneApplicationManager& application() { return window.sceneController().applicationManager(); }

    WindowManagerRun manager;
    qtApplicationWindow window;
};

TEST_F(QuestionBoxes, EachQuestionShowsItsWholeText)
{
    const std::string autosaves = application().dataFolder().concat("Autosaves/").c_str();
    ASSERT_TRUE(std::ofstream(autosaves + "save0.vnb").good()) << "Revert To Autosaved asks only when one exists";
    const std::string existing = documents.file("existing.vna");
    std::ofstream(existing) << "an earlier file\n";
    FileDialogScript saveAs(QString::fromStdString(existing));

    const struct {
        const char* when;
        const char* question;
        const char* answer;
        bool afterFileDialog;
        std::function<void()> ask;
    } cases[] = {
        { "close", "Save current file before closing?", "Cancel", false, [&] { EXPECT_FALSE(window.close()); } },
        { "revert", "Save current file?", "Cancel", false, [&] { run(Command::RevertToAutosaved); } },
        { "overwrite a key", "That shortcut is already assigned to Cube.  Overwrite?", "Cancel", false,
            [&] {
                UserInputBindings& bindings = application().bindings();
                int key = 0;
                int modifiers = 0;
                ASSERT_TRUE(bindings.keyForCommand(commandNumber(Command::Cube), key, modifiers));
                bindings.assignShortcut(commandNumber(Command::Sphere), key, modifiers);
            } },
        { "overwrite a file", "existing.vna already exists.\nDo you want to replace it?", "&Yes", true,
            [&] {
                saveAs.arm();
                run(Command::SaveSceneAs);
                EXPECT_TRUE(saveAs.answered());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ModalScript box(QString::fromLatin1(c.answer));
        if (c.afterFileDialog)
            box.armAfter([&] { return saveAs.answered(); });
        else
            box.arm();
        c.ask();
        ASSERT_TRUE(box.answered());
        EXPECT_EQ(box.shownText().toStdString(), c.question);
        EXPECT_TRUE(shownWhole(box));
    }
}

TEST(QuestionBoxesAtScales, EveryQuestionShowsWholeAtEachScale)
{
    for (const char* scale : { "1.25", "1.5", "2" })
        EXPECT_TRUE(passesInChild("QuestionBoxes.*", { { "QT_SCALE_FACTOR", scale } })) << "at scale " << scale;
}

} // namespace
