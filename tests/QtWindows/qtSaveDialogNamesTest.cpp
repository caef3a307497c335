// A name typed into a save dialog without its extension, in every family
// of save dialogs the menus open (scenes, pictures, baked maps, UV images,
// settings): the file is saved with the chosen type's extension.
#include "SceneFilesByMenu.h"

#include "scene/TextureProxy.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"

#include <QFileInfo>
#include <QStatusBar>

#include <functional>

namespace {

class SaveDialogNames : public SceneFilesByMenu {
protected:
    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }

    // A mapped cube, its UV proxy the one object selected in the UV view.
    void selectMappedCubesProxy()
    {
        run(Command::Cube);
        run(Command::RecreateUVsPerFace);
        run(Command::UV2DView);
        const Array<Shape*>& proxies = controller().objectManager().uvProxies();
        ASSERT_FALSE(proxies.isEmpty());
        Array<Geometry*> list;
        list.append(proxies[0]);
        SceneSelectionManager& selection = controller().selectionManager();
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        selection.selectElements(list);
    }
};

TEST_F(SaveDialogNames, ANameWithoutItsExtensionGetsTheChosenTypes)
{
    const std::function<void()> nothing = [] {};
    const std::function<void()> mappedCube = [this] {
        run(Command::Cube);
        run(Command::RecreateUVsPerFace);
    };
    const std::function<void()> uvView = [this] { selectMappedCubesProxy(); };
    const struct {
        Command command;
        std::function<void()> before;
        const char* typed;
        const char* saved;
    } cases[] = {
        { Command::SaveSceneAs, mappedCube, "scene", "scene.vnb" },
        { Command::SaveScreenshot, nothing, "shot", "shot.png" },
        { Command::GenerateNormalMap, mappedCube, "nmap", "nmap.png" },
        { Command::ExportUVsToImage, uvView, "uvs", "uvs.png" },
        { Command::SaveAllSettings, nothing, "settings", "settings.vnp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.before();
        ASSERT_TRUE(chooseWithFile(c.command, c.typed));
        EXPECT_TRUE(QFileInfo::exists(path(c.saved))) << window.statusBar()->currentMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(c.typed)));
    }
}

} // namespace
