// The face octree: building, pruning and box fitting, and ray queries that
// must find the same nearest hit as testing every face.
#include "core/Octree.h"
#include "core/Intersections.h"
#include "core/ObjectPool.h"

#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

using namespace mesh_fixtures;

namespace {

// Loose triangles of all sizes in [-1, 1]^3, crossing each other freely.
void buildTriangleSoup(InnerShape& mesh, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1, 1);
    std::uniform_real_distribution<float> size(0.01f, 0.6f);
    for (int i = 0; i < count; ++i) {
        const float cx = coordinate(random), cy = coordinate(random), cz = coordinate(random);
        const float r = size(random);
        const int first = mesh.vertices.count;
        for (int k = 0; k < 3; ++k)
            addVertex(mesh, cx + r * coordinate(random), cy + r * coordinate(random), cz + r * coordinate(random));
        addFace(mesh, { first, first + 1, first + 2 });
    }
    mesh.renewNormals();
}

// Loose flat polygons of three to eight corners, so that faces are split
// into fans of several triangles.
void buildPolygonSoup(InnerShape& mesh, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1, 1);
    std::uniform_real_distribution<float> size(0.02f, 0.4f);
    for (int i = 0; i < count; ++i) {
        const Point3D centre(coordinate(random), coordinate(random), coordinate(random));
        const Point3D across = Point3D(coordinate(random), coordinate(random), coordinate(random)).normalized();
        const Point3D other
            = across.cross(Point3D(coordinate(random), coordinate(random), coordinate(random))).normalized();
        const float r = size(random);
        const int corners = 3 + i % 6;
        const int first = mesh.vertices.count;
        Array<Vertex*> loop;
        for (int k = 0; k < corners; ++k) {
            const float angle = 6.2831853f * float(k) / float(corners);
            const Point3D p = centre.plus(across.scaled(r * std::cos(angle))).plus(other.scaled(r * std::sin(angle)));
            addVertex(mesh, p.x, p.y, p.z);
            loop.append(mesh.vertices[first + k]);
        }
        mesh.addFace(ObjectPool<Face>::create(loop));
    }
    mesh.renewNormals();
}

// A named mesh for the tables of cases.
struct MeshCase {
    const char* name;
    void (*build)(InnerShape&);
};

struct Hit {
    bool found = false;
    Face* face = nullptr;
    float best = -1;
    Point3D point;
    Point3D normal;
};

// The nearest hit in front of the origin within the ray's length, by testing
// every face's fan of triangles.
float nearestOnFace(const Face& face, const Point3D& origin, const Point3D& direction, float limit)
{
    float nearest = limit;
    for (int k = 1; k + 1 < face.corners.count; ++k) {
        float t, u, v;
        if (intersectRayTriangle(origin, direction, *face.corners[0].vertex, *face.corners[k].vertex,
                *face.corners[k + 1].vertex, t, u, v)
            && t >= 0 && t < nearest)
            nearest = t;
    }
    return nearest;
}

Hit bruteForce(const InnerShape& mesh, const Edge& ray)
{
    const Point3D direction = ray.vertex2->minus(*ray.vertex1).normalized();
    Hit hit;
    hit.best = ray.vertex1->distanceTo(*ray.vertex2);
    for (Face* face : mesh.faces) {
        const float t = nearestOnFace(*face, *ray.vertex1, direction, hit.best);
        if (t < hit.best) {
            hit = { true, face, t, static_cast<const Point3D&>(*ray.vertex1).plus(direction.scaled(t)), Point3D() };
        }
    }
    return hit;
}

Hit throughOctree(const Octree& tree, const Edge& ray)
{
    const Point3D direction = ray.vertex2->minus(*ray.vertex1).normalized();
    Hit hit;
    hit.found = tree.intersectEdge(ray, direction, hit.face, hit.point, hit.normal, hit.best);
    return hit;
}

