// Delete, Triangulate, Fill Hole, Crease and Uncrease, Unify and Reverse
// Normals through the dispatcher: the edit, its undo step and the refusals.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Geometry.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "core/WorkCounters.h"
#include "prefs/PrefItem.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/LiveSelection.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/SceneFixture.h"
#include "support/UndoSnapshot.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using MeshEditCommands = CommandSceneTest;

std::vector<std::array<float, 3>> positionsOf(const Shape& shape)
{
    std::vector<std::array<float, 3>> out;
    for (const Vertex* vertex : shape.vertices)
        out.push_back({ vertex->x, vertex->y, vertex->z });
    return out;
}

} // namespace

TEST_F(MeshEditCommands, DeletingAFaceAnEdgeOrAnObjectIsOneUndoStep)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[2] });
    const int stepsBefore = edits.undoCount();
    run(Command::Delete);
    EXPECT_EQ(box->faces.count, 5);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6);
    for (Edge* edge : box->edges)
        EXPECT_EQ(edge->faces.count, 2);
    run(Command::Redo);
    EXPECT_EQ(box->faces.count, 5);
    run(Command::Undo);

    // An edge goes with its two faces merged into one.
    selectIn(kEdgeMode, { box->edges[0] });
    run(Command::Delete);
    EXPECT_EQ(box->faces.count, 5);
    EXPECT_EQ(box->edges.count, 11);
    run(Command::Undo);
    EXPECT_EQ(box->edges.count, 12);

    selectIn(kObjectMode, { box });
    run(Command::Delete);
    EXPECT_EQ(shapes().count, 0);
    run(Command::Undo);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0]->faces.count, 6);
}

// The shell tool holds the selection while it stays active, yet Delete still
// edits under it: nothing the deletion took out of the scene may stay listed.
TEST_F(MeshEditCommands, DeletingUnderTheShellToolLeavesNothingRemovedSelected)
{
    for (int mode : { kObjectMode, kFaceMode }) {
        SCOPED_TRACE(mode);
        Shape* box = cube();
        if (mode == kObjectMode)
            selectIn(kObjectMode, { box });
        else
            selectIn(kFaceMode, { box->faces[2] });
        run(Command::Shell);
        ASSERT_EQ(controller.toolManager().selectionChangeAllowed(), 0) << "the shell tool is active";
        run(Command::Delete);
        EXPECT_TRUE(selectionIsLive(selection, objects));
        controller.toolManager().endTemporaryTools();
    }
}

// Edits that take the selected elements out of the mesh without rebuilding
// the selection after them.
TEST_F(MeshEditCommands, EditsWithoutARebuildLeaveNothingRemovedSelected)
{
    struct Case {
        int mode;
        int command;
    };
    for (const Case& edit :
        { Case { kObjectMode, commandNumber(Command::Bevel) }, Case { kFaceMode, commandNumber(Command::Triangulate) },
            Case { kEdgeMode, commandNumber(Command::Break) } }) {
        SCOPED_TRACE(edit.command);
        Shape* box = cube();
        if (edit.mode == kObjectMode)
            selectIn(kObjectMode, { box });
        else if (edit.mode == kFaceMode)
            selectIn(kFaceMode, { box->faces[0] });
        else
            selectIn(kEdgeMode, { box->edges[0] });
        const int stepsBefore = edits.undoCount();
        run(edit.command);
        EXPECT_GT(edits.undoCount(), stepsBefore) << "the edit ran";
        EXPECT_TRUE(selectionIsLive(selection, objects));
        controller.toolManager().endTemporaryTools();
    }
}

