/*
 * Checks how a mesh derives its edge list from its faces, by buildEdgesFromFaces, which keeps
 * usable edges, and by rebuildEdges, which replaces those of the faces. Most tests start from two
 * quads with a common side, put edges or face lists into an awkward state, derive, and then
 * compare order, direction, face lists and border flags. Edges that lose their place go to a
 * DroppedElements list if the caller passes one, and the caller then recycles them. Many
 * expectations name edges by position, so they depend on the order in which faces and corners are
 * added.
 */
#include "core/InnerShape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

// Two unit quads side by side sharing the side 1-4: 0 1 2 / 3 4 5 rows.
void twoQuads(InnerShape& mesh)
{
    // Vertex i sits at column i % 3 and row i / 3, so vertex 5 is at (2, 1).
    for (int i = 0; i < 6; ++i)
        addVertex(mesh, float(i % 3), float(i / 3), 0);
    // The common side is corner 1 of the first quad, running 1 to 4, and corner 3 of the second,
    // running 4 to 1. Tests that place edges by hand rely on these corner numbers.
    addFace(mesh, {0, 1, 4, 3});
    addFace(mesh, {1, 2, 5, 4});
}

// Counts flagged edges only. A loose edge carries the flag too, so the result is not always the
// number of sides with one face.
int borderCount(const InnerShape& mesh)
{
    int borders = 0;
    for (const Edge* edge : mesh.edges)
        borders += edge->hasFlag(kBorder) ? 1 : 0;
    return borders;
}

} // namespace

// Two quads have 8 sides, and the common one counts once, which leaves 7 edges. Six of them have a
// single face and are borders.
TEST(InnerShapeEdges, TwoQuadsSharingASideGetSevenEdges)
{
    InnerShape mesh;
    twoQuads(mesh);
    mesh.buildEdgesFromFaces();
    ASSERT_EQ(mesh.edges.count, 7);
    const Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->faces.count, 2);
    EXPECT_FALSE(shared->hasFlag(kBorder));
    EXPECT_EQ(borderCount(mesh), 6);
    for (int i = 0; i < mesh.edges.count; ++i)
        EXPECT_EQ(mesh.edges[i]->index, i);
    for (const Face* face : mesh.faces)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(face->corners[c].edge->hasVertex(face->corners[c].vertex));
}

// Two quads and a triangle on the far side: each edge comes in the order of
// the first corner that uses it and runs from that corner's vertex; a
// shared side lists its faces in face order; indices follow the lists.
TEST(InnerShapeEdges, EdgesFollowTheirFirstCornerInOrderAndDirection)
{
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "build");
        InnerShape mesh;
        twoQuads(mesh);
        addVertex(mesh, 3, 0, 0);
        addFace(mesh, {2, 6, 5});
        // Indices left stale by an edit are set again.
        for (Vertex* vertex : mesh.vertices)
            vertex->index = -1;
        for (Face* face : mesh.faces)
            face->index = -1;
        // Both derivations have to give the same result here, as the mesh has no edges beforehand
        // that one could keep and the other replace.
        rebuild ? mesh.rebuildEdges() : mesh.buildEdgesFromFaces();
        for (int i = 0; i < mesh.vertices.count; ++i)
            EXPECT_EQ(mesh.vertices[i]->index, i);
        // The first quad makes four edges. The second adds three, since its side 4-1 is already
        // edge 1, and the triangle adds two, since its side 5-2 is already edge 5.
        const int expected[][2] = {{0, 1}, {1, 4}, {4, 3}, {3, 0}, {1, 2}, {2, 5}, {5, 4}, {2, 6}, {6, 5}};
        ASSERT_EQ(mesh.edges.count, 9);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(mesh.edges[i]->vertex1, mesh.vertices[expected[i][0]]) << i;
            EXPECT_EQ(mesh.edges[i]->vertex2, mesh.vertices[expected[i][1]]) << i;
            EXPECT_EQ(mesh.edges[i]->index, i);
            EXPECT_EQ(mesh.edges[i]->hasFlag(kBorder), mesh.edges[i]->faces.count == 1) << i;
        }
        const Face* const sharing[][2] = {{mesh.faces[0], mesh.faces[1]}, {mesh.faces[1], mesh.faces[2]}};
        // Edge 1 is the side 1-4 between the quads, and edge 5 the side 2-5 between the second
        // quad and the triangle.
        const Edge* const shared[] = {mesh.edges[1], mesh.edges[5]};
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(shared[s]->faces.count, 2);
            EXPECT_EQ(shared[s]->faces[0], sharing[s][0]);
            EXPECT_EQ(shared[s]->faces[1], sharing[s][1]);
        }
        for (int f = 0; f < mesh.faces.count; ++f) {
            const Face* face = mesh.faces[f];
            EXPECT_EQ(face->index, f);
            const int n = face->corners.count;
            for (int c = 0; c < n; ++c) {
                const Edge* edge = face->corners[c].edge;
                EXPECT_TRUE(edge->hasVertex(face->corners[c].vertex));
                // A corner's edge leads to the next corner, and the remainder takes the last
                // corner back to the first.
                EXPECT_TRUE(edge->hasVertex(face->corners[(c + 1) % n].vertex));
            }
        }
    }
}

