// A name typed into a save dialog without its extension, in every family
// of save dialogs the commands open (scenes, pictures, baked maps, UV
// images, settings): the file is saved with the chosen type's extension.
#include "SceneFilesByMenu.h"

#include <QFileInfo>
#include <QStatusBar>

#include <functional>

namespace {

class SaveDialogNames : public SceneFilesByMenu {
protected:
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
};

TEST_F(SaveDialogNames, ANameWithoutItsExtensionGetsTheChosenTypes)
{
    const std::function<void()> nothing = [] {};
    const std::function<void()> mappedCube = [this] {
        run(Command::Cube);
        run(Command::RecreateUVsPerFace);
    };
    // Every UV object selected in the UV view.
    const std::function<void()> uvView = [this] {
        run(Command::UV2DView);
        run(Command::SelectAll);
    };
    const struct {
        Command command;
        std::function<void()> before;
        const char* typed;
        const char* saved;
    } cases[] = {
        { Command::SaveSceneAs, mappedCube, "scene", "scene.vnb" },
        { Command::SaveScreenshot, nothing, "shot", "shot.png" },
        { Command::GenerateNormalMap, mappedCube, "nmap", "nmap.png" },
        { Command::ExportUVsToImage, uvView, "uvs", "uvs.png" }, // of the cube mapped before
        { Command::SaveAllSettings, nothing, "settings", "settings.vnp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.before();
        FileDialogScript answer(path(c.typed));
        answer.arm();
        run(c.command);
        ASSERT_TRUE(answer.answered()) << window.statusBar()->currentMessage().toStdString();
        EXPECT_TRUE(QFileInfo::exists(path(c.saved))) << window.statusBar()->currentMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(c.typed)));
    }
}

} // namespace
