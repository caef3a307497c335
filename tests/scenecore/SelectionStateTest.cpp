/*
 * Checks that the selection manager's lists, the flags on the elements and the selection mode
 * agree after direct edits, commands, undo and redo. The fixture supplies a scene with one cube,
 * and tests edit the selection through the manager or run commands through the controller, then
 * compare the lists, usually including their order. Two histories take part: the edit history puts
 * geometry back, while the selection history swaps a recorded selection with the present one.
 * Tests that involve pooled elements also check that a reused address is not taken for the element
 * recorded earlier.
 */
#include "scenecore/CommandIds.h"
#include "scenecore/SceneSelectionManager.h"

#include "core/ObjectPool.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "support/RecordingTool.h"
#include "support/SceneFixture.h"
#include "support/SelectionState.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The scene is declared first because the controller and selection references point into it and
// the cube is added to it. Changing the order of these members would use the scene before it is
// constructed.
class Selection : public ::testing::Test {
protected:
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneSelectionManager& selection = controller.selectionManager();
    Shape* cube = scene.addCube();

    // Keeps the given order and any duplicates, which the tests of ordering and of doubled entries
    // depend on.
    static Array<Geometry*> list(std::initializer_list<Geometry*> items)
    {
        Array<Geometry*> out;
        for (Geometry* item : items)
            out.append(item);
        return out;
    }
    // Copies the pointers out, so the result stays as a snapshot while the manager's own list goes
    // on changing.
    template <class T> static std::vector<T*> asVector(const Array<T*>& array)
    {
        return std::vector<T*>(array.begin(), array.end());
    }
    void run(int command) { controller.runCommand(command, String(), kPhaseDirect, 0, 0); }
    // Turns the enumerator into its number and passes it to the overload above, which tests also
    // call directly when they pick a command number at run time.
    void run(Command command) { run(commandNumber(command)); }
    std::vector<Shape*> sceneShapes() const
    {
        const Array<Shape*>& all = controller.objectManager().allShapesList();
        return std::vector<Shape*>(all.begin(), all.end());
    }
};

} // namespace

TEST_F(Selection, ListsKeepTheOrderOfSelection)
{
    selection.setSelectionMode(kFaceMode);
    Face* a = cube->faces[0];
    Face* b = cube->faces[3];
    selection.selectElements(list({ a }));
    selection.selectElements(list({ b }));
    EXPECT_EQ(asVector(selection.selectedFaces()), (std::vector<Face*> { a, b }));
    // Removing and selecting the face again moves it to the end, so the order becomes b, a: a
    // returning entry does not get its old place back.
    selection.deselectElements(list({ a }));
    selection.selectElements(list({ a }));
    EXPECT_EQ(asVector(selection.selectedFaces()), (std::vector<Face*> { b, a }));
    // Subtracting elements never drops the shape from the active set.
    EXPECT_EQ(asVector(selection.activeShapes()), std::vector<Shape*> { cube });
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { cube });
}

