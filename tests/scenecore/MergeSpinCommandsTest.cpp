// Merge and Spin Edge through the dispatcher: the edit, its undo step and
// the refusals.
#include "core/Edge.h"
#include "core/Face.h"
#include "scene/TextureProxy.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Runs Merge and Spin Edge through the command dispatcher on freshly made cubes and checks the
// mesh, the undo count and the status message. A typical test selects elements, notes the undo
// count, runs the command, then undoes and sometimes redoes it, comparing element counts or saved
// values at each stage. The count is read after the cube is made, so that making it is not
// mistaken for the command's step. Pointers taken before an edit are used again after undo, so
// those tests also rely on undo bringing back the same objects. The UV tests switch the object
// manager to UV space and must switch it back to 3D themselves.
class MergeSpinCommands : public CommandSceneTest {
protected:
    // Flattens the texture pairs in face and corner order, 6 faces * 4 corners * 2 = 48 floats for
    // a cube. Comparing two results therefore also fails if undo returns the faces or corners in
    // another order.
    static std::vector<float> cornerUvs(const Shape& shape)
    {
        std::vector<float> uvs;
        for (const Face* face : shape.faces)
            for (const FaceCorner& corner : face->corners) {
                uvs.push_back(corner.u);
                uvs.push_back(corner.v);
            }
        return uvs;
    }
};

} // namespace

TEST_F(MergeSpinCommands, MergingTwoVerticesIsOneUndoStep)
{
    Shape* box = cube();
    Edge* edge = box->edges[0];
    Vertex* ends[2] = { edge->vertex1, edge->vertex2 };
    // Copies the coordinates by value, because the pointers alone could not show afterwards
    // whether the kept vertex had moved.
    const Point3D at[2] = { *ends[0], *ends[1] };
    selectIn(kVertexMode, { ends[0], ends[1] });
    const int stepsBefore = edits.undoCount();
    run(Command::Merge);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    // The two ends become one and their edge vanishes, 8 - 1 and 12 - 1. The two faces beside it
    // survive as triangles, so there are still 6.
    EXPECT_EQ(box->vertices.count, 7);
    EXPECT_EQ(box->edges.count, 11);
    EXPECT_EQ(box->faces.count, 6);
    // Two vertices merge whatever the tolerance: one goes into the other,
    // which stays where it was.
    const int kept = box->vertices.contains(ends[0]) ? 0 : 1;
    // If both ends had survived, kept would be 0 and this check would fail on the second one.
    EXPECT_FALSE(box->vertices.contains(ends[1 - kept]));
    EXPECT_EQ(ends[kept]->distanceTo(at[kept]), 0);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    run(Command::Undo);
    EXPECT_EQ(box->vertices.count, 8);
    EXPECT_EQ(box->edges.count, 12);
    // The face count never changed, so only the corner counts show that the two triangles are
    // quads again.
    for (const Face* face : box->faces)
        EXPECT_EQ(face->corners.count, 4);
    EXPECT_TRUE(mesh_invariants::holds(*box));
    run(Command::Redo);
    EXPECT_EQ(box->vertices.count, 7);
}

TEST_F(MergeSpinCommands, MergeInObjectModeCombinesTheSelectedObjects)
{
    Shape* first = cube();
    Shape* second = cube();
    selectInOrder({ first, second });
    run(Command::Merge);
    ASSERT_EQ(shapes().count, 1);
    // The object selected first survives and takes in the other's mesh. No vertices are joined: 8
    // + 8 = 16.
    EXPECT_EQ(shapes()[0], first);
    EXPECT_EQ(first->vertices.count, 16);
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 2);
    EXPECT_EQ(first->vertices.count, 8);
}

