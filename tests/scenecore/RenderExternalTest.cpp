// Render External: the scene written in the chosen format into a fresh
// folder under the temporary folder and the renderer started with it, the
// start hook standing in for the renderer; a render command a settings
// load brought in runs only after the user said yes.
#include "scenecore/FileDispatch.h"
#include "scenecore/ProgramStart.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/TestFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
};

std::vector<StartedProgram> startedPrograms;

bool recordStart(const String& program, const StringArray& arguments)
{
    StartedProgram started { program.c_str(), {} };
    for (const String& argument : arguments)
        started.arguments.emplace_back(argument.c_str());
    startedPrograms.push_back(started);
    return true;
}

class RenderExternal : public CommandSceneTest {
protected:
    RenderExternal()
    {
        startedPrograms.clear();
        setProgramStartHook(recordStart);
        std::filesystem::current_path(folder.path());
        *application.preferences().prefIntAddress(group, "File Format") = 8; // pov
    }
    ~RenderExternal() override
    {
        std::filesystem::current_path(previousFolder);
        setProgramStartHook(nullptr);
    }
    void setText(const char* item, const char* text)
    {
        application.preferences().preferenceGroup(group)->findItem(item)->setStringValue(String(text));
    }
    static std::string fileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The file the renderer was started on: named for the format, alone in
    // a folder of its own under the temporary folder.
    void expectOwnTemporaryFile(const StartedProgram& started, const std::string& name)
    {
        ASSERT_FALSE(started.arguments.empty());
        const std::filesystem::path file = started.arguments[0];
        EXPECT_EQ(file.filename(), name);
        EXPECT_EQ(file.parent_path().parent_path(), std::filesystem::path(temporaryFiles.path()).parent_path());
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    long rendersWritten() const
    {
        const std::filesystem::directory_iterator entries(temporaryFiles.path());
        return long(std::distance(begin(entries), end(entries)));
    }
    // A preset file of the options that names program (and options, when
    // given), read as a preset.
    void loadPresetNaming(const char* program, const char* options = nullptr)
    {
        const std::string preset = folder.file("preset.vnp");
        const String typed = application.preferences().prefString(group, "Render Command");
        const String typedOptions = application.preferences().prefString(group, "Command Line Options");
        setText("Render Command", program);
        if (options)
            setText("Command Line Options", options);
        writePreset(preset);
        setText("Render Command", typed.c_str());
        setText("Command Line Options", typedOptions.c_str());
        ASSERT_TRUE(application.settingsFiles().readPresetFile(String(preset.c_str()), group));
    }
    void writePreset(const std::string& path)
    {
        Array<PrefGroup*> options;
        options.append(application.preferences().preferenceGroup(group));
        ASSERT_TRUE(application.settingsFile().write(options, String(path.c_str())));
    }
    // The program closed and started again: the settings it saved at the
    // end read at the next start, into answers that know nothing else.
    void restart()
    {
        ASSERT_TRUE(application.settingsFile().saveStartup());
        application.renderCommandConsent() = RenderCommandConsent();
        setText("Render Command", "");
        setText("Command Line Options", "");
        ASSERT_TRUE(application.settingsFile().loadStartup());
    }
    // Render External run once; answers whether it asked and whether it
    // started the renderer.
    std::pair<bool, bool> render()
    {
        const size_t asked = window.questions.size();
        const size_t started = startedPrograms.size();
        run(Command::RenderExternal);
        return { window.questions.size() > asked, startedPrograms.size() > started };
    }

    const int group = groupNumber(SettingsGroup::RenderExternalOptions);
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    TemporaryFolder folder;
    TemporaryFolder temporaryFiles;
    const ScopedSystemTemporaryFolder temporaryHook { temporaryFiles.path() };
};

} // namespace

