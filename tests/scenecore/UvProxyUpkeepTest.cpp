// The UV proxy upkeep after each command: proxies made for new shapes once a
// UV pane shows, rebuilt when their source changed, and stale or duplicate
// proxies taken out of the scene.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "support/MeshFixtures.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

namespace {

class UvProxyUpkeep : public ::testing::Test {
protected:
    SettingsGuard guard;
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneObjectManager& objects = controller.objectManager();

    void run(int id) { scene.controller->runCommand(id, String(), 0, 0, 0); }
    void run(Command command) { run(commandNumber(command)); }

    TextureProxy* proxyOf(const Shape* source) const
    {
        for (Shape* shape : objects.uvProxies())
            if (static_cast<TextureProxy*>(shape)->source == source)
                return static_cast<TextureProxy*>(shape);
        return nullptr;
    }

    bool hasVertexAt(const Shape& shape, float x, float y) const
    {
        for (const Vertex* vertex : shape.vertices)
            if (vertex->x == x && vertex->y == y)
                return true;
        return false;
    }
};

TEST_F(UvProxyUpkeep, ProxiesWaitForAUvPaneOrAForcedUpkeep)
{
    Shape* cube = scene.addCube();
    ASSERT_FALSE(controller.displayManager().anyPaneShowsUV());
    run(Command::SelectAll);
    EXPECT_EQ(objects.uvProxies().count, 0);

    controller.commandManager().updateUvProxies(true);
    ASSERT_EQ(objects.uvProxies().count, 1);
    EXPECT_EQ(proxyOf(cube)->faces.count, 6);

    Shape* second = scene.addCube();
    run(Command::UV2DView);
    ASSERT_TRUE(controller.displayManager().anyPaneShowsUV());
    EXPECT_EQ(objects.uvProxies().count, 2);
    EXPECT_NE(proxyOf(second), nullptr);
    run(Command::SelectAll);
    EXPECT_EQ(objects.uvProxies().count, 2) << "one proxy per shape";
}

TEST_F(UvProxyUpkeep, AChangedSourceRebuildsItsProxyAtTheNextCommand)
{
    Shape* cube = scene.addCube();
    run(Command::UV2DView);
    TextureProxy* proxy = proxyOf(cube);
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(hasVertexAt(*proxy, 0.5f, 0.25f));

    FaceCorner& corner = cube->faces[0]->corners[0];
    corner.u = 0.5f;
    corner.v = 0.25f;
    run(Command::SelectAll);
    EXPECT_FALSE(hasVertexAt(*proxy, 0.5f, 0.25f)) << "an unmarked change is not seen";
    cube->markChanged();
    run(Command::SelectAll);
    EXPECT_EQ(proxyOf(cube), proxy);
    EXPECT_TRUE(hasVertexAt(*proxy, 0.5f, 0.25f));
}

TEST_F(UvProxyUpkeep, DuplicateProxiesAndProxiesOfShapesOutsideTheSceneLeave)
{
    Shape* cube = scene.addCube();
    run(Command::UV2DView);
    TextureProxy* first = proxyOf(cube);
    ASSERT_NE(first, nullptr);
    Shape* outside = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*outside);
    TextureProxy* duplicate = ObjectPool<TextureProxy>::create(cube, kUvKeep, Array<Face*>());
    TextureProxy* orphan = ObjectPool<TextureProxy>::create(outside, kUvKeep, Array<Face*>());
    Array<Shape*> extra;
    extra.append(duplicate);
    extra.append(orphan);
    objects.addShapes(extra);

    run(Command::SelectAll);
    ASSERT_EQ(objects.uvProxies().count, 1);
    EXPECT_EQ(objects.uvProxies()[0], first);
    duplicate->recycle();
    orphan->recycle();
    outside->recycle();
}

} // namespace
