// The UV creation modes and the layout steps they share: planar
// projection, per-face and planar-region flattening, UVs from neighbours,
// unwrapping, packing islands and fitting them into the unit square.
#include "scene/TextureProxy.h"

#include "scene/UvLayout.h"
#include "support/MeshInvariants.h"
#include "support/SettingsGuard.h"
#include "support/UvFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mesh_fixtures;
using namespace uv_fixtures;

namespace {

// About 0.49505, so fitted UVs run from about 0.00495 to 0.99505 and leave a thin margin on each
// side.
constexpr float kHalf = 0.5f / 1.01f; // half the fitted side under the default spacing

class UvCreation : public ProxyFixture {
protected:
    // An empty list stands for the whole shape, except in neighbour mode, which needs its faces
    // named and builds nothing without them.
    TextureProxy& create(Shape* shape, int mode, const Array<Face*>& faces = Array<Face*>())
    {
        return makeProxy(shape, mode, faces);
    }

    // Counts islands from the proxy's connectivity, so faces that merely touch in UV space without
    // sharing elements do not count as one.
    int islandCount() const
    {
        Array<Array<Face*>> islands;
        splitFacesIntoIslands(proxy->faces, islands);
        return islands.count;
    }

    // Checks against the fitted square, which is slightly smaller than the unit square, with a
    // small tolerance for rounding. The third coordinate only has to be finite.
    void expectInUnitSquare() const
    {
        for (const Vertex* vertex : proxy->vertices) {
            EXPECT_TRUE(std::isfinite(vertex->z));
            EXPECT_GE(vertex->x, 0.5f - kHalf - 1e-5f);
            EXPECT_LE(vertex->x, 0.5f + kHalf + 1e-5f);
            EXPECT_GE(vertex->y, 0.5f - kHalf - 1e-5f);
            EXPECT_LE(vertex->y, 0.5f + kHalf + 1e-5f);
        }
    }

    // The settings are global and a test below changes the degree tolerance; the guard is here to
    // keep that change within one test.
    SettingsGuard settings;
};

// The vertices come from the pool and belong to the caller, who hands them back with recycleAll().
Array<Vertex*> island(std::initializer_list<Point3D> points)
{
    Array<Vertex*> vertices;
    for (const Point3D& p : points)
        vertices.append(ObjectPool<Vertex>::create(p.x, p.y, p.z));
    return vertices;
}

void recycleAll(const Array<Vertex*>& vertices)
{
    for (Vertex* vertex : vertices)
        vertex->recycle();
}

} // namespace

TEST_F(UvCreation, XyzModeFitsAGridInTheXzPlaneXRightZDown)
{
    TextureProxy& uv = create(makeSurface(4, 2, [](float s, float t) { return Point3D(4 * s, 0, 2 * t); }), kUvFromXyz);
    for (const TextureProxy::FacePair& pair : uv.facePairs) {
        for (const FaceCorner& corner : pair.source->corners) {
            const Vertex& p = *corner.vertex;
            // The surface is 4 wide and 2 deep with its centre at (2, 1). Both axes are divided by
            // the larger side, 4, to keep proportions: x = 4 gives u of about 0.995, while z = 2
            // gives v of only about 0.252.
            EXPECT_NEAR(corner.u, 0.5f + (p.x - 2) / 4 * 2 * kHalf, 1e-6f);
            EXPECT_NEAR(corner.v, 0.5f - (p.z - 1) / 4 * 2 * kHalf, 1e-6f);
        }
    }
    EXPECT_TRUE(mesh_invariants::holds(uv));
}

TEST_F(UvCreation, XyzModeOnAShapeStandingInTheXyPlaneGivesOneLineOfV)
{
    TextureProxy& uv = create(makeSurface(3, 3, [](float s, float t) { return Point3D(2 * s, 2 * t, 0); }), kUvFromXyz);
    for (const Vertex* vertex : uv.vertices) {
        // z is 0 across the whole shape, so v has no extent and stays at the centre of the square.
        EXPECT_EQ(vertex->y, 0.5f);
        EXPECT_TRUE(std::isfinite(vertex->x) && std::isfinite(vertex->z));
    }
}

TEST_F(UvCreation, PerFaceModeGivesACubeSixEqualUprightIslands)
{
    TextureProxy& uv = create(makeShape([](InnerShape& mesh) { buildCube(mesh); }), kUvPerFace);
    ASSERT_EQ(uv.faces.count, 6);
    // Six faces with four corners each and nothing shared, 6 * 4 = 24, which also makes each edge
    // a border and therefore a seam.
    EXPECT_EQ(uv.vertices.count, 24);
    EXPECT_EQ(islandCount(), 6);
    EXPECT_TRUE(mesh_invariants::holds(uv));
    for (const Face* face : uv.faces) {
        const Vertex& a = *face->corners[0].vertex;
        const Vertex& b = *face->corners[1].vertex;
        const Vertex& c = *face->corners[2].vertex;
        // Every side the same length; the first along +u.
        EXPECT_NEAR(a.distanceTo(b), b.distanceTo(c), 1e-5f);
        EXPECT_NEAR(
            a.distanceTo(b), uv.faces[0]->corners[0].vertex->distanceTo(*uv.faces[0]->corners[1].vertex), 1e-5f);
        EXPECT_GT(b.x - a.x, 0);
        EXPECT_NEAR(b.y, a.y, 1e-5f);
    }
    for (Edge* edge : uv.edges)
        EXPECT_TRUE(edge->hasFlag(kSeam));
    expectInUnitSquare();
}

