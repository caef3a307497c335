// Inset scale: which rim vertices of a face region move, along which
// directions, and that a move by an amount shifts every rim side by it.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace mesh_fixtures;

namespace {

// A flat mesh in z = 0 from points and faces over their indices.
void buildFlat(
    InnerShape& mesh, std::initializer_list<Point3D> points, std::initializer_list<std::initializer_list<int>> faces)
{
    // Vertices go in first because the faces name them by position, counted from 0, so the mesh
    // must start empty. Edges are derived only once all the faces are there.
    for (const Point3D& p : points)
        addVertex(mesh, p.x, p.y, p.z);
    for (const auto& face : faces)
        addFace(mesh, face);
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

struct Expected {
    Point3D start;
    // Also gives the expected direction: the offset from start to end, divided by 0.1.
    Point3D end; // after moving by 0.1
};

} // namespace

// Each case is checked twice: the registered directions before the move, then the places reached
// after it. The order of the listed moves is free, since vertices are matched by position.
TEST(ShapeInsetScale, RimVerticesMoveSoThatEverySideMovesByTheAmount)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        std::vector<int> region;
        std::vector<Expected> moves; // every registered vertex
    };
    const Case cases[] = {
        { "a square: corners along the diagonals", [](InnerShape& m) { buildGrid(m, 1); }, { 0 },
            { { { 0, 0, 0 }, { 0.1f, 0.1f, 0 } }, { { 1, 0, 0 }, { 0.9f, 0.1f, 0 } },
                { { 1, 1, 0 }, { 0.9f, 0.9f, 0 } }, { { 0, 1, 0 }, { 0.1f, 0.9f, 0 } } } },
        { "a strip: the middle of the long sides along the inner edges",
            [](InnerShape& m) {
                // Vertices (1, 0) and (2, 0) each lie on an edge between two squares of the
                // region. They slide along it by exactly 0.1, while the four outer corners go
                // diagonally.
                buildFlat(m,
                    { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 },
                        { 3, 1, 0 } },
                    { { 0, 1, 5, 4 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 } });
            },
            { 0, 1, 2 },
            { { { 1, 0, 0 }, { 1, 0.1f, 0 } }, { { 2, 0, 0 }, { 2, 0.1f, 0 } }, { { 1, 1, 0 }, { 1, 0.9f, 0 } },
                { { 2, 1, 0 }, { 2, 0.9f, 0 } }, { { 0, 0, 0 }, { 0.1f, 0.1f, 0 } }, { { 3, 0, 0 }, { 2.9f, 0.1f, 0 } },
                { { 3, 1, 0 }, { 2.9f, 0.9f, 0 } }, { { 0, 1, 0 }, { 0.1f, 0.9f, 0 } } } },
        { "an L of three squares: the reflex corner moves into the region too", [](InnerShape& m) { buildGrid(m, 2); },
            { 0, 1, 2 },
            { { { 1, 0, 0 }, { 1, 0.1f, 0 } }, { { 0, 1, 0 }, { 0.1f, 1, 0 } }, { { 0, 0, 0 }, { 0.1f, 0.1f, 0 } },
                { { 2, 0, 0 }, { 1.9f, 0.1f, 0 } }, { { 2, 1, 0 }, { 1.9f, 0.9f, 0 } },
                { { 1, 1, 0 }, { 0.9f, 0.9f, 0 } }, { { 1, 2, 0 }, { 0.9f, 1.9f, 0 } },
                { { 0, 2, 0 }, { 0.1f, 1.9f, 0 } } } },
        { "a straight corner with no inner edge stays",
            [](InnerShape& m) {
                // Vertex (1, 0) lies on the straight line between its neighbours. It is still
                // registered, which makes five moves, but its direction is zero.
                buildFlat(
                    m, { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 0, 1, 0 } }, { { 0, 1, 2, 3, 4 } });
            },
            { 0 },
            { { { 0, 0, 0 }, { 0.1f, 0.1f, 0 } }, { { 1, 0, 0 }, { 1, 0, 0 } }, { { 2, 0, 0 }, { 1.9f, 0.1f, 0 } },
                { { 2, 1, 0 }, { 1.9f, 0.9f, 0 } }, { { 0, 1, 0 }, { 0.1f, 0.9f, 0 } } } },
    };
    for (const Case& c : cases) {
        Shape shape;
        c.build(shape);
        Array<Face*> region;
        for (int i : c.region)
            region.append(shape.faces[i]);
        ManipulationContext context;

        shape.prepareInsetScale(region, context);

        // The count together with the search below proves that exactly the listed vertices are
        // registered. It stops the test on a mismatch.
        ASSERT_EQ(context.vertices.count, int(c.moves.size())) << c.name;
        EXPECT_EQ(context.shapes.count, 1) << c.name;
        for (const Expected& move : c.moves) {
            // Directions run parallel to the vertices, so the index found here picks the matching
            // direction. The search must come before the move, while the vertices are still at
            // their starts.
            int found = -1;
            for (int i = 0; i < context.vertices.count; ++i)
                if (context.vertices[i]->distanceTo(move.start) < 1e-6f)
                    found = i;
            ASSERT_GE(found, 0) << c.name;
            const Point3D direction = context.directions[found];
            // A corner of two square sides moves the square root of 2 per unit.
            const Point3D offset = move.end.minus(move.start).scaled(10);
            EXPECT_POINT_NEAR(direction, offset) << c.name;
        }
        // Moves the shape's own vertices, which the context holds by pointer, so the same list now
        // shows the new places.
        context.moveByAmount(0.1f);
        for (const Expected& move : c.moves) {
            bool reached = false;
            for (const Vertex* vertex : context.vertices)
                reached = reached || vertex->distanceTo(move.end) < 1e-5f;
            EXPECT_TRUE(reached) << c.name << ": nothing reached (" << move.end.x << ", " << move.end.y << ")";
        }
        EXPECT_TRUE(mesh_invariants::holds(shape)) << c.name;
    }
}

