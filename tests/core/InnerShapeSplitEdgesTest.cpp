// Splitting edges into both neighbouring loops, and spreading ring signs.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <vector>

using mesh_fixtures::addFace;
using mesh_fixtures::addVertex;

namespace {

std::vector<Vertex*> loopVertices(const Face& loop)
{
    std::vector<Vertex*> out;
    for (const FaceCorner& corner : loop.corners)
        out.push_back(corner.vertex);
    return out;
}

// The vertex must be in the loop, because the index is used without a check. The result refers
// into the loop's corner array, so read it before the loop is changed again.
const FaceCorner& cornerOf(const Face& loop, const Vertex* vertex)
{
    return loop.corners[loop.cornerIndexOfVertex(vertex)];
}

// Two unit quads side by side sharing the edge 1 -> 4; every corner's u, v
// is its position, so halved coordinates are easy to read.
struct TwoQuads {
    InnerShape mesh;
    Face* left;
    Face* right;
    Edge* shared;

    TwoQuads()
    {
        // Vertices 0, 1, 2 run along the bottom and 3, 4, 5 along the top. Both faces turn the
        // same way, so the left one walks the shared edge from 1 to 4 and the right one from 4 to
        // 1.
        const float xy[6][2] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } };
        for (const auto& p : xy)
            addVertex(mesh, p[0], p[1], 0);
        left = addFace(mesh, { 0, 1, 4, 3 });
        right = addFace(mesh, { 1, 2, 5, 4 });
        mesh.buildEdgesFromFaces();
        for (Face* face : mesh.faces)
            for (FaceCorner& corner : face->corners) {
                corner.u = corner.vertex->x;
                corner.v = corner.vertex->y;
            }
        shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
    }
};

} // namespace

TEST(InnerShapeSplitEdges, TwoVerticesGoInNearestFirstOnBothSides)
{
    TwoQuads q;
    Vertex* a = q.mesh.vertices[1];
    Vertex* b = q.mesh.vertices[4];
    ASSERT_EQ(q.shared->vertex1, a);
    Vertex* near = ObjectPool<Vertex>::create(1.0f, 0.25f, 0.0f);
    Vertex* far = ObjectPool<Vertex>::create(1.0f, 0.75f, 0.0f);
    const int edgesBefore = q.mesh.edges.count;

    q.mesh.splitEdgeAtVertices(q.shared, listOf<Vertex>({ far, near }));

    EXPECT_EQ(q.mesh.edges.count, edgesBefore + 2);
    EXPECT_EQ(q.mesh.vertices.count, 8);
    Vertex* const* v = q.mesh.vertices.items;
    EXPECT_EQ(loopVertices(*q.left), (std::vector<Vertex*> { v[0], a, near, far, b, v[3] }));
    // The right face meets the edge as its closing side, from b back to a, so the new corners come
    // after b at the end of the loop and in reverse.
    EXPECT_EQ(loopVertices(*q.right), (std::vector<Vertex*> { v[1], v[2], v[5], b, far, near }));
    // The edge object itself survives as the last piece, far to b; the two added edges are a to
    // near and near to far.
    EXPECT_EQ(q.shared->vertex1, far);
    EXPECT_EQ(q.shared->vertex2, b);
    EXPECT_TRUE(mesh_invariants::holds(q.mesh));

    // Each pass halves between its neighbours: near between a and b, far
    // between near and b.
    for (const Face* face : { q.left, q.right }) {
        // near lies at y 0.25 but gets v (0 + 1) / 2 = 0.5, and far then gets (0.5 + 1) / 2 =
        // 0.75: the coordinates come from halving, not from the position along the edge.
        EXPECT_FLOAT_EQ(cornerOf(*face, near).v, 0.5f);
        EXPECT_FLOAT_EQ(cornerOf(*face, far).v, 0.75f);
        EXPECT_FLOAT_EQ(cornerOf(*face, a).v, 0.0f);
        EXPECT_FLOAT_EQ(cornerOf(*face, b).v, 1.0f);
    }
}

TEST(InnerShapeSplitEdges, PiecesKeepTheLineFlagsButNotTheSelection)
{
    TwoQuads q;
    q.shared->setFlag(kCrease);
    q.shared->setFlag(kDiagonal);
    q.shared->setFlag(kSelected);
    Vertex* middle = ObjectPool<Vertex>::create(1.0f, 0.5f, 0.0f);

    q.mesh.splitEdgeAtVertices(q.shared, listOf<Vertex>({ middle }));

    // The old edge object now runs from middle to vertex 4, so the piece at vertex 1 is the new
    // one, whose flags had to be carried over.
    Edge* piece = q.mesh.findEdge(q.mesh.vertices[1], middle);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->hasFlag(kCrease));
    EXPECT_TRUE(piece->hasFlag(kDiagonal));
    EXPECT_FALSE(piece->isSelected());
    EXPECT_FALSE(piece->hasFlag(kBorder));
}

