// Closing border loops with one face along the shortest way round.
#include "core/FillHoles.h"
#include "core/ObjectPool.h"
#include "core/WorkCounters.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

using namespace mesh_fixtures;

namespace {

// The n x n grid without the quad at (column, row).
void buildGridWithGap(InnerShape& mesh, int n, int column, int row)
{
    addGrid(mesh, n);
    Face* gap = mesh.faces[row * n + column];
    mesh.faces.removeFirst(gap);
    gap->recycle();
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

FillHoleOptions atMost(int sides)
{
    FillHoleOptions options;
    options.maxSides = sides;
    return options;
}

Vertex* at(const InnerShape& mesh, int n, int column, int row)
{
    return mesh.vertices[row * (n + 1) + column];
}

// A gap of two quads side by side in a 4 x 4 grid, split by a loose edge
// down the middle; answers the gap's left side.
Edge* buildGapSplitByALooseEdge(InnerShape& mesh, int mode)
{
    addGrid(mesh, 4);
    for (Face* gap : { mesh.faces[5], mesh.faces[6] }) {
        mesh.faces.removeFirst(gap);
        gap->recycle();
    }
    mesh.addEdge(ObjectPool<Edge>::create(at(mesh, 4, 2, 1), at(mesh, 4, 2, 2)));
    mesh.buildEdgesFromFaces();
    mesh.setShadingMode(mode);
    mesh.renewNormals();
    return mesh.findEdge(at(mesh, 4, 1, 1), at(mesh, 4, 1, 2));
}

// The mesh element by element in list order, elements named by position:
// corners with their edges, edges with their faces and border flags, the
// normals to the bit, and whether every element sits at its index.
std::string describeFilled(const InnerShape& mesh)
{
    std::ostringstream out;
    auto bits = [&out](const Point3D& p) {
        char text[64];
        snprintf(text, sizeof text, " (%a %a %a)", p.x, p.y, p.z);
        out << text;
    };
    for (int i = 0; i < mesh.faces.count; ++i) {
        const Face* face = mesh.faces[i];
        out << "face" << (face->index == i ? "" : " stale");
        for (const FaceCorner& corner : face->corners)
            out << ' ' << mesh.vertices.indexOf(corner.vertex) << '/' << mesh.edges.indexOf(corner.edge) << '('
                << corner.u << ',' << corner.v << ')';
        bits(face->normal);
        out << '\n';
    }
    for (int i = 0; i < mesh.edges.count; ++i) {
        const Edge* edge = mesh.edges[i];
        out << "edge" << (edge->index == i ? "" : " stale") << ' ' << mesh.vertices.indexOf(edge->vertex1) << '-'
            << mesh.vertices.indexOf(edge->vertex2) << (edge->hasFlag(kBorder) ? " border" : "") << ':';
        for (Face* face : edge->faces)
            out << ' ' << mesh.faces.indexOf(face);
        out << '\n';
    }
    for (int i = 0; i < mesh.vertices.count; ++i) {
        out << "vertex" << (mesh.vertices[i]->index == i ? "" : " stale");
        bits(mesh.vertices[i]->normalVector());
        out << '\n';
    }
    return out.str();
}

} // namespace

TEST(FillHoles, AGapInAGridTakesOneQuadFromAnyOfItsSides)
{
    const int sides[4][4] = { { 1, 1, 2, 1 }, { 2, 1, 2, 2 }, { 2, 2, 1, 2 }, { 1, 2, 1, 1 } };
    for (const auto& side : sides) {
        InnerShape mesh;
        buildGridWithGap(mesh, 3, 1, 1);
        Edge* edge = mesh.findEdge(at(mesh, 3, side[0], side[1]), at(mesh, 3, side[2], side[3]));
        ASSERT_NE(edge, nullptr);
        ASSERT_EQ(edge->faces.count, 1);

        EXPECT_FALSE(canFillHole(mesh, edge, atMost(3)));
        EXPECT_FALSE(fillHole(mesh, edge, atMost(3)));
        EXPECT_EQ(mesh.faces.count, 8);

        EXPECT_TRUE(canFillHole(mesh, edge, atMost(4)));
        EXPECT_TRUE(fillHole(mesh, edge));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 9);
        EXPECT_EQ(mesh.faces[8]->corners.count, 4);
        EXPECT_GT(mesh.faces[8]->normal.z, 0.99f) << "turned like the grid";
        EXPECT_EQ(edge->faces.count, 2);
    }
}

TEST(FillHoles, ALooseEdgeAcrossTheHoleIsAShortcut)
{
    InnerShape mesh;
    Edge* left = buildGapSplitByALooseEdge(mesh, kShadeFlat);

    EXPECT_TRUE(fillHole(mesh, left));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    EXPECT_EQ(mesh.faces.last()->corners.count, 4);
    EXPECT_EQ(mesh.findEdge(at(mesh, 4, 2, 1), at(mesh, 4, 2, 2))->faces.count, 1);
}