// An edit rebuilds the lists from what it touched when every entry is found
// at its index, and from the meshes otherwise; either way the newly
// selected entries follow in scene order (shape, then place in the shape),
// behind those already selected, and the active set follows the shapes.
TEST_F(Selection, EditsListNewEntriesInSceneOrderWhereverTheirIndexPoints)
{
    for (const bool staleIndices : { false, true }) {
        SCOPED_TRACE(staleIndices ? "stale indices" : "current indices");
        SceneSelectionManager& edits = selection;
        // The cubes of the first pass stay in the scene, so the second pass drops them from the
        // selection before it adds its own pair.
        edits.setSelectionMode(kObjectMode);
        edits.clearSelection();
        Shape* first = scene.addCube();
        Shape* second = scene.addCube();
        edits.setSelectionMode(kFaceMode);
        // An index of -1 matches no place in the array, so no entry can be found at its index and
        // the lists have to come from the meshes. The expected results are the same in both
        // passes.
        if (staleIndices)
            for (Shape* shape : { first, second })
                for (Face* face : shape->faces)
                    face->index = -1;
        edits.selectElements(list({ second->faces[2] }));
        // The request is deliberately shuffled. Face 2 of the second cube was already selected and
        // stays in front, then come faces 0 and 4 of the first cube, then 1 and 5 of the second.
        edits.selectElements(list({ second->faces[5], first->faces[4], second->faces[1], first->faces[0] }));
        EXPECT_EQ(asVector(edits.selectedFaces()),
            (std::vector<Face*> { second->faces[2], first->faces[0], first->faces[4], second->faces[1],
                second->faces[5] }));
        // The active set is in scene order although the second cube was selected first. The
        // fixture's cube is absent because none of its faces is selected.
        EXPECT_EQ(asVector(edits.activeShapes()), (std::vector<Shape*> { first, second }));

        // The selected face leaves and the unselected one enters at the end, even though its cube
        // comes earlier in the scene than some of the entries ahead of it.
        edits.toggleElements(list({ second->faces[2], first->faces[3] }));
        EXPECT_EQ(asVector(edits.selectedFaces()),
            (std::vector<Face*> { first->faces[0], first->faces[4], second->faces[1], second->faces[5],
                first->faces[3] }));

        edits.replaceSelection(list({ second->faces[0] }));
        EXPECT_EQ(asVector(edits.selectedFaces()), std::vector<Face*> { second->faces[0] });
        EXPECT_EQ(asVector(edits.activeShapes()), std::vector<Shape*> { second });
        // Counts the flags on the meshes themselves, since the lists could be right while a face
        // that was replaced still carried its flag.
        int selectedFlags = 0;
        for (Shape* shape : { first, second })
            for (Face* face : shape->faces)
                selectedFlags += face->isSelected() ? 1 : 0;
        EXPECT_EQ(selectedFlags, 1);
    }
}

// Delete, its undo and redo rebuild the lists round what they took out and
// brought back: the lists must be those a rebuild from the meshes keeps, in
// the same order, in each mode and with entries on both sides of the
// deleted one.
TEST_F(Selection, DeleteAndItsUndoListWhatARebuildFromTheMeshesLists)
{
    // Equality compares the vectors element by element, so entries in a different order count as a
    // difference.
    struct Lists {
        std::vector<Face*> faces;
        std::vector<Edge*> edges;
        std::vector<Vertex*> vertices;
        std::vector<Shape*> active;
        bool operator==(const Lists& other) const
        {
            return faces == other.faces && edges == other.edges && vertices == other.vertices
                && active == other.active;
        }
    };
    auto lists = [&] {
        return Lists { asVector(selection.selectedFaces()), asVector(selection.selectedEdges()),
            asVector(selection.selectedVertices()), asVector(selection.activeShapes()) };
    };
    // Copies the lists as the last command left them, forces a rebuild and compares the two. The
    // rebuilt lists stay in place, so the next step starts from them.
    auto expectAsRebuilt = [&](const char* step) {
        SCOPED_TRACE(step);
        const Lists local = lists();
        selection.selectionChanged(false);
        EXPECT_TRUE(local == lists());
    };
    struct Case {
        int mode;
        std::function<Array<Geometry*>(Shape&)> picks;
    };
    // Each function picks three elements out of mesh order. It takes the shape as an argument
    // because it is used on the cube made in each pass and on the fixture's cube.
    const Case cases[] = {
        { kFaceMode, [](Shape& s) { return list({ s.faces[4], s.faces[1], s.faces[2] }); } },
        { kEdgeMode, [](Shape& s) { return list({ s.edges[7], s.edges[0], s.edges[3] }); } },
        { kVertexMode, [](Shape& s) { return list({ s.vertices[5], s.vertices[0], s.vertices[2] }); } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.mode);
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        Shape* other = scene.addCube();
        selection.setSelectionMode(each.mode);
        const Array<Geometry*> picks = each.picks(*other);
        // One at a time, so the order of selection differs from the scene's.
        for (Geometry* pick : picks)
            selection.selectElements(list({ pick }));
        // Drops the first and third picks, so the first delete acts on the middle one alone. In
        // face mode faces 4 and 2 are let go and face 1 is deleted.
        selection.deselectElements(list({ picks[0], picks[2] }));
        run(Command::Delete);
        expectAsRebuilt("delete");
        // Kept ahead of what the undo brings back.
        selection.selectElements(list({ each.picks(*cube)[0] }));
        run(Command::Undo);
        expectAsRebuilt("undo");
        run(Command::Redo);
        expectAsRebuilt("redo");
        run(Command::Undo);
        // Adds a further entry, so the second delete and its undo work on a different list from
        // the first.
        selection.selectElements(list({ picks[2] }));
        run(Command::Delete);
        expectAsRebuilt("delete among others");
        run(Command::Undo);
        expectAsRebuilt("undo among others");
    }
}