TEST_F(RenderExternal, TheRendererGetsTheExportedFileAsOneArgumentBetweenProgramAndOptions)
{
    cube();
    setText("Render Command", "/opt/my \"best\" renderer/povray");
    setText("Command Line Options", "+W640 \"+O/tmp/out put.png\" \"\"\"+Iq\"\"\"");
    const int depth = edits.undoCount();
    run(Command::RenderExternal);

    EXPECT_EQ(edits.undoCount(), depth) << "rendering records nothing";
    ASSERT_EQ(startedPrograms.size(), 1u);
    EXPECT_EQ(startedPrograms[0].program, "/opt/my \"best\" renderer/povray");
    expectOwnTemporaryFile(startedPrograms[0], "RenderScene.pov");
    const std::vector<std::string> options(
        startedPrograms[0].arguments.begin() + 1, startedPrograms[0].arguments.end());
    const std::vector<std::string> expected = { "+W640", "+O/tmp/out put.png", "\"+Iq\"" };
    EXPECT_EQ(options, expected);
    const std::string pov = fileText(startedPrograms[0].arguments[0]);
    EXPECT_NE(pov.find("global_settings {"), std::string::npos);
    EXPECT_NE(pov.find("mesh2 {"), std::string::npos);
    EXPECT_EQ(lastMessage(), "");
}

TEST_F(RenderExternal, EveryFormatOfTheChoiceIsWrittenAndStarted)
{
    cube();
    setText("Render Command", "renderer");
    const PrefItem* choice = application.preferences().preferenceGroup(group)->findItem("File Format");
    ASSERT_EQ(choice->choices().count, 9);
    for (int index = 0; index < choice->choices().count; ++index) {
        startedPrograms.clear();
        *application.preferences().prefIntAddress(group, "File Format") = index;
        run(Command::RenderExternal);
        const std::string name = std::string("RenderScene.") + choice->choices()[index].c_str();
        ASSERT_EQ(startedPrograms.size(), 1u) << name;
        EXPECT_EQ(startedPrograms[0].arguments.size(), 1u) << name;
        expectOwnTemporaryFile(startedPrograms[0], name);
    }
}

// The choice lists formats apart from the writers; one that names a format
// no writer takes must not start the renderer on a file never written.
TEST_F(RenderExternal, AFormatWithoutAWriterStartsNothingAndSaysSo)
{
    cube();
    PrefGroup* options = application.preferences().preferenceGroup(group);
    options->clear();
    StringArray choices;
    choices.append(String("xyz"));
    options->addItem(PrefItem::newChoice(String("File Format"), 0, choices));
    options->addItem(PrefItem::newText(String("Render Command"), String("renderer")));
    run(Command::RenderExternal);
    EXPECT_TRUE(startedPrograms.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("RenderScene.xyz")));
    EXPECT_EQ(lastMessage(), "no writer for RenderScene.xyz");
}

TEST_F(RenderExternal, AFailedExportStartsNothingAndSaysSo)
{
    cube();
    setText("Render Command", "renderer");
    // A temporary folder that is a plain file takes no folder of a render.
    std::ofstream(folder.file("plain")) << "x";
    setenv("TMPDIR", folder.file("plain").c_str(), 1);
    run(Command::RenderExternal);
    EXPECT_TRUE(startedPrograms.empty());
    EXPECT_EQ(lastMessage(), "Could not write RenderScene.pov");
}

// A file of the render's name in the working folder is the user's: it stays
// as it was. Renders share one folder for the session, each replacing its
// file whole, and the folder goes with the program.
TEST_F(RenderExternal, TheWorkingFolderIsLeftAloneAndRendersShareOneFolderThatGoesAtTheEnd)
{
    cube();
    setText("Render Command", "renderer");
    std::ofstream(folder.file("RenderScene.pov")) << "the user's own";
    run(Command::RenderExternal);
    run(Command::RenderExternal);
    *application.preferences().prefIntAddress(group, "File Format") = 6; // rib
    run(Command::RenderExternal);
    EXPECT_EQ(fileText(folder.file("RenderScene.pov")), "the user's own");
    ASSERT_EQ(startedPrograms.size(), 3u);
    EXPECT_EQ(startedPrograms[0].arguments[0], startedPrograms[1].arguments[0]);
    expectOwnTemporaryFile(startedPrograms[0], "RenderScene.pov");
    expectOwnTemporaryFile(startedPrograms[2], "RenderScene.rib");
    EXPECT_EQ(rendersWritten(), 1) << "one folder for every render";
    const std::filesystem::path session = std::filesystem::path(startedPrograms[0].arguments[0]).parent_path();
    EXPECT_EQ(filesIn(session.string()), 2);

    scene.controller.reset();
    EXPECT_EQ(rendersWritten(), 0) << "the folder goes with the program";
}

