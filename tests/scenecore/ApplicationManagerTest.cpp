// Messages, questions, the window title, the main window's geometry and the
// refresh of out-of-date tool windows.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/WindowGeometry.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Level 0 goes to the status line and level 3 to a modal box; levels 1, 2 and 4 show nothing.
TEST(ApplicationMessages, OnlyLevelsZeroAndThreeReachTheUser)
{
    struct Case {
        int level;
        int statusMessages;
        int boxes;
    } cases[] = { { 0, 1, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 1 }, { 4, 0, 0 } };
    for (const Case& c : cases) {
        // A new window and manager for each level, so that neither the recorded messages nor the
        // redraw request carry over.
        ScriptedApplicationWindow window;
        SceneApplicationManager manager(&window);
        manager.showMessage("You must select a face", c.level);
        EXPECT_EQ(static_cast<int>(window.statusMessages.size()), c.statusMessages) << "level " << c.level;
        EXPECT_EQ(static_cast<int>(window.questions.size()), c.boxes) << "level " << c.level;
        // Only the modal box covers the views and asks for them to be redrawn.
        EXPECT_EQ(manager.needsRedraw(), c.boxes == 1) << "level " << c.level;
    }
}

// Records whether each box offered only "OK".
struct BoxKindWindow : ScriptedApplicationWindow {
    std::vector<bool> okOnlyBoxes;
    int messageBox(const String& text, bool okOnly) override
    {
        okOnlyBoxes.push_back(okOnly);
        // The base class still records the text and gives the scripted answer; this override only
        // adds the kind of box.
        return ScriptedApplicationWindow::messageBox(text, okOnly);
    }
};

TEST(ApplicationMessages, LevelThreeIsAnOkBox)
{
    BoxKindWindow window;
    SceneApplicationManager manager(&window);
    manager.showMessage("The file could not be read.", 3);
    EXPECT_EQ(window.questions, std::vector<std::string> { "The file could not be read." });
    EXPECT_EQ(window.okOnlyBoxes, std::vector<bool> { true });
}

TEST(ApplicationQuestions, AnswersPassThroughAndAskForARedraw)
{
    // The answer is queued before the question is asked, and must come back unchanged whichever of
    // the three it is.
    for (int answer : { kAnswerYes, kAnswerNo, kAnswerCancel }) {
        BoxKindWindow window;
        window.answers.push_back(answer);
        SceneApplicationManager manager(&window);
        // A second argument of 0 offers a choice of answers, while 1, used at the end of this
        // test, offers only "OK".
        EXPECT_EQ(manager.askUser("Save changes?", 0), answer);
        EXPECT_EQ(window.okOnlyBoxes, std::vector<bool> { false });
        EXPECT_TRUE(manager.needsRedraw());
    }
    BoxKindWindow window;
    SceneApplicationManager manager(&window);
    // No answer is queued here: a box with only "OK" counts as a yes.
    EXPECT_EQ(manager.askUser("Done.", 1), kAnswerYes);
    EXPECT_EQ(window.okOnlyBoxes, std::vector<bool> { true });
}

TEST(ApplicationQuestions, WithoutAWindowEveryQuestionIsAnsweredNo)
{
    SceneApplicationManager manager(nullptr);
    // No is the fallback when nobody can be asked. The message after it has no result to check;
    // the test passes if the call returns without a window to show it in.
    EXPECT_EQ(manager.askUser("Save changes?", 0), kAnswerNo);
    manager.showMessage("nothing to see", 3);
}

TEST(ApplicationTitle, ShowsTheFileNameAndTheModifiedMark)
{
    SceneFixture scene;
    SceneApplicationManager& application = scene.controller->applicationManager();
    // The title takes only the part after the last backslash, so the folders do not appear.
    application.sceneDocument().setFileName("C:\\models\\robot.vnb");
    EXPECT_EQ(scene.window.title, "robot.vnb");
    // Adding a cube modifies the document. The title is then updated by hand, and the star must
    // appear after the name.
    scene.controller->runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    application.sceneDocument().updateWindowTitle();
    EXPECT_EQ(scene.window.title, "robot.vnb*");
}

