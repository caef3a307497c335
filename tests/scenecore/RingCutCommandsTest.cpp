// Split Loop and Cut through the dispatcher on a cube: what each selection
// cuts, the new edges selected, one undo step, and the cases that cut nothing.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSplitLoop = 45;
constexpr int kCut = 178;
constexpr int kUndo = 68;
constexpr int kCutOptions = 49;

class RingCutCommands : public CommandSceneTest {
protected:
    void SetUp() override { box = cube(); }

    // The closed cube is still sound after the cut, and its counts are these.
    void expectCube(int faces, int edges, int vertices)
    {
        EXPECT_EQ(box->faces.count, faces);
        EXPECT_EQ(box->edges.count, edges);
        EXPECT_EQ(box->vertices.count, vertices);
        EXPECT_TRUE(mesh_invariants::holds(*box));
        EXPECT_TRUE(mesh_soundness::consistentlyWound(*box, true));
    }
    // Every selected edge joins two vertices the cut made.
    void expectNewEdgesSelected(int count)
    {
        ASSERT_EQ(selection.selectedEdges().count, count);
        for (const Edge* edge : selection.selectedEdges()) {
            EXPECT_GE(edge->vertex1->index, 8);
            EXPECT_GE(edge->vertex2->index, 8);
        }
    }
    // The command cuts the cube in one undo step and selects its new edges;
    // one Undo brings the plain cube back.
    void expectCutThenUndo(int command, int faces, int edges, int vertices, int newEdges)
    {
        const int steps = edits.undoCount();
        run(command);
        expectCube(faces, edges, vertices);
        expectNewEdgesSelected(newEdges);
        EXPECT_EQ(edits.undoCount(), steps + 1);
        run(kUndo);
        expectCube(6, 12, 8);
    }
    // The edge across the first face of the edge from it.
    Edge* oppositeEdge(Edge* edge)
    {
        const Face* face = edge->faces[0];
        const int at = face->cornerIndexOfEdge(edge);
        return face->corners[(at + 2) % face->corners.count].edge;
    }
    // An edge that shares no face with the given one.
    Edge* edgeApart(const Edge* edge)
    {
        for (Edge* other : box->edges) {
            bool shares = false;
            for (const Face* face : other->faces)
                shares = shares || face == edge->faces[0] || face == edge->faces[1];
            if (!shares)
                return other;
        }
        return nullptr;
    }

    Shape* box = nullptr;
};

} // namespace

TEST_F(RingCutCommands, SplitLoopOnOneEdgeCutsItsWholeRingAsOneUndoStep)
{
    selectIn(kEdgeMode, { box->edges[0] });
    expectCutThenUndo(kSplitLoop, 10, 20, 12, 4);
}

TEST_F(RingCutCommands, SplitLoopOnEdgesSharingFacesCutsBetweenThemAndOnEdgesApartNothing)
{
    Edge* first = box->edges[0];
    selectIn(kEdgeMode, { first, oppositeEdge(first) });
    expectCutThenUndo(kSplitLoop, 7, 15, 10, 1);

    selectIn(kEdgeMode, { box->edges[0], edgeApart(box->edges[0]) });
    const int steps = edits.undoCount();
    run(kSplitLoop);
    expectCube(6, 12, 8);
    EXPECT_EQ(edits.undoCount(), steps);
    EXPECT_EQ(selection.selectedEdges().count, 2) << "the selection stays for the next try";
}

TEST_F(RingCutCommands, SplitLoopOnFacesCutsAlongTheStripAndShowsTheLoopAsEdges)
{
    Edge* shared = box->edges[0];
    selectIn(kFaceMode, { shared->faces[0], shared->faces[1] });
    run(kSplitLoop);
    expectCube(8, 17, 11);
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    expectNewEdgesSelected(2);
    run(kUndo);
    expectCube(6, 12, 8);
}

TEST_F(RingCutCommands, CutInFaceModeSplitsTheLoopAndStaysWithTheFaces)
{
    Edge* shared = box->edges[0];
    selectIn(kFaceMode, { shared->faces[0], shared->faces[1] });
    run(kCut);
    expectCube(8, 17, 11);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(selection.selectedEdges().count, 0);
}

TEST_F(RingCutCommands, CutDividesTheEdgesIntoTheOptionsSectionsAtLeastOne)
{
    // A fresh start holds 0 sections: one cut still divides the edge once.
    ASSERT_EQ(application.prefInt(kCutOptions, "Cut Sections"), 0);
    selectIn(kEdgeMode, { box->edges[0] });
    run(kCut);
    expectCube(6, 13, 9);
    run(kUndo);
    expectCube(6, 12, 8);

    *application.prefIntAddress(kCutOptions, "Cut Sections") = 3;
    Edge* first = box->edges[0];
    selectIn(kEdgeMode, { first, oppositeEdge(first) });
    expectCutThenUndo(kCut, 9, 21, 14, 3);
}

TEST_F(RingCutCommands, CutInVertexModeJoinsTheChosenCornersOfEachFace)
{
    const Face* face = box->faces[0];
    selectIn(kVertexMode, { face->corners[0].vertex, face->corners[2].vertex });
    UndoHistory& selections = controller.commandManager().selectionHistory();
    const int selectionSteps = selections.undoCount();
    run(kCut);
    expectCube(7, 13, 8);
    EXPECT_EQ(selections.undoCount(), selectionSteps + 1) << "the selection is kept for Undo Selection";
    run(kUndo);
    expectCube(6, 12, 8);
}
