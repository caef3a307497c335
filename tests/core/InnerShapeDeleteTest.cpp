/*
 * Deletes faces, edges and vertices from small meshes with known counts, and from grids of about
 * 100,000 faces, then checks what is left. A typical test adds vertices and faces, builds the
 * edges from them, picks its elements by index or by their ends, deletes them and compares counts,
 * surviving objects and references. Holes have to be appended before the edges are built, so that
 * their sides get edges too. Where a list for dropped elements is passed, the removed elements
 * land in it and the test recycles them itself.
 */
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/MeshMembership.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

using namespace mesh_fixtures;
using mesh_membership::refersOnlyToMembers;
using mesh_membership::sound;

namespace {

void expectCounts(const InnerShape& mesh, int vertices, int edges, int faces)
{
    EXPECT_EQ(mesh.vertices.count, vertices);
    EXPECT_EQ(mesh.edges.count, edges);
    EXPECT_EQ(mesh.faces.count, faces);
}

// Counts by the flag and not by the number of faces on an edge, so a delete that leaves the flags
// out of date shows up as a wrong count.
int borderEdges(const InnerShape& mesh)
{
    int found = 0;
    for (const Edge* edge : mesh.edges)
        found += edge->hasFlag(kBorder) ? 1 : 0;
    return found;
}

// Vertex of the n x n unit grid at (column, row).
Vertex* gridVertex(const InnerShape& mesh, int n, int column, int row)
{
    // Vertices lie row by row with n + 1 in each: for n = 2 the centre (1, 1) is 1 * 3 + 1 = 4.
    return mesh.vertices[row * (n + 1) + column];
}

// A row of quads between y = 0 and y = 1, edges not built.
void buildStrip(InnerShape& mesh, int quads)
{
    // The lower row takes indices 0 to quads and the upper row goes on from quads + 1. With two
    // quads the first is 0, 1, 4, 3 and the second 1, 2, 5, 4, both counterclockwise. Callers can
    // still move vertices or reverse faces before they build the edges.
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column <= quads; ++column)
            addVertex(mesh, float(column), float(row), 0);
    for (int i = 0; i < quads; ++i)
        addFace(mesh, { i, i + 1, i + quads + 2, i + quads + 1 });
}

// Finds edges by their ends without a search of the edge array per lookup.
class EdgeFinder {
public:
    // Each pair is stored with the lower address first, so an edge is found from either end. The
    // map is a snapshot: it doesn't follow later changes to the mesh, and an edge deleted since
    // would still be returned.
    explicit EdgeFinder(const InnerShape& mesh)
    {
        for (Edge* edge : mesh.edges)
            byEnds[{ std::min(edge->vertex1, edge->vertex2), std::max(edge->vertex1, edge->vertex2) }] = edge;
    }
    Edge* operator()(Vertex* a, Vertex* b) const
    {
        // The ends must be ordered just as in the constructor, or half the lookups would miss.
        const auto found = byEnds.find({ std::min(a, b), std::max(a, b) });
        return found == byEnds.end() ? nullptr : found->second;
    }

private:
    std::map<std::pair<Vertex*, Vertex*>, Edge*> byEnds;
};

// Recycles whatever an operation handed back.
void recycleAll(DroppedElements& dropped)
{
    // An element must be in the list only once, as it is recycled for each entry. Clearing
    // afterwards keeps the recycled pointers from being used again.
    for (Geometry* element : dropped)
        element->recycle();
    dropped.clear();
}

} // namespace

