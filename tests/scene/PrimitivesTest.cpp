// The primitive generators: counts, positions, vertex order, the ends of
// round solids, the grid's planes, names and axis frames, and the bound that
// keeps a grid's indices in range.
#include "scene/Primitives.h"
#include "core/CoreSettings.h"
#include "support/MeshFixtures.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using mesh_fixtures::facesWithCorners;

namespace {

void bounds(const InnerShape& mesh, Point3D& low, Point3D& high)
{
    low = high = *mesh.vertices[0];
    for (const Vertex* vertex : mesh.vertices) {
        low = componentMin(low, *vertex);
        high = componentMax(high, *vertex);
    }
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

TEST(Primitives, BoxCountsFollowItsSections)
{
    struct Case {
        int nx, ny, nz;
        int vertices, quads;
    };
    // 2 (nx + 1)(ny + 1) + (nz - 1) R vertices, 2 nx ny + nz R quads, R = 2 nx + 2 ny.
    const Case cases[] = {
        {1, 1, 1, 8, 6},
        {2, 3, 4, 2 * 3 * 4 + 3 * 10, 2 * 6 + 4 * 10},
        {3, 1, 2, 2 * 4 * 2 + 1 * 8, 2 * 3 + 2 * 8},
        {0, 0, 0, 8, 6},
        {-4, 1, -1, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny << " x " << c.nz);
        Box box(BoxOptions{1, 1, 1, c.nx, c.ny, c.nz});
        EXPECT_EQ(box.vertices.count, c.vertices);
        EXPECT_EQ(box.faces.count, c.quads);
        EXPECT_EQ(facesWithCorners(box, 4), c.quads);
    }
}

TEST(Primitives, BoxStandsOnTheFloorCentredOnTheYAxis)
{
    Box box(BoxOptions{2, 3, 4, 1, 1, 1});
    EXPECT_EQ(box.name, String("Cube"));
    Point3D low, high;
    bounds(box, low, high);
    EXPECT_POINT_NEAR(low, Point3D(-1, 0, -2));
    EXPECT_POINT_NEAR(high, Point3D(1, 3, 2));
    EXPECT_POINT_NEAR(box.axisOrigin(), Point3D(0, 1.5f, 0));
    // The front grid comes first, bottom row first, then the back grid;
    // the front quad faces -Z, the back one +Z, then the ring of sides.
    EXPECT_POINT_NEAR(*box.vertices[0], Point3D(-1, 0, -2));
    EXPECT_POINT_NEAR(*box.vertices[3], Point3D(1, 3, -2));
    EXPECT_POINT_NEAR(*box.vertices[4], Point3D(-1, 0, 2));
    EXPECT_POINT_NEAR(box.faces[0]->normal, Point3D(0, 0, -1));
    EXPECT_POINT_NEAR(box.faces[1]->normal, Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(box.faces[2]->normal, Point3D(0, -1, 0));
    EXPECT_POINT_NEAR(box.faces[5]->normal, Point3D(-1, 0, 0));
}

TEST(Primitives, CylinderColumnsTurnFromXTowardsZ)
{
    Cylinder cylinder(CylinderOptions{2, 3, 4, 2, false});
    EXPECT_EQ(cylinder.name, String("Cylinder"));
    ASSERT_EQ(cylinder.vertices.count, 4 * 3);
    EXPECT_POINT_NEAR(*cylinder.vertices[0], Point3D(2, 0, 0));
    EXPECT_POINT_NEAR(*cylinder.vertices[2], Point3D(2, 3, 0));
    EXPECT_POINT_NEAR(*cylinder.vertices[3], Point3D(0, 0, 2));
    EXPECT_POINT_NEAR(*cylinder.vertices[6], Point3D(-2, 0, 0));
    EXPECT_EQ(cylinder.faces.count, 4 * 2 + 2);
    // The two caps come last: top, then bottom.
    EXPECT_POINT_NEAR(cylinder.faces[8]->normal, Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(cylinder.faces[9]->normal, Point3D(0, -1, 0));
    EXPECT_POINT_NEAR(cylinder.axisOrigin(), Point3D(0, 1.5f, 0));
}

TEST(Primitives, CylinderSpokesAddTheCentresLast)
{
    const int s = 6;
    const int h = 3;
    Cylinder plain(CylinderOptions{1, 2, s, h, false});
    Cylinder spoked(CylinderOptions{1, 2, s, h, true});
    EXPECT_EQ(spoked.vertices.count, plain.vertices.count + 2);
    EXPECT_POINT_NEAR(*spoked.vertices[spoked.vertices.count - 2], Point3D(0, 2, 0));
    EXPECT_POINT_NEAR(*spoked.vertices[spoked.vertices.count - 1], Point3D(0, 0, 0));
    EXPECT_EQ(facesWithCorners(spoked, 3), 2 * s);
    EXPECT_EQ(facesWithCorners(spoked, s), 0);
    EXPECT_EQ(facesWithCorners(plain, s), 2);
}

TEST(Primitives, CylinderSectionsRaisedOnlyAsFarAsItsFacesNeed)
{
    struct Case {
        int sections;
        bool spokes;
        int columns;
    };
    const Case cases[] = {{0, false, 3}, {1, false, 3}, {2, false, 3}, {1, true, 2}, {2, true, 2}, {5, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << (c.spokes ? " with spokes" : ""));
        Cylinder cylinder(CylinderOptions{1, 1, c.sections, 1, c.spokes});
        EXPECT_EQ(cylinder.vertices.count, 2 * c.columns + (c.spokes ? 2 : 0));
    }
}

TEST(Primitives, ConeWithTopRadiusZeroEndsInAPoint)
{
    const int s = 8;
    const int h = 3;
    Cone cone(ConeOptions{0, 1, 2, s, h, false});
    EXPECT_EQ(cone.name, String("Cone"));
    // The column stops one step below the apex; the apex is the last vertex.
    EXPECT_EQ(cone.vertices.count, s * h + 1);
    EXPECT_POINT_NEAR(*cone.vertices[h - 1], Point3D(1.0f / 3, 4.0f / 3, 0));
    EXPECT_POINT_NEAR(*cone.vertices[cone.vertices.count - 1], Point3D(0, 2, 0));
    EXPECT_EQ(facesWithCorners(cone, 3), s);
    EXPECT_EQ(facesWithCorners(cone, 4), s * (h - 1));
    EXPECT_EQ(facesWithCorners(cone, s), 1);
    EXPECT_POINT_NEAR(cone.faces[cone.faces.count - 1]->normal, Point3D(0, -1, 0));
}

TEST(Primitives, ConeEnds)
{
    struct Case {
        const char* what;
        ConeOptions options;
        int vertices, triangles, caps;
    };
    const int s = 5;
    const Case cases[] = {
        {"truncated", {0.5f, 1, 1, s, 2, false}, s * 3, 0, 2},
        {"truncated with spokes", {0.5f, 1, 1, s, 2, true}, s * 3 + 2, 2 * s, 0},
        {"bottom radius 0", {1, 0, 1, s, 2, false}, s * 2 + 1, s, 1},
        {"both radii 0", {0, 0, 1, s, 2, false}, s * 1 + 2, 2 * s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cone cone(c.options);
        EXPECT_EQ(cone.vertices.count, c.vertices);
        EXPECT_EQ(facesWithCorners(cone, 3), c.triangles);
        EXPECT_EQ(facesWithCorners(cone, s), c.caps);
    }
    // Without its bottom ring the column starts one step up.
    Cone upsideDown(ConeOptions{1, 0, 1, s, 2, false});
    EXPECT_POINT_NEAR(*upsideDown.vertices[0], Point3D(0.5f, 0.5f, 0));
}

TEST(Primitives, SphereCountsAndRestingPlace)
{
    struct Case {
        int s, h;
        int sections, heightSections;
    };
    // 1 section would bridge a meridian to itself and 1 height section
    // leaves the meridian empty: both become 2.
    const Case cases[] = {{12, 6, 12, 6}, {3, 2, 3, 2}, {7, 9, 7, 9}, {5, 1, 5, 2}, {0, 0, 2, 2}, {-3, -3, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " x " << c.h);
        Sphere sphere(SphereOptions{1.5f, c.s, c.h});
        const int s = c.sections;
        const int h = c.heightSections;
        EXPECT_EQ(sphere.vertices.count, s * (h - 1) + 2);
        EXPECT_EQ(facesWithCorners(sphere, 4), s * (h - 2));
        EXPECT_EQ(facesWithCorners(sphere, 3), 2 * s);
        EXPECT_EQ(sphere.faces.count, s * h);
        Point3D low, high;
        bounds(sphere, low, high);
        EXPECT_NEAR(low.y, 0, 1e-5f);
        EXPECT_NEAR(high.y, 3, 1e-5f);
        // The poles are the last two vertices, north first.
        EXPECT_POINT_NEAR(*sphere.vertices[sphere.vertices.count - 2], Point3D(0, 3, 0));
        EXPECT_POINT_NEAR(*sphere.vertices[sphere.vertices.count - 1], Point3D(0, 0, 0));
    }
    Sphere sphere(SphereOptions{1, 4, 4});
    EXPECT_EQ(sphere.name, String("Sphere"));
    // The first meridian runs from north to south in the XY plane.
    EXPECT_POINT_NEAR(*sphere.vertices[0], Point3D(std::sin(kPi / 4), 1 + std::cos(kPi / 4), 0));
    EXPECT_POINT_NEAR(*sphere.vertices[1], Point3D(1, 1, 0));
    EXPECT_POINT_NEAR(sphere.axisOrigin(), Point3D(0, 1, 0));
}

TEST(Primitives, TorusTubeAroundItsCentreCircle)
{
    struct Case {
        int c, n;
        int radial, circumference;
    };
    const Case cases[] = {{10, 10, 10, 10}, {3, 7, 3, 7}, {5, 3, 5, 3}, {1, 0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " x " << c.n);
        Torus torus(TorusOptions{1, 3, c.c, c.n});
        EXPECT_EQ(torus.vertices.count, c.radial * c.circumference);
        EXPECT_EQ(facesWithCorners(torus, 4), c.radial * c.circumference);
        EXPECT_EQ(torus.faces.count, c.radial * c.circumference);
        // Inner radius 1 and outer radius 3: a tube of radius 1 whose centre
        // circle has radius 2.
        for (const Vertex* v : torus.vertices) {
            const float fromAxis = std::sqrt(v->x * v->x + v->z * v->z);
            EXPECT_NEAR(std::hypot(fromAxis - 2, v->y), 1, 1e-4f);
        }
        // The frame stays at the centre even when odd sections make the
        // bounds lopsided.
        EXPECT_POINT_NEAR(torus.axisOrigin(), Point3D(0, 0, 0));
    }
    Torus torus(TorusOptions{1, 3, 4, 4});
    EXPECT_EQ(torus.name, String("Torus"));
    EXPECT_POINT_NEAR(*torus.vertices[0], Point3D(3, 0, 0));
    EXPECT_POINT_NEAR(*torus.vertices[1], Point3D(2, -1, 0));
}

TEST(Primitives, GridPlanes)
{
    struct Case {
        const char* what;
        GridOptions options;
        int vertices, faces;
        Point3D normal;
        Point3D low, high;
    };
    const Case cases[] = {
        {"one quad", {2, 4, 1, 1, 1, 0}, 4, 1, {0, 1, 0}, {-1, 0, -2}, {1, 0, 2}},
        {"horizontal 3 x 2", {3, 2, 0, 3, 2, 0}, 12, 6, {0, 1, 0}, {-1.5f, 0, -1}, {1.5f, 0, 1}},
        {"no depth sections: XY plane", {2, 5, 3, 2, 0, 3}, 12, 6, {0, 0, 1}, {-1, 0, 0}, {1, 3, 0}},
        {"no width sections: YZ plane", {5, 2, 3, 0, 2, 3}, 12, 6, {1, 0, 0}, {0, 0, -1}, {0, 3, 1}},
        {"display rectangle", {1, 0, 1, 1, 0, 1}, 4, 1, {0, 0, 1}, {-0.5f, 0, 0}, {0.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid(c.options);
        EXPECT_EQ(grid.name, String("Grid"));
        EXPECT_EQ(grid.vertices.count, c.vertices);
        ASSERT_EQ(grid.faces.count, c.faces);
        for (const Face* face : grid.faces)
            EXPECT_POINT_NEAR(face->normal, c.normal);
        Point3D low, high;
        bounds(grid, low, high);
        EXPECT_POINT_NEAR(low, c.low);
        EXPECT_POINT_NEAR(high, c.high);
    }
}

TEST(Primitives, GridLayersFoldIntoOneSheet)
{
    const int nx = 2, nz = 3, ny = 3;
    Grid grid(GridOptions{2, 3, 3, nx, nz, ny});
    EXPECT_EQ(grid.vertices.count, (nx + 1) * (nz + 1) * (ny + 1));
    EXPECT_EQ(grid.faces.count, (ny + 1) * nx * nz + ny * nx);
    EXPECT_TRUE(mesh_soundness::consistentlyWound(grid, false));
    // Layer 0 faces up, layer 1 down.
    EXPECT_POINT_NEAR(grid.faces[0]->normal, Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(grid.faces[1]->normal, Point3D(0, -1, 0));
    Point3D low, high;
    bounds(grid, low, high);
    EXPECT_POINT_NEAR(high, Point3D(1, 3, 1.5f));
}

TEST(Primitives, GridWithNegativeHeightSectionsHasOnlyVertices)
{
    Grid grid(GridOptions{1, 1, 1, 2, 2, -1});
    EXPECT_EQ(grid.vertices.count, 9);
    EXPECT_EQ(grid.faces.count, 0);
    EXPECT_EQ(grid.edges.count, 0);
}

// The largest counts the option groups allow would stack 10001 layers of
// 10001 x 10001 vertices; the layers are held so that indices stay in range.
TEST(Primitives, GridLayersKeepItsIndicesInRange)
{
    struct Case {
        int nx, nz, ny;
        int layers;
    };
    const int most = kMaxGridVertices / (10001 * 10001);
    const Case cases[] = {
        {10000, 10000, 10000, most}, {1000000, 50000000, 1000000, most}, {3, 4, 5, 6},
        {3, 4, 0, 1},                {3, 4, -7, 1},                      {0, 0, 10000, 10001},
    };
    EXPECT_GE(most, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << " x " << c.nz << " x " << c.ny);
        EXPECT_EQ(gridLayerCount(c.nx, c.nz, c.ny), c.layers);
    }
    // The most layers of the thinnest grid: a column of vertices up to the height.
    Grid grid(GridOptions{1, 1, 5, 0, 0, 10000});
    EXPECT_EQ(grid.vertices.count, 10001);
    EXPECT_NEAR(grid.vertices[10000]->y, 5, 1e-3f);
}

TEST(Primitives, PrimitivesStartFlatWithPlanarTextureCoordinates)
{
    Box box(BoxOptions{1, 1, 1, 1, 1, 1});
    EXPECT_EQ(box.shadingMode(), kShadeFlat);
    // The top face of the unit cube, seen from above: X along u, Z against v.
    const float half = 0.5f / (1 + coreSettings().layoutSpacing);
    for (const Face* face : box.faces) {
        if (face->normal.y < 0.5f)
            continue;
        for (const FaceCorner& corner : face->corners) {
            EXPECT_NEAR(corner.u, 0.5f + (corner.vertex->x > 0 ? half : -half), 1e-6f);
            EXPECT_NEAR(corner.v, 0.5f + (corner.vertex->z > 0 ? -half : half), 1e-6f);
            EXPECT_NEAR(corner.w, half, 1e-6f);
        }
    }
}

// The fold strips of odd layers run along the last row; with negative depth
// sections that row is the only one, not one of the layer below.
TEST(Primitives, GridWithNegativeDepthSectionsFoldsAlongItsOnlyRow)
{
    Grid grid(GridOptions{2, 2, 2, 2, -1, 2});
    EXPECT_EQ(grid.vertices.count, 3 * 3);
    ASSERT_EQ(grid.faces.count, 2 * 2);
    EXPECT_TRUE(mesh_soundness::consistentlyWound(grid, false));
    for (const Face* face : grid.faces) {
        EXPECT_POINT_NEAR(face->normal, Point3D(0, 0, 1));
        for (const FaceCorner& corner : face->corners)
            EXPECT_EQ(corner.vertex->z, -1);
    }
}