// The manipulator's edit mode holds the selection as a tool does, and Undo
// and Redo still step under it: what a step took out may not stay listed.
TEST_F(MeshEditCommands, UndoAndRedoUnderAHeldSelectionLeaveNothingRemovedSelected)
{
    auto stepHeld = [this](Command step) {
        run(Command::ManipulatorEditModeToggle);
        EXPECT_EQ(controller.toolManager().selectionChangeAllowed(), 2) << "the edit mode holds the selection";
        run(step);
        EXPECT_TRUE(selectionIsLive(selection, objects));
        run(Command::ManipulatorEditModeToggle);
    };
    cube();
    Shape* newest = cube();
    {
        SCOPED_TRACE("undo of a new object");
        selectIn(kObjectMode, { newest });
        stepHeld(Command::Undo);
    }
    {
        SCOPED_TRACE("redo of a deletion");
        run(Command::Redo);
        selectIn(kObjectMode, { newest });
        run(Command::Delete);
        run(Command::Undo);
        selectIn(kObjectMode, { newest });
        stepHeld(Command::Redo);
    }
    {
        SCOPED_TRACE("undo of an edit that made the selected face");
        Shape* box = cube();
        selectIn(kFaceMode, { box->faces[0] });
        run(Command::Triangulate);
        selectIn(kFaceMode, { box->faces[box->faces.count - 1] });
        stepHeld(Command::Undo);
    }
}

// Object mode chosen while a tool held the selection keeps the element
// lists; an undo after the tool ended may still take their entries out.
TEST_F(MeshEditCommands, UndoInObjectModeLeavesNoFaceItTookOutSelected)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[0] });
    run(Command::Triangulate);
    selectIn(kFaceMode, { box->faces[box->faces.count - 1] });
    run(Command::Shell);
    ASSERT_EQ(controller.toolManager().selectionChangeAllowed(), 0) << "the shell tool is active";
    run(Command::ObjectSelectionMode);
    run(Command::Undo);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6) << "both steps undone";
    EXPECT_TRUE(selectionIsLive(selection, objects));
}

TEST_F(MeshEditCommands, DeleteInUvSpaceRefusesAndAnEmptySelectionDoesNothingSilently)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[0] });
    selection.clearSelection();
    const int stepsBefore = edits.undoCount();
    const size_t messagesBefore = window.statusMessages.size();
    run(Command::Delete);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    EXPECT_EQ(window.statusMessages.size(), messagesBefore) << "no message";

    objects.setSpace(SceneObjectManager::kUvSpace);
    run(Command::Delete);
    objects.setSpace(SceneObjectManager::k3DSpace);
    EXPECT_EQ(lastMessage(), "UV components cannot be deleted.");
    EXPECT_EQ(box->faces.count, 6);
}

// Each refusal is a status message and nothing else: no edit, no undo step,
// no modified mark.
TEST_F(MeshEditCommands, EachCommandRefusesTheWrongSelectionWithItsMessage)
{
    Shape* box = cube();
    enum Chosen { kNothing, kOneVertex, kOneFace };
    const struct {
        int command;
        Chosen chosen;
        const char* message;
    } cases[] = {
        { commandNumber(Command::Triangulate), kNothing,
            "You must select at least one object or face in order to triangulate" },
        { commandNumber(Command::FillHole), kOneFace,
            "You must select at least one edge to use the fill hole command" },
        { commandNumber(Command::CreaseEdges), kOneVertex, "You must select at least one edge to crease" },
        { commandNumber(Command::UncreaseEdges), kOneFace, "You must select at least one edge to uncrease" },
        { commandNumber(Command::UnifyNormals), kNothing, "You must select faces or objects to unify normals" },
        { commandNumber(Command::ReverseNormals), kNothing, "You must select faces or objects to reverse normals" },
        { commandNumber(Command::Smooth), kNothing,
            "You must select shapes, faces, edges, or vertices to use the smooth command" },
        { commandNumber(Command::Flatten), kNothing,
            "You must select vertices, edges, faces, or objects to use flatten" },
        { commandNumber(Command::SplitLoop), kOneVertex,
            "You must select multiple edges or faces to use the split loop command" },
        { commandNumber(Command::SplitLoop), kNothing,
            "You must select multiple edges or faces to use the split loop command" },
    };
    const auto before = positionsOf(*box);
    edits.markSaved();
    for (const auto& c : cases) {
        if (c.chosen == kOneVertex)
            selectIn(kVertexMode, { box->vertices[0] });
        else if (c.chosen == kOneFace)
            selectIn(kFaceMode, { box->faces[0] });
        else
            deselectAll();
        run(c.command);
        EXPECT_EQ(lastMessage(), c.message) << c.command;
        EXPECT_EQ(edits.undoCount(), 1) << c.command << ": the cube's creation only";
        EXPECT_FALSE(edits.isModified()) << c.command;
    }
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_TRUE(positionsOf(*box) == before) << "no vertex moved";
}