// The search reads a vertex's index to tell the mesh's vertices at once;
// where an edit left the indices stale it must still find the same way.
TEST(FillHoles, StaleVertexIndicesFindTheSameWayRound)
{
    const int staleIndex[] = { -1, 0, 1000 };
    for (int stale : staleIndex) {
        SCOPED_TRACE(stale);
        InnerShape mesh;
        buildGridWithGap(mesh, 3, 1, 1);
        for (Vertex* vertex : mesh.vertices)
            vertex->index = stale;
        Edge* edge = mesh.findEdge(at(mesh, 3, 1, 1), at(mesh, 3, 2, 1));
        EXPECT_FALSE(fillHole(mesh, edge, atMost(3)));
        EXPECT_TRUE(fillHole(mesh, edge));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        ASSERT_EQ(mesh.faces.count, 9);
        EXPECT_EQ(mesh.faces[8]->corners.count, 4);
        EXPECT_EQ(edge->faces.count, 2);
    }
}

// Where the fill derives the edges first, an edge the derivation finds
// twice goes to the caller's list when there is one, else it is recycled.
TEST(FillHoles, AnEdgeFoundTwiceIsHandedOverOrRecycled)
{
    for (const bool handOver : { false, true }) {
        SCOPED_TRACE(handOver);
        InnerShape mesh;
        buildGridWithGap(mesh, 3, 1, 1);
        // The second quad's side towards the first taken over by a second
        // edge of the same ends.
        FaceCorner& shared = mesh.faces[1]->corners[3];
        ASSERT_EQ(shared.edge, mesh.faces[0]->corners[1].edge);
        Edge* twin = ObjectPool<Edge>::create(shared.edge->vertex2, shared.edge->vertex1);
        mesh.addEdge(twin);
        shared.edge = twin;
        mesh.markChanged();

        DroppedElements dropped;
        FillHoleOptions options;
        options.dropped = handOver ? &dropped : nullptr;
        EXPECT_TRUE(fillHole(mesh, mesh.findEdge(at(mesh, 3, 1, 1), at(mesh, 3, 2, 1)), options));
        EXPECT_FALSE(mesh.edges.contains(twin));
        if (handOver) {
            ASSERT_EQ(dropped.count, 1);
            EXPECT_EQ(dropped[0], twin);
            EXPECT_TRUE(twin->hasFlag(kPooled)); // still the caller's, not recycled
            twin->recycle();
        } else {
            EXPECT_FALSE(twin->hasFlag(kPooled));
        }
    }
}