// Undoing an edit that started a tool ends the tool without a rebuild of
// its own; the history step rebuilds the lists round what it took out and
// brought back, and they must be those a rebuild from the meshes keeps.
TEST_F(Selection, UndoThatEndsAToolListsWhatARebuildFromTheMeshesLists)
{
    const Command commands[] = { Command::Extrude, Command::Bevel, Command::Shell };
    for (const Command command : commands) {
        SCOPED_TRACE(commandNumber(command));
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        Shape* other = scene.addCube();
        selection.setSelectionMode(kFaceMode);
        // One call per face records the order 4, 1, 2, which a scene order would turn into 1, 2,
        // 4.
        for (Face* face : { other->faces[4], other->faces[1], other->faces[2] })
            selection.selectElements(list({ face }));
        run(command);
        run(Command::Undo);
        EXPECT_FALSE(controller.toolManager().hasTemporaryTool());
        // Both lists are copied before the forced rebuild below, which would otherwise replace the
        // very result under test.
        const std::vector<Face*> undone = asVector(selection.selectedFaces());
        const std::vector<Vertex*> covered = asVector(selection.selectedVertices());
        selection.selectionChanged(false);
        EXPECT_EQ(undone, asVector(selection.selectedFaces()));
        EXPECT_EQ(covered, asVector(selection.selectedVertices()));
        run(Command::Redo);
        // A second trip through the history has to end in the same list as the first undo, this
        // time without a tool having been started by hand.
        run(Command::Undo);
        EXPECT_EQ(undone, asVector(selection.selectedFaces()));
    }
}

// The rebuild after an edit reads the lists and what the edit changed, so
// that an edit costs the same however many objects share the scene: no
// element of an object it did not touch has its scratch key written.
TEST_F(Selection, AnEditRebuildsTheListsWithoutReadingAnUntouchedObject)
{
    const Shape* untouched = scene.addCube();
    // An arbitrary marker for the scratch keys: a key that no longer holds it has been written
    // since it was set.
    constexpr int kUnread = 4321;
    auto markUntouched = [untouched] {
        for (Vertex* vertex : untouched->vertices)
            vertex->key = kUnread;
        for (Edge* edge : untouched->edges)
            edge->key = kUnread;
        for (Face* face : untouched->faces)
            face->key = kUnread;
    };
    // Counts the elements that have lost the marker. Zero means that no vertex, edge or face of
    // this object had its key written.
    auto keysRead = [untouched] {
        int read = 0;
        for (const Vertex* vertex : untouched->vertices)
            read += vertex->key != kUnread;
        for (const Edge* edge : untouched->edges)
            read += edge->key != kUnread;
        for (const Face* face : untouched->faces)
            read += face->key != kUnread;
        return read;
    };
    struct Case {
        int mode;
        Geometry* pick;
    };
    // The elements are picked before any delete, so the later passes rely on each undo leaving
    // these pointers usable.
    const Case cases[] = { { kFaceMode, cube->faces[0] }, { kEdgeMode, cube->edges[0] },
        { kVertexMode, cube->vertices[0] } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.mode);
        selection.setSelectionMode(each.mode);
        selection.replaceSelection(list({ each.pick }));
        // The marking comes after the mode switch and the new selection, so only what the delete
        // writes is counted.
        markUntouched();
        run(Command::Delete);
        EXPECT_EQ(keysRead(), 0);
        // Makes the cube whole again for the next mode. It runs after the count, so the undo
        // itself is not measured.
        run(Command::Undo);
    }
}