// The flag must follow the current number of faces and not survive from an earlier derivation.
TEST(InnerShapeEdges, BorderIsLostWhenASecondFaceArrivesInEitherDerivation)
{
    for (const bool rebuild : {false, true}) {
        InnerShape mesh;
        twoQuads(mesh);
        Face* second = mesh.faces[1];
        // Shortening the count takes the second quad off the list without destroying it. The
        // pointer saved above brings it back later.
        mesh.faces.count = 1;
        mesh.buildEdgesFromFaces();
        Edge* side = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
        EXPECT_TRUE(side->hasFlag(kBorder));
        mesh.addFace(second);
        rebuild ? mesh.rebuildEdges() : mesh.buildEdgesFromFaces();
        // Looked up again because a rebuild replaces the edge object, so the old pointer may no
        // longer belong to the mesh.
        side = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
        EXPECT_EQ(side->faces.count, 2);
        EXPECT_FALSE(side->hasFlag(kBorder));
        EXPECT_EQ(mesh.edges.count, 7);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
    }
}

// A grid of n by n squares has 2 * n * (n + 1) edges, which for 1000 is 2 * 1000 * 1001 = 2002000.
// Its outline has 4 * 1000 border edges.
TEST(InnerShapeEdges, AThousandSquareGridHasTwoMillionEdges)
{
    InnerShape mesh;
    addGrid(mesh, 1000);
    mesh.buildEdgesFromFaces();
    EXPECT_EQ(mesh.edges.count, 2002000);
    EXPECT_EQ(borderCount(mesh), 4000);
}

// Two edges with the same ends in opposite directions count as duplicates. The one earlier in the
// array stays, and corners that named the other are moved to it.
TEST(InnerShapeEdges, OppositeDuplicatesCollapseToTheFirst)
{
    for (const bool handOver : {false, true}) {
        InnerShape mesh;
        twoQuads(mesh);
        Vertex* v1 = mesh.vertices[1];
        Vertex* v4 = mesh.vertices[4];
        Edge* first = ObjectPool<Edge>::create(v1, v4);
        Edge* second = ObjectPool<Edge>::create(v4, v1);
        mesh.addEdge(first);
        mesh.addEdge(second);
        // Each quad gets its own copy of the common side, in the direction in which that quad runs
        // along it.
        mesh.faces[0]->corners[1].edge = first;
        mesh.faces[1]->corners[3].edge = second;
        DroppedElements dropped;
        // With a list, the duplicate is handed over untouched; with a null pointer, the mesh
        // recycles it itself.
        mesh.buildEdgesFromFaces(handOver ? &dropped : nullptr);
        EXPECT_EQ(mesh.edges.count, 7);
        // Edges already in the array keep their place ahead of the edges made from corners.
        EXPECT_EQ(mesh.edges[0], first);
        EXPECT_EQ(mesh.faces[1]->corners[3].edge, first);
        EXPECT_EQ(first->faces.count, 2);
        EXPECT_FALSE(mesh.edges.contains(second));
        if (handOver) {
            ASSERT_EQ(dropped.count, 1);
            EXPECT_EQ(dropped[0], second);
            EXPECT_TRUE(second->hasFlag(kPooled)); // still the caller's, not recycled
            second->recycle();
        } else {
            // Recycling clears the pool flag, so this shows that the mesh gave the duplicate back.
            EXPECT_FALSE(second->hasFlag(kPooled));
        }
    }
}