TEST(InnerShapeDelete, DeletingFacesRemovesWhatIsLeftWithoutAFace)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        std::set<int> doomed;
        int vertices, edges, faces, borders;
    };
    // An edge goes only when its last face goes. A cube that loses one face therefore keeps all 12
    // edges, and the four round the gap become borders. The middle quad of the 3x3 grid likewise
    // leaves 12 outer and 4 inner borders, 16 in all. A vertex that had no face to begin with
    // stays, which gives the 9 in the second case.
    const Case cases[] = {
        { "one face of a cube", [](InnerShape& m) { buildCube(m); }, { 1 }, 8, 12, 5, 4 },
        { "one face of a cube beside a loose vertex",
            [](InnerShape& m) {
                buildCube(m);
                addVertex(m, 3, 3, 3);
            },
            { 1 }, 9, 12, 5, 4 },
        { "both quads of a sheet",
            [](InnerShape& m) {
                // The second face is a triangle that touches the quad only at vertex 0, so this
                // vertex may go only because both faces do.
                buildGrid(m, 1);
                addVertex(m, 5, 5, 5);
                addVertex(m, 6, 6, 6);
                addFace(m, { 4, 5, 0 });
                m.buildEdgesFromFaces();
            },
            { 0, 1 }, 0, 0, 0, 0 },
        { "middle quad of a 3x3 grid", [](InnerShape& m) { buildGrid(m, 3); }, { 4 }, 16, 24, 8, 16 },
        { "a whole grid", [](InnerShape& m) { buildGrid(m, 2); }, { 0, 1, 2, 3 }, 0, 0, 0, 0 },
        { "nothing", [](InnerShape& m) { buildCube(m); }, {}, 8, 12, 6, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        c.build(mesh);
        Array<Face*> list;
        // Pointers are gathered before anything is deleted, since the indices may shift once faces
        // go.
        for (int i : c.doomed)
            list.append(mesh.faces[i]);
        mesh.deleteFaces(list);
        EXPECT_TRUE(sound(mesh));
        expectCounts(mesh, c.vertices, c.edges, c.faces);
        EXPECT_EQ(borderEdges(mesh), c.borders);
    }
}

TEST(InnerShapeDelete, LooseEdgesSurviveDeletedFacesButGoWhenListed)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    Vertex* a = addVertex(mesh, 5, 0, 0);
    Vertex* b = addVertex(mesh, 6, 0, 0);
    Edge* loose = ObjectPool<Edge>::create(a, b);
    mesh.addEdge(loose);
    // This edge ties a corner of the quad to a, so that corner has to outlive the quad.
    Edge* touching = ObjectPool<Edge>::create(mesh.vertices[0], a);
    mesh.addEdge(touching);
    mesh.renumberElements();

    mesh.deleteFaces(listOf({ mesh.faces[0] }));
    EXPECT_TRUE(sound(mesh));
    // The quad takes its four edges and three of its corners along. Corner 0, a and b remain, held
    // by the two loose edges.
    expectCounts(mesh, 3, 2, 0);

    // b goes with the loose edge; a stays on the other loose edge.
    mesh.deleteEdges(listOf({ loose }));
    EXPECT_TRUE(sound(mesh));
    expectCounts(mesh, 2, 1, 0);
    EXPECT_EQ(mesh.edges[0], touching);
}

TEST(InnerShapeDelete, DeletingTheSharedEdgeOfTwoQuadsGivesAHexagonKeepingItsUvs)
{
    for (bool opposite : { false, true }) {
        SCOPED_TRACE(opposite ? "opposite winding" : "same winding");
        InnerShape mesh;
        buildStrip(mesh, 2);
        // Turned round, the second quad runs along the shared edge in the same direction as the
        // first, so the merge has to flip one loop before joining them.
        if (opposite)
            mesh.faces[1]->reverse();
        mesh.buildEdgesFromFaces();
        for (Face* face : mesh.faces)
            for (FaceCorner& corner : face->corners) {
                // The UVs are computed from the position, so after the merge each corner can be
                // checked against its own vertex, whatever order the corners end up in.
                corner.u = corner.vertex->x * 0.5f;
                corner.v = corner.vertex->y * 0.25f;
            }
        Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
        ASSERT_NE(shared, nullptr);

        DroppedElements dropped;
        mesh.deleteEdges(listOf({ shared }), &dropped);
        EXPECT_TRUE(sound(mesh));
        // Seven edges less the shared one leave six. Its two ends stay as corners although they
        // now lie on straight sides.
        expectCounts(mesh, 6, 6, 1);
        ASSERT_EQ(mesh.faces[0]->corners.count, 6);
        for (const FaceCorner& corner : mesh.faces[0]->corners) {
            EXPECT_FLOAT_EQ(corner.u, corner.vertex->x * 0.5f);
            EXPECT_FLOAT_EQ(corner.v, corner.vertex->y * 0.25f);
        }
        EXPECT_EQ(borderEdges(mesh), 6);
        EXPECT_EQ(dropped.count, 2); // the shared edge and the absorbed face
        recycleAll(dropped);
    }
}