// Uses EXPECT rather than ASSERT, so one run reports every field that differs, each with the
// case's name.
void expectGeometry(const WindowGeometry& actual, const WindowGeometry& expected, const char* what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
    EXPECT_EQ(actual.maximized, expected.maximized) << what;
}

TEST(WindowGeometryFit, StoredGeometryComesBackOnTheScreen)
{
    // A window that misses the screen goes to (0, 0): -500 + 400 = -100 lies left of it, while
    // -100 + 400 = 300 still shows and keeps its place. A stored x of 1280 is already one past the
    // last column. Negative sizes lose their sign.
    struct Case {
        const char* what;
        WindowGeometry stored;
        int screenWidth;
        int screenHeight;
        // Sizes are cut at the screen's edge and then raised to at least 100. From x = 1000 a
        // width of 800 is cut to 1280 - 1000 = 280. From x = 1250 only 30 would remain, so the
        // width becomes 100 and the window reaches past the edge.
        WindowGeometry expected;
    } cases[] = {
        { "inside", { 10, 20, 800, 600, false }, 1280, 1024, { 10, 20, 800, 600, false } },
        { "wholly off the left", { -500, 20, 400, 300, false }, 1280, 1024, { 0, 0, 400, 300, false } },
        { "partly off the left", { -100, 20, 400, 300, false }, 1280, 1024, { -100, 20, 400, 300, false } },
        { "right of the screen", { 1280, 20, 400, 300, true }, 1280, 1024, { 0, 0, 400, 300, true } },
        { "below the screen", { 10, 1024, 400, 300, false }, 1280, 1024, { 0, 0, 400, 300, false } },
        { "negative width", { 0, 0, -640, 480, false }, 1280, 1024, { 0, 0, 640, 480, false } },
        { "larger than the screen", { 0, 0, 3000, 2000, false }, 1920, 1080, { 0, 0, 1920, 1080, false } },
        { "past the right edge", { 1000, 100, 800, 600, false }, 1280, 1024, { 1000, 100, 280, 600, false } },
        { "tiny", { 0, 0, 50, 20, false }, 1280, 1024, { 0, 0, 100, 100, false } },
        { "cut below the minimum", { 1250, 0, 400, 300, false }, 1280, 1024, { 1250, 0, 100, 300, false } },
        // A hostile settings file: no overflow, a window on the screen.
        { "extreme numbers", { 1000, -2147483647 - 1, 2147483647, -2147483647 - 1, false }, 1280, 1024,
            { 0, 0, 1280, 1024, false } },
    };
    for (const Case& c : cases)
        expectGeometry(fitWindowToScreen(c.stored, c.screenWidth, c.screenHeight), c.expected, c.what);
}

// A main window with a place on a 1280 x 1024 desktop.
struct PlacedWindow : ControllerWindow {
    int x = 30;
    int y = 40;
    bool maximized = false;
    bool minimized = false;
    // Each call to setWindowGeometry is recorded without changing x, y or the size. A test can
    // thus tell "never placed" from "placed once", and the values it sets itself stay in force.
    std::vector<WindowGeometry> placements;

    void screenSize(int& w, int& h) override
    {
        w = 1280;
        h = 1024;
    }
    void windowPosition(int& outX, int& outY) override
    {
        outX = x;
        outY = y;
    }
    void setWindowGeometry(int newX, int newY, int w, int h, bool max) override
    {
        placements.push_back(WindowGeometry { newX, newY, w, h, max });
    }
    bool isMaximized() override { return maximized; }
    bool isMinimized() override { return minimized; }
};

// Builds the text of a settings file holding just the window options. The group id and the item
// names have to match those the preferences are read with, as in PlacedScene::stored.
std::string windowOptions(int x, int y, int width, int height, bool maximized)
{
    // Every value is written as a number, also the maximized flag, whose type is bool and whose
    // value is 1 or 0.
    auto item = [](const char* type, const char* name, int value) {
        return std::string("<item type=\"") + type + "\" name=\"" + name + "\" val=\"" + std::to_string(value)
            + "\"></item>\n";
    };
    return "<preffile>\n<prefgrp name=\"\" id=\"100107\">\n" + item("int", "Window X", x)
        + item("int", "Window Y", y) + item("int", "Window Width", width) + item("int", "Window Height", height)
        + item("bool", "Window Maximized", maximized ? 1 : 0) + "</prefgrp>\n</preffile>\n";
}

