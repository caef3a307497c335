/*
 * Exercises the read-only questions a face answers: where a vertex or edge sits, which edge lies
 * some steps away, equality, centroid, bounds and the collecting of parts. Outline and holes are
 * looked up by separate methods, while the collecting methods that take a flag cover both. Lists
 * passed in are extended and not cleared, which several counts here depend on.
 */
#include "core/Face.h"
#include "support/FaceFixtures.h"

#include <gtest/gtest.h>

TEST(FaceQueries, CornerAndHoleIndices)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    f.giveEdges(face);
    Vertex* outer2 = face.corners[2].vertex;
    Vertex* hole1 = face.holes[0].corners[1].vertex;
    Edge* holeEdge = face.holes[0].corners[3].edge;
    Vertex stranger;

    EXPECT_EQ(face.cornerIndexOfVertex(outer2), 2);
    EXPECT_EQ(face.cornerIndexOfVertex(hole1), -1);
    EXPECT_EQ(face.cornerIndexOfEdge(face.corners[3].edge), 3);
    EXPECT_EQ(face.holeIndexOfVertex(hole1), 0);
    EXPECT_EQ(face.holeIndexOfVertex(&stranger), -1);
    EXPECT_EQ(face.holeIndexOfEdge(holeEdge), 0);
    // An edge of the outline is not reported as belonging to a hole, just as a hole vertex has no
    // corner index above.
    EXPECT_EQ(face.holeIndexOfEdge(face.corners[0].edge), -1);

    // An edge used twice by the loop (a slit) has a first and a second corner.
    Edge* shared = face.corners[1].edge;
    // Corner 3 gives up its own edge, so the shared one sits at corners 1 and 3. Occurrences are
    // counted from 1, and asking for a third gives -1.
    face.corners[3].edge = shared;
    EXPECT_EQ(face.nthCornerIndexOfEdge(shared, 1), 1);
    EXPECT_EQ(face.nthCornerIndexOfEdge(shared, 2), 3);
    EXPECT_EQ(face.nthCornerIndexOfEdge(shared, 3), -1);
}

TEST(FaceQueries, EdgeAtOffsetIsCyclic)
{
    FaceFixture f;
    Face quad(f.loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    f.giveEdges(quad);
    Edge* e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = quad.corners[i].edge;
    Edge absent;
    struct Case {
        Edge* edge;
        int k;
        Edge* expected;
    };
    // From edge 0, offset -5 lands on edge 3. In C++ -5 % 4 is -1, so a plain remainder would not
    // be a valid index. An edge the face does not have comes back unchanged.
    const Case cases[] = {
        {e[1], -1, e[0]}, {e[3], 1, e[0]},  {e[0], -5, e[3]}, {e[2], 6, e[0]},
        {e[2], 0, e[2]},  {e[0], -4, e[0]}, {&absent, 2, &absent},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quad.edgeAtOffset(c.edge, c.k), c.expected) << "k " << c.k;
}

TEST(FaceQueries, EqualsComparesVerticesEdgesAndHolesNotTextures)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    Face copy(face);
    copy.corners[1].u = 0.75f;
    EXPECT_TRUE(copy.equals(face));
    // Two neighbouring hole corners now share a vertex, so the difference lies in the hole alone
    // and the outlines still match.
    copy.holes[0].corners[2].vertex = copy.holes[0].corners[1].vertex;
    EXPECT_FALSE(copy.equals(face));
    Face withoutHole(face);
    withoutHole.holes.clear();
    EXPECT_FALSE(withoutHole.equals(face));
}

TEST(FaceQueries, CentroidAndBounds)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    const Point3D centre = face.centroid();
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 2);
    // With no corners there is nothing to average, and the result is the origin instead of a
    // division by zero.
    EXPECT_EQ(Face().centroid().x, 0.0f);

    Face other(f.loop({{-1, 2}, {5, 3}, {0, 6}}));
    other.corners[1].vertex->z = -2;
    Array<Face*> faces;
    faces.append(&face);
    faces.append(&other);
    Point3D low, high;
    boundsOfFaces(faces, low, high);
    EXPECT_EQ(low.x, -1.0f);
    EXPECT_EQ(low.z, -2.0f);
    EXPECT_EQ(high.x, 5.0f);
    EXPECT_EQ(high.y, 6.0f);

    Point3D untouched(7, 7, 7);
    // An empty list leaves both outputs as they were, so a caller has to give them values
    // beforehand.
    boundsOfFaces(Array<Face*>(), untouched, untouched);
    EXPECT_EQ(untouched.x, 7.0f);
}

TEST(FaceQueries, CollectSkipsItemsAlreadyListed)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    f.giveEdges(face);
    face.holes[0].corners[0].vertex = face.corners[0].vertex; // a hole touching the outline

    Array<Vertex*> all;
    face.collectVertices(all, true);
    EXPECT_EQ(all.count, 8);
    // The outline fills entries 0 to 3, so the first hole corner is entry 4, although the same
    // vertex is already entry 0.
    EXPECT_EQ(all[4], face.holes[0].corners[0].vertex);

    Array<Vertex*> distinct;
    distinct.append(face.corners[2].vertex);
    face.collectVertices(distinct, false);
    // Eight corners hold seven different vertices. The one listed beforehand counts as present and
    // keeps its place at the front.
    EXPECT_EQ(distinct.count, 7);
    EXPECT_EQ(distinct[0], face.corners[2].vertex);

    Array<Edge*> edges;
    face.collectEdges(edges, false);
    EXPECT_EQ(edges.count, 8);

    Array<FaceCorner> records;
    face.collectCorners(records, false);
    face.collectCorners(records, false);
    // The two corners sharing a vertex have different edges, so their records differ and all 8 are
    // kept. The second call finds each one already listed.
    EXPECT_EQ(records.count, 8);
    face.collectCorners(records, true);
    EXPECT_EQ(records.count, 16);

    Array<Vertex*> outer;
    face.appendCornerVertices(outer);
    face.appendCornerVertices(outer);
    // This method takes the outline only and does not look for duplicates: 4 vertices, twice.
    EXPECT_EQ(outer.count, 8);
}