TEST_F(MergeSpinCommands, MergeCollapsesEachSelectedEdgeOrFaceIntoOneVertexAndUndoes)
{
    // An edge merges 2 vertices into 1, leaving 7 and all 6 faces. A face merges 4 into 1, leaving
    // 8 - 3 = 5, and is itself lost, leaving 5 faces.
    const struct {
        int mode;
        int vertices, faces;
    } cases[] = { { kEdgeMode, 7, 6 }, { kFaceMode, 5, 5 } };
    for (const auto& c : cases) {
        Shape* box = cube();
        const int stepsBefore = edits.undoCount();
        if (c.mode == kEdgeMode)
            selectIn(kEdgeMode, { box->edges[0] });
        else
            selectIn(kFaceMode, { box->faces[0] });
        run(Command::Merge);
        EXPECT_EQ(edits.undoCount(), stepsBefore + 1) << c.mode;
        EXPECT_EQ(box->vertices.count, c.vertices) << c.mode;
        EXPECT_EQ(box->faces.count, c.faces) << c.mode;
        EXPECT_TRUE(mesh_invariants::holds(*box));
        run(Command::Undo);
        EXPECT_EQ(box->vertices.count, 8) << c.mode;
        EXPECT_EQ(box->faces.count, 6) << c.mode;
        EXPECT_TRUE(mesh_invariants::holds(*box));
    }
}

// Merging beside hidden faces hides what ends up among them only; undo must
// bring back every element's hidden flag, also of the elements the merge did
// not otherwise change, and redo the merge's.
TEST_F(MergeSpinCommands, UndoOfAMergeBesideHiddenFacesGivesBackTheHiddenFlags)
{
    Shape* box = cube();
    // Lists the flags by position: vertices, then edges, then faces. Equal results therefore need
    // the same element order as well as the same flags.
    auto hiddenFlags = [box] {
        std::vector<bool> hidden;
        for (const Vertex* vertex : box->vertices)
            hidden.push_back(vertex->isHidden());
        for (const Edge* edge : box->edges)
            hidden.push_back(edge->isHidden());
        for (const Face* face : box->faces)
            hidden.push_back(face->isHidden());
        return hidden;
    };
    selectIn(kFaceMode, { box->faces[0] });
    run(Command::HideUnselected);
    const std::vector<bool> before = hiddenFlags();
    // With nothing hidden, the comparisons below would pass without testing any hidden flag.
    ASSERT_NE(std::count(before.begin(), before.end(), true), 0);
    selectIn(kFaceMode, { box->faces[0] });
    run(Command::Merge);
    ASSERT_EQ(box->faces.count, 5);
    const std::vector<bool> merged = hiddenFlags();
    run(Command::Undo);
    EXPECT_EQ(hiddenFlags(), before);
    run(Command::Redo);
    EXPECT_EQ(hiddenFlags(), merged);
}

TEST_F(MergeSpinCommands, MergingAnEdgeWithSymmetryOnMergesItsMirrorAndSkipsTheGoneCluster)
{
    Shape* box = cube();
    box->setSymmetry(true);
    box->rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    // Two edges across the plane from each other: the first merge takes both.
    Array<Edge*> pair;
    // Only one of the cube's edges has both ends at positive x and y, the one running along z in
    // that quadrant.
    for (Edge* edge : box->edges)
        if (edge->vertex1->x > 0 && edge->vertex2->x > 0 && edge->vertex1->y > 0 && edge->vertex2->y > 0)
            pair.append(edge);
    ASSERT_EQ(pair.count, 1);
    Array<Edge*> both = pair;
    box->addMirrorEdges(both);
    ASSERT_EQ(both.count, 2);
    selectIn(kEdgeMode, { both[0], both[1] });
    run(Command::Merge);
    // Each of the two edges loses one vertex, 8 - 2 = 6. The second selected edge is already gone
    // when its turn comes and must not be merged again.
    EXPECT_EQ(box->vertices.count, 6);
    EXPECT_TRUE(mesh_invariants::holds(*box));
}

