// Bridging border loops and chains with quads, and faces by removing them.
#include "core/InnerShape.h"
#include "core/WorkCounters.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace mesh_fixtures;

namespace {

// An n x m grid of unit quads at height z, facing +z or, flipped, -z.
void addSheet(InnerShape& mesh, int n, int m, float z, bool flipped)
{
    const int base = mesh.vertices.count;
    for (int row = 0; row <= m; ++row)
        for (int column = 0; column <= n; ++column)
            addVertex(mesh, float(column), float(row), z);
    for (int row = 0; row < m; ++row)
        for (int column = 0; column < n; ++column) {
            const int a = base + row * (n + 1) + column;
            Array<Vertex*> loop = listOf({mesh.vertices[a], mesh.vertices[a + 1], mesh.vertices[a + n + 2],
                                          mesh.vertices[a + n + 1]});
            Face* face = ObjectPool<Face>::create(loop);
            if (flipped)
                face->reverse();
            mesh.addFace(face);
        }
}

// A lower sheet facing down at z = 0 under an upper one facing up at z = 1,
// with edges and normals.
void stackSheets(InnerShape& mesh, int lowerN, int lowerM, int upperN, int upperM)
{
    addSheet(mesh, lowerN, lowerM, 0, true);
    addSheet(mesh, upperN, upperM, 1, false);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

Array<Edge*> borderEdges(const InnerShape& mesh)
{
    Array<Edge*> border;
    for (Edge* edge : mesh.edges)
        if (edge->faces.count == 1)
            border.append(edge);
    return border;
}

// Edges (ends, crease, border, face count) and faces (corners with their
// texture coordinates), in list order.
std::string describeEdgesAndFaces(const InnerShape& mesh)
{
    std::string text;
    char item[64];
    for (const Edge* edge : mesh.edges) {
        snprintf(item, sizeof item, "e%d-%d%s%s/%d ", mesh.vertices.indexOf(edge->vertex1),
            mesh.vertices.indexOf(edge->vertex2), edge->hasFlag(kCrease) ? "c" : "", edge->hasFlag(kBorder) ? "b" : "",
            edge->faces.count);
        text += item;
    }
    for (const Face* face : mesh.faces) {
        text += "\nf";
        for (const FaceCorner& corner : face->corners) {
            snprintf(item, sizeof item, " %d(%g,%g)", mesh.vertices.indexOf(corner.vertex), corner.u, corner.v);
            text += item;
        }
    }
    return text;
}

} // namespace

TEST(InnerShapeBridge, LoopsBridgeWithOneQuadPerEdgeOfTheShorter)
{
    struct Case {
        const char* name;
        int n, m;  // the upper sheet; the lower one is 2 x 2 (eight border edges)
        int quads, leftOver;  // leftOver: lower sheet sides without a bridge face
    };
    const Case cases[] = {{"eight and eight", 2, 2, 8, 0}, {"eight and six", 2, 1, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        stackSheets(mesh, 2, 2, c.n, c.m);
        const int faces = mesh.faces.count;

        EXPECT_TRUE(mesh.bridgeEdges(borderEdges(mesh)));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.faces.count, faces + c.quads);
        int unbridged = 0;
        for (const Edge* edge : borderEdges(mesh))
            unbridged += edge->vertex1->z == 0 && edge->vertex2->z == 0 ? 1 : 0;
        EXPECT_EQ(unbridged, c.leftOver);
        for (int i = faces; i < mesh.faces.count; ++i) {
            const Face* quad = mesh.faces[i];
            ASSERT_EQ(quad->corners.count, 4);
            int low = 0;
            for (const FaceCorner& corner : quad->corners)
                low += corner.vertex->z == 0 ? 1 : 0;
            EXPECT_EQ(low, 2) << "each quad spans the gap";
        }
    }
}

TEST(InnerShapeBridge, OpenChainsPairEndWithEnd)
{
    InnerShape mesh;
    addSheet(mesh, 3, 1, 0, false);
    addSheet(mesh, 3, 1, 2, false);
    mesh.buildEdgesFromFaces();
    // The y = 0 sides of both sheets: two chains of three edges.
    Array<Edge*> chains;
    for (Edge* edge : mesh.edges)
        if (edge->vertex1->y == 0 && edge->vertex2->y == 0)
            chains.append(edge);
    ASSERT_EQ(chains.count, 6);

    EXPECT_TRUE(mesh.bridgeEdges(chains));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    ASSERT_EQ(mesh.faces.count, 9);
    for (int i = 6; i < 9; ++i) {
        std::set<float> low;
        std::set<float> high;
        for (const FaceCorner& corner : mesh.faces[i]->corners) {
            EXPECT_EQ(corner.vertex->y, 0);
            (corner.vertex->z == 0 ? low : high).insert(corner.vertex->x);
        }
        EXPECT_EQ(low.size(), 2u);
        EXPECT_EQ(low, high) << "each quad stands straight across the gap";
    }
}

TEST(InnerShapeBridge, FacesAreReplacedByTheBandBetweenThem)
{
    InnerShape mesh;
    stackSheets(mesh, 3, 3, 3, 3);
    Face* lower = mesh.faces[4];
    Face* upper = mesh.faces[13];

    EXPECT_TRUE(mesh.canBridgeFaces(lower, upper));
    const std::set<Geometry*> before = elementsOf(mesh);
    DroppedElements dropped;
    EXPECT_TRUE(mesh.bridgeFaces(lower, upper, &dropped));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.count, 18 - 2 + 4);
    EXPECT_EQ(mesh.vertices.count, 32);
    EXPECT_EQ(borderEdges(mesh).count, 24);
    // An undo record keeps the removed faces to bring them back.
    EXPECT_EQ(std::set<Geometry*>(dropped.begin(), dropped.end()), elementsGone(before, mesh));
    EXPECT_EQ(dropped.count, 2);
    for (Geometry* element : dropped)
        element->recycle();
}