TEST(InnerShapeDelete, DeletingEdgesMergesOrRemovesByWhatLiesOnEitherSide)
{
    struct Case {
        const char* name;
        int n; // grid size
        int column, row, dir; // edge from (column, row) right (dir 0) or up (dir 1)
        int vertices, edges, faces;
    };
    // A 2x2 grid has 9 vertices, 12 edges and 4 faces. Its bottom left border edge takes the
    // corner quad along, and with it the left side and the corner vertex, which no other face
    // uses: 8, 10 and 3. The interior edge only joins two quads, so no vertex is lost.
    const Case cases[] = {
        // A border edge takes its face along; the other sides of that face become borders.
        { "border edge of a 2x2 grid", 2, 0, 0, 0, 8, 10, 3 },
        { "interior edge of a 2x2 grid", 2, 1, 0, 1, 9, 11, 3 },
        { "border edge of a single quad", 1, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        buildGrid(mesh, c.n);
        Vertex* from = gridVertex(mesh, c.n, c.column, c.row);
        // The comparisons add 0 or 1, so the far end is one column on for dir 0 and one row up for
        // dir 1.
        Vertex* to = gridVertex(mesh, c.n, c.column + (c.dir == 0), c.row + (c.dir == 1));
        mesh.deleteEdges(listOf({ mesh.findEdge(from, to) }));
        EXPECT_TRUE(sound(mesh));
        expectCounts(mesh, c.vertices, c.edges, c.faces);
    }
}

TEST(InnerShapeDelete, RefusedEdgesChangeNothing)
{
    InnerShape mesh;
    buildNonManifoldEdge(mesh);
    InnerShape other;
    buildGrid(other, 1);
    Edge* shared = mesh.findEdge(mesh.vertices[0], mesh.vertices[1]);
    ASSERT_EQ(shared->faces.count, 3);

    // Two reasons to refuse in one list: an edge with three faces, which has no single pair to
    // merge, and an edge that belongs to another mesh.
    mesh.deleteEdges(listOf({ shared, other.edges[0] }));
    mesh.deleteFaces(listOf({ other.faces[0] }));
    mesh.deleteVertices(listOf({ other.vertices[0] }));
    EXPECT_TRUE(sound(mesh));
    expectCounts(mesh, 5, 7, 3);
    EXPECT_EQ(shared->faces.count, 3);
    EXPECT_TRUE(sound(other));
    expectCounts(other, 4, 4, 1);
}

TEST(InnerShapeDelete, AnEdgeJoiningAnIslandToItsFaceLeavesTheIslandAsAHole)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0); // a
    addVertex(mesh, 4, 0, 0);
    addVertex(mesh, 4, 4, 0);
    addVertex(mesh, 0, 4, 0);
    addVertex(mesh, 1, 1, 0); // p
    addVertex(mesh, 1, 3, 0);
    addVertex(mesh, 3, 3, 0);
    addVertex(mesh, 3, 1, 0);
    // The loop goes round the square, crosses to the island, goes round it the other way and
    // returns to vertex 4. The closing side runs back over the bridge, which is why vertices 0 and
    // 4 are listed twice.
    addFace(mesh, { 0, 1, 2, 3, 0, 4, 5, 6, 7, 4 });
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    Edge* bridge = mesh.findEdge(mesh.vertices[0], mesh.vertices[4]);
    // Both entries are the same face, which lies on either side of the bridge, so deleting it
    // splits one loop instead of merging two faces.
    ASSERT_EQ(bridge->faces.count, 2);

    mesh.deleteEdges(listOf({ bridge }));
    EXPECT_TRUE(sound(mesh));
    expectCounts(mesh, 8, 8, 1);
    const Face* face = mesh.faces[0];
    ASSERT_EQ(face->corners.count, 4);
    ASSERT_EQ(face->holes.count, 1);
    EXPECT_EQ(face->holes[0].corners.count, 4);
    // The outer square has to remain the outline; had the loops been swapped, the corners would
    // start on the island.
    EXPECT_EQ(face->corners[0].vertex, mesh.vertices[0]);
}

