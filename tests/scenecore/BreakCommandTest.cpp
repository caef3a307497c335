// Break through the dispatcher: at vertices, along edges, faces into new
// objects, objects into their pieces; each one undo step, and the refusal.
#include "core/ObjectPool.h"
#include "scene/Group.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

namespace {

// Drives Break in vertex, edge, face and object mode, and in UV space, then checks element counts
// against the topology of a cube. The usual path is to make a shape, choose a mode and its
// elements, run the command, and then step through Undo and Redo. Mesh invariants are checked
// beside the counts, because a mesh can have the right number of elements and still be linked
// wrongly. The later tests start from an already broken mesh or from grouped faces, where undo has
// to restore more than the shape's own lists.
class BreakCommand : public CommandSceneTest {
protected:
    using CommandSceneTest::selectIn;
    // Selects a single element. The using declaration above keeps the base class's overloads
    // callable, which this one of the same name would otherwise hide.
    template <class T> void selectIn(int mode, T* chosen)
    {
        selection.setSelectionMode(mode);
        selection.clearSelection();
        Array<Geometry*> list;
        list.append(chosen);
        selection.selectElements(list);
    }

    // One object holding three cubes apart from each other.
    Shape* threeCubes()
    {
        Shape* shape = ObjectPool<Shape>::create();
        for (int k = 0; k < 3; ++k) {
            InnerShape part;
            mesh_fixtures::buildCube(part);
            for (Vertex* vertex : part.vertices)
                vertex->x += 4.0f * float(k);
            // The pieces go in one at a time, at x offsets 0, 4 and 8. The qualified call picks
            // the InnerShape version even if Shape has one of its own.
            Array<InnerShape*> list;
            list.append(&part);
            shape->InnerShape::combineShapes(list);
        }
        // Edges are derived from the faces once, after the last piece is in.
        shape->buildEdgesFromFaces();
        shape->renewNormals();
        objects.addShape(shape);
        return shape;
    }
};

} // namespace

TEST_F(BreakCommand, BreakingAnEdgeOrAVertexIsOneUndoStep)
{
    Shape* box = cube();
    selectIn(kEdgeMode, box->edges[0]);
    const int steps = edits.undoCount();
    run(Command::Break);
    // The edge was shared by two faces. Each face now has its own, so 12 becomes 13.
    EXPECT_EQ(box->edges.count, 13);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    run(Command::Undo);
    EXPECT_EQ(box->edges.count, 12);
    EXPECT_TRUE(mesh_invariants::holds(*box));

    selectIn(kVertexMode, box->vertices[0]);
    run(Command::Break);
    // Three faces meet at a cube's corner and each gets its own vertex: 8 - 1 + 3 = 10.
    EXPECT_EQ(box->vertices.count, 10);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    run(Command::Undo);
    EXPECT_EQ(box->vertices.count, 8);
    EXPECT_TRUE(mesh_invariants::holds(*box));
}

TEST_F(BreakCommand, BreakingAFaceMakesANewObjectAndUndoTakesItBack)
{
    Shape* box = cube();
    selectIn(kFaceMode, box->faces[1]);
    run(Command::Break);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_EQ(box->faces.count, 5);
    // The new object follows the box in the list and holds just the face that the box lost.
    EXPECT_EQ(shapes()[1]->faces.count, 1);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    EXPECT_TRUE(mesh_invariants::holds(*shapes()[1]));

    run(Command::Undo);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(box->vertices.count, 8);
    // The hole must be closed again: a border edge left over from the break would have one face
    // here.
    for (const Edge* edge : box->edges)
        EXPECT_EQ(edge->faces.count, 2);
    EXPECT_TRUE(mesh_invariants::holds(*box));

    run(Command::Redo);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_EQ(box->faces.count, 5);
    EXPECT_TRUE(mesh_invariants::holds(*shapes()[1]));
}

TEST_F(BreakCommand, AnObjectOfThreePiecesBecomesThreeObjects)
{
    Shape* pieces = threeCubes();
    selectInOrder({ pieces });
    run(Command::Break);
    ASSERT_EQ(shapes().count, 3);
    // Each piece takes its own 6 faces and 8 vertices, with nothing left from the other two.
    for (const Shape* shape : shapes()) {
        EXPECT_EQ(shape->faces.count, 6);
        EXPECT_EQ(shape->vertices.count, 8);
    }
    run(Command::Undo);
    ASSERT_EQ(shapes().count, 1);
    // 3 x 6 faces, back in the original object, which one Undo has to restore from all three.
    EXPECT_EQ(pieces->faces.count, 18);
    EXPECT_TRUE(mesh_invariants::holds(*pieces));
}

TEST_F(BreakCommand, AConnectedObjectStaysWholeAndNothingSelectedIsRefused)
{
    Shape* box = cube();
    selectInOrder({ box });
    const int steps = edits.undoCount();
    run(Command::Break);
    // A cube is a single piece, so there is nothing to separate and no step may be recorded.
    EXPECT_EQ(shapes().count, 1);
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(edits.undoCount(), steps);

    selection.clearSelection();
    run(Command::Break);
    EXPECT_EQ(lastMessage(), "You must select vertices, edges, faces, or objects to use the break command");
    EXPECT_EQ(edits.undoCount(), steps);
}