TEST_F(MergeSpinCommands, MergeWithOneVertexStartsTheMergeToolAndUvMergeRefusesTooFew)
{
    Shape* box = cube();
    SceneToolManager& tools = controller.toolManager();
    selectIn(kVertexMode, { box->vertices[0] });
    run(Command::Merge);
    // A single vertex has nothing to merge with, so the command starts the tool and leaves the
    // mesh alone.
    EXPECT_TRUE(tools.activeTools().contains(&tools.mergeTool()));
    EXPECT_EQ(box->vertices.count, 8);
    // Undo of the start ends the tool and changes no geometry.
    run(Command::Undo);
    EXPECT_FALSE(tools.activeTools().contains(&tools.mergeTool()));
    EXPECT_EQ(box->vertices.count, 8);
    const int stepsBefore = edits.undoCount();

    objects.setSpace(SceneObjectManager::kUvSpace);
    selection.setSelectionMode(kFaceMode);
    run(Command::Merge);
    objects.setSpace(SceneObjectManager::k3DSpace);
    EXPECT_EQ(lastMessage(), "You must select at least two UV vertices to merge UV coordinates.");
    EXPECT_EQ(edits.undoCount(), stepsBefore);
}

TEST_F(MergeSpinCommands, MergeInUvSpaceJoinsTheTextureCoordinatesAndUndoes)
{
    Shape* box = cube();
    // The proxies must be brought up to date first, as the UV vertices to select are taken from
    // them.
    controller.commandManager().updateUvProxies(true);
    ASSERT_EQ(objects.uvProxies().count, 1);
    TextureProxy* proxy = static_cast<TextureProxy*>(objects.uvProxies()[0]);
    // Two corners of one face in UV space, which lie apart.
    Vertex* a = proxy->faces[0]->corners[0].vertex;
    // Corners 0 and 2 lie diagonally across the face. Had they coincided, merging them could not
    // change any coordinate.
    Vertex* b = proxy->faces[0]->corners[2].vertex;
    ASSERT_GT(a->distanceTo(*b), 0.1f);
    const std::vector<float> before = cornerUvs(*box);
    objects.setSpace(SceneObjectManager::kUvSpace);
    selectIn(kVertexMode, { a, b });
    run(Command::Merge);
    // Read from the shape and not the proxy, so this shows that the merge reached the mesh's own
    // corners.
    const std::vector<float> merged = cornerUvs(*box);
    EXPECT_NE(merged, before);
    run(Command::Undo);
    objects.setSpace(SceneObjectManager::k3DSpace);
    EXPECT_EQ(cornerUvs(*box), before);
}

TEST_F(MergeSpinCommands, SpinEdgeTurnsTheEdgeAndUndoTurnsItBack)
{
    Shape* box = cube();
    Edge* edge = box->edges[0];
    Vertex* first = edge->vertex1;
    Vertex* second = edge->vertex2;
    selectIn(kEdgeMode, { edge });
    const int stepsBefore = edits.undoCount();
    run(Command::SpinEdge);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    // Holds as soon as one end differs. The same Edge object is turned in place, so the pointer
    // can be checked again after undo.
    EXPECT_FALSE(edge->hasVertex(first) && edge->hasVertex(second));
    EXPECT_TRUE(mesh_invariants::holds(*box));
    for (const Face* face : box->faces)
        EXPECT_EQ(face->corners.count, 4);
    run(Command::Undo);
    EXPECT_TRUE(edge->hasVertex(first) && edge->hasVertex(second));
    EXPECT_TRUE(mesh_invariants::holds(*box));
}

TEST_F(MergeSpinCommands, SpinEdgeRefusesNoEdgeAndTwoEdgesOfOneFace)
{
    Shape* box = cube();
    const int stepsBefore = edits.undoCount();
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    run(Command::SpinEdge);
    EXPECT_EQ(lastMessage(), "You must select at least one edge to perform a spin edge command");

    Face* face = box->faces[0];
    // Neighbouring sides of one face.
    selectIn(kEdgeMode, { face->corners[0].edge, face->corners[1].edge });
    run(Command::SpinEdge);
    EXPECT_EQ(lastMessage(), "Cannot Spin Edge because more than one edge per face is selected.");
    // The count dates from before the first refusal, so this covers both.
    EXPECT_EQ(edits.undoCount(), stepsBefore);
    // The corner's edge still meets its vertex, so the refusal left this side of the face
    // unturned.
    EXPECT_TRUE(face->corners[0].edge->hasVertex(face->corners[0].vertex));
}