// A face whose loop runs out along a spur from corner 0 and back: deleting
// the spur's first edge cuts off a loop of two corners, which may never
// become the face's outer loop or stay as a hole, wherever the spur points.
TEST(InnerShapeDelete, DeletingTheEdgeIntoASpurTakesTheSpurAway)
{
    const struct {
        const char* name;
        float tipX, tipY;
    } cases[] = { { "spur pointing out", -2, -1 }, { "spur pointing in", 2, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, 4, 0, 0);
        addVertex(mesh, 4, 4, 0);
        addVertex(mesh, 0, 4, 0);
        addVertex(mesh, c.tipX / 2, c.tipY / 2, 0);
        addVertex(mesh, c.tipX, c.tipY, 0);
        // The loop goes 0, 4, 5 and back through 4 to 0. Without the edge between 0 and 4, only 4
        // and 5 are left on the cut-off part.
        addFace(mesh, { 0, 4, 5, 4, 0, 1, 2, 3 });
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
        Edge* intoSpur = mesh.findEdge(mesh.vertices[0], mesh.vertices[4]);
        ASSERT_EQ(intoSpur->faces.count, 2);

        DroppedElements dropped;
        mesh.deleteEdges(listOf({ intoSpur }), &dropped);
        EXPECT_TRUE(sound(mesh));
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        expectCounts(mesh, 4, 4, 1);
        ASSERT_EQ(mesh.faces.count, 1);
        EXPECT_EQ(mesh.faces[0]->corners.count, 4);
        EXPECT_EQ(mesh.faces[0]->holes.count, 0);
        // Two spur edges and the vertices 4 and 5; the face itself stays in the mesh.
        EXPECT_EQ(dropped.count, 4);
        recycleAll(dropped);
    }
}

TEST(InnerShapeDelete, AnEdgeOfAnEmptyHoleFillsTheHole)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 4, 0, 0);
    addVertex(mesh, 4, 4, 0);
    addVertex(mesh, 0, 4, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, 1, 3, 0);
    addVertex(mesh, 3, 3, 0);
    addVertex(mesh, 3, 1, 0);
    Face* face = addFace(mesh, { 0, 1, 2, 3 });
    // The hole runs clockwise, against the outline. Appending it stores a copy in the face, so
    // this local one isn't part of the mesh.
    Face hole(listOf({ mesh.vertices[4], mesh.vertices[5], mesh.vertices[6], mesh.vertices[7] }));
    face->holes.append(hole);
    mesh.buildEdgesFromFaces();

    // This edge has one face, like an edge of the outline, but here the face must survive. The
    // whole hole goes instead, with its four edges and four vertices.
    mesh.deleteEdges(listOf({ mesh.findEdge(mesh.vertices[4], mesh.vertices[5]) }));
    EXPECT_TRUE(sound(mesh));
    expectCounts(mesh, 4, 4, 1);
    EXPECT_EQ(mesh.faces[0]->holes.count, 0);
}

TEST(InnerShapeDelete, DeletedFaceInsideAHoleBringsItsOwnHoleAlong)
{
    // Outer face with a hole; a face fills the hole and has a hole of its own.
    InnerShape mesh;
    // Lower and upper coordinate of three nested squares. Their corners get the indices 0 to 3, 4
    // to 7 and 8 to 11, counterclockwise from the lower left.
    const float rings[3][2] = { { 0, 6 }, { 1, 5 }, { 2, 4 } };
    for (const auto& r : rings) {
        addVertex(mesh, r[0], r[0], 0);
        addVertex(mesh, r[1], r[0], 0);
        addVertex(mesh, r[1], r[1], 0);
        addVertex(mesh, r[0], r[1], 0);
    }
    Face* outer = addFace(mesh, { 0, 1, 2, 3 });
    outer->holes.append(Face(listOf({ mesh.vertices[4], mesh.vertices[7], mesh.vertices[6], mesh.vertices[5] })));
    Face* inner = addFace(mesh, { 4, 5, 6, 7 });
    inner->holes.append(Face(listOf({ mesh.vertices[8], mesh.vertices[11], mesh.vertices[10], mesh.vertices[9] })));
    mesh.buildEdgesFromFaces();

    // The edge lies between the outer face's hole and the inner face's outline, so the inner face
    // is absorbed and the hole it filled closes.
    mesh.deleteEdges(listOf({ mesh.findEdge(mesh.vertices[4], mesh.vertices[5]) }));
    EXPECT_TRUE(sound(mesh));
    ASSERT_EQ(mesh.faces.count, 1);
    EXPECT_EQ(mesh.faces[0], outer);
    bool innerHoleKept = false;
    // Looks for the hole by one of its vertices, so its place among the holes doesn't matter.
    for (const Face& hole : outer->holes)
        innerHoleKept = innerHoleKept || hole.cornerIndexOfVertex(mesh.vertices[8]) >= 0;
    EXPECT_TRUE(innerHoleKept);
}

