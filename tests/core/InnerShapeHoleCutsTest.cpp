// Cutting faces along paths whose ends lie on their holes.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/MeshSoundness.h"

#include <gtest/gtest.h>

#include <initializer_list>

using mesh_fixtures::addFace;
using mesh_fixtures::addVertex;

namespace {

struct XYPoint {
    float x, y;
};

// One face in z = 0 from an outer loop and holes (given clockwise, the
// other way round from the outer loop), with edges built.
struct HoledFace {
    // The pointers below lead into this mesh. A copied HoledFace would keep pointing at the
    // elements of the mesh it was copied from.
    InnerShape mesh;
    Face* face = nullptr;
    Array<Vertex*> outer;
    Array<Array<Vertex*>> holes;

    HoledFace(std::initializer_list<XYPoint> outline, std::initializer_list<std::initializer_list<XYPoint>> holeLoops)
    {
        for (const XYPoint& p : outline)
            outer.append(addVertex(mesh, p.x, p.y, 0));
        face = ObjectPool<Face>::create(outer);
        for (const auto& loop : holeLoops) {
            Array<Vertex*> hole;
            for (const XYPoint& p : loop)
                hole.append(addVertex(mesh, p.x, p.y, 0));
            // The face holds the hole as a loop of its own, while the list kept here still gives
            // the original corners after a cut has changed or removed that loop.
            face->holes.append(Face(hole));
            holes.append(hole);
        }
        // The face is added with its holes in place, so the edge building covers their sides too.
        mesh.addFace(face);
        mesh.buildEdgesFromFaces();
        face->updateNormal();
    }
};

HoledFace squareWithHole()
{
    // The hole's corners are, by index, (1, 1), (1, 3), (3, 3) and (3, 1). The tests pick corners
    // by these indices.
    return HoledFace({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } }, { { { 1, 1 }, { 1, 3 }, { 3, 3 }, { 3, 1 } } });
}

HoledFace rectangleWithTwoHoles()
{
    // The holes span x from 1 to 2 and from 4 to 5, which leaves a strip two wide between them for
    // the cut.
    return HoledFace({ { 0, 0 }, { 6, 0 }, { 6, 4 }, { 0, 4 } },
        { { { 1, 1 }, { 1, 3 }, { 2, 3 }, { 2, 1 } }, { { 4, 1 }, { 4, 3 }, { 5, 3 }, { 5, 1 } } });
}

// This counts the corners of the one loop given and does not look into its holes. A vertex where a
// cut meets a loop is passed twice, so it counts 2.
int timesIn(const Face& loop, const Vertex* vertex)
{
    int count = 0;
    for (const FaceCorner& corner : loop.corners)
        count += corner.vertex == vertex ? 1 : 0;
    return count;
}

// The side from a to b in the loop (-1 when the loop has no such side).
int sideIndex(const Face& loop, const Vertex* a, const Vertex* b)
{
    // The direction matters: a side from b to a does not match. The remainder closes the loop, so
    // the side from the last corner to the first is found as well.
    const int n = loop.corners.count;
    for (int i = 0; i < n; ++i)
        if (loop.corners[i].vertex == a && loop.corners[(i + 1) % n].vertex == b)
            return i;
    return -1;
}

struct Counts {
    int vertices, edges, faces, corners, holes;
};

// The corner count is that of the outer loop; corners of holes are not in it.
Counts countsOf(const HoledFace& h)
{
    return { h.mesh.vertices.count, h.mesh.edges.count, h.mesh.faces.count, h.face->corners.count,
        h.face->holes.count };
}

void expectUnchanged(const HoledFace& h, const Counts& before)
{
    const Counts after = countsOf(h);
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(after.corners, before.corners);
    EXPECT_EQ(after.holes, before.holes);
}

} // namespace