// Whether normal is the face's vertex normals interpolated where one of its
// fan triangles meets the ray at distance best.
bool isNormalOfFanAt(const Face& face, const Point3D& origin, const Point3D& direction, float best, const Point3D& normal)
{
    for (int k = 1; k + 1 < face.corners.count; ++k) {
        const Vertex& a = *face.corners[0].vertex;
        const Vertex& b = *face.corners[k].vertex;
        const Vertex& c = *face.corners[k + 1].vertex;
        float t, u, v;
        if (!intersectRayTriangle(origin, direction, a, b, c, t, u, v) || t != best)
            continue;
        const Point3D na = a.normalVector();
        const Point3D expected = na.plus(b.normalVector().minus(na).scaled(u)).plus(c.normalVector().minus(na).scaled(v));
        if (expected.x == normal.x && expected.y == normal.y && expected.z == normal.z)
            return true;
    }
    return false;
}

// Same distance and point; on a tie between faces (a ray through a shared
// edge or vertex) any face at that distance will do.
void expectSameHit(const InnerShape& mesh, const Octree& tree, const Point3D& from, const Point3D& to)
{
    Vertex a(from), b(to);
    Edge ray(&a, &b);
    const Hit expected = bruteForce(mesh, ray);
    const Hit actual = throughOctree(tree, ray);
    ASSERT_EQ(expected.found, actual.found) << "ray (" << from.x << ", " << from.y << ", " << from.z << ") to (" << to.x
                                            << ", " << to.y << ", " << to.z << ")";
    if (!expected.found)
        return;
    EXPECT_EQ(expected.best, actual.best);
    EXPECT_EQ(expected.point.x, actual.point.x);
    EXPECT_EQ(expected.point.y, actual.point.y);
    EXPECT_EQ(expected.point.z, actual.point.z);
    const Point3D direction = b.minus(a).normalized();
    EXPECT_EQ(nearestOnFace(*actual.face, a, direction, std::numeric_limits<float>::max()), actual.best);
    EXPECT_TRUE(isNormalOfFanAt(*actual.face, a, direction, actual.best, actual.normal));
}

Point3D randomPoint(std::mt19937& random, float extent)
{
    std::uniform_real_distribution<float> coordinate(-extent, extent);
    const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
    return Point3D(x, y, z);
}

// A normal of its own for every vertex, so that a hit's normal tells its corners apart.
void giveEachVertexItsOwnNormal(InnerShape& mesh)
{
    std::mt19937 random(7);
    for (Vertex* vertex : mesh.vertices)
        vertex->setNormal(randomPoint(random, 1.0f));
}

struct TreeShape {
    int nodes = 0;
    int levels = 0;
    bool boxesHoldTheirFaces = true;
    bool noEmptyNode = true;
};

void survey(const Octree& node, int level, TreeShape& shape)
{
    ++shape.nodes;
    shape.levels = std::max(shape.levels, level + 1);
    if (level > 0 && node.elements.count == 0 && node.children.count == 0)
        shape.noEmptyNode = false;
    for (const Geometry* element : node.elements)
        shape.boxesHoldTheirFaces = shape.boxesHoldTheirFaces && node.containsElement(element);
    for (const Octree* child : node.children)
        survey(*child, level + 1, shape);
}

TreeShape surveyTree(const Octree& tree)
{
    TreeShape shape;
    survey(tree, 0, shape);
    return shape;
}

} // namespace

TEST(Octree, SplitsPastTenFacesAndPrunesEmptyOctants)
{
    InnerShape strip;
    for (int i = 0; i <= 11; ++i) {
        addVertex(strip, float(i), 0, 0);
        addVertex(strip, float(i), 1, 0);
    }
    for (int i = 0; i < 10; ++i)
        addFace(strip, { 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1 });

    Octree ten(Octree::kDefaultDepth);
    ten.build(strip);
    EXPECT_EQ(ten.children.count, 0);
    EXPECT_EQ(ten.elements.count, 10);

    addFace(strip, { 20, 22, 23, 21 });
    Octree eleven(Octree::kDefaultDepth);
    eleven.build(strip);
    EXPECT_EQ(eleven.elements.count, 0);
    EXPECT_EQ(eleven.countElements(), 11);
    // The strip lies in y 0..1 and z 0: only the low-y, low-z octants hold faces.
    ASSERT_EQ(eleven.children.count, 2);
    EXPECT_EQ(eleven.children[0]->boxMinimum.x, 0.0f);
    EXPECT_EQ(eleven.children[1]->boxMaximum.x, 11.0f);
}