TEST(FillHoles, NoWayRoundOrNothingToAddIsRefused)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
    };
    const Case cases[] = {
        // The way round is the triangle itself: there is nothing to add.
        { "a lone triangle",
            [](InnerShape& m) {
                addVertex(m, 0, 0, 0);
                addVertex(m, 1, 0, 0);
                addVertex(m, 0, 1, 0);
                addFace(m, { 0, 1, 2 });
            } },
        { "a lone loose edge",
            [](InnerShape& m) {
                addVertex(m, 0, 0, 0);
                addVertex(m, 1, 0, 0);
                m.addEdge(ObjectPool<Edge>::create(m.vertices[0], m.vertices[1]));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        c.build(mesh);
        mesh.buildEdgesFromFaces();
        const int faces = mesh.faces.count;
        EXPECT_FALSE(canFillHole(mesh, mesh.edges[0]));
        EXPECT_FALSE(fillHole(mesh, mesh.edges[0]));
        EXPECT_EQ(mesh.faces.count, faces);
        EXPECT_EQ(mesh.edges.count, faces > 0 ? 3 : 1);
    }
    InnerShape other;
    buildGridWithGap(other, 3, 1, 1);
    InnerShape mesh;
    buildGrid(mesh, 1);
    EXPECT_FALSE(fillHole(mesh, other.edges[0])) << "an edge of another mesh";
    EXPECT_FALSE(fillHole(mesh, nullptr));
}

// A long border: the new face takes the mapping of the faces around it at
// every one of its forty corners.
TEST(FillHoles, ALargeFaceContinuesTheMappingAroundIt)
{
    const int n = 12;
    InnerShape mesh;
    addGrid(mesh, n);
    Array<Face*> kept;
    for (int i = 0; i < mesh.faces.count; ++i) {
        const int row = i / n;
        const int column = i % n;
        Face* face = mesh.faces[i];
        if (row == 0 || column == 0 || row == n - 1 || column == n - 1) {
            for (FaceCorner& corner : face->corners) {
                corner.u = corner.vertex->x / n;
                corner.v = corner.vertex->y / n;
            }
            kept.append(face);
        } else {
            face->recycle();
        }
    }
    mesh.faces = kept;
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();

    EXPECT_TRUE(fillHole(mesh, mesh.findEdge(at(mesh, n, 1, 1), at(mesh, n, 2, 1))));
    EXPECT_TRUE(mesh_invariants::holds(mesh));
    const Face* filled = mesh.faces.last();
    ASSERT_EQ(filled->corners.count, 4 * (n - 2));
    for (const FaceCorner& corner : filled->corners) {
        EXPECT_FLOAT_EQ(corner.u, corner.vertex->x / n);
        EXPECT_FLOAT_EQ(corner.v, corner.vertex->y / n);
    }
}

// Edges that stand derived are not derived again: the new face is joined to
// the sides of the hole. The mesh must come out as the derivation would
// leave it, element for element and to the bit, and still stand derived.
TEST(FillHoles, DerivedEdgesAreJoinedAsADerivationWouldJoinThem)
{
    struct Case {
        const char* name;
        std::function<Edge*(InnerShape&)> build; // answers the edge to fill from
    };
    const Case cases[] = {
        { "a gap in a grid",
            [](InnerShape& m) {
                buildGridWithGap(m, 3, 1, 1);
                return m.findEdge(at(m, 3, 2, 2), at(m, 3, 1, 2));
            } },
        { "a loose edge across the hole, smooth",
            [](InnerShape& m) { return buildGapSplitByALooseEdge(m, kShadeSmooth); } },
        { "a border of forty edges, smooth",
            [](InnerShape& m) {
                addGrid(m, 12);
                Array<Face*> ring;
                for (Face* face : m.faces) {
                    const Point3D centre = face->centroid();
                    if (centre.x < 1 || centre.y < 1 || centre.x > 11 || centre.y > 11)
                        ring.append(face);
                    else
                        face->recycle();
                }
                m.faces = ring;
                m.buildEdgesFromFaces();
                m.setShadingMode(kShadeSmooth);
                m.renewNormals();
                return m.findEdge(at(m, 12, 1, 1), at(m, 12, 2, 1));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape derived;
        InnerShape changed;
        Edge* fromDerived = c.build(derived);
        Edge* fromChanged = c.build(changed);
        ASSERT_TRUE(fromDerived && fromChanged);
        // A change since the derivation: filling derives the edges again.
        changed.markChanged();
        ASSERT_TRUE(derived.hasDerivedEdges());
        ASSERT_FALSE(changed.hasDerivedEdges());

        EXPECT_FALSE(fillHole(derived, fromDerived, atMost(3))) << "too many sides";
        EXPECT_TRUE(derived.hasDerivedEdges()) << "a refusal changes nothing";
        const int derivations = workCounters().edgeDerivations;
        EXPECT_TRUE(fillHole(derived, fromDerived));
        EXPECT_EQ(workCounters().edgeDerivations, derivations);
        EXPECT_TRUE(fillHole(changed, fromChanged));
        EXPECT_GT(workCounters().edgeDerivations, derivations);

        const std::string filled = describeFilled(derived);
        EXPECT_EQ(filled, describeFilled(changed));
        EXPECT_TRUE(derived.hasDerivedEdges());
        derived.buildEdgesFromFaces();
        EXPECT_EQ(describeFilled(derived), filled) << "a derivation finds nothing to change";
    }
}

// The sides of the faces the fills of several edges add, told before any
// is filled; where one fill would change the way of another, not told.
TEST(FillHoles, TheSidesOfSeveralFillsAreToldBeforehandWhereTheWaysStayApart)
{
    InnerShape mesh;
    addGrid(mesh, 5);
    // Gaps at (1, 1) and (3, 3) stay apart; (1, 1) and (2, 2) meet at a corner.
    Face* far = mesh.faces[3 * 5 + 3];
    Face* touching = mesh.faces[2 * 5 + 2];
    Face* first = mesh.faces[1 * 5 + 1];
    for (Face* gap : { first, far, touching }) {
        mesh.faces.removeFirst(gap);
        gap->recycle();
    }
    mesh.buildEdgesFromFaces();
    Edge* inFirst = mesh.findEdge(at(mesh, 5, 1, 1), at(mesh, 5, 2, 1));
    Edge* alsoInFirst = mesh.findEdge(at(mesh, 5, 1, 2), at(mesh, 5, 1, 1));
    Edge* inFar = mesh.findEdge(at(mesh, 5, 3, 3), at(mesh, 5, 4, 3));
    Edge* inTouching = mesh.findEdge(at(mesh, 5, 3, 2), at(mesh, 5, 3, 3));

    Array<Edge*> sides;
    ASSERT_TRUE(holeSidesInTurn(mesh, listOf<Edge>({ inFirst, alsoInFirst, inFar }), sides));
    EXPECT_EQ(sides.count, 8) << "each hole once: the second edge's hole is closed by then";
    EXPECT_TRUE(sides.contains(inFirst) && sides.contains(alsoInFirst) && sides.contains(inFar));

    sides.clear();
    EXPECT_FALSE(holeSidesInTurn(mesh, listOf<Edge>({ inFirst, inTouching }), sides));

    // The way round a lone triangle is covered by the triangle: the fill is
    // refused and the way stays open for a search after it.
    InnerShape triangle;
    addVertex(triangle, 0, 0, 0);
    addVertex(triangle, 1, 0, 0);
    addVertex(triangle, 0, 1, 0);
    addFace(triangle, { 0, 1, 2 });
    triangle.buildEdgesFromFaces();
    sides.clear();
    EXPECT_TRUE(holeSidesInTurn(triangle, listOf<Edge>({ triangle.edges[0] }), sides));
    EXPECT_FALSE(holeSidesInTurn(triangle, listOf<Edge>({ triangle.edges[0], triangle.edges[1] }), sides));
}
