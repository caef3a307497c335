/*
 * Exercises the operations that change a face in place: exchanging vertices or edges, reversing
 * the loops, rotating and flagging vertices. The fixture supplies vertices and edges, a test
 * changes the face, and the corner records are then compared with the edges they point to. The two
 * have to agree, because an edge keeps its own pair of vertices. Fan adds linked neighbours for
 * the one operation that spreads beyond a single face.
 */
#include "core/Face.h"
#include "support/FaceFixtures.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

// Triangles (centre, ring i, ring i + 1) around a centre vertex, sharing
// their spokes; open fans leave out the last triangle.
struct Fan {
    FaceFixture f;
    Vertex* centre = nullptr;
    // Edges keep pointers to these faces, and a deque does not move its elements when more are
    // added at the end.
    std::deque<Face> faces;

    explicit Fan(int sides, bool closed)
    {
        centre = f.vertex(0, 0);
        Array<Vertex*> ring;
        Array<Edge*> spokes;
        for (int i = 0; i < sides; ++i) {
            const float angle = 6.2831853f * float(i) / float(sides);
            ring.append(f.vertex(std::cos(angle), std::sin(angle)));
            f.edges.emplace_back(centre, ring[i]);
            // The pointer is held while further edges are appended, so the edge container must
            // keep its elements in place.
            spokes.append(&f.edges.back());
        }
        const int count = closed ? sides : sides - 1;
        for (int i = 0; i < count; ++i) {
            // With 6 sides a closed fan ends with i = 5 and next = 0, reusing spoke 0. An open one
            // stops at i = 4, so spokes 0 and 5 border a single triangle.
            const int next = (i + 1) % sides;
            faces.emplace_back(centre, ring[i], ring[next]);
            Face& face = faces.back();
            f.edges.emplace_back(ring[i], ring[next]);
            // A corner's edge leads to the next corner. Corner 2 therefore takes the following
            // spoke, which is stored from the centre outwards, against the direction of the loop.
            face.corners[0].edge = spokes[i];
            face.corners[1].edge = &f.edges.back();
            face.corners[2].edge = spokes[next];
            spokes[i]->faces.append(&face);
            spokes[next]->faces.append(&face);
            f.edges.back().faces.append(&face);
        }
    }
};

} // namespace

TEST(FaceEdits, ReplaceVertexMovesTheCornerAndBothSideEdges)
{
    FaceFixture f;
    Face quad(f.loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    f.giveEdges(quad);
    Vertex* old = quad.corners[0].vertex;
    Vertex* replacement = f.vertex(-1, -1);
    quad.replaceVertex(old, replacement);
    EXPECT_EQ(quad.corners[0].vertex, replacement);
    EXPECT_EQ(quad.corners[0].edge->vertex1, replacement);
    // The edge of corner 3 closes the loop and ends at corner 0, so the replacement shows up as
    // its second vertex.
    EXPECT_EQ(quad.corners[3].edge->vertex2, replacement);
    EXPECT_EQ(quad.corners[1].edge->vertex1, quad.corners[1].vertex);

    Vertex stranger;
    quad.replaceVertex(&stranger, old);
    // The old vertex left the loop above. It would be found again if the call with a vertex
    // foreign to the face had replaced anything.
    EXPECT_EQ(quad.cornerIndexOfVertex(old), -1);
}

TEST(FaceEdits, ReplaceVertexInFanReachesEveryFaceAroundTheVertex)
{
    for (const bool closed : {true, false}) {
        Fan fan(6, closed);
        Vertex* replacement = fan.f.vertex(0, 0, 1);
        // Starting from a middle triangle means that in the open fan both directions must be
        // followed: to triangle 0 on one side and triangle 4 on the other.
        fan.faces[2].replaceVertexInFan(fan.centre, replacement);
        for (const Face& face : fan.faces) {
            EXPECT_EQ(face.corners[0].vertex, replacement) << (closed ? "closed" : "open");
            EXPECT_EQ(face.corners[0].edge->vertex1, replacement);
            // Both spokes of a triangle start at the centre, so vertex1 is the end to check on
            // each.
            EXPECT_EQ(face.corners[2].edge->vertex1, replacement);
        }
    }
}

TEST(FaceEdits, ReplaceCornerVertexAndEdgeReachHoles)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    f.giveEdges(face);
    Vertex* holeVertex = face.holes[0].corners[2].vertex;
    Edge* holeEdge = face.holes[0].corners[1].edge;
    // Hole corner 2 lies between these two edges: the edge of corner 1 ends there and its own edge
    // starts there.
    Edge* holeNeighbour = face.holes[0].corners[2].edge;
    Vertex* replacement = f.vertex(2, 2);
    face.replaceCornerVertex(holeVertex, replacement);
    EXPECT_EQ(face.holes[0].corners[2].vertex, replacement);
    EXPECT_EQ(holeEdge->vertex2, holeVertex); // edges are not touched
    EXPECT_EQ(holeNeighbour->vertex1, holeVertex);

    Edge other(replacement, replacement);
    face.replaceCornerEdge(holeEdge, &other);
    EXPECT_EQ(face.holes[0].corners[1].edge, &other);
}