TEST(Octree, StraddlingFaceGoesToFirstOctantWithACornerAndItsBoxGrows)
{
    Octree node(1);
    node.boxMaximum.setCoordinates(2, 2, 2);
    InnerShape mesh;
    addVertex(mesh, 0.5f, 0.5f, 0.5f);
    addVertex(mesh, 1.5f, 0.5f, 0.5f);
    addVertex(mesh, 1.5f, 1.5f, 0.5f);
    Face* straddling = addFace(mesh, { 0, 1, 2 });
    for (int i = 0; i < 10; ++i) {
        const int first = mesh.vertices.count;
        addVertex(mesh, 1.6f, 0.1f, 1.6f);
        addVertex(mesh, 1.7f, 0.1f, 1.6f);
        addVertex(mesh, 1.7f, 0.2f, 1.6f);
        addFace(mesh, { first, first + 1, first + 2 });
    }
    for (Face* face : mesh.faces)
        node.insert(face);
    ASSERT_EQ(node.children.count, 8);
    EXPECT_EQ(node.children[0]->elements.count, 1); // (L, L, L) holds the straddling face's first corner
    EXPECT_EQ(node.children[0]->elements[0], straddling);
    EXPECT_EQ(node.children[3]->elements.count, 10); // (H, L, H)

    node.prune();
    ASSERT_EQ(node.children.count, 2);
    node.fitBoxes();
    EXPECT_EQ(node.children[0]->boxMaximum.x, 1.5f);
    EXPECT_EQ(node.children[0]->boxMaximum.y, 1.5f);
    EXPECT_TRUE(node.children[0]->containsElement(straddling));
    EXPECT_EQ(node.boxMinimum.x, 0.5f);
    EXPECT_EQ(node.boxMaximum.z, 1.6f);
}

void expectSameTree(const Octree& expected, const Octree& actual)
{
    ASSERT_EQ(expected.depth, actual.depth);
    ASSERT_EQ(expected.elements.count, actual.elements.count);
    for (int i = 0; i < expected.elements.count; ++i)
        ASSERT_EQ(expected.elements[i], actual.elements[i]);
    for (const auto& corners : { std::make_pair(&expected.boxMinimum, &actual.boxMinimum),
             std::make_pair(&expected.boxMaximum, &actual.boxMaximum) }) {
        ASSERT_EQ(corners.first->x, corners.second->x);
        ASSERT_EQ(corners.first->y, corners.second->y);
        ASSERT_EQ(corners.first->z, corners.second->z);
    }
    ASSERT_EQ(expected.children.count, actual.children.count);
    for (int i = 0; i < expected.children.count; ++i)
        expectSameTree(*expected.children[i], *actual.children[i]);
}

// Fills the tree face by face over the mesh's bounds, then prunes and fits it as building does.
void insertEachFace(const InnerShape& mesh, Octree& tree)
{
    tree.boxMinimum = *mesh.vertices[0];
    tree.boxMaximum = *mesh.vertices[0];
    for (const Vertex* vertex : mesh.vertices) {
        tree.boxMinimum = componentMin(tree.boxMinimum.point(), *vertex);
        tree.boxMaximum = componentMax(tree.boxMaximum.point(), *vertex);
    }
    for (Face* face : mesh.faces)
        tree.insert(face);
    tree.prune();
    for (Octree* child : tree.children)
        child->fitBoxes();
    tree.fitBox(false);
}