TEST_F(UvCreation, PlanarRegionsFollowTheDegreeTolerance)
{
    struct Case {
        float tolerance;
        int regions;
    };
    // Six faces, each turned 4 degrees further than the one before.
    for (const Case c : { Case { 5, 3 }, Case { 9, 2 }, Case { 30, 1 } }) {
        SCOPED_TRACE(c.tolerance);
        coreSettings().degreeTolerance = c.tolerance;
        create(makeShape([](InnerShape& mesh) {
            float x = 0, y = 0;
            for (int i = 0; i <= 6; ++i) {
                addVertex(mesh, x, y, 0);
                addVertex(mesh, x, y, 1);
                // Columns are placed before the step is taken, so face i, between columns i and i
                // + 1, is turned by 4 * i degrees.
                const float angle = float(i) * 4 * 3.14159265f / 180;
                x += std::cos(angle);
                y += std::sin(angle);
            }
            for (int i = 0; i < 6; ++i)
                addFace(mesh, { 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2 });
            mesh.buildEdgesFromFaces();
        }),
            kUvPlanarRegions);
        EXPECT_EQ(islandCount(), c.regions);
        EXPECT_TRUE(mesh_invariants::holds(*proxy));
    }
}

TEST_F(UvCreation, PlanarRegionsOfACubeAreItsSixSides)
{
    create(makeShape([](InnerShape& mesh) { buildCube(mesh); }), kUvPlanarRegions);
    EXPECT_EQ(proxy->faces.count, 6);
    // Adjacent sides are 90 degrees apart, so none of them merge.
    EXPECT_EQ(islandCount(), 6);
    expectInUnitSquare();
}

TEST_F(UvCreation, NeighbourModeContinuesTheUvsAroundTheListedFaces)
{
    Shape* cube = makeShape([](InnerShape& mesh) { buildCube(mesh); });
    Array<FaceCorner> planar;
    // The good UVs are saved before they are overwritten with 7, a value the neighbours never
    // suggest. The mode must then recover them from the surrounding faces.
    cube->faces[1]->collectCorners(planar, true);
    for (FaceCorner& corner : cube->faces[1]->corners)
        corner.u = corner.v = 7;
    for (FaceCorner& corner : cube->faces[1]->corners)
        corner.edge->setFlag(kSeam);
    Array<Face*> listed;
    listed.append(cube->faces[1]);
    TextureProxy& uv = create(cube, kUvFromNeighbours, listed);
    EXPECT_EQ(uv.faces.count, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cube->faces[1]->corners[i].u, planar[i].u, 1e-5f);
        EXPECT_NEAR(cube->faces[1]->corners[i].v, planar[i].v, 1e-5f);
        // The seams set around the face are removed too, since its UVs now continue those next to
        // it.
        EXPECT_FALSE(cube->faces[1]->corners[i].edge->hasFlag(kSeam));
    }

    // Without a list nothing is built.
    TextureProxy* none = ObjectPool<TextureProxy>::create(cube, kUvFromNeighbours, Array<Face*>());
    EXPECT_TRUE(none->faces.isEmpty());
    EXPECT_TRUE(none->vertices.isEmpty());
    none->recycle();
}

TEST_F(UvCreation, UnwrapModeLaysAnOpenBoxOutInTheUnitSquare)
{
    TextureProxy& uv = create(makeShape([](InnerShape& mesh) { buildOpenBox(mesh); }), kUvLscm);
    EXPECT_EQ(uv.faces.count, 5);
    EXPECT_EQ(islandCount(), 1);
    EXPECT_TRUE(mesh_invariants::holds(uv));
    expectInUnitSquare();
    // The island fills the square along its larger side.
    float low = 1, high = 0;
    for (const Vertex* vertex : uv.vertices) {
        low = std::fmin(low, std::fmin(vertex->x, vertex->y));
        high = std::fmax(high, std::fmax(vertex->x, vertex->y));
    }
    EXPECT_NEAR(high - low, 2 * kHalf, 1e-4f);
}

