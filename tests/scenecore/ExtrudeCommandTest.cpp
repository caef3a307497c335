// The Extrude command through the dispatcher: faces pushed out by the
// default amount under the local move tool, edges handing their selection
// to their copies, one undo step, and the refusal.
#include "core/Edge.h"
#include "core/Face.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "support/SubdivisionChecks.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

namespace {

// Adds the two extrude options to the command fixture. They live in the preferences, so a test
// sets them before it runs the command.
class ExtrudeCommand : public CommandSceneTest {
protected:
    // Writes straight into the stored preference values, with no undo step, so the step counts in
    // the tests are not disturbed.
    void setOptions(float amount, bool together)
    {
        *application.preferences().prefFloatAddress(SettingsGroup::Extrude, "Default Amount") = amount;
        *application.preferences().prefBoolAddress(SettingsGroup::Extrude, "Keep Faces Together") = together;
    }
    SceneToolManager& tools() { return controller.toolManager(); }
};

} // namespace

TEST_F(ExtrudeCommand, AFaceIsPushedOutByTheDefaultAmountAndOneUndoTakesItBack)
{
    Shape* box = cube();
    // The same face object is followed all through: the extrusion moves the selected face outwards
    // and puts new wall faces behind it, so this pointer stays valid and stays selected.
    Face* face = box->faces[1];
    const Point3D normal = face->normal;
    const Point3D centre = face->centroid();
    setOptions(0.5f, true);
    selectIn(kFaceMode, { face });
    // Counted after selecting, so that the difference below is the command's own step alone.
    const int steps = edits.undoCount();

    run(Command::Extrude);

    // One quad adds four walls and four corners: 6 + 4 faces and 8 + 4 vertices.
    EXPECT_EQ(box->faces.count, 10);
    EXPECT_EQ(box->vertices.count, 12);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    EXPECT_POINT_NEAR(face->centroid(), centre.plus(normal.scaled(0.5f)), 1e-5f);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    ASSERT_EQ(selection.selectedFaces().count, 1);
    EXPECT_EQ(selection.selectedFaces()[0], face);
    ASSERT_EQ(tools().activeTools().count, 1);
    EXPECT_EQ(tools().activeTools()[0], &tools().localMoveManipulator()) << "to drag the face further out";
    EXPECT_POINT_NEAR(*tools().manipulationContext().origin(), centre, 1e-5f)
        << "the handle sits where the extrusion began";

    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(box->vertices.count, 8);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    EXPECT_POINT_NEAR(face->centroid(), centre, 1e-5f);

    run(Command::Redo);
    EXPECT_EQ(box->faces.count, 10);
    EXPECT_POINT_NEAR(face->centroid(), centre.plus(normal.scaled(0.5f)), 1e-5f);
}

TEST_F(ExtrudeCommand, WithoutKeepingFacesTogetherEachFaceGetsItsOwnWallsAndZeroLeavesThemInPlace)
{
    Shape* box = cube();
    setOptions(0, false);
    Face* a = box->faces[0];
    Face* b = box->faces[2];
    const Point3D centre = a->centroid();
    selectIn(kFaceMode, { a, b });
    run(Command::Extrude);
    // Each of the two faces gets four walls of its own, giving 6 + 2 * 4. With an amount of 0 the
    // walls have no height yet, but the move tool is ready to pull the faces out.
    EXPECT_EQ(box->faces.count, 14);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    EXPECT_POINT_NEAR(a->centroid(), centre, 1e-6f);
    EXPECT_EQ(tools().activeTools()[0], &tools().localMoveManipulator());
}

TEST_F(ExtrudeCommand, EdgesHandTheirSelectionToTheirCopies)
{
    Shape* box = cube();
    Edge* edge = box->edges[0];
    selectIn(kEdgeMode, { edge });
    run(Command::Extrude);
    // One new quad joins the edge to its copy. It adds the copy and two side edges, so 12 edges
    // become 15.
    EXPECT_EQ(box->faces.count, 7);
    EXPECT_EQ(box->edges.count, 15);
    ASSERT_EQ(selection.selectedEdges().count, 1);
    Edge* copy = selection.selectedEdges()[0];
    EXPECT_NE(copy, edge);
    EXPECT_FALSE(edge->isSelected());
    // The copy starts in the place of the edge it was made from and keeps its direction, as first
    // vertex is compared with first vertex.
    EXPECT_POINT_NEAR(*copy->vertex1, *edge->vertex1, 1e-6f);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(box->edges.count, 12);
}

TEST_F(ExtrudeCommand, NothingSelectedIsRefused)
{
    cube();
    selection.setSelectionMode(kFaceMode);
    selection.clearSelection();
    const int steps = edits.undoCount();
    run(Command::Extrude);
    // The refusal is spoken and leaves no step behind, so a later undo does not meet an empty one.
    EXPECT_EQ(lastMessage(), "You must select edges or faces to perform an extrude");
    EXPECT_EQ(edits.undoCount(), steps);
}

TEST_F(ExtrudeCommand, UndoAndRedoAtLevelTwoLeaveTheLevelsAFreshBuildWouldGive)
{
    Shape* box = cube();
    box->setLevel(2);
    setOptions(0.5f, true);
    selectIn(kFaceMode, { box->faces[2] });
    run(Command::Extrude);
    // Undo, redo and undo again, so each direction is checked, and undo also after a redo.
    for (int command : { commandNumber(Command::Undo), commandNumber(Command::Redo), commandNumber(Command::Undo) }) {
        run(command);
        ASSERT_EQ(box->currentLevel(), 2) << command;
        // Positions are taken in sorted order, so the comparison does not depend on how a rebuild
        // numbers the vertices.
        std::vector<std::vector<std::array<long, 3>>> levels;
        for (int level = 1; level <= 2; ++level)
            levels.push_back(subdivision_checks::sortedPositions(box->levelView(level)));
        // The levels as the command left them were saved above, and this builds them afresh from
        // the base. Any difference means that undo or redo left a level out of date.
        box->rebuildLevels();
        for (int level = 1; level <= 2; ++level)
            EXPECT_EQ(subdivision_checks::sortedPositions(box->levelView(level)), levels[level - 1])
                << command << " level " << level;
    }
}