TEST(InnerShapeSplitEdges, EndsRepeatsAndEmptyListsAddNothing)
{
    struct Case {
        const char* name;
        bool withNew;
        bool withEnds;
        bool repeated;
        int addedEdges;
    };
    const Case cases[] = {
        { "empty list", false, false, false, 0 },
        { "only the edge's own ends", false, true, false, 0 },
        { "one vertex listed twice", true, false, true, 1 },
        { "a vertex between the ends", true, true, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoQuads q;
        Array<Vertex*> list;
        if (c.withEnds) {
            list.append(q.shared->vertex1);
            list.append(q.shared->vertex2);
        }
        if (c.withNew) {
            Vertex* middle = ObjectPool<Vertex>::create(1.0f, 0.5f, 0.0f);
            list.append(middle);
            if (c.repeated)
                list.append(middle);
        }
        const int edgesBefore = q.mesh.edges.count;
        q.mesh.splitEdgeAtVertices(q.shared, list);
        // Ends and repeats are skipped: the last case passes three vertices but only middle cuts
        // the edge, giving one more edge and one more corner in the left face.
        EXPECT_EQ(q.mesh.edges.count, edgesBefore + c.addedEdges);
        EXPECT_EQ(q.left->corners.count, 4 + c.addedEdges);
        EXPECT_TRUE(mesh_invariants::holds(q.mesh));
    }
}

TEST(InnerShapeSplitEdges, AVertexAlreadyInTheMeshIsNotAddedAgain)
{
    TwoQuads q;
    Vertex* middle = addVertex(q.mesh, 1.0f, 0.5f, 0.0f);
    q.mesh.splitEdgeAtVertices(q.shared, listOf<Vertex>({ middle }));
    EXPECT_EQ(q.mesh.vertices.count, 7);
    EXPECT_TRUE(mesh_invariants::holds(q.mesh));
}

TEST(InnerShapeSplitEdges, AnEdgeOnAHoleIsSplitInTheHoleLoop)
{
    InnerShape mesh;
    const float xy[8][2] = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 1, 1 }, { 1, 3 }, { 3, 3 }, { 3, 1 } };
    for (const auto& p : xy)
        addVertex(mesh, p[0], p[1], 0);
    Face* face = addFace(mesh, { 0, 1, 2, 3 });
    face->holes.append(
        Face(listOf<Vertex>({ mesh.vertices[4], mesh.vertices[5], mesh.vertices[6], mesh.vertices[7] })));
    // The hole has to be in place first, so that its sides get edges too and findEdge can return
    // one.
    mesh.buildEdgesFromFaces();
    Edge* side = mesh.findEdge(mesh.vertices[4], mesh.vertices[5]);
    // The ends are kept here because the split moves the edge's vertex1 to the last new vertex.
    Vertex* a = side->vertex1;
    Vertex* b = side->vertex2;
    Vertex* first = ObjectPool<Vertex>::create(1.0f, 1.5f, 0.0f);
    Vertex* second = ObjectPool<Vertex>::create(1.0f, 2.5f, 0.0f);

    mesh.splitEdgeAtVertices(side, listOf<Vertex>({ second, first }));

    EXPECT_EQ(face->corners.count, 4);
    ASSERT_EQ(face->holes.count, 1);
    const Face& hole = face->holes[0];
    EXPECT_EQ(hole.corners.count, 6);
    const int at = hole.cornerIndexOfVertex(a);
    EXPECT_EQ(hole.corners[(at + 1) % 6].vertex, a == mesh.vertices[4] ? first : second);
    EXPECT_EQ(hole.corners[(at + 3) % 6].vertex, b);
    // Every piece names the face again, not the hole it was worked in.
    for (const Vertex* end : { first, second }) {
        // One new vertex is joined to a and the other to b, so the lookup from a is tried first
        // and the one to b catches the rest.
        Edge* piece = mesh.findEdge(a, end) ? mesh.findEdge(a, end) : mesh.findEdge(end, b);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->faces.count, 1);
        EXPECT_EQ(piece->faces[0], face);
    }
    EXPECT_TRUE(mesh_invariants::holds(mesh));
}