TEST_F(Selection, FaceModeCoversTheCornerVerticesOfTheSelectedFaces)
{
    selection.setSelectionMode(kFaceMode);
    selection.replaceSelection(list({ cube->faces[0], cube->faces[1] }));
    // Faces 0 and 1 share no corner, so their four corners each add up to eight. With one face
    // left, the count falls to four.
    EXPECT_EQ(selection.selectedVertices().count, 8);
    selection.replaceSelection(list({ cube->faces[1] }));
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[1] });
    EXPECT_EQ(selection.selectedVertices().count, 4);
    EXPECT_FALSE(cube->faces[0]->isSelected());
}

TEST_F(Selection, MultiModeSettlesToTheKindSelectedAndReturnsWhenItIsEmpty)
{
    selection.setSelectionMode(kMultiMode);
    selection.replaceSelection(list({ cube->faces[2] }));
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[2] });

    selection.setSelectionMode(kMultiMode);
    Edge* edge = cube->edges[0];
    selection.selectElements(list({ edge }));
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    // Taking away the last edge empties the selection, and the manager goes back to multi mode
    // instead of staying in the mode it had settled to.
    selection.deselectElements(list({ edge }));
    EXPECT_EQ(selection.selectionMode(), kMultiMode);
    EXPECT_TRUE(selection.selectedEdges().isEmpty());
}

TEST_F(Selection, HiddenAndLockedElementsAreNeverSelected)
{
    selection.setSelectionMode(kFaceMode);
    cube->faces[0]->setFlag(kHidden);
    cube->faces[1]->setFlag(kLocked);
    // All three faces are requested at once, and only the one without a flag gets in: the blocked
    // entries are passed over and do not cancel the request.
    selection.selectElements(list({ cube->faces[0], cube->faces[1], cube->faces[2] }));
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[2] });
    // A complement flips an entry listed twice once.
    selection.toggleElements(list({ cube->faces[2], cube->faces[2], cube->faces[3] }));
    // Face 2 was selected and is flipped once, so it leaves. Had both of its entries counted, it
    // would have been switched off and on again and would still be listed.
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[3] });
}

TEST_F(Selection, ObjectModeKeepsSelectionOrderAndANewSelectionReplacesIt)
{
    Shape* second = scene.addCube();
    selection.selectElements(list({ second }));
    selection.selectElements(list({ cube }));
    EXPECT_EQ(asVector(selection.selectedObjects()), (std::vector<Shape*> { second, cube }));
    // Whole objects cover all their vertices, so two cubes of eight give 16.
    EXPECT_EQ(selection.selectedVertices().count, 16);
    selection.replaceSelection(list({ cube }));
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { cube });
    EXPECT_FALSE(second->isSelected());
    selection.clearSelection();
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
    EXPECT_FALSE(cube->isSelected());
}

TEST_F(Selection, EnteringAComponentModeMakesEveryVisibleObjectActive)
{
    Shape* hidden = scene.addCube();
    hidden->setFlag(kHidden);
    // Nothing is selected at the switch, so the manager fills the active set itself. The hidden
    // cube is left out, and no edge becomes selected by this.
    selection.setSelectionMode(kEdgeMode);
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { cube });
    EXPECT_TRUE(selection.selectedEdges().isEmpty());
    // A scene without objects stays in object mode.
    controller.objectManager().clearScene();
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    // The return value is the mode really in force, so a caller can tell that the requested mode
    // was not taken.
    EXPECT_EQ(selection.setSelectionMode(kFaceMode), kObjectMode);
}

TEST_F(Selection, WhatCommandsActOnFollowsTheHoverWhenNothingOfItsKindIsSelected)
{
    selection.setSelectionMode(kFaceMode);
    Face* hovered = cube->faces[4];
    selection.hover().set(cube, hovered);
    EXPECT_EQ(asVector(selection.effectiveFaces()), std::vector<Face*> { hovered });
    // The argument decides whether the hover may stand in: with true the hovered face gives its
    // four corners, with false only a real selection counts and the result is empty.
    EXPECT_EQ(selection.effectiveVertices(true).count, 4);
    EXPECT_TRUE(selection.effectiveVertices(false).isEmpty());
    EXPECT_EQ(asVector(selection.effectiveShapes()), std::vector<Shape*> { cube });
    // Once a face is selected the hover no longer matters, though face 4 is still hovered.
    selection.selectElements(list({ cube->faces[0] }));
    EXPECT_EQ(asVector(selection.effectiveFaces()), std::vector<Face*> { cube->faces[0] });
    EXPECT_TRUE(selection.effectiveEdges().isEmpty());
}