TEST(InnerShapeDelete, AMergedFaceTakesTheAbsorbedFacesHole)
{
    InnerShape mesh;
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column <= 2; ++column)
            addVertex(mesh, 4.0f * float(column), 4.0f * float(row), 0);
    Face* left = addFace(mesh, { 0, 1, 4, 3 });
    Face* right = addFace(mesh, { 1, 2, 5, 4 });
    Vertex* ring[4]
        = { addVertex(mesh, 5, 1, 0), addVertex(mesh, 5, 3, 0), addVertex(mesh, 7, 3, 0), addVertex(mesh, 7, 1, 0) };
    right->holes.append(Face(listOf({ ring[0], ring[1], ring[2], ring[3] })));
    mesh.buildEdgesFromFaces();
    Edge* shared = mesh.findEdge(mesh.vertices[1], mesh.vertices[4]);
    // The first face of the shared edge is the one that survives the merge, which the check on the
    // remaining face relies on.
    ASSERT_EQ(shared->faces[0], left);

    mesh.deleteEdges(listOf({ shared }));
    EXPECT_TRUE(sound(mesh));
    ASSERT_EQ(mesh.faces.count, 1);
    EXPECT_EQ(mesh.faces[0], left);
    EXPECT_EQ(left->corners.count, 6);
    ASSERT_EQ(left->holes.count, 1);
    // The hole's edges pointed to the right face before. They have to name the left one now, or
    // they would refer to a face that has left the mesh.
    for (const FaceCorner& corner : left->holes[0].corners)
        EXPECT_TRUE(corner.edge->faces.count == 1 && corner.edge->faces[0] == left);
}

TEST(InnerShapeDelete, DeletingVerticesDissolvesOrMergesByValence)
{
    {
        SCOPED_TRACE("valence four in a grid");
        InnerShape mesh;
        buildGrid(mesh, 2);
        // The four edges at the centre go and the four quads become one face: 12 - 4 = 8 edges,
        // with the 8 outer vertices as corners.
        mesh.deleteVertices(listOf({ gridVertex(mesh, 2, 1, 1) }));
        EXPECT_TRUE(sound(mesh));
        expectCounts(mesh, 8, 8, 1);
        EXPECT_EQ(mesh.faces[0]->corners.count, 8);
    }
    {
        SCOPED_TRACE("middle of a straight border run");
        InnerShape mesh;
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, 1, 0, 0);
        addVertex(mesh, 2, 0, 0);
        addVertex(mesh, 2, 2, 0);
        addVertex(mesh, 0, 2, 0);
        addFace(mesh, { 0, 1, 2, 3, 4 });
        mesh.buildEdgesFromFaces();
        // With only two edges, the vertex is dissolved: its two sides become one and the face
        // stays, now with four corners.
        mesh.deleteVertices(listOf({ mesh.vertices[1] }));
        EXPECT_TRUE(sound(mesh));
        expectCounts(mesh, 4, 4, 1);
        EXPECT_EQ(mesh.faces[0]->corners.count, 4);
    }
    {
        SCOPED_TRACE("valence three on a border, and a lone vertex");
        InnerShape mesh;
        buildGrid(mesh, 2);
        Vertex* lone = addVertex(mesh, 9, 9, 9);
        // The grid vertex is in the middle of the bottom side. Both lower quads disappear and the
        // two upper ones remain. The lone vertex has no edge through which it could be reached, so
        // it has to be removed directly.
        mesh.deleteVertices(listOf({ gridVertex(mesh, 2, 1, 0), lone }));
        EXPECT_TRUE(sound(mesh));
        EXPECT_FALSE(mesh.vertices.contains(lone));
        EXPECT_EQ(mesh.faces.count, 2);
    }
}

