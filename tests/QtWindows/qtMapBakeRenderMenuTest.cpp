// Generate Normal Map, Generate Displacement Map and Render External run
// from their menu entries in the real main window, as a user runs them.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "scenecore/CommandIds.h"
#include "scenecore/ProgramStart.h"
#include "scenecore/SceneApplicationManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The render test swaps a recording function in for the real program start and then reads what it
// recorded, while the map test answers each save dialog with a file name and loads the image back.
// These variables carry the program and its arguments from that free function to the test, which
// has no other link to it.
std::vector<std::string> renderArguments;
std::string renderProgram;

bool standInRenderer(const String& program, const StringArray& arguments)
{
    renderProgram = program.c_str();
    // Each start replaces the record, so the test sees the last call alone.
    renderArguments.clear();
    for (const String& argument : arguments)
        renderArguments.emplace_back(argument.c_str());
    return true;
}

class MapBakeRenderMenu : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    // Goes straight to the dispatcher for set-up steps; the entries under test go through
    // user.choose instead.
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    SceneApplicationManager& application() { return controller().applicationManager(); }

    MenuUser user { window };
};

} // namespace

TEST_F(MapBakeRenderMenu, BothMapsAreSavedFromTheMaterialsMenuAt512Square)
{
    run(Command::Cube);
    run(Command::RecreateUVsPerFace);
    const struct {
        Command command;
        const char* title;
        const char* file;
    } maps[] = { { Command::GenerateNormalMap, "Save Normal Map As", "normals.png" },
        { Command::GenerateDisplacementMap, "Save Displacement Map As", "heights.png" } };
    for (const auto& map : maps) {
        FileDialogScript answer(QString::fromStdString(documents.file(map.file)));
        // Armed before the entry is chosen, because the dialog opens and is answered within that
        // call.
        answer.arm();
        ASSERT_TRUE(user.choose(map.command)) << map.file;
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), QString::fromLatin1(map.title));
        const QImage saved(QString::fromStdString(documents.file(map.file)));
        // A missing or unreadable file loads as a null image of size 0 by 0, so this also proves
        // that the file was written.
        EXPECT_EQ(saved.size(), QSize(512, 512)) << map.file;
    }
}

TEST_F(MapBakeRenderMenu, RenderExternalWritesThePovFileAndStartsTheRendererWithIt)
{
    const QString previous = QDir::currentPath();
    // A scene file written by bare name would land here, where the check after the run looks for
    // it.
    QDir::setCurrent(QString::fromStdString(documents.path()));
    setProgramStartHook(standInRenderer);
    run(Command::Cube);
    const int group = groupNumber(SettingsGroup::RenderExternalOptions);
    PreferenceStore& preferences = application().preferences();
    *preferences.prefIntAddress(group, "File Format") = 8;
    preferences.preferenceGroup(group)->findItem("Render Command")->setStringValue(String("/usr/bin/my renderer"));
    // The quotes keep a space inside one argument: this text should arrive as two, +A and +O
    // out.png.
    preferences.preferenceGroup(group)->findItem("Command Line Options")->setStringValue(String("+A \"+O out.png\""));

    // Kept rather than asserted at once, since a failed ASSERT returns early and would leave the
    // hook and the working folder changed for later tests.
    const testing::AssertionResult chosen = user.choose(Command::RenderExternal);
    const bool inWorkingFolder = QFile::exists(QStringLiteral("RenderScene.pov"));
    setProgramStartHook(nullptr);
    QDir::setCurrent(previous);

    ASSERT_TRUE(chosen);
    EXPECT_FALSE(inWorkingFolder) << "the file goes to a temporary folder of its own";
    EXPECT_EQ(renderProgram, "/usr/bin/my renderer");
    // The scene file plus two options; the indexing below relies on this count.
    ASSERT_EQ(renderArguments.size(), 3u);
    const QFileInfo written(QString::fromStdString(renderArguments[0]));
    EXPECT_EQ(written.fileName(), QStringLiteral("RenderScene.pov"));
    EXPECT_TRUE(written.exists());
    const std::vector<std::string> options(renderArguments.begin() + 1, renderArguments.end());
    const std::vector<std::string> expected = { "+A", "+O out.png" };
    EXPECT_EQ(options, expected);
}