TEST(InnerShapeBridge, ARefusedBridgeChangesNothing)
{
    {
        SCOPED_TRACE("one group of edges");
        InnerShape mesh;
        buildGrid(mesh, 2);
        for (Edge* edge : mesh.edges)
            edge->setFlag(kSelected);
        EXPECT_FALSE(mesh.canBridgeEdges(borderEdges(mesh)));
        EXPECT_FALSE(mesh.bridgeEdges(borderEdges(mesh)));
        EXPECT_EQ(mesh.faces.count, 4);
        for (const Edge* edge : mesh.edges)
            EXPECT_TRUE(edge->hasFlag(kSelected));
    }
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        int a, b;
    };
    const Case cases[] = {
        // Neighbouring faces leave one border run, not two.
        {"neighbouring faces of a cube", [](InnerShape& m) { buildCube(m); }, 0, 2},
        // Two lone quads leave no sides at all.
        {"two lone quads", [](InnerShape& m) { addSheet(m, 1, 1, 0, true); addSheet(m, 1, 1, 1, false); }, 0, 1},
        {"a face with itself", [](InnerShape& m) { buildCube(m); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        c.build(mesh);
        mesh.buildEdgesFromFaces();
        const int vertices = mesh.vertices.count;
        const int edges = mesh.edges.count;
        const int faces = mesh.faces.count;
        EXPECT_FALSE(mesh.canBridgeFaces(mesh.faces[c.a], mesh.faces[c.b]));
        EXPECT_FALSE(mesh.bridgeFaces(mesh.faces[c.a], mesh.faces[c.b]));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.vertices.count, vertices);
        EXPECT_EQ(mesh.edges.count, edges);
        EXPECT_EQ(mesh.faces.count, faces);
    }
}

// The band is appended as one batch; it must come out as the quads added one
// by one did: the same faces and corners, edges in the same order with the
// same flags, and texture coordinates taken across a seam the same way.
TEST(InnerShapeBridge, TheBandIsTheOneQuadsAddedOneByOneMade)
{
    InnerShape mesh;
    stackSheets(mesh, 2, 2, 2, 1);
    for (int i = 0; i < mesh.faces.count; ++i)
        for (FaceCorner& corner : mesh.faces[i]->corners) {
            corner.u = corner.vertex->x / 4 + (i % 2 == 1 ? 0.5f : 0);
            corner.v = corner.vertex->y / 4;
        }
    for (int i = 0; i < mesh.edges.count; i += 3)
        mesh.edges[i]->setFlag(kCrease);

    EXPECT_TRUE(mesh.bridgeEdges(borderEdges(mesh)));
    EXPECT_EQ(describeEdgesAndFaces(mesh),
        "e3-4c/2 e4-1/2 e1-0/2 e0-3c/2 e4-5/2 e5-2b/1 e2-1cb/1 e6-7/2 e7-4/2 e3-6c/2 e7-8/2 e8-5/2 e9-10c/2 "
        "e10-13/2 e13-12/2 e12-9c/2 e10-11/2 e11-14/2 e14-13c/2 e1-10b/1 e9-0/2 e3-12/2 e6-13/2 e7-14/2 e8-11/2 "
        "e5-10b/1 "
        "\nf 3(0,0.25) 4(0.25,0.25) 1(0.25,0) 0(0,0)"
        "\nf 4(0.75,0.25) 5(1,0.25) 2(1,0) 1(0.75,0)"
        "\nf 6(0,0.5) 7(0.25,0.5) 4(0.25,0.25) 3(0,0.25)"
        "\nf 7(0.75,0.5) 8(1,0.5) 5(1,0.25) 4(0.75,0.25)"
        "\nf 9(0,0) 10(0.25,0) 13(0.25,0.25) 12(0,0.25)"
        "\nf 10(0.75,0) 11(1,0) 14(1,0.25) 13(0.75,0.25)"
        "\nf 0(0,0) 1(0.25,0) 10(0.25,0) 9(0,0)"
        "\nf 12(0,0.25) 3(0,0.25) 0(0,0) 9(0,0)"
        "\nf 13(0.25,0.25) 6(0,0.5) 3(0,0.25) 12(0,0.25)"
        "\nf 14(1,0.25) 7(0.25,0.5) 6(0,0.5) 13(0.75,0.25)"
        "\nf 11(1,0) 8(1,0.5) 7(0.25,0.5) 14(1,0.25)"
        "\nf 10(0.75,0) 5(1,0.25) 8(1,0.5) 11(1,0)");
}

// Every quad of a long band joins the edges where it stands; the mesh's
// edges are derived once for the whole band, not once per quad.
TEST(InnerShapeBridge, ALongBandDerivesTheEdgesOnce)
{
    InnerShape mesh;
    stackSheets(mesh, 100, 1, 100, 1);
    const int faces = mesh.faces.count;
    const int derivationsBefore = workCounters().edgeDerivations;

    EXPECT_TRUE(mesh.bridgeEdges(borderEdges(mesh)));
    EXPECT_LE(workCounters().edgeDerivations - derivationsBefore, 1);
    EXPECT_EQ(mesh.faces.count, faces + 202);
    EXPECT_TRUE(borderEdges(mesh).isEmpty()) << "the band closes both loops";
    EXPECT_TRUE(mesh_invariants::holds(mesh));
}