TEST(Octree, BuildGivesTheTreeOfInsertingEachFaceInTurn)
{
    const MeshCase meshes[] = {
        { "grid on the split planes", [](InnerShape& mesh) { buildGrid(mesh, 32); } },
        { "sphere", [](InnerShape& mesh) { buildSphere(mesh, 24, 32); } },
        { "soup", [](InnerShape& mesh) { buildTriangleSoup(mesh, 3000, 77); } },
        { "polygons", [](InnerShape& mesh) { buildPolygonSoup(mesh, 2000, 78); } },
        { "one point",
            [](InnerShape& mesh) {
                addVertex(mesh, 1, 2, 3);
                for (int i = 0; i < 300; ++i)
                    addFace(mesh, { 0, 0, 0 });
            } },
    };
    for (const MeshCase& meshCase : meshes) {
        SCOPED_TRACE(meshCase.name);
        InnerShape mesh;
        meshCase.build(mesh);
        Octree built(Octree::kDefaultDepth);
        built.build(mesh);

        Octree inserted(Octree::kDefaultDepth);
        insertEachFace(mesh, inserted);
        expectSameTree(inserted, built);
    }
}

// The one-pass build hands its faces to the ray hierarchy in the leaves'
// order, cutting large faces on the way; a tree filled face by face gathers
// them from its nodes. Both must answer every ray with the same bits.
TEST(Octree, BuiltAndInsertedTreesAnswerRaysAlike)
{
    const MeshCase meshes[] = {
        { "wavy grid",
            [](InnerShape& mesh) {
                buildGrid(mesh, 40);
                for (Vertex* vertex : mesh.vertices)
                    vertex->z = std::sin(vertex->x * 0.4f) * std::cos(vertex->y * 0.3f);
            } },
        { "polygons among faces of two corners",
            [](InnerShape& mesh) {
                buildPolygonSoup(mesh, 1200, 79);
                for (int i = 0; i < 40; ++i)
                    addFace(mesh, { 3 * i, 3 * i + 1 });
                std::mt19937 random(4);
                std::shuffle(mesh.faces.items, mesh.faces.items + mesh.faces.count, random);
            } },
    };
    for (const MeshCase& meshCase : meshes) {
        SCOPED_TRACE(meshCase.name);
        InnerShape mesh;
        meshCase.build(mesh);
        giveEachVertexItsOwnNormal(mesh);
        Octree built(Octree::kDefaultDepth);
        built.build(mesh);
        Octree inserted(Octree::kDefaultDepth);
        insertEachFace(mesh, inserted);
        std::mt19937 random(11);
        for (int i = 0; i < 3000; ++i) {
            const Point3D from = randomPoint(random, 25);
            Vertex a(from), b(from.plus(randomPoint(random, 1).minus(from).scaled(3)));
            Edge ray(&a, &b);
            const Hit expected = throughOctree(inserted, ray);
            const Hit actual = throughOctree(built, ray);
            ASSERT_EQ(expected.found, actual.found) << i;
            ASSERT_EQ(expected.face, actual.face) << i;
            for (const auto& pair :
                { std::make_pair(expected.point, actual.point), std::make_pair(expected.normal, actual.normal),
                    std::make_pair(Point3D(expected.best, 0, 0), Point3D(actual.best, 0, 0)) })
                ASSERT_EQ(0, std::memcmp(&pair.first.x, &pair.second.x, 3 * sizeof(float))) << i;
        }
    }
}

