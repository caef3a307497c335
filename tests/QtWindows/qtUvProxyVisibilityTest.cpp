// Which UV proxies the UV panes show while the user works in a 3-D pane:
// those of the selected objects, selected themselves, chosen afresh after
// every command; with nothing selected, the proxy shown last stays.
#include "MenuUser.h"
#include "ShippedWindowTest.h"

#include "display/SceneDisplayManager.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"

#include <gtest/gtest.h>

namespace {

class UvProxyVisibility : public ShippedWindowTest {
protected:
    void TearDown() override { user.closeAll(); }

    void run(Command command) { controller().runCommand(commandNumber(command), String(), 0, 0, 0); }
    // The proxy of a source, or null.
    Shape* proxyOf(const Shape* source)
    {
        for (Shape* shape : controller().objectManager().uvProxies())
            if (static_cast<TextureProxy*>(shape)->source == source)
                return shape;
        return nullptr;
    }
    // "shown" or "hidden", then "selected" when it is.
    std::string stateOf(const Shape* source)
    {
        const Shape* proxy = proxyOf(source);
        if (!proxy)
            return "none";
        return std::string(proxy->isHidden() ? "hidden" : "shown") + (proxy->isSelected() ? " selected" : "");
    }

    MenuUser user { window };
};

TEST_F(UvProxyVisibility, AUvLayoutShowsOnlyTheProxiesOfTheSelectedObjects)
{
    run(Command::Cube);
    run(Command::Sphere);
    ASSERT_EQ(shapes().count, 2);
    Shape* cube = shapes()[0];
    Shape* sphere = shapes()[1];
    ASSERT_FALSE(cube->isSelected());
    ASSERT_TRUE(sphere->isSelected());
    // Unwrapping shows the UV views beside the 3-D pane, which stays active;
    // every object gets its proxy, selected as its source is.
    ASSERT_TRUE(user.choose(Command::RecreateUVsPerFace));
    ASSERT_TRUE(display().anyPaneShowsUV());
    ASSERT_EQ(controller().objectManager().space(), SceneObjectManager::k3DSpace);
    ASSERT_TRUE(user.choose(Command::ObjectSelectionMode));
    EXPECT_EQ(stateOf(cube), "hidden");
    EXPECT_EQ(stateOf(sphere), "shown selected");

    // A locked proxy shows with its source but is not selected.
    proxyOf(cube)->setFlag(kLocked);
    Array<Geometry*> cubeOnly;
    cubeOnly.append(cube);
    controller().selectionManager().replaceSelection(cubeOnly);
    ASSERT_TRUE(user.choose(Command::ObjectSelectionMode));
    EXPECT_EQ(stateOf(cube), "shown");
    EXPECT_EQ(stateOf(sphere), "hidden");

    // Nothing selected: the proxy shown last before stays, unselected.
    ASSERT_TRUE(user.choose(Command::Deselect));
    EXPECT_EQ(stateOf(cube), "shown");
    EXPECT_EQ(stateOf(sphere), "hidden");

    // Without a UV pane nothing is changed.
    ASSERT_TRUE(user.choose(Command::SingleViewLayout));
    ASSERT_FALSE(display().anyPaneShowsUV());
    sphere->setFlag(kSelected);
    ASSERT_TRUE(user.choose(Command::ObjectSelectionMode));
    EXPECT_EQ(stateOf(sphere), "hidden");
}

} // namespace