TEST(FaceEdits, ReverseKeepsTextureCoordinatesAndTakesTheEdgeToTheNewSuccessor)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    f.giveEdges(face);
    // The u values tag the corners 0 to 3, so their new places can be read off after the reversal.
    for (int i = 0; i < 4; ++i)
        face.corners[i].u = float(i);
    face.updateNormal();
    EXPECT_FLOAT_EQ(face.normal.z, 1);

    face.reverse();
    EXPECT_FLOAT_EQ(face.normal.z, -1);
    for (const Face* loop : {&face, &face.holes[0]}) {
        const int n = loop->corners.count;
        for (int i = 0; i < n; ++i) {
            const Edge* edge = loop->corners[i].edge;
            const Vertex* here = loop->corners[i].vertex;
            const Vertex* next = loop->corners[(i + 1) % n].vertex;
            // Corner i now holds old corner 3 - i, but its edge must come from old corner 2 - i,
            // taken cyclically. New corner 0 is old corner 3 followed by old corner 2, and the
            // edge joining those belonged to old corner 2.
            EXPECT_TRUE(edge->hasVertex(here) && edge->hasVertex(next)) << "corner " << i;
        }
    }
    EXPECT_EQ(face.corners[0].vertex->x, 0.0f);
    EXPECT_EQ(face.corners[0].vertex->y, 4.0f);
    EXPECT_EQ(face.corners[0].u, 3.0f);
    EXPECT_EQ(face.corners[3].u, 0.0f);
}

TEST(FaceEdits, RotateAboutCentreTurnsTheFaceInPlace)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    face.corners[0].vertex->setNormal(Point3D(0, 0, 1));
    // Turning z onto y stands the flat square upright around its centre (2, 2, 0), so the y of
    // every corner becomes 2.
    face.rotateAboutCentre(Point3D(0, 0, 1), Point3D(0, 1, 0));
    for (const FaceCorner& corner : face.corners)
        EXPECT_NEAR(corner.vertex->y, 2.0f, 1e-5f);
    for (const FaceCorner& corner : face.holes[0].corners)
        EXPECT_NEAR(corner.vertex->y, 2.0f, 1e-5f);
    EXPECT_POINT_NEAR(face.centroid(), Point3D(2, 2, 0));
    // The vertex normal set before the turn is expected to be zeroed, not turned along with the
    // face.
    EXPECT_POINT_NEAR(face.corners[0].vertex->normalVector(), Point3D(0, 0, 0));
    face.updateNormal();
    EXPECT_POINT_NEAR(face.normal, Point3D(0, 1, 0));
}

TEST(FaceEdits, MarkVerticesChangedIncludesHoles)
{
    FaceFixture f;
    Face face;
    f.squareWithHole(face);
    face.markVerticesChanged();
    EXPECT_TRUE(face.corners[1].vertex->hasFlag(kChanged));
    EXPECT_TRUE(face.holes[0].corners[3].vertex->hasFlag(kChanged));
}