TEST_F(MeshEditCommands, TriangulateTakesTheSelectedFacesOrTheWholeObject)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[0] });
    run(Command::Triangulate);
    EXPECT_EQ(box->faces.count, 7);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6);

    selectIn(kObjectMode, { box });
    run(Command::Triangulate);
    EXPECT_EQ(box->faces.count, 12);
    for (Face* face : box->faces)
        EXPECT_EQ(face->corners.count, 3);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 6);
    for (Face* face : box->faces)
        EXPECT_EQ(face->corners.count, 4);
}

TEST_F(MeshEditCommands, FillHoleClosesTheHoleOfABorderEdgeAndUndoes)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[2] });
    run(Command::Delete);
    ASSERT_EQ(box->faces.count, 5);
    Edge* border = nullptr;
    for (Edge* edge : box->edges)
        if (edge->faces.count == 1)
            border = edge;
    ASSERT_NE(border, nullptr);
    selectIn(kEdgeMode, { border });
    run(Command::FillHole);
    EXPECT_EQ(box->faces.count, 6);
    for (Edge* edge : box->edges)
        EXPECT_EQ(edge->faces.count, 2);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 5);
}

// A slit (two edges joining the same two vertices, a face on each, as
// Break leaves them) elsewhere in the mesh: appending the new face joins
// the slit into one edge, and the undo step must own the edge that goes.
TEST_F(MeshEditCommands, FillHoleInAMeshWithASlitUndoesAndRedoes)
{
    Shape* box = cube();
    selectIn(kFaceMode, { box->faces[2] });
    run(Command::Delete);
    Edge* border = nullptr;
    Edge* inner = nullptr;
    for (Edge* edge : box->edges) {
        if (edge->faces.count == 1)
            border = edge;
        else if (!edge->vertex1->hasFlag(kBorder) && !edge->vertex2->hasFlag(kBorder))
            inner = edge;
    }
    ASSERT_TRUE(border && inner);
    Face* split = inner->faces[1];
    Edge* twin = ObjectPool<Edge>::create(inner->vertex1, inner->vertex2);
    split->replaceCornerEdge(inner, twin);
    inner->faces.removeFirst(split);
    twin->faces.append(split);
    box->edges.append(twin);
    box->markChanged();
    box->renewNormals();
    const int edgesWithSlit = box->edges.count;

    selectIn(kEdgeMode, { border });
    run(Command::FillHole);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(box->edges.count, edgesWithSlit - 1);
    run(Command::Undo);
    EXPECT_EQ(box->faces.count, 5);
    EXPECT_EQ(box->edges.count, edgesWithSlit);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    run(Command::Redo);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_TRUE(mesh_invariants::holds(*box));
}