TEST(InnerShapeDelete, DroppedElementsComeBackThroughTheList)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    // The elements are noted while the mesh is still complete: 4 vertices, 4 edges and 1 face.
    std::set<Geometry*> all;
    for (Vertex* vertex : mesh.vertices)
        all.insert(vertex);
    for (Edge* edge : mesh.edges)
        all.insert(edge);
    all.insert(mesh.faces[0]);
    DroppedElements dropped;
    // The first delete leaves the face in place with three corners, so the second still has a face
    // to remove. Both add to the same list.
    mesh.deleteVertices(listOf({ mesh.vertices[0] }), &dropped);
    mesh.deleteFaces(listOf({ mesh.faces[0] }), &dropped);
    expectCounts(mesh, 0, 0, 0);
    EXPECT_EQ(std::set<Geometry*>(dropped.begin(), dropped.end()), all);
    // The set comparison can't see repeats, so the count is checked as well: an element handed
    // back twice would be recycled twice. A newly made edge would also show, as a tenth element.
    EXPECT_EQ(dropped.count, int(all.size()));
    recycleAll(dropped);
}

TEST(InnerShapeDelete, DissolveStraightVerticesKeepsRealCorners)
{
    struct Case {
        float degrees;
        int corners;
    };
    // The limit lies between 177 and 178 degrees: a corner of 178 counts as straight and goes, one
    // of 177 stays.
    for (const Case& c : { Case { 178, 4 }, Case { 177, 5 }, Case { 180, 4 } }) {
        SCOPED_TRACE(c.degrees);
        InnerShape mesh;
        // The corner at (1, 0) between (0, 0) and a point at the given angle.
        const float radians = c.degrees * 3.14159265f / 180;
        // From (1, 0) one side points to the origin and the other at the given angle from it. At
        // 180 degrees the third vertex falls on (2, 0) and the side is exactly straight.
        addVertex(mesh, 0, 0, 0);
        addVertex(mesh, 1, 0, 0);
        addVertex(mesh, 1 - 1 * std::cos(radians), 1 * std::sin(radians), 0);
        addVertex(mesh, 2, 3, 0);
        addVertex(mesh, 0, 3, 0);
        addFace(mesh, { 0, 1, 2, 3, 4 });
        mesh.buildEdgesFromFaces();
        mesh.dissolveStraightVertices();
        EXPECT_TRUE(sound(mesh));
        EXPECT_EQ(mesh.faces[0]->corners.count, c.corners);
    }
}

TEST(InnerShapeDelete, WithSymmetryOnTheMirrorPartnersGoToo)
{
    InnerShape mesh;
    buildStrip(mesh, 2);
    // The strip now runs from x = -1 to x = 1, so the two quads mirror each other across x = 0.
    for (Vertex* vertex : mesh.vertices)
        vertex->x -= 1;
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    ASSERT_EQ(mesh.faces[0]->mirrorPartner, mesh.faces[1]);

    // Taken before the first delete empties the mesh. The pairs are then rebuilt, so that the
    // copy's elements are partnered among themselves.
    InnerShape copy(mesh);
    copy.setSymmetryOn(true);
    copy.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);

    // Only one quad is listed; its partner has to follow for the mesh to end up empty.
    mesh.deleteFaces(listOf({ mesh.faces[0] }));
    EXPECT_TRUE(sound(mesh));
    expectCounts(mesh, 0, 0, 0);

    // The outer border edge x = -1 and its partner x = 1 take both faces.
    copy.deleteEdges(listOf({ copy.findEdge(copy.vertices[0], copy.vertices[3]) }));
    EXPECT_TRUE(sound(copy));
    expectCounts(copy, 0, 0, 0);
}

