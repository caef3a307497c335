// The UV proxy upkeep after each command: proxies made for new shapes once a
// UV pane shows, rebuilt when their source changed, and stale or duplicate
// proxies taken out of the scene.
#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/UndoCommand.h"
#include "scenecore/UndoHistory.h"
#include "support/MeshFixtures.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <vector>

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

// The upkeep runs outside any undo step, so what it builds must leave the
// source as it found it: a grid's border shows as the proxy's seams, never as
// seam bits on the grid, which would be saved and selected as seams.
TEST_F(UvProxyUpkeep, ProxiesShowTheirBordersAsSeamsWithoutMarkingTheSource)
{
    Shape* grid = ObjectPool<Shape>::create();
    mesh_fixtures::buildGrid(*grid, 3);
    for (Face* face : grid->faces)
        for (FaceCorner& corner : face->corners) {
            corner.u = corner.vertex->x;
            corner.v = corner.vertex->y;
        }
    objects.addShape(grid);
    const auto seamBits = [](const Shape& shape) {
        std::vector<bool> bits { shape.hasFlag(kSeam) };
        for (const Edge* edge : shape.edges)
            bits.push_back(edge->hasFlag(kSeam));
        return bits;
    };
    const std::vector<bool> before = seamBits(*grid);
    run(Command::UV2DView);
    grid->markChanged();
    run(Command::SelectAll);
    EXPECT_EQ(seamBits(*grid), before);
    const TextureProxy* proxy = proxyOf(grid);
    ASSERT_NE(proxy, nullptr);
    int seams = 0;
    for (const Edge* edge : proxy->edges)
        seams += edge->hasFlag(kSeam) ? 1 : 0;
    EXPECT_EQ(seams, 12);
}

// A proxy the upkeep takes out (its source is not in the scene) may still be
// reached by a record built while it was shown (a point move in the UV
// view), so it goes back to its pool only once every such record is gone,
// and then without a UV pane too.
TEST_F(UvProxyUpkeep, AProxyThatLeftIsFreedOnceNoRecordBuiltBeforeRemains)
{
    struct StepBefore : UndoCommand {
        bool execute() override { return true; }
        bool undo() override { return true; }
        bool redo() override { return true; }
    };
    run(Command::UV2DView);
    Shape* outside = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*outside);
    Array<Shape*> orphan;
    orphan.append(ObjectPool<TextureProxy>::create(outside, kUvKeep, Array<Face*>()));
    objects.addShapes(orphan);
    UndoHistory& edits = controller.commandManager().editHistory();
    edits.clear();
    controller.commandManager().selectionHistory().clear();
    edits.recordCommand(new StepBefore);
    const int live = ObjectPool<TextureProxy>::liveCount();
    run(Command::SelectAll);
    EXPECT_EQ(objects.uvProxies().count, 0);
    EXPECT_EQ(ObjectPool<TextureProxy>::liveCount(), live) << "the older step keeps it";

    edits.recordCommand(new StepBefore);
    run(Command::SelectAll);
    EXPECT_EQ(ObjectPool<TextureProxy>::liveCount(), live) << "a newer step does not";

    edits.clear();
    controller.commandManager().selectionHistory().clear();
    controller.commandManager().updateUvProxies(false);
    EXPECT_EQ(ObjectPool<TextureProxy>::liveCount(), live - 1);
    outside->recycle();
}

// With no UV pane showing the upkeep does not run, so a proxy must leave
// the scene with its source and come back with it: left behind, it would
// name its source after the record holding the source recycled it.
TEST_F(UvProxyUpkeep, AProxyLeavesAndReturnsWithItsSource)
{
    struct Step {
        Command leave;
        Command bringBack;
        Command leaveAgain;
    };
    const Step steps[] = {
        { Command::Delete, Command::Undo, Command::Redo },
        { Command::Undo, Command::Redo, Command::Undo },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(commandNumber(step.leave));
        objects.clearScene();
        coreSettings().undoLevelLimit = 3;
        run(Command::FreePerspectiveView);
        run(Command::Cube);
        run(Command::UV2DView);
        run(Command::FreePerspectiveView);
        ASSERT_EQ(objects.shapes3D().count, 1);
        Shape* cube = objects.shapes3D()[0];
        TextureProxy* proxy = proxyOf(cube);
        ASSERT_NE(proxy, nullptr);
        ASSERT_FALSE(controller.displayManager().anyPaneShowsUV());

        run(Command::SelectAll);
        run(step.leave);
        ASSERT_EQ(objects.shapes3D().count, 0);
        EXPECT_EQ(objects.uvProxies().count, 0);
        run(step.bringBack);
        ASSERT_EQ(objects.shapes3D().count, 1);
        EXPECT_EQ(proxyOf(cube), proxy);
        EXPECT_EQ(objects.uvProxies().count, 1);
        run(step.leaveAgain);
        EXPECT_EQ(objects.uvProxies().count, 0);

        // More steps than the history keeps: the record holding the cube
        // dies, and with it the proxy; what reads proxies must find none.
        for (int i = 0; i < 5; ++i)
            controller.commandManager().newMaterial();
        controller.commandManager().removeMaterial(objects.materials()[0]);
        run(Command::UV2DView);
        EXPECT_EQ(objects.uvProxies().count, 0);
    }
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

// Escape takes back the empty object the surface tool started; its proxy
// must not stay behind naming it, for whatever the user does next (a
// materials window edit runs no command) would read the recycled object.
TEST_F(UvProxyUpkeep, TheProxyOfTheSurfaceToolsUnusedObjectLeavesWithIt)
{
    scene.addCube();
    controller.displayManager().showUVViews();
    controller.commandManager().updateUvProxies(false);
    const int shapesBefore = objects.allShapesList().count;
    run(Command::SurfaceTool);
    ASSERT_EQ(objects.uvProxies().count, 2) << "the new empty object has its proxy";

    controller.keyEscape();
    EXPECT_EQ(objects.allShapesList().count, shapesBefore);
    for (Shape* proxy : objects.uvProxies())
        EXPECT_TRUE(objects.allShapesList().contains(static_cast<TextureProxy*>(proxy)->source));
}

} // namespace