// A strip of quads along x; its rungs (the edges across it) form a ring.
// Every other rung is turned round, so the signs have something to undo.
TEST(InnerShapeSplitEdges, RingSignsMakeEveryRungPointTheSameWayEvenOnALongRing)
{
    for (const int quads : { 3, 20000 }) {
        SCOPED_TRACE(quads);
        InnerShape mesh;
        for (int i = 0; i <= quads; ++i) {
            addVertex(mesh, float(i), 0, 0);
            addVertex(mesh, float(i), 1, 0);
        }
        for (int i = 0; i < quads; ++i)
            mesh.addFace(ObjectPool<Face>::create(
                mesh.vertices[2 * i], mesh.vertices[2 * i + 2], mesh.vertices[2 * i + 3], mesh.vertices[2 * i + 1]));
        mesh.buildEdgesFromFaces();
        Array<Edge*> rungs;
        // Quad i's last side is rung i; the last quad's second side closes the strip.
        for (int i = 0; i <= quads; ++i) {
            // Side 3 of quad i runs between vertices 2i + 1 and 2i, which is the rung at x = i.
            // Side 1 runs between 2i + 2 and 2i + 3, so on the last quad it gives the rung at x =
            // quads.
            Edge* rung = i < quads ? mesh.faces[i]->corners[3].edge : mesh.faces[quads - 1]->corners[1].edge;
            if (i % 2 == 1)
                std::swap(rung->vertex1, rung->vertex2);
            rungs.append(rung);
        }
        // Here -2 marks edges outside the ring, 0 a rung without a sign yet and 1 the rung the
        // walk starts from.
        mesh.setEdgeMarks(-2);
        for (Edge* rung : rungs)
            rung->number = 0;
        rungs[0]->number = 1;

        mesh.propagateRingSigns(rungs[0]);

        // A sign times the rung's direction in y gives the way it points after correction, so 1 *
        // 1 and -1 * -1 agree. With the start still at 1 or -1, a rung left at 0 yields 0 and
        // fails to match.
        const float reference = float(rungs[0]->number) * (rungs[0]->vertex2->y - rungs[0]->vertex1->y);
        int agreeing = 0;
        for (const Edge* rung : rungs)
            agreeing += float(rung->number) * (rung->vertex2->y - rung->vertex1->y) == reference ? 1 : 0;
        EXPECT_EQ(agreeing, rungs.count);
        int untouched = 0;
        for (const Edge* edge : mesh.edges)
            untouched += edge->number == -2 ? 1 : 0;
        // With 3 quads there are 10 edges, 4 of them rungs, so the 6 sides along the strip must
        // still hold -2.
        EXPECT_EQ(untouched, mesh.edges.count - rungs.count);
    }
}

// Many vertices given farthest first still go in nearest first, on both
// sides, without a search per vertex (this would crawl if it were quadratic).
TEST(InnerShapeSplitEdges, ManyVerticesGoInInOnePass)
{
    TwoQuads q;
    Vertex* a = q.mesh.vertices[1];
    Vertex* b = q.mesh.vertices[4];
    const int n = 40000;
    Array<Vertex*> list;
    // The heights i / (n + 1) stay strictly between 0 and 1, so none falls on an end. list[0] is
    // nearest to b and list[n - 1] nearest to a.
    for (int i = n; i >= 1; --i)
        list.append(ObjectPool<Vertex>::create(1.0f, float(i) / float(n + 1), 0.0f));
    const int edgesBefore = q.mesh.edges.count;

    q.mesh.splitEdgeAtVertices(q.shared, list);

    EXPECT_EQ(q.mesh.edges.count, edgesBefore + n);
    EXPECT_EQ(q.mesh.vertices.count, 6 + n);
    ASSERT_EQ(q.left->corners.count, 4 + n);
    ASSERT_EQ(q.right->corners.count, 4 + n);
    for (int i = 0; i < n; ++i) {
        // On the left a is corner 1, so the new vertices start at corner 2 with list[n - 1]; on
        // the right b is corner 3, so they start at corner 4 with list[0].
        EXPECT_EQ(q.left->corners[2 + i].vertex, list[n - 1 - i]);
        EXPECT_EQ(q.right->corners[4 + i].vertex, list[i]);
    }
    EXPECT_EQ(q.left->corners[1].vertex, a);
    EXPECT_EQ(q.left->corners[2 + n].vertex, b);
    for (const Face* face : { q.left, q.right })
        for (int i = 0; i < face->corners.count; ++i) {
            const FaceCorner& corner = face->corners[i];
            const Vertex* next = face->corners[(i + 1) % face->corners.count].vertex;
            // Each corner's edge must lead to the next corner, with the last wrapping to the
            // first. ASSERT stops at the first break instead of reporting up to 80008 of them.
            ASSERT_TRUE(corner.edge->hasVertex(corner.vertex) && corner.edge->hasVertex(next));
        }
}