// A strip of three quads whose middle one comes with two edges of its own:
// one duplicates the side the first quad builds, the other (reversed) the
// side the last quad builds. Both give way to the kept edge of their ends,
// and every face list still runs in face order.
TEST(InnerShapeEdges, CornerEdgesInTheMiddleGiveWayWithFaceListsInOrder)
{
    InnerShape mesh;
    for (int i = 0; i < 8; ++i)
        addVertex(mesh, float(i % 4), float(i / 4), 0);
    addFace(mesh, {0, 1, 5, 4});
    Face* middle = addFace(mesh, {1, 2, 6, 5});
    addFace(mesh, {2, 3, 7, 6});
    // A plain pointer into the vertex array, which holds because no vertex is added after this.
    Vertex* const* v = mesh.vertices.items;
    // Neither edge is put into mesh.edges; only the middle quad's corners know them. Edges of that
    // kind are taken up after the sides made from corners, and by then both neighbours have made
    // their own.
    Edge* lateSide = ObjectPool<Edge>::create(v[6], v[2]);
    Edge* earlySide = ObjectPool<Edge>::create(v[5], v[1]);
    middle->corners[1].edge = lateSide;
    middle->corners[3].edge = earlySide;
    DroppedElements dropped;
    mesh.buildEdgesFromFaces(&dropped);

    // Sides 2-6 and 5-1 of the middle quad are passed over at its turn, so 6-5 follows 1-2
    // directly and 6-2 comes last, from the third quad. Three quads with two common sides give 12
    // - 2 = 10 edges.
    const int expected[][2] = {{0, 1}, {1, 5}, {5, 4}, {4, 0}, {1, 2}, {6, 5}, {2, 3}, {3, 7}, {7, 6}, {6, 2}};
    ASSERT_EQ(mesh.edges.count, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(mesh.edges[i]->vertex1, v[expected[i][0]]) << i;
        EXPECT_EQ(mesh.edges[i]->vertex2, v[expected[i][1]]) << i;
    }
    const Edge* const shared[] = {mesh.edges[1], mesh.edges[9]};
    // Edge 1 joins quads 0 and 1, and edge 9 joins quads 1 and 2, so the faces are s and s + 1.
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(shared[s]->faces.count, 2) << s;
        EXPECT_EQ(shared[s]->faces[0], mesh.faces[s]);
        EXPECT_EQ(shared[s]->faces[1], mesh.faces[s + 1]);
    }
    EXPECT_EQ(middle->corners[1].edge, mesh.edges[9]);
    EXPECT_EQ(middle->corners[3].edge, mesh.edges[1]);
    ASSERT_EQ(dropped.count, 2);
    // Dropped edges come in corner order, corner 1 before corner 3.
    EXPECT_EQ(dropped[0], lateSide);
    EXPECT_EQ(dropped[1], earlySide);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    for (Geometry* element : dropped)
        element->recycle();
}