TEST(UvLayout, IslandsArePackedTallestFirstAndStoodUpright)
{
    // Two opposite corners are enough, because only the bounding box of an island matters here.
    const Array<Vertex*> low = island({ Point3D(5, 5, 1), Point3D(6, 6, 1) }); // 1 x 1
    const Array<Vertex*> tall = island({ Point3D(-3, 0, 2), Point3D(-2, 3, 2) }); // 1 x 3
    const Array<Vertex*> wide = island({ Point3D(10, 10, 0), Point3D(12, 11, 0) }); // 2 x 1, turned 1 x 2
    Array<Array<Vertex*>> islands;
    islands.append(low);
    islands.append(tall);
    islands.append(wide);
    // Packing moves the vertices themselves, so the three lists above still show the result, in
    // whatever order the islands end up.
    packUVIslands(islands);
    // The tallest stands at the origin, z included.
    EXPECT_NEAR(std::fmin(tall[0]->x, tall[1]->x), 0, 1e-6f);
    EXPECT_NEAR(std::fmin(tall[0]->y, tall[1]->y), 0, 1e-6f);
    EXPECT_NEAR(tall[0]->z, 0, 1e-6f);
    EXPECT_NEAR(std::fabs(wide[0]->y - wide[1]->y), 2, 1e-5f);
    EXPECT_NEAR(std::fabs(wide[0]->x - wide[1]->x), 1, 1e-5f);
    // No two boxes overlap.
    auto boxOf = [](const Array<Vertex*>& vertices) {
        return std::make_pair(
            Point3D(std::fmin(vertices[0]->x, vertices[1]->x), std::fmin(vertices[0]->y, vertices[1]->y), 0),
            Point3D(std::fmax(vertices[0]->x, vertices[1]->x), std::fmax(vertices[0]->y, vertices[1]->y), 0));
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const auto a = boxOf(islands[i]);
            const auto b = boxOf(islands[j]);
            // One separating axis is enough, and boxes that only touch count as apart.
            const bool apart = a.second.x <= b.first.x || b.second.x <= a.first.x || a.second.y <= b.first.y
                || b.second.y <= a.first.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    for (const Array<Vertex*>& list : islands)
        recycleAll(list);
}

TEST(UvLayout, FittingNeverDividesByZero)
{
    SettingsGuard guard;
    struct Case {
        const char* name;
        float spacing;
        std::initializer_list<Point3D> points;
        Point3D first; // where the first point ends
    };
    // Each case brings a size or divisor to zero: no extent at all, 1 + spacing = 0, and no extent
    // in y. The line is 4 long in x, so its first point lands on the left limit, and the lowest z
    // moves to 0.
    const Case cases[] = {
        { "coincident points", 0.01f, { Point3D(2, 3, 1), Point3D(2, 3, 1) }, Point3D(0.5f, 0.5f, 0) },
        { "spacing -1", -1, { Point3D(0, 0, 0), Point3D(2, 1, 0) }, Point3D(0.5f, 0.5f, 0) },
        { "a line", 0.01f, { Point3D(0, 1, 0), Point3D(4, 1, 2) }, Point3D(0.5f - kHalf, 0.5f, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coreSettings().layoutSpacing = c.spacing;
        const Array<Vertex*> vertices = island(c.points);
        fitUVsToUnitSquare(vertices);
        EXPECT_NEAR(vertices[0]->x, c.first.x, 1e-6f);
        EXPECT_NEAR(vertices[0]->y, c.first.y, 1e-6f);
        EXPECT_NEAR(vertices[0]->z, c.first.z, 1e-6f);
        for (const Vertex* vertex : vertices)
            EXPECT_TRUE(std::isfinite(vertex->x) && std::isfinite(vertex->y) && std::isfinite(vertex->z));
        // The fitted points are packed as well, since an island without width or height must also
        // survive that step.
        Array<Array<Vertex*>> islands;
        islands.append(vertices);
        packUVIslands(islands);
        for (const Vertex* vertex : vertices)
            EXPECT_TRUE(std::isfinite(vertex->x) && std::isfinite(vertex->y) && std::isfinite(vertex->z));
        recycleAll(vertices);
    }
}

TEST_F(UvCreation, ASingleIslandIsFittedAndCentred)
{
    TextureProxy* uv = &create(makeShape([](InnerShape& mesh) { buildGrid(mesh, 3); }), kUvKeep);
    for (Vertex* vertex : uv->vertices)
        vertex->setCoordinates(vertex->x * 3 + 7, vertex->y - 2, 0);
    arrangeUVIslandsInBounds(uv->faces);
    Point3D low = *uv->vertices[0], high = low;
    for (const Vertex* vertex : uv->vertices) {
        low = componentMin(low, *vertex);
        high = componentMax(high, *vertex);
    }
    EXPECT_NEAR((low.x + high.x) / 2, 0.5f, 1e-6f);
    EXPECT_NEAR((low.y + high.y) / 2, 0.5f, 1e-6f);
    // Only the larger side reaches the full fitted length of about 0.990; the other follows in
    // proportion.
    EXPECT_NEAR(std::fmax(high.x - low.x, high.y - low.y), 2 * kHalf, 1e-6f);
}
