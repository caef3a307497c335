// Combine Objects through the dispatcher: the merge into the first selected
// object, its one undo step and its refusal.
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

namespace {

class CombineObjects : public CommandSceneTest { };

} // namespace

TEST_F(CombineObjects, MergesIntoTheFirstSelectedAndUndoesInOneStep)
{
    run(108);
    run(105);
    run(108);
    Shape* cube = shapes()[0];
    Shape* sphere = shapes()[1];
    Shape* second = shapes()[2];
    const int sphereVertices = sphere->vertices.count;
    selectInOrder({ sphere, cube, second });
    const int stepsBefore = edits.undoCount();
    run(70);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0], sphere);
    EXPECT_EQ(sphere->vertices.count, sphereVertices + 16);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);

    run(68);
    ASSERT_EQ(shapes().count, 3);
    EXPECT_EQ(sphere->vertices.count, sphereVertices);
    EXPECT_EQ(cube->vertices.count, 8);
    EXPECT_EQ(second->faces.count, 6);
    run(69);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(sphere->vertices.count, sphereVertices + 16);
}

TEST_F(CombineObjects, OneSelectedObjectIsRefused)
{
    run(108);
    const int stepsBefore = edits.undoCount();
    run(70);
    EXPECT_EQ(lastMessage(), "You must select faces, edges, or multiple shapes or vertices to merge");
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(shapes().count, 1);
}