TEST_F(Selection, AModeSwitchForgetsTheHoveredElementButNotItsShape)
{
    selection.setSelectionMode(kFaceMode);
    selection.hover().set(cube, cube->faces[4]);
    selection.setSelectionMode(kEdgeMode);
    EXPECT_EQ(selection.hover().element(), nullptr);
    EXPECT_EQ(selection.hover().shape(), cube) << "a tool still learns which object the cursor is over";
    // A shape is no element to hover: it clears the hover.
    selection.hover().set(cube, cube);
    EXPECT_EQ(selection.hover().shape(), nullptr);
}

TEST_F(Selection, CentreAndNormalOfTheSelection)
{
    selection.setSelectionMode(kFaceMode);
    // Face 1 lies in the plane z = 1 and looks along +Z, which gives the centre and the normal
    // expected below.
    selection.selectElements(list({ cube->faces[1] }));
    const Point3D centre = selection.selectionCentre();
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(selection.selectionNormal().z, 1.0f);
    // Without a selection the normal is +Y.
    selection.clearSelection();
    EXPECT_FLOAT_EQ(selection.selectionNormal().y, 1.0f);
}

TEST_F(Selection, UndoSelectionSwapsTheRecordedSelectionAndModeWithThePresentOne)
{
    SceneCommandManager& commands = controller.commandManager();
    selection.setSelectionMode(kFaceMode);
    selection.selectElements(list({ cube->faces[2] }));
    // Only the face selection is recorded. The edge selection made afterwards is stored by the
    // undo when it swaps the two, which is how the redo can bring it back.
    commands.recordSelection();
    selection.setSelectionMode(kEdgeMode);
    selection.selectElements(list({ cube->edges[5] }));

    commands.selectionHistory().undoLast();
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[2] });
    commands.selectionHistory().redoNext();
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    EXPECT_EQ(asVector(selection.selectedEdges()), std::vector<Edge*> { cube->edges[5] });
    // A second undo shows that the redo put the face selection back into the history when it
    // swapped again.
    commands.selectionHistory().undoLast();
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { cube->faces[2] });
}

TEST_F(Selection, UndoSelectionNeverSelectsARecycledElement)
{
    SceneCommandManager& commands = controller.commandManager();
    selection.setSelectionMode(kFaceMode);
    Face* kept = cube->faces[1];
    Face* doomed = cube->faces[3];
    selection.selectElements(list({ kept, doomed }));
    commands.recordSelection();
    selection.clearSelection();

    // The face leaves the mesh and the pool hands its storage out again as
    // a new face of the same mesh, at another position.
    cube->faces.removeFirst(doomed);
    doomed->recycle();
    Face* reused = ObjectPool<Face>::create(cube->vertices[0], cube->vertices[1], cube->vertices[2]);
    // The rest of the test means something only if the pool returned the same address, so it stops
    // here otherwise.
    ASSERT_EQ(reused, doomed);
    cube->addFace(reused);
    // The mesh was changed by hand and not through a command, so the manager has to be told before
    // the history is used.
    selection.selectionChanged(true);

    commands.selectionHistory().undoLast();
    // The recorded pointer and the new face are the same address, so a comparison of pointers
    // alone would select the wrong face.
    EXPECT_FALSE(reused->isSelected());
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { kept });
}

TEST_F(Selection, UndoSelectionSkipsObjectsThatLeftTheScene)
{
    SceneCommandManager& commands = controller.commandManager();
    Shape* second = scene.addCube();
    selection.setSelectionMode(kVertexMode);
    selection.selectElements(list({ second->vertices[0], cube->vertices[1] }));
    commands.recordSelection();

    Array<Shape*> removed;
    removed.append(second);
    controller.objectManager().removeShapes(removed, true);
    Shape* reused = ObjectPool<Shape>::create();
    // The new shape takes the address of the removed one but is never added to the scene, so the
    // undo must not select anything through the recorded pointer.
    ASSERT_EQ(reused, second);

    commands.selectionHistory().undoLast();
    EXPECT_EQ(selection.selectionMode(), kVertexMode);
    EXPECT_EQ(asVector(selection.selectedVertices()), std::vector<Vertex*> { cube->vertices[1] });
    EXPECT_FALSE(reused->isSelected());
    // This shape never joined the scene, so the test hands it back to the pool itself.
    reused->recycle();
}

