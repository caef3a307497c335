// The five Recreate UVs commands through the dispatcher: the corners they
// rewrite, their refusals and their one undo step.
#include "core/Face.h"
#include "display/SceneDisplayManager.h"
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

class RecreateUvs : public CommandSceneTest {
protected:
    // Marks every corner so that any rewrite shows.
    static void markCorners(Shape& shape)
    {
        for (Face* face : shape.faces)
            markCorners(*face);
    }
    static void markCorners(Face& face)
    {
        for (FaceCorner& corner : face.corners)
            corner.u = corner.v = -7;
    }
    static std::vector<float> cornerUvs(const Face& face)
    {
        std::vector<float> uvs;
        for (const FaceCorner& corner : face.corners) {
            uvs.push_back(corner.u);
            uvs.push_back(corner.v);
        }
        return uvs;
    }
    static bool keepsMark(const Face& face)
    {
        for (const FaceCorner& corner : face.corners)
            if (corner.u != -7 || corner.v != -7)
                return false;
        return true;
    }
    // A new selected object of the creation command, its UVs marked.
    Shape* created(int id)
    {
        run(id);
        Shape* shape = objects.shapes3D()[objects.shapes3D().count - 1];
        markCorners(*shape);
        return shape;
    }
};

} // namespace

// Using Neighbors continues the UVs of unlisted faces, so it has nothing to
// go on for a whole object; it is shown with selected faces below.
TEST_F(RecreateUvs, EachModeRewritesTheSelectedObjectInOneUndoStep)
{
    for (int id : { 248, 276, 277, 278 }) {
        SCOPED_TRACE(id);
        Shape* grid = created(107);
        const int stepsBefore = edits.undoCount();
        run(id);
        EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
        EXPECT_TRUE(grid->showsTexture());
        int rewritten = 0;
        for (Face* face : grid->faces)
            rewritten += keepsMark(*face) ? 0 : 1;
        EXPECT_EQ(rewritten, grid->faces.count);
        run(Command::Undo);
        for (Face* face : grid->faces)
            EXPECT_TRUE(keepsMark(*face));
    }
}

TEST_F(RecreateUvs, SelectedFacesAloneAreRewrittenAndTheUvViewsShow)
{
    for (int id : { 276, 279 }) {
        SCOPED_TRACE(id);
        Shape* cube = created(108);
        for (Face* face : cube->faces)
            for (FaceCorner& corner : face->corners)
                corner.u = corner.v = 0.5f;
        markCorners(*cube->faces[2]);
        selection.setSelectionMode(kFaceMode);
        Array<Geometry*> one;
        one.append(cube->faces[2]);
        selection.selectElements(one);
        run(id);
        EXPECT_FALSE(keepsMark(*cube->faces[2]));
        EXPECT_EQ(cornerUvs(*cube->faces[0]), std::vector<float>(8, 0.5f));
        selection.setSelectionMode(kObjectMode);
    }
    EXPECT_TRUE(controller.displayManager().anyPaneShowsUV());
}

TEST_F(RecreateUvs, RefusalsRecordNothing)
{
    struct Case {
        int id;
        bool selectCube;
        const char* message;
    };
    const Case cases[] = {
        { 248, false, "You must select at least one object or face to recreate UVs" },
        { 278, true,
            "You cannot create UVs using LSCM unwrapping unless some edges have only one face attached or are marked "
            "as "
            "texture seams" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Shape* cube = created(108);
        const std::vector<float> before = cornerUvs(*cube->faces[0]);
        if (!c.selectCube)
            selection.clearSelection();
        const int stepsBefore = edits.undoCount();
        run(c.id);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(edits.undoCount(), stepsBefore);
        EXPECT_EQ(cornerUvs(*cube->faces[0]), before);
    }
}

TEST_F(RecreateUvs, AMarkedSeamLetsAClosedCubeUnwrap)
{
    Shape* cube = created(108);
    for (Edge* edge : cube->edges)
        edge->setFlag(kSeam);
    run(Command::RecreateUVsUsingLSCMUnwrapping);
    EXPECT_FALSE(keepsMark(*cube->faces[0]));
}

// The seams a mode marks are saved with the scene and drive unwrapping and
// Select All UV Seams, so its step must trade them, with the shape's own
// seam bit and texture display, when undone and redone. Undo and Redo are
// the commands, so the UV views' upkeep runs after them as well.
TEST_F(RecreateUvs, UndoAndRedoTradeTheSeamsAndShapeBitsTheModeSet)
{
    const auto bits = [](const Shape& shape) {
        std::vector<bool> flags { shape.hasFlag(kSeam), shape.showsTexture() };
        for (const Edge* edge : shape.edges)
            flags.push_back(edge->hasFlag(kSeam));
        return flags;
    };
    for (int id : { 248, 276, 277, 278 }) {
        SCOPED_TRACE(id);
        Shape* grid = created(107);
        grid->setFlag(kSeam, false);
        grid->setShowsTexture(false);
        for (Edge* edge : grid->edges)
            edge->setFlag(kSeam, false);
        const std::vector<bool> before = bits(*grid);
        run(id);
        const std::vector<bool> after = bits(*grid);
        ASSERT_NE(after, before);
        run(Command::Undo);
        EXPECT_EQ(bits(*grid), before);
        run(Command::Redo);
        EXPECT_EQ(bits(*grid), after);
    }
}
