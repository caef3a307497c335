// Split Loop and Cut through the dispatcher on a cube: what each selection
// cuts, the new edges selected, one undo step, and the cases that cut nothing.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

namespace {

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
    // Split Loop then slides them, its start a step of its own that Undo
    // ends the slide with. Undo brings the plain cube back.
    void expectCutThenUndo(int command, int faces, int edges, int vertices, int newEdges)
    {
        const int steps = edits.undoCount();
        const bool slides = command == commandNumber(Command::SplitLoop);
        run(command);
        expectCube(faces, edges, vertices);
        expectNewEdgesSelected(newEdges);
        EXPECT_EQ(onlyTool(), slides ? static_cast<Tool*>(&tools.slideManipulator()) : nullptr);
        EXPECT_EQ(edits.undoCount(), steps + (slides ? 2 : 1));
        if (slides) {
            run(Command::Undo);
            EXPECT_FALSE(tools.hasTemporaryTool());
            expectCube(faces, edges, vertices);
        }
        run(Command::Undo);
        expectCube(6, 12, 8);
    }
    Tool* onlyTool() const
    {
        for (Tool* tool : tools.activeTools())
            if (!tool->isTransformManipulator())
                return tool;
        return nullptr;
    }
    void runPhase(int command, int phase) { controller.runCommand(command, String(), phase, 0, 0); }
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

    SceneToolManager& tools = controller.toolManager();
    Shape* box = nullptr;
};

} // namespace

TEST_F(RingCutCommands, SplitLoopOnOneEdgeCutsItsWholeRingAsOneUndoStep)
{
    selectIn(kEdgeMode, { box->edges[0] });
    expectCutThenUndo(commandNumber(Command::SplitLoop), 10, 20, 12, 4);
}

TEST_F(RingCutCommands, SplitLoopOnEdgesSharingFacesCutsBetweenThemAndOnEdgesApartBevels)
{
    Edge* first = box->edges[0];
    selectIn(kEdgeMode, { first, oppositeEdge(first) });
    expectCutThenUndo(commandNumber(Command::SplitLoop), 7, 15, 10, 1);

    selectIn(kEdgeMode, { box->edges[0], edgeApart(box->edges[0]) });
    const int steps = edits.undoCount();
    run(Command::SplitLoop);
    EXPECT_EQ(onlyTool(), &tools.bevelManipulator()) << "and no slide after it";
    EXPECT_EQ(box->faces.count, 8) << "each edge bevelled into a face of its own";
    EXPECT_TRUE(mesh_invariants::holds(*box));
    EXPECT_EQ(edits.undoCount(), steps + 1);
    run(Command::Undo);
    expectCube(6, 12, 8);
    EXPECT_FALSE(tools.hasTemporaryTool());
}

TEST_F(RingCutCommands, SplitLoopKeyReleaseEndsTheSlideAndClearsTheNewLoop)
{
    for (int phase : { kPhaseReleaseTap, kPhaseReleaseHold }) {
        SCOPED_TRACE(phase);
        selectIn(kEdgeMode, { box->edges[0] });
        run(Command::SplitLoop);
        ASSERT_EQ(onlyTool(), &tools.slideManipulator());
        EXPECT_TRUE(tools.slideManipulator().clearSelectionOnEnd);
        runPhase(commandNumber(Command::SplitLoop), phase);
        EXPECT_EQ(onlyTool(), nullptr);
        EXPECT_TRUE(selection.selectedEdges().isEmpty());
        EXPECT_EQ(box->faces.count, 10) << "the loop stays";
        run(Command::Undo);
        run(Command::Undo);
        expectCube(6, 12, 8);
    }
}

TEST_F(RingCutCommands, SplitLoopWhileAnotherToolIsActiveSplitsButStartsNoSlide)
{
    Edge* shared = box->edges[0];
    selectIn(kFaceMode, { shared->faces[0], shared->faces[1] });
    run(Command::TestTool);
    ASSERT_EQ(onlyTool(), &tools.testTool());
    run(Command::SplitLoop);
    expectCube(8, 17, 11);
    EXPECT_EQ(onlyTool(), &tools.testTool());
}

TEST_F(RingCutCommands, SplitLoopOnFacesCutsAlongTheStripAndShowsTheLoopAsEdges)
{
    Edge* shared = box->edges[0];
    selectIn(kFaceMode, { shared->faces[0], shared->faces[1] });
    run(Command::SplitLoop);
    expectCube(8, 17, 11);
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    expectNewEdgesSelected(2);
    EXPECT_EQ(onlyTool(), &tools.slideManipulator());
    run(Command::Undo);
    run(Command::Undo);
    expectCube(6, 12, 8);
}

TEST_F(RingCutCommands, CutInFaceModeSplitsTheLoopAndStaysWithTheFaces)
{
    Edge* shared = box->edges[0];
    selectIn(kFaceMode, { shared->faces[0], shared->faces[1] });
    run(Command::Cut);
    expectCube(8, 17, 11);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(selection.selectedEdges().count, 0);
}

TEST_F(RingCutCommands, CutDividesTheEdgesIntoTheOptionsSectionsAtLeastOne)
{
    // A fresh start holds 0 sections: one cut still divides the edge once.
    ASSERT_EQ(application.preferences().prefInt(SettingsGroup::CutOptions, "Cut Sections"), 0);
    selectIn(kEdgeMode, { box->edges[0] });
    run(Command::Cut);
    expectCube(6, 13, 9);
    run(Command::Undo);
    expectCube(6, 12, 8);

    *application.preferences().prefIntAddress(SettingsGroup::CutOptions, "Cut Sections") = 3;
    Edge* first = box->edges[0];
    selectIn(kEdgeMode, { first, oppositeEdge(first) });
    expectCutThenUndo(commandNumber(Command::Cut), 9, 21, 14, 3);
}

TEST_F(RingCutCommands, CutInVertexModeJoinsTheChosenCornersOfEachFace)
{
    const Face* face = box->faces[0];
    selectIn(kVertexMode, { face->corners[0].vertex, face->corners[2].vertex });
    UndoHistory& selections = controller.commandManager().selectionHistory();
    const int selectionSteps = selections.undoCount();
    run(Command::Cut);
    expectCube(7, 13, 8);
    EXPECT_EQ(selections.undoCount(), selectionSteps + 1) << "the selection is kept for Undo Selection";
    run(Command::Undo);
    expectCube(6, 12, 8);
}

// Object mode, or selected objects without a selected component, leave the
// cut to the split tool; with no object selected there is nothing to cut
// and the tool ends as it starts.
TEST_F(RingCutCommands, CutWithoutASelectedComponentHandsOverToTheSplitTool)
{
    const struct {
        int mode;
        bool objectSelected;
        bool toolStarts;
    } cases[] = { { kObjectMode, true, true }, { kVertexMode, true, true }, { kEdgeMode, true, true },
        { kObjectMode, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", object selected " << c.objectSelected);
        selectInOrder({ box });
        if (!c.objectSelected)
            selection.clearSelection();
        selection.setSelectionMode(c.mode);
        run(Command::Cut);
        EXPECT_EQ(onlyTool() == &tools.splitTool(), c.toolStarts);
        expectCube(6, 12, 8);
        tools.endTemporaryTools();
    }
}