// A built tree's nodes live in blocks the root holds, while nodes that later
// inserting splits off are heap nodes of their own: growing, pruning and
// destroying such a mixed tree must free each node the way it was made.
TEST(Octree, BuiltTreeGrowsAndPrunesLikeAnyOther)
{
    InnerShape mesh;
    buildGrid(mesh, 32);
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);

    Octree* leaf = &tree;
    while (leaf->children.count > 0)
        leaf = leaf->children[0];
    ASSERT_GE(leaf->depth, 1);
    ASSERT_GT(leaf->elements.count, 0);
    // Its faces inserted again push it past capacity, so it splits.
    const Array<Geometry*> again(leaf->elements);
    for (int round = 0; round <= Octree::kLeafCapacity / again.count; ++round)
        for (Geometry* element : again)
            leaf->insert(element);
    EXPECT_GT(leaf->children.count, 0);
    const int grown = tree.countElements();
    EXPECT_GT(grown, mesh.faces.count);

    // Emptying a built leaf elsewhere lets prune remove it.
    Octree* other = tree.children[tree.children.count - 1];
    while (other->children.count > 0)
        other = other->children[other->children.count - 1];
    ASSERT_NE(other, leaf);
    const int emptied = other->elements.count;
    other->elements.clear();
    tree.prune();
    EXPECT_EQ(tree.countElements(), grown - emptied);
}

TEST(Octree, DepthZeroKeepsEverything)
{
    InnerShape mesh;
    buildTriangleSoup(mesh, 50, 7);
    Octree node(0);
    node.build(mesh);
    EXPECT_EQ(node.children.count, 0);
    EXPECT_EQ(node.elements.count, 50);
}

TEST(Octree, RayBoxTests)
{
    Octree node(0);
    node.boxMinimum.setCoordinates(0, 0, 0);
    node.boxMaximum.setCoordinates(1, 1, 1);
    struct Case {
        Point3D from, to;
        bool hits;
    };
    const Case cases[] = {
        { { 0.5f, 0.5f, 0.5f }, { 5, 5, 5 }, true }, // origin inside, pointing out
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, true }, // inside without a direction
        { { -1, 0.5f, 0.5f }, { 0, 0.5f, 0.5f }, true }, // towards a face
        { { -1, 0.5f, 0.5f }, { -2, 0.5f, 0.5f }, false }, // pointing away
        { { 2, 2, 2 }, { 3, 3, 3 }, false }, // every candidate distance negative
        { { -1, -1, -1 }, { 0, 0, 0 }, true }, // through a corner
        { { -1, 1, 0.5f }, { 0, 1, 0.5f }, true }, // grazing along the top face
        { { -1, 2, 0.5f }, { 0, 2, 0.5f }, false }, // parallel above the box
        { { -1, 0.5f, 0.5f }, { 0, 3, 0.5f }, false }, // passing over it
        { { -1, 0.5f, 0.5f }, { -1, 0.5f, 0.5f }, false }, // outside without a direction
    };
    for (const Case& c : cases) {
        Vertex a(c.from), b(c.to);
        Edge ray(&a, &b);
        EXPECT_EQ(node.rayHitsBox(ray), c.hits)
            << c.from.x << " " << c.from.y << " " << c.from.z << " -> " << c.to.x << " " << c.to.y << " " << c.to.z;
    }
}

TEST(Octree, NearestHitMatchesTestingEveryFace)
{
    const MeshCase meshes[] = {
        { "cube", [](InnerShape& mesh) { buildCube(mesh); } },
        { "sphere", [](InnerShape& mesh) { buildSphere(mesh, 24, 32); } },
        { "soup", [](InnerShape& mesh) { buildTriangleSoup(mesh, 3000, 12345); } },
        { "polygons", [](InnerShape& mesh) { buildPolygonSoup(mesh, 1500, 321); } },
    };
    for (const MeshCase& meshCase : meshes) {
        SCOPED_TRACE(meshCase.name);
        InnerShape mesh;
        meshCase.build(mesh);
        giveEachVertexItsOwnNormal(mesh);
        Octree tree(Octree::kDefaultDepth);
        tree.build(mesh);
        EXPECT_EQ(tree.countElements(), mesh.faces.count);
        std::mt19937 random(99);
        for (int i = 0; i < 1500; ++i) {
            // Rays from outside into the mesh, and rays starting among its faces.
            // Three times as long as the way to the target, so some stop short of every face.
            const Point3D from = randomPoint(random, i % 2 ? 3.0f : 0.9f);
            const Point3D target = randomPoint(random, 1.0f);
            expectSameHit(mesh, tree, from, from.plus(target.minus(from).scaled(3)));
        }
    }
}