// On a mesh whose edges stand derived, as a file read leaves them, the fill
// joins its face to the hole's sides without deriving the edges again, and
// its undo step holds the region around those sides: all the fill changes.
TEST_F(MeshEditCommands, FillHoleOnDerivedEdgesChangesOnlyTheRegionOfTheHole)
{
    Shape* grid = ObjectPool<Shape>::create();
    mesh_fixtures::buildGrid(*grid, 8);
    Face* gap = grid->faces[3 * 8 + 3];
    grid->faces.removeFirst(gap);
    gap->recycle();
    grid->buildEdgesFromFaces();
    grid->renewNormals();
    objects.addShape(grid);
    Edge* border = nullptr;
    for (Edge* edge : grid->edges)
        if (edge->faces.count == 1 && edge->vertex1->x > 0 && edge->vertex1->x < 8 && edge->vertex1->y > 0
            && edge->vertex1->y < 8)
            border = edge;
    ASSERT_NE(border, nullptr);
    selectIn(kEdgeMode, { border });

    URChangeGeometry::checkRegions = true;
    const int violations = URChangeGeometry::regionViolations;
    const int derivations = workCounters().edgeDerivations;
    run(Command::FillHole);
    URChangeGeometry::checkRegions = false;
    EXPECT_EQ(grid->faces.count, 64);
    EXPECT_EQ(workCounters().edgeDerivations, derivations);
    EXPECT_EQ(URChangeGeometry::regionViolations, violations);
    EXPECT_EQ(border->faces.count, 2);

    run(Command::Undo);
    EXPECT_EQ(grid->faces.count, 63);
    EXPECT_EQ(border->faces.count, 1);
    EXPECT_TRUE(mesh_invariants::holds(*grid));
    run(Command::Redo);
    EXPECT_EQ(grid->faces.count, 64);
    EXPECT_EQ(border->faces.count, 2);
    EXPECT_TRUE(mesh_invariants::holds(*grid));
}

// A vertex inside a grid costs the faces round it: they merge in place, and
// the record and the closing steps keep to their region, so that nothing
// reaches a face far from it; undo and redo give each side back exactly.
TEST_F(MeshEditCommands, DeletingAVertexInsideAGridChangesOnlyTheFacesRoundIt)
{
    Shape* grid = ObjectPool<Shape>::create();
    mesh_fixtures::buildGrid(*grid, 8);
    objects.addShape(grid);
    Vertex* middle = grid->vertices[4 * 9 + 4];
    selectIn(kVertexMode, { middle });
    const UndoHistory& selections = controller.commandManager().selectionHistory();
    const SceneState before = SceneState::of(objects, selection, selections);
    constexpr int kUntouched = 55;
    Face* far = grid->faces[0];
    far->number = kUntouched;

    run(Command::Delete);
    EXPECT_EQ(far->number, kUntouched);
    EXPECT_EQ(grid->faces.count, 61);
    EXPECT_FALSE(grid->vertices.contains(middle));
    EXPECT_TRUE(mesh_invariants::holds(*grid));
    const SceneState deleted = SceneState::of(objects, selection, selections);
    run(Command::Undo);
    EXPECT_TRUE(SceneState::of(objects, selection, selections).sameScene(before));
    run(Command::Redo);
    EXPECT_TRUE(SceneState::of(objects, selection, selections).sameScene(deleted));

    // A record checked against a copy of the whole mesh finds nothing
    // changed outside the region.
    run(Command::Undo);
    selectIn(kVertexMode, { middle });
    URChangeGeometry::checkRegions = true;
    const int violations = URChangeGeometry::regionViolations;
    run(Command::Delete);
    URChangeGeometry::checkRegions = false;
    EXPECT_EQ(URChangeGeometry::regionViolations, violations);
}

// Creases shape the saved surface: each change is an undo step and leaves
// the scene modified, so quitting asks to save; a crease already there
// changes nothing and records nothing.
TEST_F(MeshEditCommands, CreasingIsAnUndoStepThatMarksTheSceneModified)
{
    Shape* box = cube();
    Edge* edge = box->edges[3];
    selectIn(kEdgeMode, { edge });
    edits.markSaved();
    const int stepsBefore = edits.undoCount();
    run(Command::CreaseEdges);
    EXPECT_TRUE(edge->hasFlag(kCrease));
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    EXPECT_TRUE(edits.isModified());
    run(Command::CreaseEdges);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1) << "nothing changed";

    run(Command::Undo);
    EXPECT_FALSE(edge->hasFlag(kCrease));
    EXPECT_FALSE(edits.isModified());
    run(Command::Redo);
    EXPECT_TRUE(edge->hasFlag(kCrease));

    selectIn(kEdgeMode, { edge });
    run(Command::UncreaseEdges);
    EXPECT_FALSE(edge->hasFlag(kCrease));
    EXPECT_EQ(edits.undoCount(), stepsBefore + 2);
    run(Command::Undo);
    EXPECT_TRUE(edge->hasFlag(kCrease));
}