TEST_F(BreakCommand, InUvSpaceTheEdgeBecomesASeamInOneUndoStep)
{
    Shape* box = cube();
    controller.commandManager().updateUvProxies(true);
    ASSERT_EQ(objects.uvProxies().count, 1);
    auto* proxy = static_cast<TextureProxy*>(objects.uvProxies()[0]);
    // The space is switched before the selection, so that the proxy's edge is what gets selected
    // and broken.
    objects.setSpace(SceneObjectManager::kUvSpace);
    selectIn(kEdgeMode, proxy->edges[0]);
    // The first proxy edge is a side of the first proxy face.
    const auto& pair = proxy->facePairs[0];
    // Finds which corner of the proxy face the edge belongs to. The same corner index on the
    // source face then gives the mesh edge that should become the seam.
    const int corner = pair.proxy->cornerIndexOfEdge(proxy->edges[0]);
    ASSERT_GE(corner, 0);
    const Edge* source = pair.source->corners[corner].edge;
    ASSERT_NE(source, nullptr);
    // Clears seams the cube may already have, so that the flag found later can only come from
    // Break.
    for (Edge* edge : box->edges)
        edge->clearFlag(kSeam);
    const int steps = edits.undoCount();
    // Marks the state before the break as saved: Break must then report a modification, and Undo
    // must return to unmodified.
    edits.markSaved();

    run(Command::Break);
    EXPECT_TRUE(source->hasFlag(kSeam));
    EXPECT_EQ(box->faces.count, 6);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    EXPECT_TRUE(edits.isModified());

    run(Command::Undo);
    EXPECT_FALSE(source->hasFlag(kSeam));
    EXPECT_FALSE(edits.isModified());
    run(Command::Redo);
    // The seam is looked up again after the return to 3D, so it has to survive the change of space
    // as well as the redo.
    objects.setSpace(SceneObjectManager::k3DSpace);
    EXPECT_TRUE(source->hasFlag(kSeam));
}

// Breaking one edge leaves a slit: two border edges between the same two
// vertices. A tool that derives the edges anew merges them, and the one it
// takes out must go to the tool's undo step, which holds it, instead of
// back to its pool.
TEST_F(BreakCommand, ToolsStartedOnASlitUndoToIt)
{
    for (const int tool : { commandNumber(Command::Shell), commandNumber(Command::Bevel) }) {
        Shape* box = cube();
        selectIn(kEdgeMode, box->edges[0]);
        run(Command::Break);
        ASSERT_EQ(box->edges.count, 13);
        // Two border edges match and the last one wins. Either will do, as both have the same end
        // vertices.
        const Edge* slit = nullptr;
        for (const Edge* edge : box->edges)
            if (edge->faces.count == 1)
                slit = edge;
        ASSERT_NE(slit, nullptr);
        if (tool == commandNumber(Command::Shell)) {
            selectInOrder({ box });
        } else {
            // An edge away from the slit, so that the bevel leaves its ends be.
            Edge* apart = nullptr;
            // Of the 13 edges, six touch the slit's ends: its two halves and four neighbours. The
            // first of the other seven is taken.
            for (Edge* edge : box->edges)
                if (!apart && !edge->hasVertex(slit->vertex1) && !edge->hasVertex(slit->vertex2))
                    apart = edge;
            ASSERT_NE(apart, nullptr);
            selectIn(kEdgeMode, apart);
        }
        run(tool);
        // Leaves the tool before the mesh is checked and the undo begins.
        run(Command::NoManipulatorTool);
        EXPECT_TRUE(mesh_invariants::holds(*box)) << "tool " << tool;
        run(Command::Undo);
        // 13 and not 12: the undo must stop at the slit, with both of its halves back, and not at
        // the unbroken cube.
        EXPECT_EQ(box->edges.count, 13) << "tool " << tool;
        EXPECT_EQ(box->faces.count, 6) << "tool " << tool;
        EXPECT_TRUE(mesh_invariants::holds(*box)) << "tool " << tool;
        run(Command::Redo);
        EXPECT_TRUE(mesh_invariants::holds(*box)) << "tool " << tool;
    }
}

// The broken-off faces leave the scene with the new object on undo, after
// their own object has them back.
TEST_F(BreakCommand, FacesBrokenOffStayInTheirGroupThroughUndoAndRedo)
{
    Shape* box = cube();
    selectIn<Face>(kFaceMode, { box->faces[2], box->faces[3], box->faces[5] });
    run(Command::GroupSelection);
    // The newest group is the last in the list.
    const Group& group = *objects.groups()[objects.groups().count - 1];
    // Collects the members afresh at each call, so it shows the group as it is after each undo or
    // redo.
    auto liveCount = [&group] {
        Array<Geometry*> live;
        group.liveMembers(live);
        return live.count;
    };
    ASSERT_EQ(liveCount(), 3);

    run(Command::Break);
    ASSERT_EQ(shapes().count, 2);
    // The second pass undoes a step that has been redone, which would show members lost by the
    // first round trip.
    for (int pass = 0; pass < 2; ++pass) {
        run(Command::Undo);
        EXPECT_EQ(shapes().count, 1);
        EXPECT_EQ(liveCount(), 3) << "pass " << pass;
        run(Command::Redo);
        EXPECT_EQ(shapes().count, 2);
    }
}