TEST(Octree, NearestHitNearTheFloatRange)
{
    // Corners up to 3.2e38, where the sum of two coordinates overflows.
    InnerShape mesh;
    buildTriangleSoup(mesh, 500, 4321);
    for (Vertex* vertex : mesh.vertices)
        vertex->setCoordinates(vertex->x * 2e38f, vertex->y * 2e38f, vertex->z * 2e38f);
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    EXPECT_EQ(tree.countElements(), 500);
    std::mt19937 random(8);
    for (int i = 0; i < 300; ++i)
        expectSameHit(mesh, tree, randomPoint(random, 1.5e38f), randomPoint(random, 1.5e38f));
}

TEST(Octree, RaysAlongOctantBordersAndThroughVertices)
{
    // A 16 x 16 grid on [0, 16]: its grid lines lie on the split planes of
    // the first four levels of octants.
    InnerShape mesh;
    buildGrid(mesh, 16);
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    ASSERT_GT(surveyTree(tree).levels, 2);
    for (int x = 0; x <= 16; ++x) {
        for (int y = 0; y <= 16; ++y) {
            // Straight down onto a vertex, down along grid lines, slanted through the vertex.
            expectSameHit(mesh, tree, Point3D(float(x), float(y), 5), Point3D(float(x), float(y), -5));
            expectSameHit(mesh, tree, Point3D(float(x) + 0.5f, float(y), 5), Point3D(float(x) + 0.5f, float(y), -5));
            expectSameHit(mesh, tree, Point3D(float(x) - 3, float(y) - 2, 6), Point3D(float(x) + 3, float(y) + 2, -6));
            Vertex above(float(x), float(y), 1), below(float(x), float(y), -1);
            Edge ray(&above, &below);
            EXPECT_TRUE(throughOctree(tree, ray).found) << x << " " << y;
        }
    }
    // In the plane of the grid the ray is parallel to every face.
    expectSameHit(mesh, tree, Point3D(-1, 8, 0), Point3D(20, 8, 0));

    // Through every vertex of a sphere, whose corners are not exact binary fractions.
    InnerShape sphere;
    buildSphere(sphere, 24, 32);
    Octree sphereTree(Octree::kDefaultDepth);
    sphereTree.build(sphere);
    std::mt19937 random(3);
    for (const Vertex* vertex : sphere.vertices) {
        const Point3D from = randomPoint(random, 3.0f);
        const Point3D through(vertex->x, vertex->y, vertex->z);
        expectSameHit(sphere, sphereTree, from, from.plus(through.minus(from).scaled(2)));
    }

    InnerShape cube;
    buildCube(cube);
    Octree cubeTree(Octree::kDefaultDepth);
    cubeTree.build(cube);
    const float corners[] = { -1, 1 };
    for (float x : corners)
        for (float y : corners)
            for (float z : corners)
                expectSameHit(cube, cubeTree, Point3D(3 * x, 3 * y, 3 * z), Point3D(0, 0, 0));
}

TEST(Octree, BestDistanceLimitsTheSearch)
{
    InnerShape mesh;
    buildGrid(mesh, 4);
    mesh.renewNormals(kShadeSmooth);
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    Vertex from(1.5f, 1.5f, 3), to(1.5f, 1.5f, -3);
    Edge ray(&from, &to);
    const Point3D down(0, 0, -1);
    Face* face = nullptr;
    Point3D point, normal;

    float best = -1;
    ASSERT_TRUE(tree.intersectEdge(ray, down, face, point, normal, best));
    EXPECT_FLOAT_EQ(best, 3);
    EXPECT_FLOAT_EQ(point.z, 0);
    EXPECT_FLOAT_EQ(normal.z, 1); // the grid's vertex normals, interpolated
    EXPECT_EQ(face, mesh.faces[5]);

    face = nullptr;
    best = 2.5f;
    EXPECT_FALSE(tree.intersectEdge(ray, down, face, point, normal, best));
    EXPECT_EQ(face, nullptr);

    // The ray's length bounds the search; a face behind the origin is no hit.
    Vertex high(1.5f, 1.5f, 3), nearEnd(1.5f, 1.5f, 1);
    Edge shortRay(&high, &nearEnd);
    best = -1;
    EXPECT_FALSE(tree.intersectEdge(shortRay, down, face, point, normal, best));
    Vertex under(1.5f, 1.5f, -1), lower(1.5f, 1.5f, -5);
    Edge awayRay(&under, &lower);
    best = -1;
    EXPECT_FALSE(tree.intersectEdge(awayRay, down, face, point, normal, best));
}

