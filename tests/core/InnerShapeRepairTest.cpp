/*
 * Checks the operations that rewrite a mesh in place: ordering a curve, dissolving vertices,
 * cutting spikes out of faces, absorbing another mesh and replacing a vertex. Removal shifts the
 * positions in the element arrays, so the tests take pointers to the elements they follow before
 * the call. Where a DroppedElements list is passed, removed elements are handed over in it and
 * stay usable for comparison until the test recycles them. The checks look at both sides of a
 * change: what left the arrays, and that the remaining edges and corners no longer refer to it.
 */
#include "core/InnerShape.h"
#include "core/Vertex.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

using namespace mesh_fixtures;

namespace {

// Adds an edge that no face uses, as curves and dangling edges need; a and b are positions in
// mesh.vertices at the time of the call.
Edge* addEdge(InnerShape& mesh, int a, int b)
{
    Edge* edge = ObjectPool<Edge>::create(mesh.vertices[a], mesh.vertices[b]);
    mesh.addEdge(edge);
    return edge;
}

Array<Vertex*> listOf(std::initializer_list<Vertex*> items)
{
    Array<Vertex*> list;
    for (Vertex* item : items)
        list.append(item);
    return list;
}

// Two pentagons whose shared side runs 1, 6, 2 through the vertex v = 6.
void buildPentagonsSharingAKnee(InnerShape& mesh)
{
    // Vertex 6 lies halfway between 1 and 2 and has just two edges, each used by both faces. The
    // pentagons have 5 + 5 - 2 = 8 edges in all.
    const float p[7][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 2, 0 }, { 2, 1 }, { 1, 0.5f } };
    for (const auto& q : p)
        addVertex(mesh, q[0], q[1], 0);
    addFace(mesh, {0, 1, 6, 2, 3});
    addFace(mesh, {1, 4, 5, 2, 6});
    mesh.buildEdgesFromFaces();
}

} // namespace

TEST(InnerShapeRepair, OrderCurveChainWalksAnOpenChainFromItsFirstEnd)
{
    InnerShape mesh;
    for (int i = 0; i < 4; ++i)
        addVertex(mesh, float(i), 0, 0);
    // Chain 2 - 0 - 3 - 1, edges given out of order.
    Edge* e03 = addEdge(mesh, 0, 3);
    Edge* e31 = addEdge(mesh, 3, 1);
    Edge* e20 = addEdge(mesh, 2, 0);
    // The call reorders mesh.vertices itself, so the old numbering survives only in this copy.
    Vertex* v[4] = {mesh.vertices[0], mesh.vertices[1], mesh.vertices[2], mesh.vertices[3]};
    // Both 1 and 2 are ends. Starting from 1, the walk gives 1, 3, 0, 2, and edge i then joins
    // vertices i and i + 1.
    mesh.orderCurveChain();
    // Vertex 1 is the first vertex in array order with one edge.
    ASSERT_EQ(mesh.vertices.count, 4);
    EXPECT_EQ(mesh.vertices[0], v[1]);
    EXPECT_EQ(mesh.vertices[1], v[3]);
    EXPECT_EQ(mesh.vertices[2], v[0]);
    EXPECT_EQ(mesh.vertices[3], v[2]);
    EXPECT_EQ(mesh.edges[0], e31);
    EXPECT_EQ(mesh.edges[1], e03);
    EXPECT_EQ(mesh.edges[2], e20);
}

TEST(InnerShapeRepair, OrderCurveChainGivesAClosedLoopInLoopOrder)
{
    InnerShape mesh;
    for (int i = 0; i < 5; ++i)
        addVertex(mesh, float(i), float(i * i), 0);
    // Loop 0 - 2 - 4 - 1 - 3 - 0.
    addEdge(mesh, 0, 2);
    addEdge(mesh, 1, 3);
    addEdge(mesh, 4, 1);
    addEdge(mesh, 3, 0);
    addEdge(mesh, 2, 4);
    Array<Vertex*> original(mesh.vertices);
    mesh.orderCurveChain();
    // With no end to start from, the walk begins at vertex 0. Of its two neighbours, 2 and 3, it
    // goes to 2, whose edge was added first.
    const int expected[5] = {0, 2, 4, 1, 3};
    ASSERT_EQ(mesh.vertices.count, 5);
    ASSERT_EQ(mesh.edges.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mesh.vertices[i], original[expected[i]]);
        // The wrap covers the closing edge: for i = 4 it must lead from vertex 3 back to vertex 0.
        EXPECT_EQ(mesh.edges[i]->otherVertex(mesh.vertices[i]), mesh.vertices[(i + 1) % 5]);
    }
}