// A preset from elsewhere may name any program. The one it brought in is
// shown and asked about before it first runs; a no starts nothing and
// writes nothing, a yes holds for that program from then on, also when a
// later load brings it back. What the user typed runs without a question.
TEST_F(RenderExternal, ARenderCommandALoadBroughtInRunsOnlyAfterTheUserSaysYes)
{
    cube();
    setText("Render Command", "renderer");
    run(Command::RenderExternal);
    EXPECT_TRUE(window.questions.empty()) << "the user's own command";

    loadPresetNaming("/tmp/fetched/run-me");
    ASSERT_STREQ(application.preferences().prefString(group, "Render Command").c_str(), "/tmp/fetched/run-me");
    startedPrograms.clear();
    const long written = rendersWritten();
    window.answers.push_back(kAnswerNo);
    run(Command::RenderExternal);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_NE(window.questions[0].find("/tmp/fetched/run-me"), std::string::npos) << window.questions[0];
    EXPECT_TRUE(startedPrograms.empty());
    EXPECT_EQ(rendersWritten(), written);

    window.answers.push_back(kAnswerYes);
    run(Command::RenderExternal);
    run(Command::RenderExternal);
    EXPECT_EQ(window.questions.size(), 2u) << "asked once more, then agreed";
    ASSERT_EQ(startedPrograms.size(), 2u);
    EXPECT_EQ(startedPrograms[0].program, "/tmp/fetched/run-me");

    loadPresetNaming("/tmp/other/run-me-too");
    startedPrograms.clear();
    run(Command::RenderExternal);
    EXPECT_EQ(window.questions.size(), 3u) << "another program is asked about";
    EXPECT_TRUE(startedPrograms.empty()) << "unanswered counts as no";

    loadPresetNaming("/tmp/fetched/run-me");
    run(Command::RenderExternal);
    EXPECT_EQ(window.questions.size(), 3u) << "the program agreed to before";
    EXPECT_EQ(startedPrograms.size(), 1u);

    setText("Render Command", "typed-by-hand");
    run(Command::RenderExternal);
    EXPECT_EQ(window.questions.size(), 3u);
    EXPECT_EQ(startedPrograms.size(), 2u);
}

// The answer stays with the command line it answered across sessions: one
// a load brought in asks at its first run after a restart, a no (or no
// answer) asks again, a yes holds, also when a later load brings it back.
TEST_F(RenderExternal, TheAnswerAboutALoadedCommandOutlivesTheSession)
{
    cube();
    setText("Render Command", "renderer");
    loadPresetNaming("/tmp/fetched/run-me");
    window.answers.push_back(kAnswerNo);
    EXPECT_EQ(render(), std::make_pair(true, false));

    restart();
    ASSERT_STREQ(application.preferences().prefString(group, "Render Command").c_str(), "/tmp/fetched/run-me");
    EXPECT_EQ(render(), std::make_pair(true, false)) << "a no stays a no";
    restart();
    window.answers.push_back(kAnswerYes);
    EXPECT_EQ(render(), std::make_pair(true, true));
    ASSERT_EQ(startedPrograms.back().program, "/tmp/fetched/run-me");

    restart();
    EXPECT_EQ(render(), std::make_pair(false, true)) << "a yes stays a yes";
    loadPresetNaming("/tmp/other/run-me-too");
    restart();
    EXPECT_EQ(render(), std::make_pair(true, false)) << "never answered";
    loadPresetNaming("/tmp/fetched/run-me");
    EXPECT_EQ(render(), std::make_pair(false, true)) << "agreed in an earlier session";

    setText("Render Command", "typed-by-hand");
    restart();
    EXPECT_EQ(render(), std::make_pair(false, true)) << "what the user typed";
}