TEST(Octree, EmptyMeshAnswersNothing)
{
    InnerShape mesh;
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    EXPECT_EQ(tree.countElements(), 0);
    EXPECT_EQ(tree.children.count, 0);
    Vertex a(0, 0, 1), b(0, 0, -1);
    Edge ray(&a, &b);
    EXPECT_FALSE(throughOctree(tree, ray).found);
    Array<Octree*> nodes;
    tree.collectNodesHitByRay(ray, nodes);
    EXPECT_EQ(nodes.count, 0);

    Array<InnerShape*> none;
    Octree fromNone(Octree::kDefaultDepth);
    fromNone.buildFromShapes(none);
    EXPECT_EQ(fromNone.countElements(), 0);
}

TEST(Octree, ManyFacesAtOnePointStayBounded)
{
    InnerShape mesh;
    addVertex(mesh, 1, 2, 3);
    for (int i = 0; i < 5000; ++i)
        addFace(mesh, { 0, 0, 0 });
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    const TreeShape shape = surveyTree(tree);
    EXPECT_EQ(tree.countElements(), 5000);
    EXPECT_LE(shape.levels, Octree::kDefaultDepth + 1);
    EXPECT_LE(shape.nodes, Octree::kDefaultDepth + 1);
    EXPECT_TRUE(shape.noEmptyNode);
    Vertex a(1, 2, 5), b(1, 2, 0);
    Edge ray(&a, &b);
    EXPECT_FALSE(throughOctree(tree, ray).found);
}

TEST(Octree, FacesWithNonFiniteCornersAreLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    InnerShape mesh;
    addGrid(mesh, 8);
    const int notANumber = mesh.vertices.count;
    addVertex(mesh, nan, 0, 0);
    addVertex(mesh, infinity, 1, 0);
    for (int i = 0; i < 4; ++i)
        addFace(mesh, { notANumber, i, i + 1 });
    addFace(mesh, { 0, notANumber + 1, 10 });
    // First in the vertex list, the NaN vertex must still not set the root box.
    std::swap(mesh.vertices[0], mesh.vertices[notANumber]);
    mesh.renewNormals();

    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    EXPECT_EQ(tree.countElements(), 64);
    EXPECT_EQ(tree.boxMinimum.x, 0.0f);
    EXPECT_EQ(tree.boxMaximum.x, 8.0f);
    EXPECT_TRUE(surveyTree(tree).boxesHoldTheirFaces);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(0, 8);
    for (int i = 0; i < 200; ++i) {
        const Point3D at(coordinate(random), coordinate(random), 0);
        Vertex a(at.x, at.y, 2), b(at.x, at.y, -2);
        Edge ray(&a, &b);
        const Hit hit = throughOctree(tree, ray);
        EXPECT_TRUE(hit.found);
        EXPECT_FLOAT_EQ(hit.best, 2);
    }
    // A ray with a NaN origin meets nothing.
    Vertex a(nan, 1, 2), b(1, 1, -2);
    Edge ray(&a, &b);
    EXPECT_FALSE(throughOctree(tree, ray).found);
}