// A corner's direction is (1, 1) up to signs, so both of its sides shift by the full amount. A
// direction of length 1 would shift them by only about 0.707 per unit.
TEST(ShapeInsetScale, TheSquaresCornersHaveDirectionsOfLengthRootTwo)
{
    Shape square;
    buildGrid(square, 1);
    Array<Face*> region;
    region.append(square.faces[0]);
    ManipulationContext context;

    square.prepareInsetScale(region, context);

    ASSERT_EQ(context.directions.count, 4);
    for (const Point3D& direction : context.directions)
        EXPECT_NEAR(direction.length(), std::sqrt(2.0f), 1e-6f);
}

TEST(ShapeInsetScale, SymmetryDoesNotExtendTheRegion)
{
    Shape cube;
    buildCube(cube);
    const Point3D origin(0, 0, 0), normal(1, 0, 0);
    cube.setSymmetryOn(true);
    // The pairs are made across the plane x = 0, so symmetry is truly in force when the region is
    // prepared.
    cube.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    Array<Face*> region;
    region.append(cube.faces[5]); // the right face, x = 1
    ManipulationContext context;

    cube.prepareInsetScale(region, context);

    // Four vertices, all at x = 1, are the right face alone. Had the mirrored face joined the
    // region, its corners would be registered too.
    ASSERT_EQ(context.vertices.count, 4);
    for (const Vertex* vertex : context.vertices)
        EXPECT_EQ(vertex->x, 1);
    context.moveByAmount(0.5f);
    // Each corner moves inward by 0.5 along both y and z, from 1 to 0.5 in size, so the two sizes
    // add up to 1.
    for (const Vertex* vertex : context.vertices)
        EXPECT_NEAR(std::fabs(vertex->y) + std::fabs(vertex->z), 1, 1e-5f);
    EXPECT_TRUE(mesh_invariants::holds(cube));
}