// A controller over the placed window whose data folder holds the given
// settings file (none when empty).
class PlacedScene {
public:
    explicit PlacedScene(const std::string& settings)
    {
        // The folder and the file must exist before initialize runs, because that is when the
        // stored geometry is read and applied.
        std::filesystem::create_directories(preferences);
        if (!settings.empty())
            writeWholeFile(preferences + "vantodata.vnp", settings);
        controller.reset(new SceneController(&window));
        controller->initialize();
    }

    // Reads the value from the running controller's preferences, not from the file on disk.
    int stored(const char* name) const { return controller->applicationManager().preferences().prefInt(100107, name); }

    // The order of the members matters. The folder must exist before the hook that points to it,
    // and the window before the controller that uses it. Destruction runs in reverse, so the
    // controller goes first and the folder last.
    TemporaryFolder documents;
    ScopedDocumentsFolder hook { documents.path() };
    std::string preferences = documents.path() + "Vanto Data/Preferences/";
    PlacedWindow window;
    std::unique_ptr<SceneController> controller;
};

TEST(ApplicationGeometry, AFirstStartKeepsTheShellsSize)
{
    PlacedScene scene("");
    // Without stored options the window must not be placed at all, which leaves the size to the
    // shell.
    EXPECT_TRUE(scene.window.placements.empty());
}

TEST(ApplicationGeometry, StartUpRestoresTheStoredGeometryFittedToTheScreen)
{
    // The stored window ends at -500 + 400 = -100, left of the screen, so it moves to (0, 0). The
    // height of -300 becomes 300, and the maximized flag passes through.
    PlacedScene scene(windowOptions(-500, 20, 400, -300, true));
    ASSERT_EQ(scene.window.placements.size(), 1u);
    expectGeometry(scene.window.placements[0], { 0, 0, 400, 300, true }, "restored");
}

TEST(ApplicationGeometry, ShutDownStoresTheGeometryAndTheNextStartRestoresIt)
{
    PlacedScene first("");
    // Set after start-up, as if the user had moved and resized the window during the session.
    first.window.x = 120;
    first.window.y = 80;
    first.window.width = 900;
    first.window.height = 700;
    // An ASSERT, because the second half needs the settings that closing writes.
    ASSERT_TRUE(first.controller->closeRequested());

    // The second scene has a temporary folder of its own, so the first one's file is copied into
    // it as text. The first scene is still alive here, and with it the folder being read.
    PlacedScene second(readWholeFile(first.preferences + "vantodata.vnp"));
    ASSERT_EQ(second.window.placements.size(), 1u);
    expectGeometry(second.window.placements[0], { 120, 80, 900, 700, false }, "restored");
}

TEST(ApplicationGeometry, AMaximizedOrMinimizedCloseKeepsTheLastNormalGeometry)
{
    // The first pass closes a maximized window, the second a minimized one. Neither may store the
    // 1280 x 1000 set below, since that is not the size the user chose for the normal window.
    for (bool maximized : { true, false }) {
        PlacedScene scene(windowOptions(10, 20, 800, 600, false));
        scene.window.maximized = maximized;
        scene.window.minimized = !maximized;
        scene.window.width = 1280;
        scene.window.height = 1000;
        scene.controller->closeRequested();
        EXPECT_EQ(scene.stored("Window X"), 10);
        EXPECT_EQ(scene.stored("Window Y"), 20);
        EXPECT_EQ(scene.stored("Window Width"), 800);
        EXPECT_EQ(scene.stored("Window Height"), 600);
        // The flag is stored even though position and size are not: true after the maximized
        // close, false after the minimized one.
        EXPECT_EQ(scene.controller->applicationManager().preferences().prefBool(
                      SettingsGroup::WindowOptions, "Window Maximized"),
            maximized);
    }
}