// Edges with stale face lists, as an edit leaves them: the array holds the
// side 0-1 twice (the reversed copy is a duplicate), and both quads' corners
// name one shared side that the array lacks. The array's first copy stays
// first; the shared side joins after the edges the corners made, lists its
// two faces in order and nothing stale; the duplicate leaves with no faces.
TEST(InnerShapeEdges, StaleEdgesOfArrayAndCornersStartTheirFaceListsAfresh)
{
    InnerShape mesh;
    twoQuads(mesh);
    Vertex* const* v = mesh.vertices.items;
    Face* left = mesh.faces[0];
    Face* right = mesh.faces[1];
    Edge* listed = ObjectPool<Edge>::create(v[0], v[1]);
    Edge* listedAgain = ObjectPool<Edge>::create(v[1], v[0]);
    Edge* shared = ObjectPool<Edge>::create(v[4], v[1]);
    // The lists are wrong on purpose: the side 0-1 names the right quad, which does not use it,
    // and the shared side names the left quad twice. Lists that were only added to would keep
    // these entries.
    listed->faces.append(right);
    listedAgain->faces.append(left);
    shared->faces.append(left);
    shared->faces.append(left);
    mesh.addEdge(listed);
    mesh.addEdge(listedAgain);
    left->corners[1].edge = shared;
    right->corners[3].edge = shared;
    DroppedElements dropped;
    mesh.buildEdgesFromFaces(&dropped);

    // The listed edge is first. The sides made from corners follow, without 1-4, because both
    // quads already name an edge for it. That edge joins at the end in its own direction, 4 to 1.
    const int expected[][2] = { { 0, 1 }, { 4, 3 }, { 3, 0 }, { 1, 2 }, { 2, 5 }, { 5, 4 }, { 4, 1 } };
    ASSERT_EQ(mesh.edges.count, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(mesh.edges[i]->vertex1, v[expected[i][0]]) << i;
        EXPECT_EQ(mesh.edges[i]->vertex2, v[expected[i][1]]) << i;
        EXPECT_EQ(mesh.edges[i]->index, i);
    }
    EXPECT_EQ(mesh.edges[0], listed);
    EXPECT_EQ(mesh.edges[6], shared);
    ASSERT_EQ(listed->faces.count, 1);
    EXPECT_EQ(listed->faces[0], left);
    ASSERT_EQ(shared->faces.count, 2);
    EXPECT_EQ(shared->faces[0], left);
    EXPECT_EQ(shared->faces[1], right);
    EXPECT_FALSE(shared->hasFlag(kBorder));
    ASSERT_EQ(dropped.count, 1);
    EXPECT_EQ(dropped[0], listedAgain);
    EXPECT_EQ(listedAgain->faces.count, 0);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    listedAgain->recycle();
}

// A loose edge belongs to no face, so nothing in the faces would bring it back if a derivation
// dropped it.
TEST(InnerShapeEdges, LooseEdgesSurviveBothDerivations)
{
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "build");
        InnerShape mesh;
        twoQuads(mesh);
        Vertex* far = addVertex(mesh, 9, 9, 9);
        Edge* loose = ObjectPool<Edge>::create(mesh.vertices[0], far);
        mesh.addEdge(loose);
        rebuild ? mesh.rebuildEdges() : mesh.buildEdgesFromFaces();
        EXPECT_TRUE(mesh.edges.contains(loose));
        EXPECT_EQ(loose->faces.count, 0);
        // No face at all counts as a border, just like a single one.
        EXPECT_TRUE(loose->hasFlag(kBorder));
        EXPECT_EQ(mesh.edges.count, 8);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
    }
}

