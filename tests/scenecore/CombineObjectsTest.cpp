// Combine Objects through the dispatcher: the merge into the first selected
// object, its one undo step, its refusal and the objects it leaves out.
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CombineObjects : public CommandSceneTest { };

} // namespace

TEST_F(CombineObjects, MergesIntoTheFirstSelectedAndUndoesInOneStep)
{
    run(Command::Cube);
    run(Command::Sphere);
    run(Command::Cube);
    Shape* cube = shapes()[0];
    Shape* sphere = shapes()[1];
    Shape* second = shapes()[2];
    const int sphereVertices = sphere->vertices.count;
    selectInOrder({ sphere, cube, second });
    const int stepsBefore = edits.undoCount();
    run(Command::CombineObjects);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0], sphere);
    EXPECT_EQ(sphere->vertices.count, sphereVertices + 16);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);

    run(Command::Undo);
    ASSERT_EQ(shapes().count, 3);
    EXPECT_EQ(sphere->vertices.count, sphereVertices);
    EXPECT_EQ(cube->vertices.count, 8);
    EXPECT_EQ(second->faces.count, 6);
    run(Command::Redo);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(sphere->vertices.count, sphereVertices + 16);
}

// The merged objects went back to the end of the scene's list, so every
// object after them changed place.
TEST_F(CombineObjects, UndoPutsTheMergedObjectsBackInTheirPlaces)
{
    run(Command::Cube);
    run(Command::Sphere);
    run(Command::Cube);
    const Array<Shape*> before = shapes();
    const Array<Shape*> everyBefore = objects.allShapesList();
    selectInOrder({ before[2], before[0] });
    run(Command::Merge);
    ASSERT_EQ(shapes().count, 2);

    run(Command::Undo);
    EXPECT_EQ(std::vector<Shape*>(shapes().begin(), shapes().end()),
        std::vector<Shape*>(before.begin(), before.end()));
    EXPECT_EQ(std::vector<Shape*>(objects.allShapesList().begin(), objects.allShapesList().end()),
        std::vector<Shape*>(everyBefore.begin(), everyBefore.end()));
}

TEST_F(CombineObjects, OneSelectedObjectIsRefused)
{
    run(Command::Cube);
    const int stepsBefore = edits.undoCount();
    run(Command::CombineObjects);
    EXPECT_EQ(lastMessage(), "You must select faces, edges, or multiple shapes or vertices to merge");
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(shapes().count, 1);
}

// A light's vertices are its own position and target, and an instance has no
// mesh: handed to a mesh, they were recycled with it while the record that
// kept the light still held it, and the next teardown read freed storage.
TEST_F(CombineObjects, LightsAndInstancesStayOutThroughUndoAndRedo)
{
    Shape* first = cube();
    selectInOrder({ first });
    run(Command::Instance);
    Shape* instance = shapes()[shapes().count - 1];
    ASSERT_EQ(instance->shapeKind(), kInstanceKind);
    run(Command::AddLight);
    Shape* light = objects.lights()[objects.lights().count - 1];
    const int lightVertices = light->vertices.count;
    Shape* second = cube();
    const int objectsBefore = shapes().count;
    selectInOrder({ first, instance, light, second });
    run(Command::CombineObjects);
    EXPECT_EQ(shapes().count, objectsBefore - 1);
    EXPECT_FALSE(shapes().contains(second));
    EXPECT_EQ(first->vertices.count, 16);
    EXPECT_TRUE(shapes().contains(instance));
    EXPECT_EQ(light->vertices.count, lightVertices);

    while (edits.undoCount() > 0)
        run(Command::Undo);
    EXPECT_EQ(first->vertices.count, 8);
    while (edits.redoCount() > 0)
        run(Command::Redo);
    EXPECT_EQ(shapes().count, objectsBefore - 1);
    EXPECT_EQ(first->vertices.count, 16);
    EXPECT_EQ(light->vertices.count, lightVertices);
}

TEST_F(CombineObjects, MergeOfALightAndOneMeshIsRefused)
{
    run(Command::AddLight);
    Shape* box = cube();
    run(Command::SelectAll);
    const int stepsBefore = edits.undoCount();
    run(Command::Merge);
    EXPECT_EQ(lastMessage(), "You must select faces, edges, or multiple shapes or vertices to merge");
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(box->vertices.count, 8);
    while (edits.undoCount() > 0)
        run(Command::Undo);
    while (edits.redoCount() > 0)
        run(Command::Redo);
    EXPECT_EQ(box->vertices.count, 8);
}

// UV proxies mirror their sources face by face; joining two would leave
// faces without a source.
TEST_F(CombineObjects, UvProxiesAreNotCombined)
{
    cube();
    cube();
    controller.commandManager().updateUvProxies(true);
    objects.setSpace(SceneObjectManager::kUvSpace);
    run(Command::SelectAll);
    const int stepsBefore = edits.undoCount();
    run(Command::CombineObjects);
    const int proxies = objects.uvProxies().count;
    objects.setSpace(SceneObjectManager::k3DSpace);
    EXPECT_EQ(proxies, 2);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(lastMessage(), "You must select faces, edges, or multiple shapes or vertices to merge");
}