// Four visible windows in a manager that has no main window; the other entries of the set stay
// empty. Drawing the overlay stands for a frame, and that is when marked windows are refreshed.
class ApplicationToolWindows : public ::testing::Test {
protected:
    ApplicationToolWindows()
    {
        set.windows[kNumericalWindow] = &numerical;
        set.windows[kSceneEditorWindow] = &sceneEditor;
        set.windows[kMaterialEditorWindow] = &materials;
        set.windows[kObjectPropertiesWindow] = &properties;
        for (ScriptedWindow* window : { &numerical, &sceneEditor, &materials, &properties })
            window->visible = true;
        application.toolWindows().install(set);
    }

    // The counts come in the order numerical, scene editor, materials, properties, and the lists
    // in the tests below follow it. They add up over a test and are not reset between frames.
    std::vector<int> refreshes() const
    {
        return { numerical.refreshes, sceneEditor.refreshes, materials.refreshes, properties.refreshes };
    }

    // The windows are declared before the manager, so they outlive it while it holds pointers to
    // them.
    ScriptedWindow numerical;
    ScriptedWindow sceneEditor;
    ScriptedWindow materials;
    ScriptedWindow properties;
    ToolWindowSet set;
    SceneApplicationManager application { nullptr };
};

TEST_F(ApplicationToolWindows, TheSetKeepsItsWindowsInOrderWithoutTheMissingOnes)
{
    EXPECT_EQ(application.toolWindows().window(kNumericalWindow), &numerical);
    EXPECT_EQ(application.toolWindows().window(kBrushEditorWindow), nullptr);
    const Array<VantoWindow*>& all = application.toolWindows().all();
    // Only the four installed windows are listed. Their order is fixed by the set and differs from
    // the order in which the fixture fills it in.
    ASSERT_EQ(all.count, 4);
    EXPECT_EQ(all[0], &materials);
    EXPECT_EQ(all[1], &sceneEditor);
    EXPECT_EQ(all[2], &numerical);
    EXPECT_EQ(all[3], &properties);

    // A manager without an installed set must answer the same queries, with null and an empty
    // list.
    SceneApplicationManager bare(nullptr);
    EXPECT_EQ(bare.toolWindows().window(kToolPropertiesWindow), nullptr);
    EXPECT_EQ(bare.toolWindows().all().count, 0);
}

TEST_F(ApplicationToolWindows, EachMarkRefreshesItsOwnWindowsAtTheNextFrame)
{
    application.drawOverlay3D();
    // Installing the windows marks nothing, so the first frame refreshes none of them.
    EXPECT_EQ(refreshes(), (std::vector<int> { 0, 0, 0, 0 }));
    application.toolWindows().markNumericalDirty();
    application.drawOverlay3D();
    EXPECT_EQ(refreshes(), (std::vector<int> { 1, 0, 0, 0 }));
    application.toolWindows().markSceneListDirty();
    application.drawOverlay3D();
    // A change to the scene list concerns the scene editor and the materials. The numerical window
    // stays at 1, as its mark was cleared by the frame before.
    EXPECT_EQ(refreshes(), (std::vector<int> { 1, 1, 1, 0 }));
    application.toolWindows().markSelectionDirty();
    application.drawOverlay3D();
    // A change of selection concerns the scene editor, now at 2, and the properties window.
    EXPECT_EQ(refreshes(), (std::vector<int> { 1, 2, 1, 1 }));
    // The marks were cleared: a frame without changes refreshes nothing.
    application.drawOverlay3D();
    EXPECT_EQ(refreshes(), (std::vector<int> { 1, 2, 1, 1 }));
}

TEST_F(ApplicationToolWindows, AClosedWindowIsSkippedAndItsMarkClearedAnyway)
{
    sceneEditor.visible = false;
    materials.visible = false;
    application.toolWindows().markSceneListDirty();
    // This frame passes over both hidden windows but still clears the mark. When the scene editor
    // is shown again, the next frame finds nothing to refresh and the counts stay at 0.
    application.drawOverlay3D();
    sceneEditor.visible = true;
    application.drawOverlay3D();
    EXPECT_EQ(refreshes(), (std::vector<int> { 0, 0, 0, 0 }));
}