TEST(InnerShapeDelete, PartnersOfDeletedElementsAreForgottenWithSymmetryOff)
{
    InnerShape mesh;
    buildStrip(mesh, 1);
    // Four vertices at x = 3 and 4, row by row, so the upper two are swapped in the face below to
    // go round the quad.
    for (int i = 0; i < 4; ++i)
        addVertex(mesh, float(i % 2) + 3, float(i / 2), 0);
    addFace(mesh, { 4, 5, 7, 6 });
    mesh.buildEdgesFromFaces();
    mesh.noteMirrorPartners();
    // The partners are set by hand and symmetry is never turned on here, so the second face goes
    // alone. What remains must not keep pointing at it or at its vertices.
    mesh.faces[0]->mirrorPartner = mesh.faces[1];
    mesh.faces[1]->mirrorPartner = mesh.faces[0];
    mesh.vertices[0]->mirrorPartner = mesh.vertices[4];
    mesh.vertices[4]->mirrorPartner = mesh.vertices[0];
    mesh.buildVertexFaceLists();
    mesh.deleteFaces(listOf({ mesh.faces[1] }));
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.faces[0]->mirrorPartner, nullptr);
    EXPECT_EQ(mesh.vertices[0]->mirrorPartner, nullptr);
}

TEST(InnerShapeDelete, BigSelectionsDeleteInLinearTime)
{
    // No time is measured here. At 317 * 317 = 100,489 faces, work that grew with the square of
    // the count would show as a very long run.
    const int n = 317; // just over 100,000 faces
    {
        SCOPED_TRACE("half the faces, as a checkerboard");
        InnerShape mesh;
        buildGrid(mesh, n);
        Array<Face*> half;
        // Face i lies in row i / n and column i % n. As n is odd, all four corner quads fall on
        // the deleted colour, and each takes the one vertex that no other quad uses. An even n
        // would break the count of 4 below.
        for (int i = 0; i < mesh.faces.count; ++i)
            if (((i / n) + (i % n)) % 2 == 0)
                half.append(mesh.faces[i]);
        const int remaining = mesh.faces.count - half.count;
        mesh.deleteFaces(half);
        EXPECT_EQ(mesh.faces.count, remaining);
        EXPECT_EQ(mesh.vertices.count, (n + 1) * (n + 1) - 4); // the corner quads went
        EXPECT_TRUE(refersOnlyToMembers(mesh));
    }
    {
        SCOPED_TRACE("every other vertical edge, merging quads in pairs");
        InnerShape mesh;
        buildGrid(mesh, n);
        // Built once while the grid is complete and used only until the delete.
        const EdgeFinder findEdge(mesh);
        Array<Edge*> list;
        for (int row = 0; row < n; ++row)
            for (int column = 1; column < n; column += 2)
                list.append(findEdge(gridVertex(mesh, n, column, row), gridVertex(mesh, n, column, row + 1)));
        // Columns 1, 3, 5 and so on join quads 0 and 1, 2 and 3, and so forth. No quad is in two
        // pairs, so each edge costs exactly one face, and the last column stays unmerged.
        const int faces = mesh.faces.count - list.count;
        mesh.deleteEdges(list);
        EXPECT_EQ(mesh.faces.count, faces);
        EXPECT_TRUE(refersOnlyToMembers(mesh));
    }
    {
        SCOPED_TRACE("every interior vertex, merging the grid into one face");
        InnerShape mesh;
        buildGrid(mesh, n);
        Array<Vertex*> list;
        for (int row = 1; row < n; ++row)
            for (int column = 1; column < n; ++column)
                list.append(gridVertex(mesh, n, column, row));
        mesh.deleteVertices(list);
        ASSERT_EQ(mesh.faces.count, 1);
        // Every inner edge has at least one end in the list, so only the border is left, with n
        // corners on each side: 4 * 317 = 1268.
        EXPECT_EQ(mesh.faces[0]->corners.count, 4 * n);
        EXPECT_EQ(mesh.faces[0]->holes.count, 0);
        EXPECT_TRUE(refersOnlyToMembers(mesh));
    }
    {
        SCOPED_TRACE("half the interior vertices");
        InnerShape mesh;
        buildGrid(mesh, n);
        Array<Vertex*> list;
        for (int row = 1; row < n; row += 2)
            for (int column = 1; column < n; column += 2)
                list.append(gridVertex(mesh, n, column, row));
        mesh.deleteVertices(list);
        // The listed vertices are two apart, so no quad touches two of them. Each turns its four
        // quads into one, a loss of three: 158 * 158 = 24,964 vertices leave 100,489 - 74,892 =
        // 25,597 faces.
        EXPECT_EQ(mesh.faces.count, n * n - 3 * list.count);
        EXPECT_TRUE(refersOnlyToMembers(mesh));
    }
}