TEST_F(Selection, UndoSelectionBringsBackAComponentModeWithItsActiveSet)
{
    Shape* b = scene.addCube();
    Shape* c = scene.addCube();
    selection.selectElements(list({ cube }));
    // The cube is selected at the switch, so it alone becomes active and the other two serve as
    // witnesses. The mode command records the selection before it, as no explicit recording is
    // made in this test.
    run(Command::VertexSelectionMode);
    Vertex* picked = cube->vertices[0];
    selection.selectElements(list({ picked, cube }));
    run(Command::ObjectSelectionMode);

    const std::vector<Shape*> onlyA { cube };
    // The first pass undoes twice: to vertex mode with its picked vertex, then to object mode as
    // it was before. The second pass redoes twice and goes through vertex mode again to the final
    // object mode. Both directions therefore meet the same two states in the same order.
    for (int redone = 0; redone < 2; ++redone) {
        run(redone ? commandNumber(Command::RedoSelection) : commandNumber(Command::UndoSelection));
        EXPECT_EQ(selection.selectionMode(), kVertexMode);
        EXPECT_EQ(asVector(selection.selectedObjects()), onlyA);
        EXPECT_EQ(asVector(selection.selectedVertices()), std::vector<Vertex*> { picked });
        EXPECT_FALSE(b->isSelected() || c->isSelected());
        EXPECT_TRUE(flagsMatchLists(selection, sceneShapes()));

        run(redone ? commandNumber(Command::RedoSelection) : commandNumber(Command::UndoSelection));
        EXPECT_EQ(selection.selectionMode(), kObjectMode);
        EXPECT_EQ(asVector(selection.selectedObjects()), onlyA);
        EXPECT_TRUE(flagsMatchLists(selection, sceneShapes()));
    }
}

TEST_F(Selection, UndoSelectionOfAnEmptySelectionLeavesNothingSelected)
{
    Shape* second = scene.addCube();
    run(Command::FaceSelectionMode);
    // Entering face mode with nothing selected made both cubes active. This is required first, or
    // the empty result after the undo would show nothing.
    ASSERT_TRUE(cube->isSelected() && second->isSelected());
    run(Command::UndoSelection);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
    EXPECT_TRUE(flagsMatchLists(selection, sceneShapes()));
    run(Command::RedoSelection);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(asVector(selection.selectedObjects()), (std::vector<Shape*> { cube, second }));
}

TEST_F(Selection, UndoSelectionKeepsTheOrderOfSelectionNotTheSceneOrder)
{
    SceneCommandManager& commands = controller.commandManager();
    Shape* second = scene.addCube();
    Shape* third = scene.addCube();
    // The third cube is selected before the first, the reverse of scene order, so a restore that
    // walked the scene would be noticed.
    selection.selectElements(list({ third }));
    selection.selectElements(list({ cube }));
    commands.recordSelection();
    run(Command::FaceSelectionMode);
    // The picks alternate between two cubes, and face 4 comes before face 0 on the same one, so
    // neither shape order nor face order can reproduce this list.
    selection.selectElements(list({ second->faces[4] }));
    selection.selectElements(list({ cube->faces[1] }));
    selection.selectElements(list({ second->faces[0] }));
    const SelectionState faces = selectionStateOf(selection);
    commands.recordSelection();
    // This selection is left unrecorded. The first undo therefore returns the recorded faces and
    // the second the two objects from before the mode switch.
    selection.replaceSelection(list({ cube->faces[2] }));

    run(Command::UndoSelection);
    EXPECT_EQ(describe(selectionStateOf(selection), sceneShapes()), describe(faces, sceneShapes()));
    run(Command::UndoSelection);
    EXPECT_EQ(asVector(selection.selectedObjects()), (std::vector<Shape*> { third, cube }));
    run(Command::RedoSelection);
    EXPECT_EQ(describe(selectionStateOf(selection), sceneShapes()), describe(faces, sceneShapes()));
}