TEST_F(MeshEditCommands, ACreaseCommandThatChangesNothingKeepsTheRedoList)
{
    Shape* box = cube();
    Edge* edge = box->edges[3];
    selectIn(kEdgeMode, { edge });
    run(Command::CreaseEdges);
    run(Command::Undo);
    ASSERT_EQ(edits.redoCount(), 1);
    run(Command::UncreaseEdges);
    EXPECT_EQ(edits.redoCount(), 1) << "nothing changed, so nothing was taken from the user";
    run(Command::Redo);
    EXPECT_TRUE(edge->hasFlag(kCrease));
}

TEST_F(MeshEditCommands, ReverseAndUnifyNormalsTurnFacesAndUndoBack)
{
    Shape* box = cube();
    Face* face = box->faces[1];
    const Point3D outward = face->normal;
    selectIn(kFaceMode, { face });
    run(Command::ReverseNormals);
    EXPECT_LT(face->normal.x * outward.x + face->normal.y * outward.y + face->normal.z * outward.z, 0);
    run(Command::Undo);
    EXPECT_GT(face->normal.x * outward.x + face->normal.y * outward.y + face->normal.z * outward.z, 0);

    // One face turned over, then the whole object unified: it agrees with
    // its neighbours again.
    run(Command::Redo);
    selectIn(kObjectMode, { box });
    run(Command::UnifyNormals);
    EXPECT_GT(face->normal.x * outward.x + face->normal.y * outward.y + face->normal.z * outward.z, 0);

    run(Command::ReverseNormals);
    EXPECT_LT(face->normal.x * outward.x + face->normal.y * outward.y + face->normal.z * outward.z, 0);
    run(Command::Undo);
    EXPECT_GT(face->normal.x * outward.x + face->normal.y * outward.y + face->normal.z * outward.z, 0);
}

// Two boxes of different sizes combined leave a face with a hole running the
// face's way, which Unify Normals turns alone: undo must give back that
// face's corners in their order, with their texture pairs, and redo the
// unified ones.
TEST_F(MeshEditCommands, UndoOfUnifyNormalsAfterABooleanCombineGivesBackEveryCorner)
{
    cube();
    controller.findPrefItem(groupNumber(SettingsGroup::Cube), "Width")->setFloatValue(1.75f);
    controller.findPrefItem(groupNumber(SettingsGroup::Cube), "Depth")->setFloatValue(2);
    cube();
    run(Command::SelectAll);
    run(Command::BooleanCombine);
    ASSERT_EQ(shapes().count, 1);
    const SceneState before = SceneState::of(objects, selection, controller.commandManager().selectionHistory());
    run(Command::UnifyNormals);
    const SceneState after = SceneState::of(objects, selection, controller.commandManager().selectionHistory());
    ASSERT_FALSE(after.sameScene(before)) << "the hole was turned";
    for (int round = 0; round < 2; ++round) {
        run(Command::Undo);
        const SceneState undone = SceneState::of(objects, selection, controller.commandManager().selectionHistory());
        EXPECT_TRUE(undone.sameScene(before)) << "undo " << round << ": " << undone.differenceFrom(before);
        run(Command::Redo);
        const SceneState redone = SceneState::of(objects, selection, controller.commandManager().selectionHistory());
        EXPECT_TRUE(redone.sameScene(after)) << "redo " << round << ": " << redone.differenceFrom(after);
    }
}
