/*
 * Builds small grids, cubes and cylinder sides and asks InnerShape which elements belong together:
 * conversions between vertices, edges and faces, borders and islands, regions, loops and mirror
 * pairs. Each test has its own mesh, made from vertices, then faces, then the edges derived from
 * those faces. Expected counts follow from the shape and from the order in which the builders
 * number their elements. Results go into arrays passed by the caller, and some are filled
 * beforehand to show that existing entries are not listed twice.
 */
#include "core/InnerShape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;

namespace {

// The side of a cylinder of n segments about the z axis, quads facing out.
void buildCylinderSide(InnerShape& mesh, int n)
{
    for (int i = 0; i < n; ++i) {
        const float angle = 2 * 3.14159265f * float(i) / float(n);
        addVertex(mesh, std::cos(angle), std::sin(angle), 0);
        addVertex(mesh, std::cos(angle), std::sin(angle), 1);
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the side: with n = 40 the last quad is 78, 0, 1, 79 and shares an edge
        // with the first.
        const int j = (i + 1) % n;
        addFace(mesh, {2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
    }
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

} // namespace

TEST(InnerShapeQueries, VerticesOfFacesListEachVertexOnceWithHoles)
{
    InnerShape mesh;
    buildGrid(mesh, 2);
    Array<Vertex*> out;
    out.append(mesh.vertices[0]);
    // Vertex 0 is already listed and is also a corner of face 0, so it keeps its place and is not
    // added again: two quads sharing two vertices give 4 + 2 = 6.
    verticesOfFaces(listOf({mesh.faces[0], mesh.faces[1]}), out);
    ASSERT_EQ(out.count, 6);
    const int expected[6] = {0, 1, 4, 3, 2, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], mesh.vertices[expected[i]]);

    Face* face = mesh.faces[3];
    Array<Vertex*> holeLoop;
    holeLoop.append(addVertex(mesh, 1.2f, 1.2f, 0));
    holeLoop.append(addVertex(mesh, 1.4f, 1.6f, 0));
    holeLoop.append(addVertex(mesh, 1.6f, 1.2f, 0));
    face->holes.append(Face(holeLoop));
    Array<Vertex*> withHole;
    verticesOfFaces(listOf({face}), withHole);
    EXPECT_EQ(withHole.count, 7);
}

TEST(InnerShapeQueries, EdgeAndVertexConversions)
{
    InnerShape mesh;
    buildCube(mesh);
    Array<Edge*> edges;
    edgesOfFaces(listOf({mesh.faces[0], mesh.faces[2]}), edges);
    EXPECT_EQ(edges.count, 7);
    Array<Vertex*> ends;
    verticesOfEdges(edges, ends);
    EXPECT_EQ(ends.count, 6);

    Array<Face*> around;
    mesh.facesOfVertices(listOf({mesh.vertices[0]}), around);
    EXPECT_EQ(around.count, 3);
    Array<Edge*> touching;
    touching.append(mesh.edges[5]);
    mesh.edgesTouchingVertices(touching, listOf({mesh.vertices[0], mesh.vertices[6]}));
    // Vertices 0 and 6 have no common edge, so three edges at each make six; the edge put in
    // beforehand is one of them.
    EXPECT_EQ(touching.count, 6);

    EXPECT_NE(mesh.findEdge(mesh.vertices[1], mesh.vertices[0]), nullptr);
    EXPECT_EQ(mesh.findEdge(mesh.vertices[0], mesh.vertices[6]), nullptr);
    Edge* shared = mesh.faces[0]->corners[0].edge;
    EXPECT_EQ(otherFaceOfEdge(mesh.faces[0], shared)->corners.count, 4);
    EXPECT_NE(otherFaceOfEdge(mesh.faces[0], shared), mesh.faces[0]);
    EXPECT_FALSE(mesh.hasEdgeWithoutFaces());

    mesh.buildVertexFaceLists();
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_EQ(vertex->faces.count, 3);
    mesh.freeVertexLists();
    EXPECT_EQ(mesh.vertices[0]->faces.items, nullptr);
}

TEST(InnerShapeQueries, BorderEdgesOfFaceSets)
{
    struct Case {
        bool openBox;
        bool allFaces;
        int borders;
    };
    // The border depends on the list, not the mesh: a single face of a closed cube has four border
    // edges.
    for (const Case& c : {Case{false, true, 0}, Case{false, false, 4}, Case{true, true, 4}}) {
        InnerShape mesh;
        c.openBox ? buildOpenBox(mesh) : buildCube(mesh);
        Array<Face*> list;
        c.allFaces ? list.assign(mesh.faces) : (void)list.append(mesh.faces[0]);
        Array<Edge*> out;
        mesh.borderEdgesOfFaces(out, list);
        EXPECT_EQ(out.count, c.borders);
    }
}

TEST(InnerShapeQueries, FacesTouchingAtAVertexAreSeparateIslands)
{
    InnerShape mesh;
    buildGrid(mesh, 2);
    Array<Array<Face*>> islands;
    // Faces 0 and 3 meet only at vertex 4. Face 1 shares an edge with both and joins them,
    // although it comes last in the list.
    splitFacesIntoIslands(listOf({mesh.faces[0], mesh.faces[3], mesh.faces[1]}), islands);
    ASSERT_EQ(islands.count, 1);
    EXPECT_EQ(islands[0].count, 3);
    islands.clear();
    splitFacesIntoIslands(listOf({mesh.faces[0], mesh.faces[3]}), islands);
    ASSERT_EQ(islands.count, 2);
    EXPECT_EQ(islands[0][0], mesh.faces[0]);
    EXPECT_EQ(islands[1][0], mesh.faces[3]);
}

TEST(InnerShapeQueries, RegionGrowsByTheAngleToTheSeedNotToTheNeighbour)
{
    InnerShape mesh;
    buildCylinderSide(mesh, 40); // 9 degrees between neighbours
    Array<Face*> region;
    // Measured from the seed, 27 degrees passes and 36 does not. Measured from neighbour to
    // neighbour, each step would be 9 degrees and all 40 quads would be taken.
    mesh.growFaceRegionByAngle(mesh.faces[10], 30, region);
    EXPECT_EQ(region.count, 7); // 0, 9, 18 and 27 degrees on either side
    for (const Face* face : region)
        EXPECT_GT(face->normal.dot(mesh.faces[10]->normal), std::cos(30 * 3.14159265f / 180));

    InnerShape flat;
    buildGrid(flat, 200);
    Array<Face*> whole;
    flat.growFaceRegionByAngle(flat.faces[500], 1, whole);
    EXPECT_EQ(whole.count, flat.faces.count);
}

TEST(InnerShapeQueries, LoopStepsThroughQuads)
{
    InnerShape mesh;
    buildGrid(mesh, 3);
    Vertex* centre = mesh.vertices[5]; // (1, 1)
    Edge* left = mesh.findEdge(mesh.vertices[4], centre);
    Edge* right = mesh.findEdge(centre, mesh.vertices[6]);
    EXPECT_EQ(mesh.oppositeEdgeAtVertex(left, centre), right);
    EXPECT_EQ(mesh.oppositeEdgeAtVertex(right, centre), left);

    // nextLoopEdge is static and gets its connectivity from these lists, so each edge is entered
    // under both its ends.
    Array<Array<Edge*>> lists;
    lists.resize(mesh.vertices.count);
    for (Edge* edge : mesh.edges) {
        lists[edge->vertex1->index].append(edge);
        lists[edge->vertex2->index].append(edge);
    }
    EXPECT_EQ(InnerShape::nextLoopEdge(lists, left, centre->index), right);
    // Vertex 4 is on the border and has three edges, so none continues the loop there.
    EXPECT_EQ(InnerShape::nextLoopEdge(lists, left, mesh.vertices[4]->index), nullptr);
}

TEST(InnerShapeQueries, VertexMarksSpreadOverConnectedEdgesOnly)
{
    InnerShape mesh;
    buildCube(mesh);
    InnerShape second;
    buildCube(second);
    mesh.absorbMesh(second);
    // Clearing after the absorb gives all 16 vertices the mark 0; the second cube holds 8 to 15.
    mesh.clearVertexMarks();
    mesh.vertices[9]->number = 7;
    EXPECT_TRUE(mesh.spreadVertexMark(7));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mesh.vertices[i]->number, i >= 8 ? 7 : 0);
    EXPECT_FALSE(mesh.spreadVertexMark(7));
}

TEST(InnerShapeQueries, MirrorPartnersExtendListsAndPairFaces)
{
    InnerShape mesh;
    // Two quads mirrored across x = 0 sharing no vertex: 0-3 on the left, 4-7 right.
    const float left[4][2] = {{-1, 0}, {-2, 0}, {-2, 1}, {-1, 1}};
    for (const auto& p : left)
        addVertex(mesh, p[0], p[1], 0);
    for (const auto& p : left)
        addVertex(mesh, -p[0], p[1], 0);
    Face* a = addFace(mesh, {0, 1, 2, 3});
    // The mirror image of a is 4, 5, 6, 7. Listing it backwards keeps both quads facing the same
    // way, so pairing must walk the two faces in opposite directions.
    Face* b = addFace(mesh, {7, 6, 5, 4});
    mesh.buildEdgesFromFaces();
    mesh.vertices[0]->mirrorPartner = mesh.vertices[4];
    mesh.vertices[1]->mirrorPartner = mesh.vertices[5];
    // The given edge needs partners at both ends: 0-4 and 1-5 fix where the walk starts and which
    // way it runs.
    mesh.pairFaceVertices(a, b, mesh.findEdge(mesh.vertices[0], mesh.vertices[1]));
    EXPECT_EQ(mesh.vertices[2]->mirrorPartner, mesh.vertices[6]);
    EXPECT_EQ(mesh.vertices[3]->mirrorPartner, mesh.vertices[7]);
    EXPECT_EQ(mesh.vertices[7]->mirrorPartner, mesh.vertices[3]);

    Array<Vertex*> list = listOf({mesh.vertices[2], mesh.vertices[6], mesh.vertices[3]});
    // Vertices 2 and 6 are each other's partners and both listed, so only 7, the partner of 3, is
    // appended.
    mesh.extendVerticesByMirror(list);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list[3], mesh.vertices[7]);
}