TEST(ApplicationToolWindowMarks, SceneEditsMarkTheirWindowsOutOfDate)
{
    SceneFixture scene;
    ScriptedWindow sceneEditor;
    ScriptedWindow properties;
    ScriptedWindow numerical;
    for (ScriptedWindow* window : { &sceneEditor, &properties, &numerical })
        window->visible = true;
    ToolWindowSet set;
    set.windows[kSceneEditorWindow] = &sceneEditor;
    set.windows[kObjectPropertiesWindow] = &properties;
    set.windows[kNumericalWindow] = &numerical;
    SceneApplicationManager& application = scene.controller->applicationManager();
    scene.controller->setToolWindowSet(set);
    // A frame before the edit uses up any marks left by starting the scene. The counters are not
    // reset afterwards, so the numbers expected below cover this frame too.
    application.drawOverlay3D();

    scene.addCube();
    application.drawOverlay3D();
    // The scene list and the selection both changed: the scene editor
    // follows both, once each; the numerical window shows the manipulation
    // the new selection was loaded into.
    EXPECT_EQ(sceneEditor.refreshes, 2);
    EXPECT_EQ(properties.refreshes, 1);
    EXPECT_EQ(numerical.refreshes, 1);
}

// The help windows show nothing of the scene, so opening them draws nothing;
// the other tool windows redraw as they open.
TEST(ApplicationToolWindowMarks, HelpWindowsOpenWithoutARedraw)
{
    SceneFixture scene;
    ScriptedWindow contextHelp;
    ScriptedWindow tutorials;
    ScriptedWindow sceneInfo;
    ToolWindowSet set;
    set.windows[kContextHelpWindow] = &contextHelp;
    set.windows[kTutorialsWindow] = &tutorials;
    set.windows[kSceneInfoWindow] = &sceneInfo;
    scene.controller->setToolWindowSet(set);
    // Each row refers to the window itself rather than a copy, so the count read below is the one
    // the command raised.
    const struct {
        Command command;
        ScriptedWindow& window;
        int redraws;
    } cases[] = { { Command::ContextHelp, contextHelp, 0 }, { Command::Tutorials, tutorials, 0 },
        { Command::SceneInfo, sceneInfo, 1 } };
    for (const auto& c : cases) {
        // Reset for every row, so that redraws from installing the set or from the row before are
        // not counted.
        scene.window.redraws = 0;
        scene.controller->runCommand(commandNumber(c.command), String(), 0, 0, 0);
        EXPECT_EQ(c.window.shows, 1) << commandName(commandNumber(c.command));
        EXPECT_EQ(scene.window.redraws, c.redraws) << commandName(commandNumber(c.command));
    }
}

// Each row of the tool-window table: its command brings up its own window
// and no other. The options forms open with a form's content, which their
// own tests cover.
TEST(ApplicationToolWindowMarks, EachWindowsCommandBringsUpThatWindowAlone)
{
    SceneFixture scene;
    ScriptedWindow windows[kToolWindowCount];
    ToolWindowSet set;
    // Every entry gets a window, so a command that brought up the wrong one would be noticed.
    for (int entry = 0; entry < kToolWindowCount; ++entry)
        set.windows[entry] = &windows[entry];
    scene.controller->setToolWindowSet(set);
    for (int entry = 0; entry < kToolWindowCount; ++entry) {
        const ToolWindowRow& row = toolWindowRow(ToolWindowEntry(entry));
        const int command = commandNumber(row.command);
        // The lookup must return the very row of the table, not an equal copy. It comes before the
        // skip, so the options forms are covered here even though they are not opened.
        EXPECT_EQ(toolWindowOfCommand(command), &row) << commandName(command);
        if (row.opening == ToolWindowOpening::OptionsForm)
            continue;
        scene.controller->runCommand(command, String(), 0, 0, 0);
        // All windows are examined after each command, not just the expected one, and each count
        // is set back to 0 for the next row.
        for (int other = 0; other < kToolWindowCount; ++other) {
            EXPECT_EQ(windows[other].shows, other == entry ? 1 : 0) << commandName(command) << ", window " << other;
            windows[other].shows = 0;
        }
    }
    // A command that belongs to no tool window must give null.
    EXPECT_EQ(toolWindowOfCommand(commandNumber(Command::Cube)), nullptr);
}

} // namespace