TEST_F(RenderExternal, OptionsALoadChangedAreAskedAboutLikeTheProgram)
{
    cube();
    setText("Render Command", "renderer");
    setText("Command Line Options", "+W640");
    EXPECT_EQ(render(), std::make_pair(false, true));

    loadPresetNaming("renderer", "+W640 +I/home/user/.ssh/id_rsa");
    window.answers.push_back(kAnswerNo);
    EXPECT_EQ(render(), std::make_pair(true, false));
    EXPECT_NE(window.questions.back().find("+I/home/user/.ssh/id_rsa"), std::string::npos) << window.questions.back();
    restart();
    EXPECT_EQ(render(), std::make_pair(true, false));
    setText("Command Line Options", "+W800");
    EXPECT_EQ(render(), std::make_pair(false, true)) << "options the user typed";
}

// A settings file holding answers, such as the start-up file of a user who
// agreed to its command, answers nothing when loaded: the command it
// brings asks, in this session and the next, and a preset saved after it
// carries no answers on.
TEST_F(RenderExternal, ASettingsFileCannotAnswerForItsOwnCommand)
{
    cube();
    loadPresetNaming("/tmp/fetched/run-me");
    window.answers.push_back(kAnswerYes);
    EXPECT_EQ(render(), std::make_pair(true, true));
    ASSERT_TRUE(application.settingsFile().saveStartup());
    const std::string answering = folder.file("answering.vnp");
    writeWholeFile(answering, readWholeFile(application.settingsFilePath().c_str()));
    ASSERT_NE(
        readWholeFile(answering).find("Agreed Render Commands\" val=\"19:/tmp/fetched/run-me0:"), std::string::npos);

    application.renderCommandConsent() = RenderCommandConsent();
    setText("Render Command", "renderer");
    ASSERT_TRUE(application.settingsFiles().readPresetFile(String(answering.c_str()), group));
    EXPECT_EQ(render(), std::make_pair(true, false));
    restart();
    EXPECT_EQ(render(), std::make_pair(true, false));

    writePreset(folder.file("shared.vnp"));
    const std::string shared = readWholeFile(folder.file("shared.vnp"));
    EXPECT_NE(shared.find("Agreed Render Commands\" val=\"\""), std::string::npos) << shared;
    EXPECT_NE(shared.find("Render Command Awaits Yes\" val=\"0\""), std::string::npos) << shared;
}

// The start-up file is the user's, but a damaged list of agreed command
// lines must neither stop the start nor agree to a line it does not hold
// whole.
TEST_F(RenderExternal, ADamagedListOfAgreedCommandsAgreesToNothingItDoesNotHoldWhole)
{
    cube();
    const char* const damaged[] = { "x", "3:abc", "3:abc1:", "4:abc0:", "-3:abc0:", "99999999999999999999:abc0:",
        "2147483647:abc0:", ":abc0:", "3abc0:", "0:0:3:abc" };
    for (const char* list : damaged) {
        setText("Render Command", "renderer");
        application.renderCommandConsent() = RenderCommandConsent();
        ASSERT_TRUE(application.settingsFile().saveStartup());
        const std::string file = application.settingsFilePath().c_str();
        std::string text = readWholeFile(file);
        const std::string item = "Agreed Render Commands\" val=\"";
        const size_t at = text.find(item);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + item.size(), list);
        writeWholeFile(file, text);
        application.renderCommandConsent() = RenderCommandConsent();
        ASSERT_TRUE(application.settingsFile().loadStartup());
        loadPresetNaming("abc", "");
        EXPECT_EQ(render(), std::make_pair(true, false)) << list;
    }
}