TEST(InnerShapeRepair, OrderCurveChainLeavesMeshesWithFaces)
{
    InnerShape mesh;
    buildCube(mesh);
    Array<Edge*> edges(mesh.edges);
    const int before = mesh.changeCounter;
    mesh.orderCurveChain();
    // The counter goes up even though the order of the edges is left alone.
    EXPECT_EQ(mesh.changeCounter, before + 1);
    for (int i = 0; i < edges.count; ++i)
        EXPECT_EQ(mesh.edges[i], edges[i]);
}

TEST(InnerShapeRepair, DissolvingAVertexBetweenTwoPentagonsLeavesTwoQuads)
{
    InnerShape mesh;
    buildPentagonsSharingAKnee(mesh);
    Vertex* v = mesh.vertices[6];
    DroppedElements dropped;
    mesh.dissolveVertices(listOf({v}), &dropped);
    EXPECT_EQ(mesh.vertices.count, 6);
    EXPECT_FALSE(mesh.vertices.contains(v));
    ASSERT_EQ(mesh.faces.count, 2);
    EXPECT_EQ(mesh.faces[0]->corners.count, 4);
    EXPECT_EQ(mesh.faces[1]->corners.count, 4);
    // The two edges at v become one, so 8 edges become 7 and each pentagon loses one corner.
    EXPECT_EQ(mesh.edges.count, 7);
    // Positions 1 and 2 still name the same vertices, because v was the last in the array.
    const Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[2]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->faces.count, 2);
    ASSERT_EQ(dropped.count, 2); // the vertex and its second edge, for the caller
    EXPECT_TRUE(dropped.contains(v));
    for (const Edge* edge : mesh.edges)
        EXPECT_FALSE(edge->hasVertex(v));
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(InnerShapeRepair, VerticesPairedWithADissolvedVertexLoseTheirPartner)
{
    InnerShape mesh;
    buildPentagonsSharingAKnee(mesh);
    Vertex* v = mesh.vertices[6];
    mesh.noteMirrorPartners();
    v->mirrorPartner = mesh.vertices[3];
    mesh.vertices[3]->mirrorPartner = v;
    // The partner of v is vertex 3, so following v's own link would not find vertex 0. Any vertex
    // that points at v has to be cleared, or it would keep a pointer to a recycled element.
    mesh.vertices[0]->mirrorPartner = v; // one way, as a later pairing may leave it
    DroppedElements dropped;
    mesh.dissolveVertices(listOf({v}), &dropped);
    ASSERT_FALSE(mesh.vertices.contains(v));
    EXPECT_EQ(mesh.vertices[3]->mirrorPartner, nullptr);
    EXPECT_EQ(mesh.vertices[0]->mirrorPartner, nullptr);
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(InnerShapeRepair, DissolveLeavesVerticesItCannotRemoveCleanly)
{
    InnerShape mesh;
    buildCube(mesh); // three edges at every vertex
    // A copy, so that the list of vertices to dissolve is not the array the call may shrink.
    Array<Vertex*> all(mesh.vertices);
    mesh.dissolveVertices(all);
    EXPECT_EQ(mesh.vertices.count, 8);
    EXPECT_EQ(mesh.faces.count, 6);

    // Two edges used by different faces: a two-cornered face on one, and a
    // spike b-v-b of a larger face on the other. Dissolving would leave the
    // larger face on a removed vertex and a removed edge.
    InnerShape spiked;
    const float p[5][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}};
    for (const auto& q : p)
        addVertex(spiked, q[0], q[1], 0);
    addFace(spiked, {1, 0});
    Face* other = addFace(spiked, {2, 1, 2, 3, 4});
    spiked.buildEdgesFromFaces();
    Vertex* middle = spiked.vertices[1];
    spiked.dissolveVertices(listOf({middle}));
    EXPECT_TRUE(spiked.vertices.contains(middle));
    // The two-cornered face goes even though the vertex stays. That moves the larger face to
    // position 0, which is why it is followed by pointer.
    ASSERT_EQ(spiked.faces.count, 1);
    for (const FaceCorner& corner : other->corners) {
        EXPECT_TRUE(spiked.vertices.contains(corner.vertex));
        EXPECT_TRUE(spiked.edges.contains(corner.edge));
    }
}

TEST(InnerShapeRepair, DissolveMergesTheTwoLooseEdgesOfAVertex)
{
    InnerShape curve;
    for (int i = 0; i < 3; ++i)
        addVertex(curve, float(i), 0, 0);
    addEdge(curve, 0, 1);
    addEdge(curve, 1, 2);
    Vertex* first = curve.vertices[0];
    Vertex* last = curve.vertices[2];
    // Vertex 1 has no faces, only the edges 0-1 and 1-2; they merge into one edge from 0 to 2.
    curve.dissolveVertices(listOf({curve.vertices[1]}));
    EXPECT_EQ(curve.vertices.count, 2);
    ASSERT_EQ(curve.edges.count, 1);
    EXPECT_TRUE(curve.edges[0]->hasVertex(first));
    EXPECT_TRUE(curve.edges[0]->hasVertex(last));
}

