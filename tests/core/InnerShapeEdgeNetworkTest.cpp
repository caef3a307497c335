// Faces traced from networks of loose edges, the angular order of edges
// round a vertex, and the normals a network gets.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace mesh_fixtures;

namespace {

// Vertices at the given (x, z) points in the plane y = 0 and loose edges
// between the given pairs of them.
void buildNetwork(InnerShape& mesh, std::initializer_list<std::pair<float, float>> points,
                  std::initializer_list<std::pair<int, int>> links)
{
    // Points are added first because the links name them by index. With no faces in the mesh, the
    // last call only puts the loose edges in order.
    for (const auto& p : points)
        addVertex(mesh, p.first, 0, p.second);
    for (const auto& link : links)
        mesh.addEdge(ObjectPool<Edge>::create(mesh.vertices[link.first], mesh.vertices[link.second]));
    mesh.buildEdgesFromFaces();
}

// One cycle of four edges, which can be walked on either side.
void buildSquare(InnerShape& mesh)
{
    buildNetwork(mesh, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
}

// Points 0 to 2 form the row z = 0 and 3 to 5 the row z = 1. The link 1-4 divides the outline of
// six edges into two squares.
void buildTwoSquares(InnerShape& mesh)
{
    buildNetwork(mesh, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
                 {{0, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 3}, {3, 0}, {1, 4}});
}

} // namespace

// Each corner between two edges belongs to one face at most, so a second run finds them taken and
// adds nothing.
TEST(InnerShapeEdgeNetwork, CyclesUpToTheSideLimitBecomeFacesOnce)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        int maxSides;
        int faces;
    };
    // A square gives a face for each side. Two squares give one face each, and their other side is
    // the outline of six edges, which becomes a third face only when the limit allows it.
    const Case cases[] = {
        {"a square, four sides", buildSquare, 4, 2},
        {"a square, three sides", buildSquare, 3, 0},
        {"two squares, four sides", buildTwoSquares, 4, 2},
        {"two squares, six sides", buildTwoSquares, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        c.build(mesh);
        mesh.buildFacesFromEdgeNetwork(c.maxSides);
        EXPECT_TRUE(mesh_invariants::holds(mesh));
        EXPECT_EQ(mesh.faces.count, c.faces);
        mesh.buildFacesFromEdgeNetwork(c.maxSides);
        EXPECT_EQ(mesh.faces.count, c.faces) << "existing faces occupy their corners";
        EXPECT_EQ(mesh.shadingMode(), kShadeFlat);
    }
    InnerShape square;
    buildSquare(square);
    square.buildFacesFromEdgeNetwork(4);
    ASSERT_EQ(square.faces.count, 2);
    // Opposite normals give a dot product near -1.
    EXPECT_LT(square.faces[0]->normal.dot(square.faces[1]->normal), -0.99f) << "one face per side";
}

TEST(InnerShapeEdgeNetwork, EdgesRoundAVertexRunCounterClockwiseFromTheFirst)
{
    InnerShape mesh;
    buildNetwork(mesh, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    Array<Edge*> list = mesh.edges;
    // Angles are measured from the first edge, +x, and sorted upwards from -180 to 180 degrees.
    // That edge is therefore the zero but not the head of the result: +z, +x, -z, -x.
    InnerShape::sortEdgesAroundVertex(mesh.vertices[0], list, Point3D(0, 1, 0));
    // +z lies at -90 degrees from +x round +y, -z at +90, -x at 180.
    EXPECT_EQ(list[0], mesh.edges[1]);
    EXPECT_EQ(list[1], mesh.edges[0]);
    EXPECT_EQ(list[2], mesh.edges[3]);
    EXPECT_EQ(list[3], mesh.edges[2]);

    // Edge 1 joins vertices 0 and 2, so it gives no starting direction at vertex 1.
    Array<Edge*> foreign = listOf({mesh.edges[1], mesh.edges[0]});
    InnerShape::sortEdgesAroundVertex(mesh.vertices[1], foreign, Point3D(0, 1, 0));
    EXPECT_EQ(foreign[0], mesh.edges[1]) << "a first edge not at the vertex leaves the list alone";
}

TEST(InnerShapeEdgeNetwork, NetworkNormalsAgreeAlongEdges)
{
    InnerShape mesh;
    buildTwoSquares(mesh);
    mesh.estimateNetworkNormals();
    const Point3D first = mesh.vertices[0]->normalVector();
    // A flat network has no preferred side, so either sign of y passes, but the other vertices
    // must then agree with the first.
    EXPECT_NEAR(std::fabs(first.y), 1.0f, 1e-5f);
    for (const Vertex* vertex : mesh.vertices)
        EXPECT_NEAR(vertex->normalVector().dot(first), 1.0f, 1e-5f);
}