TEST(Octree, BuildsOverSeveralMeshes)
{
    InnerShape cube;
    buildCube(cube);
    InnerShape sphere;
    buildSphere(sphere, 8, 8);
    for (Vertex* vertex : sphere.vertices)
        vertex->x += 5;
    Array<InnerShape*> meshes;
    meshes.append(&cube);
    meshes.append(&sphere);
    Octree tree(Octree::kDefaultDepth);
    tree.buildFromShapes(meshes);
    EXPECT_EQ(tree.countElements(), cube.faces.count + sphere.faces.count);
    EXPECT_EQ(tree.boxMinimum.x, -1.0f);
    EXPECT_EQ(tree.boxMaximum.x, 6.0f);

    Vertex a(10, 0, 0), b(-10, 0, 0);
    Edge ray(&a, &b);
    const Hit hit = throughOctree(tree, ray);
    ASSERT_TRUE(hit.found);
    EXPECT_FLOAT_EQ(hit.point.x, 6);
}

TEST(Octree, CollectsNodesAndFacesAlongARay)
{
    InnerShape mesh;
    buildGrid(mesh, 16);
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    Vertex a(3.5f, 3.5f, 1), b(3.5f, 3.5f, -1);
    Edge ray(&a, &b);
    Array<Octree*> nodes;
    tree.collectNodesHitByRay(ray, nodes);
    Array<Face*> faces;
    for (Octree* node : nodes)
        node->appendFaceElements(faces);
    EXPECT_GE(faces.indexOf(mesh.faces[3 * 16 + 3]), 0);
    EXPECT_LT(faces.count, mesh.faces.count);
}

TEST(Octree, RayMissingANodeCollectsNothingBelowIt)
{
    // A child whose box lies outside its parent's: only the skipped descent
    // keeps the ray that meets the child but misses the parent from reaching it.
    InnerShape mesh;
    buildCube(mesh);
    Octree root(1);
    root.boxMaximum.setCoordinates(1, 1, 1);
    Octree* child = new Octree(0);
    child->boxMinimum.setCoordinates(5, 5, 5);
    child->boxMaximum.setCoordinates(6, 6, 6);
    child->elements.append(mesh.faces[0]);
    root.children.append(child);

    Vertex from(5.5f, 5.5f, 10), to(5.5f, 5.5f, -10);
    Edge ray(&from, &to);
    ASSERT_TRUE(child->rayHitsBox(ray));
    ASSERT_FALSE(root.rayHitsBox(ray));
    Array<Octree*> nodes;
    root.collectNodesHitByRay(ray, nodes);
    EXPECT_EQ(nodes.count, 0);

    Vertex into(0.5f, 0.5f, 10), through(0.5f, 0.5f, -10);
    Edge both(&into, &through);
    child->boxMinimum.setCoordinates(0, 0, 0);
    child->boxMaximum.setCoordinates(1, 1, 1);
    root.collectNodesHitByRay(both, nodes);
    ASSERT_EQ(nodes.count, 1);
    EXPECT_EQ(nodes[0], child);
}

TEST(Octree, ChildrenNearestFirstStillFindTheNearestHit)
{
    // Stacked layers of a grid: the ray from above meets every layer, and
    // from below the nearest is the lowest; both orders must give the nearest.
    InnerShape mesh;
    for (int layer = 0; layer < 6; ++layer) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const int first = mesh.vertices.count;
                addVertex(mesh, float(column), float(row), float(layer));
                addVertex(mesh, float(column + 1), float(row), float(layer));
                addVertex(mesh, float(column + 1), float(row + 1), float(layer));
                addVertex(mesh, float(column), float(row + 1), float(layer));
                addFace(mesh, { first, first + 1, first + 2, first + 3 });
            }
        }
    }
    mesh.renewNormals();
    Octree tree(Octree::kDefaultDepth);
    tree.build(mesh);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(0, 8);
    for (int i = 0; i < 300; ++i) {
        const float x = coordinate(random), y = coordinate(random);
        expectSameHit(mesh, tree, Point3D(x, y, 9), Point3D(coordinate(random), coordinate(random), -4));
        expectSameHit(mesh, tree, Point3D(x, y, -4), Point3D(coordinate(random), coordinate(random), 9));
    }
}