// The second quad leaves the mesh while its edges still list it: the three
// sides only it used become loose, and a loose edge lists no face.
TEST(InnerShapeEdges, EdgesLeftLooseForgetTheFacesThatLeft)
{
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "build");
        InnerShape mesh;
        twoQuads(mesh);
        mesh.buildEdgesFromFaces();
        Face* gone = mesh.faces[1];
        // The quad leaves the list only; its edges still point to it until the derivation below.
        mesh.faces.count = 1;
        rebuild ? mesh.rebuildEdges() : mesh.buildEdgesFromFaces();
        // The three sides of the departed quad stay in the mesh, so there are still 4 + 3 = 7
        // edges.
        ASSERT_EQ(mesh.edges.count, 7);
        for (const Edge* edge : mesh.edges) {
            EXPECT_FALSE(edge->faces.contains(gone));
            // Four edges have one face and three have none, so all of them are borders.
            EXPECT_TRUE(edge->hasFlag(kBorder));
        }
        EXPECT_EQ(mesh.findEdge(mesh.vertices[2], mesh.vertices[5])->faces.count, 0);
        EXPECT_EQ(mesh.findEdge(mesh.vertices[1], mesh.vertices[4])->faces.count, 1);
        // Returns the quad to the mesh, which otherwise would no longer list it when it goes out
        // of scope.
        mesh.faces.count = 2;
    }
}

// With no faces to derive from, the edges stay the same objects and the change counter goes up by
// exactly one.
TEST(InnerShapeEdges, RebuildWithoutFacesOnlyMarksTheChange)
{
    InnerShape mesh;
    Vertex* a = addVertex(mesh, 0, 0, 0);
    Vertex* b = addVertex(mesh, 1, 0, 0);
    Edge* edge = ObjectPool<Edge>::create(a, b);
    mesh.addEdge(edge);
    const int before = mesh.changeCounter;
    mesh.rebuildEdges();
    EXPECT_EQ(mesh.changeCounter, before + 1);
    ASSERT_EQ(mesh.edges.count, 1);
    EXPECT_EQ(mesh.edges[0], edge);
}

TEST(InnerShapeEdges, RebuildReplacesFaceEdgesAndHandsTheOldOnesOver)
{
    InnerShape mesh;
    buildNonManifoldEdge(mesh);
    // A copy of the pointers, as the mesh's own array is refilled by the rebuild.
    Array<Edge*> old(mesh.edges);
    DroppedElements dropped;
    mesh.rebuildEdges(&dropped);
    EXPECT_EQ(mesh.edges.count, 7);
    // As many edges are dropped as there were before, so every old edge was replaced, even where
    // the new one has the same ends.
    EXPECT_EQ(dropped.count, old.count);
    // The old edges are still held by the dropped list, so a new edge cannot reuse the address of
    // one, and comparing pointers is meaningful.
    for (const Edge* edge : mesh.edges)
        EXPECT_FALSE(old.contains(const_cast<Edge*>(edge)));
    const Edge* spine = mesh.findEdge(mesh.vertices[0], mesh.vertices[1]);
    EXPECT_EQ(spine->faces.count, 3);
    // Three faces meet here. Only fewer than two make a border, so this edge is none.
    EXPECT_FALSE(spine->hasFlag(kBorder));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    for (Geometry* element : dropped)
        element->recycle();
}

// A hole is stored as a Face inside its owner, but its sides must name the owner, because that is
// the face in the mesh's list.
TEST(InnerShapeEdges, HoleSidesListTheOwningFace)
{
    for (const bool rebuild : {false, true}) {
        InnerShape mesh;
        const float outline[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        // The inner loop runs clockwise, against the outline.
        const float inner[4][2] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
        for (const auto& p : outline)
            addVertex(mesh, p[0], p[1], 0);
        for (const auto& p : inner)
            addVertex(mesh, p[0], p[1], 0);
        Face* face = addFace(mesh, {0, 1, 2, 3});
        Array<Vertex*> holeLoop;
        for (int i = 4; i < 8; ++i)
            holeLoop.append(mesh.vertices[i]);
        face->holes.append(Face(holeLoop));
        rebuild ? mesh.rebuildEdges() : mesh.buildEdgesFromFaces();
        // Four sides of the outline and four of the hole; the two loops have no vertex in common.
        ASSERT_EQ(mesh.edges.count, 8);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        for (const FaceCorner& corner : face->holes[0].corners) {
            ASSERT_EQ(corner.edge->faces.count, 1);
            EXPECT_EQ(corner.edge->faces[0], face);
        }
    }
}