TEST(InnerShapeHoleCuts, APathFromTheOutlineToAHoleMakesAKeyhole)
{
    // A keyhole loop goes round the outline, in along the path, round the hole and back out. Both
    // path ends are passed twice, so 4 + 1 + 4 + 1 = 10 corners; an inner vertex is passed once
    // each way, which makes 12.
    struct Case {
        const char* name;
        bool startOnHole;
        bool innerVertex;
        int corners;
    };
    const Case cases[] = {
        { "outer corner to hole corner", false, false, 4 + 1 + 4 + 1 },
        { "given from the hole end", true, false, 4 + 1 + 4 + 1 },
        { "through a new inner vertex", false, true, 4 + 2 + 4 + 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoledFace h = squareWithHole();
        Vertex* outerEnd = h.outer[0];
        Vertex* holeEnd = h.holes[0][0];
        Array<Vertex*> path;
        path.append(outerEnd);
        Vertex* inner = nullptr;
        if (c.innerVertex) {
            // The vertex lies halfway between (0, 0) and (1, 1) and is not in the mesh yet; the
            // cut has to add it.
            inner = ObjectPool<Vertex>::create(0.5f, 0.5f, 0.0f);
            path.append(inner);
        }
        path.append(holeEnd);
        // The path now starts on the hole. The call is expected to turn it round in place, so the
        // checks below ask for the outline end first in each case.
        if (c.startOnHole)
            std::swap(path[0], path[path.count - 1]);

        EXPECT_EQ(h.mesh.connectHoleToOuterLoop(h.face, path), h.face);

        EXPECT_EQ(path[0], outerEnd);
        EXPECT_EQ(path.last(), holeEnd);
        EXPECT_EQ(h.face->holes.count, 0);
        EXPECT_EQ(h.face->corners.count, c.corners);
        EXPECT_EQ(timesIn(*h.face, outerEnd), 2);
        EXPECT_EQ(timesIn(*h.face, holeEnd), 2);
        if (inner) {
            EXPECT_TRUE(h.mesh.vertices.contains(inner));
        }
        EXPECT_TRUE(mesh_invariants::holds(h.mesh));
        // The path is walked out and back, the hole the other way round.
        EXPECT_TRUE(mesh_soundness::consistentlyWound(h.mesh, false));
        EXPECT_GT(h.face->polygonNormal().z, 0.99f);
    }
}

TEST(InnerShapeHoleCuts, AKeyholeCutThatCannotBeMadeLeavesMeshAndPathAlone)
{
    struct Case {
        const char* name;
        int pathLength; // 1: one vertex; 2: hole to hole; 3: outline to outline
    };
    const Case cases[] = { { "a single vertex", 1 }, { "both ends on the hole", 2 }, { "no end on a hole", 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoledFace h = squareWithHole();
        Array<Vertex*> path;
        if (c.pathLength == 1) {
            path.append(h.holes[0][0]);
        } else if (c.pathLength == 2) {
            path.append(h.holes[0][0]);
            path.append(h.holes[0][2]);
        } else {
            path.append(h.outer[0]);
            path.append(h.outer[2]);
        }
        // The call may reorder the path it is given, so a copy is kept to compare with.
        const Array<Vertex*> given = path;
        const Counts before = countsOf(h);
        // The face comes back from a refused cut just as from one that was made, so the counts
        // have to show that nothing happened.
        EXPECT_EQ(h.mesh.connectHoleToOuterLoop(h.face, path), h.face);
        expectUnchanged(h, before);
        for (int i = 0; i < path.count; ++i)
            EXPECT_EQ(path[i], given[i]);
        EXPECT_TRUE(mesh_invariants::holds(h.mesh));
    }
}

TEST(InnerShapeHoleCuts, APathBetweenTwoHolesJoinsThemIntoOne)
{
    HoledFace h = rectangleWithTwoHoles();
    Vertex* start = h.holes[0][3]; // (2, 1)
    Vertex* end = h.holes[1][0]; // (4, 1)
    const int edgesBefore = h.mesh.edges.count;

    // Joining two holes makes no new face, so the result is null although the cut was made.
    EXPECT_EQ(h.mesh.splitFaceThroughHoles(h.face, listOf<Vertex>({ start, end })), nullptr);

    EXPECT_EQ(h.mesh.faces.count, 1);
    EXPECT_EQ(h.mesh.edges.count, edgesBefore + 1);
    ASSERT_EQ(h.face->holes.count, 1);
    const Face& joined = h.face->holes[0];
    // The joined loop runs round one hole, across, round the other and back: two loops of four
    // corners, with each end of the path passed a second time.
    EXPECT_EQ(joined.corners.count, 4 + 1 + 4 + 1);
    EXPECT_EQ(timesIn(joined, start), 2);
    EXPECT_EQ(timesIn(joined, end), 2);
    // The one new edge is walked once in each direction.
    EXPECT_GE(sideIndex(joined, start, end), 0);
    EXPECT_GE(sideIndex(joined, end, start), 0);
    EXPECT_TRUE(mesh_invariants::holds(h.mesh));
}

// The piece cut off beside the hole must face the way the face does, and it
// must meet the hole's loop along the path in opposite directions.
TEST(InnerShapeHoleCuts, APathBetweenTwoCornersOfOneHoleCutsAPieceOff)
{
    // The path is given from either end, and the same piece and the same hole must result.
    for (const bool fromLowerCorner : { true, false }) {
        SCOPED_TRACE(fromLowerCorner ? "from the lower corner" : "from the higher corner");
        HoledFace h = squareWithHole();
        Vertex* low = h.holes[0][1]; // (1, 3)
        Vertex* high = h.holes[0][3]; // (3, 1)
        Vertex* arcCorner = h.holes[0][2];
        // This point lies beyond the hole's corner (3, 3) but inside the outline, so the path goes
        // round that corner through the face.
        Vertex* outside = ObjectPool<Vertex>::create(3.5f, 3.5f, 0.0f);
        Array<Vertex*> path
            = fromLowerCorner ? listOf<Vertex>({ low, outside, high }) : listOf<Vertex>({ high, outside, low });
        const int edgesBefore = h.mesh.edges.count;

        Face* piece = h.mesh.splitFaceThroughHoles(h.face, path);

        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(h.mesh.faces.count, 2);
        EXPECT_EQ(h.mesh.faces.last(), piece);
        // The path adds two edges, one on each side of its middle vertex.
        EXPECT_EQ(h.mesh.edges.count, edgesBefore + 2);
        EXPECT_TRUE(h.mesh.vertices.contains(outside));
        EXPECT_EQ(piece->material, h.face->material);
        // The piece is bounded by the path and the hole's corner at (3, 3): (3.5, 3.5), (1, 3),
        // (3, 3), (3, 1).
        EXPECT_EQ(piece->corners.count, 4);
        EXPECT_EQ(timesIn(*piece, arcCorner), 1);
        ASSERT_EQ(h.face->holes.count, 1);
        const Face& hole = h.face->holes[0];
        // The hole trades its corner (3, 3) for the path's middle vertex, so it grows by the piece
        // and still has four corners.
        EXPECT_EQ(hole.corners.count, 4);
        EXPECT_EQ(timesIn(hole, arcCorner), 0);
        EXPECT_EQ(timesIn(hole, outside), 1);

        EXPECT_GT(piece->normal.dot(h.face->normal), 0.99f);
        // The hole runs (1, 1), (1, 3), (3.5, 3.5), (3, 1), so it leaves the low corner towards
        // the new vertex. The piece has to walk that edge the other way for the two loops to fit
        // together.
        EXPECT_GE(sideIndex(hole, low, outside), 0);
        EXPECT_GE(sideIndex(*piece, outside, low), 0);
        EXPECT_TRUE(mesh_invariants::holds(h.mesh));
    }
}

TEST(InnerShapeHoleCuts, ACutThroughHolesThatCannotBeMadeChangesNothing)
{
    struct Case {
        const char* name;
        int ends; // 0: an end on the outline; 1: one vertex; 2: the same vertex at both ends
    };
    const Case cases[] = { { "an end on the outline only", 0 }, { "a single vertex", 1 }, { "a closed path", 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoledFace h = squareWithHole();
        Array<Vertex*> path;
        // Each path starts at a hole corner; the single-vertex case takes neither branch below and
        // stays at this one entry.
        path.append(h.holes[0][0]);
        if (c.ends == 0)
            path.append(h.outer[0]);
        else if (c.ends == 2)
            path.append(h.holes[0][0]);
        const Counts before = countsOf(h);
        // A null result alone does not prove a refusal, since joining two holes gives null as
        // well; the counts decide.
        EXPECT_EQ(h.mesh.splitFaceThroughHoles(h.face, path), nullptr);
        expectUnchanged(h, before);
        // The counts leave out the corners of holes, so the hole's own loop is checked here.
        EXPECT_EQ(h.face->holes[0].corners.count, 4);
    }
}