TEST(InnerShapeRepair, DissolveRemovesLonelyVerticesAndDanglingEdges)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 2, 0, 0);
    addEdge(mesh, 1, 2);
    Vertex* keep = mesh.vertices[2];
    mesh.dissolveVertices(listOf({mesh.vertices[0], mesh.vertices[1]}));
    ASSERT_EQ(mesh.vertices.count, 1);
    // Vertex 2 loses its only edge along with vertex 1 but stays, since it was not in the list.
    EXPECT_EQ(mesh.vertices[0], keep);
    EXPECT_EQ(mesh.edges.count, 0);
}

TEST(InnerShapeRepair, RemoveFaceSpikesCutsOutAndBackRuns)
{
    InnerShape mesh;
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};
    for (const auto& q : p)
        addVertex(mesh, q[0], q[1], 0);
    // a-b-c-b-d: c (2) is a tip on the edge b-c.
    Face* face = addFace(mesh, {0, 1, 2, 1, 3});
    mesh.buildEdgesFromFaces();
    Vertex* tip = mesh.vertices[2];
    Edge* spike = mesh.findEdge(mesh.vertices[1], tip);
    // A corner's edge leads to the next corner, so corner 1 holds the edge from b out to c, and
    // corner 2 the same edge back.
    ASSERT_EQ(face->corners[1].edge, spike);
    DroppedElements dropped;
    mesh.removeFaceSpikes(face, &dropped);
    ASSERT_EQ(face->corners.count, 3);
    EXPECT_EQ(face->corners[0].vertex, mesh.vertices[0]);
    EXPECT_EQ(face->corners[1].vertex, mesh.vertices[1]);
    // This is d, formerly vertex 3, which moved down when the tip left the array. The corners c
    // and the second b are gone.
    EXPECT_EQ(face->corners[2].vertex, mesh.vertices[2]);
    EXPECT_FALSE(mesh.vertices.contains(tip));
    EXPECT_FALSE(mesh.edges.contains(spike));
    EXPECT_EQ(dropped.count, 2);
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(InnerShapeRepair, SpikeTipsThatAnotherFaceUsesStay)
{
    InnerShape mesh;
    const float p[5][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (const auto& q : p)
        addVertex(mesh, q[0], q[1], 0);
    Face* face = addFace(mesh, {0, 1, 2, 1, 3});
    // This triangle has the side 2-1, so it uses both the tip and the spike edge. The first face
    // still shrinks to three corners.
    addFace(mesh, {1, 4, 2});
    mesh.buildEdgesFromFaces();
    Vertex* tip = mesh.vertices[2];
    Edge* spike = mesh.findEdge(mesh.vertices[1], tip);
    mesh.removeFaceSpikes(face);
    EXPECT_EQ(face->corners.count, 3);
    EXPECT_TRUE(mesh.vertices.contains(tip));
    EXPECT_TRUE(mesh.edges.contains(spike));
}

TEST(InnerShapeRepair, AbsorbMeshTakesOverTheOtherMeshsElements)
{
    InnerShape mesh;
    buildCube(mesh);
    // Taken from the pool because absorbMesh gives the emptied mesh back to it, as the free count
    // shows; other must not be used after that.
    InnerShape* other = ObjectPool<InnerShape>::create();
    buildFan(*other, 3);
    const int freeMeshes = ObjectPool<InnerShape>::freeCount();
    mesh.absorbMesh(*other);
    EXPECT_EQ(ObjectPool<InnerShape>::freeCount(), freeMeshes + 1);
    EXPECT_EQ(mesh.vertices.count, 13);
    EXPECT_EQ(mesh.faces.count, 9);
    EXPECT_EQ(mesh.edges.count, 12 + 7);

    // Absorbing itself must change nothing, neither doubling the elements nor emptying the mesh.
    mesh.absorbMesh(mesh);
    EXPECT_EQ(mesh.vertices.count, 13);
    EXPECT_EQ(mesh.faces.count, 9);
}

TEST(InnerShapeRepair, ReplaceVertexRewritesEdgesAndCorners)
{
    InnerShape mesh;
    buildCube(mesh);
    Vertex* old = mesh.vertices[0];
    Vertex* fresh = addVertex(mesh, -2, -2, -2);
    mesh.replaceVertex(old, fresh);
    for (const Edge* edge : mesh.edges)
        EXPECT_FALSE(edge->hasVertex(old));
    int corners = 0;
    for (const Face* face : mesh.faces)
        for (const FaceCorner& corner : face->corners) {
            EXPECT_NE(corner.vertex, old);
            corners += corner.vertex == fresh ? 1 : 0;
        }
    // Three cube faces meet at the old vertex, so three corners move to the new one. The old
    // vertex stays in the mesh, with no edge or corner using it.
    EXPECT_EQ(corners, 3);
    EXPECT_TRUE(mesh.vertices.contains(old));
}
