// Render External: the scene written into the working folder in the chosen
// format and the renderer started with it, the start hook standing in for
// the renderer.
#include "formats/FileDispatch.h"
#include "scenecore/ProgramStart.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/TestFolders.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
        *application.prefIntAddress(group, "File Format") = 8; // pov
    }
    ~RenderExternal() override
    {
        std::filesystem::current_path(previousFolder);
        setProgramStartHook(nullptr);
    }
    void setText(const char* item, const char* text)
    {
        application.preferenceGroup(group)->findItem(item)->setStringValue(String(text));
    }
    std::string fileText(const std::string& name) const
    {
        std::ifstream in(folder.file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const int group = groupNumber(SettingsGroup::RenderExternalOptions);
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    TemporaryFolder folder;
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
    const std::vector<std::string> expected = { "RenderScene.pov", "+W640", "+O/tmp/out put.png", "\"+Iq\"" };
    EXPECT_EQ(startedPrograms[0].arguments, expected);
    const std::string pov = fileText("RenderScene.pov");
    EXPECT_NE(pov.find("global_settings {"), std::string::npos);
    EXPECT_NE(pov.find("mesh2 {"), std::string::npos);
    EXPECT_EQ(lastMessage(), "");
}

TEST_F(RenderExternal, EveryFormatOfTheChoiceIsWrittenAndStarted)
{
    cube();
    setText("Render Command", "renderer");
    const PrefItem* choice = application.preferenceGroup(group)->findItem("File Format");
    ASSERT_EQ(choice->choices().count, 9);
    for (int index = 0; index < choice->choices().count; ++index) {
        startedPrograms.clear();
        *application.prefIntAddress(group, "File Format") = index;
        run(Command::RenderExternal);
        const std::string name = std::string("RenderScene.") + choice->choices()[index].c_str();
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
        ASSERT_EQ(startedPrograms.size(), 1u) << name;
        EXPECT_EQ(startedPrograms[0].arguments, std::vector<std::string> { name });
    }
}

// The choice lists formats apart from the writers; one that names a format
// no writer takes must not start the renderer on a file never written.
TEST_F(RenderExternal, AFormatWithoutAWriterStartsNothingAndSaysSo)
{
    cube();
    PrefGroup* options = application.preferenceGroup(group);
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
    // A folder where the file should go cannot be replaced by it.
    std::filesystem::create_directory(folder.file("RenderScene.pov"));
    std::ofstream(folder.file("RenderScene.pov/keep")) << "x";
    run(Command::RenderExternal);
    EXPECT_TRUE(startedPrograms.empty());
    EXPECT_EQ(lastMessage(), "Could not write RenderScene.pov");
}