TEST_F(Selection, AMixedSelectionInMultiModeSettlesByOneRuleAndKeepsNoOtherFlag)
{
    struct Case {
        const char* name;
        std::vector<int> kinds; // 0 vertex, 1 edge, 2 face, in list order
        int settled;
    };
    // The outcome follows the kind and not the place in the list: a vertex wins over an edge or a
    // face, and an edge wins over a face. In the first case the face is listed first and the
    // vertex still decides.
    const Case cases[] = {
        { "face then vertex", { 2, 0 }, kVertexMode },
        { "edge then face", { 1, 2 }, kEdgeMode },
        { "face, edge and vertex", { 2, 1, 0 }, kVertexMode },
    };
    using Edit = std::function<void(const Array<Geometry*>&)>;
    // Every mixture goes through all three ways of editing, so a rule applied in just one of them
    // would fail.
    const std::pair<const char*, Edit> edits[] = {
        { "new", [&](const Array<Geometry*>& entries) { selection.replaceSelection(entries); } },
        { "add", [&](const Array<Geometry*>& entries) { selection.selectElements(entries); } },
        { "complement", [&](const Array<Geometry*>& entries) { selection.toggleElements(entries); } },
    };
    for (const Case& c : cases) {
        for (const auto& edit : edits) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << edit.first);
            selection.setSelectionMode(kObjectMode);
            // The edit of the previous pass settled the manager to a single kind, so multi mode
            // has to be entered again each time.
            selection.setSelectionMode(kMultiMode);
            Geometry* const byKind[] = { cube->vertices[3], cube->edges[3], cube->faces[3] };
            Array<Geometry*> entries;
            for (int kind : c.kinds) {
                entries.append(byKind[kind]);
                // The shape follows each of its elements and so may be listed several times. It
                // must not add to the element count, which stays at one.
                entries.append(cube);
            }
            edit.second(entries);
            EXPECT_EQ(selection.selectionMode(), c.settled);
            EXPECT_EQ(selectionStateOf(selection).elements.size(), 1u);
            EXPECT_TRUE(flagsMatchLists(selection, sceneShapes()));
        }
    }
}

// Uses no fixture class, because a fixture would build the scene before the tool could be
// constructed. As locals, the log comes first, then the tool, then the scene, and they are
// destroyed in the reverse order.
TEST(SelectionUndoUnderATool, UndoSelectionWaitsWhileAToolHoldsTheSelection)
{
    // The tool exists before the scene, as every tool does.
    std::vector<std::string> log;
    RecordingTool holder { log, "T" };
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneSelectionManager& selection = controller.selectionManager();
    UndoHistory& history = controller.commandManager().selectionHistory();
    Shape* cube = scene.addCube();
    Array<Geometry*> entries;
    entries.append(cube);
    selection.selectElements(entries);
    // Records the cube as selected, then the selection is cleared, so a successful undo can be
    // seen from the cube's flag.
    controller.commandManager().recordSelection();
    selection.clearSelection();

    // While the tool does not allow a selection change, the command must leave the selection alone
    // and also keep the recorded step, so the undo count stays at one.
    holder.selectionChange = false;
    controller.toolManager().appendActiveTool(holder);
    controller.runCommand(commandNumber(Command::UndoSelection), String(), kPhaseDirect, 0, 0);
    EXPECT_FALSE(cube->isSelected());
    EXPECT_EQ(history.undoCount(), 1);

    // Now the same command goes through, and the waiting step moves from the undo side to the redo
    // side.
    holder.selectionChange = true;
    controller.runCommand(commandNumber(Command::UndoSelection), String(), kPhaseDirect, 0, 0);
    EXPECT_TRUE(cube->isSelected());
    EXPECT_EQ(history.redoCount(), 1);
    // Ends the tool while the scene still exists, since the holder is a local object that the tool
    // manager has been given by reference.
    controller.toolManager().endAllTools();
}
