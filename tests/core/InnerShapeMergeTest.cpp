#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "core/VertexMerges.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshMembership.h"
#include "support/MeshSoundness.h"
#include "support/PointExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

using namespace mesh_fixtures;
using mesh_membership::sound;

namespace {

Vertex* gridVertex(const InnerShape& mesh, int n, int column, int row)
{
    return mesh.vertices[row * (n + 1) + column];
}

// The n x n grid moved so that x = 0 is its middle, with symmetry on.
void buildSymmetricGrid(InnerShape& mesh, int n)
{
    buildGrid(mesh, n);
    for (Vertex* vertex : mesh.vertices)
        vertex->x -= 0.5f * float(n);
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
}

// What a pass over every pair in list order gives: each vertex still in
// place takes in every later one still in place no farther than tolerance.
// Per list position, the position of the vertex it ends up in (its own when
// it stays). Only pairs close in x are compared, so large clouds stay quick;
// vertices off the finite range never weld.
std::vector<int> pairwiseWeld(const Array<Vertex*>& list, float tolerance)
{
    std::vector<int> into(size_t(list.count));
    std::iota(into.begin(), into.end(), 0);
    std::vector<int> byX;
    for (int i = 0; i < list.count; ++i)
        if (std::isfinite(list[i]->x) && std::isfinite(list[i]->y) && std::isfinite(list[i]->z))
            byX.push_back(i);
    const auto xOf = [&](int i) { return list[i]->x; };
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return xOf(a) < xOf(b); });
    for (int i = 0; i < list.count; ++i) {
        if (into[size_t(i)] != i || !std::isfinite(xOf(i)))
            continue;
        // Twice the tolerance: a rounded distance may pass where x alone is a hair out.
        auto from = std::lower_bound(
            byX.begin(), byX.end(), xOf(i) - 2 * tolerance, [&](int j, float x) { return xOf(j) < x; });
        for (auto at = from; at != byX.end() && xOf(*at) <= xOf(i) + 2 * tolerance; ++at) {
            const int j = *at;
            if (j > i && into[size_t(j)] == j && list[i]->distanceTo(*list[j]) <= tolerance)
                into[size_t(j)] = i;
        }
    }
    return into;
}

} // namespace

TEST(InnerShapeMerge, CollapsingAQuadsCornersLeavesOneVertexAtTheirCentre)
{
    InnerShape mesh;
    buildGrid(mesh, 3);
    Face* middle = mesh.faces[4];
    Vertex* centre = gridVertex(mesh, 3, 1, 2);
    mesh.mergeVertices(
        listOf({ gridVertex(mesh, 3, 1, 1), gridVertex(mesh, 3, 2, 1), gridVertex(mesh, 3, 2, 2), centre }), 0);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    EXPECT_EQ(mesh.vertices.count, 13);
    EXPECT_EQ(mesh.edges.count, 20);
    EXPECT_EQ(mesh.faces.count, 8);
    EXPECT_FALSE(mesh.faces.contains(middle));
    // The side neighbours lose a corner, the diagonal ones keep four; each
    // holds the new vertex once.
    EXPECT_EQ(facesWithCorners(mesh, 3), 4);
    EXPECT_EQ(facesWithCorners(mesh, 4), 4);
    EXPECT_POINT_NEAR(*centre, Point3D(1.5f, 1.5f, 0));
    for (const Face* face : mesh.faces)
        EXPECT_GE(face->cornerIndexOfVertex(centre), 0);
}

TEST(InnerShapeMerge, CollapsingAnEdgeBetweenTwoTrianglesRemovesBoth)
{
    InnerShape mesh;
    buildFan(mesh, 4);
    Edge* shared = mesh.findEdge(mesh.vertices[0], mesh.vertices[2]);
    mesh.mergeVertices(listOf({ mesh.vertices[0], mesh.vertices[2] }), 0);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 5);
    EXPECT_EQ(mesh.faces.count, 2);
    // The two spokes of vertex 1 and of vertex 3 each fold into one.
    EXPECT_EQ(mesh.edges.count, 6);
    EXPECT_FALSE(mesh.edges.contains(shared));
}

TEST(InnerShapeMerge, ACollapseThatPinchesAFaceSplitsItThere)
{
    InnerShape mesh;
    for (int i = 0; i < 6; ++i)
        addVertex(mesh, std::cos(float(i) * 1.0472f), std::sin(float(i) * 1.0472f), 0);
    const Material* material = addFace(mesh, { 0, 1, 2, 3, 4, 5 })->material;
    mesh.buildEdgesFromFaces();
    mesh.mergeVertices(listOf({ mesh.vertices[0], mesh.vertices[3] }), 0);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    ASSERT_EQ(mesh.faces.count, 2);
    EXPECT_EQ(facesWithCorners(mesh, 3), 2);
    EXPECT_EQ(mesh.edges.count, 6);
    EXPECT_EQ(mesh.faces[0]->material, material);
    EXPECT_EQ(mesh.faces[1]->material, material);
}

TEST(InnerShapeMerge, ATolerancePairMergesTheFirstIntoTheSecondWhateverTheDistance)
{
    InnerShape mesh;
    buildGrid(mesh, 2);
    Vertex* first = gridVertex(mesh, 2, 0, 0);
    Vertex* second = gridVertex(mesh, 2, 2, 2);
    second->setFlag(kSelected);
    mesh.mergeVertices(listOf({ first, second }), 0.01f);
    EXPECT_TRUE(sound(mesh));
    EXPECT_FALSE(mesh.vertices.contains(first));
    EXPECT_POINT_NEAR(*second, Point3D(2, 2, 0));
    EXPECT_FALSE(second->isSelected());
}

TEST(InnerShapeMerge, AWeldJoinsOnlyVerticesWithinTheTolerance)
{
    // Two quads side by side, each with its own copy of the shared side, as
    // an importer leaves them; a third copy sits just out of reach.
    InnerShape mesh;
    const float at[8][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 1.001f, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1.001f } };
    for (const auto& p : at)
        addVertex(mesh, p[0], p[1], 0);
    Vertex* far = addVertex(mesh, 1.02f, 0, 0);
    addFace(mesh, { 0, 1, 2, 3 });
    addFace(mesh, { 4, 5, 6, 7 });
    mesh.buildEdgesFromFaces();
    Array<Vertex*> all(mesh.vertices);
    mesh.mergeVertices(all, 0.01f);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 7);
    EXPECT_EQ(mesh.edges.count, 7);
    EXPECT_TRUE(mesh.vertices.contains(far));
    // The earlier vertex of each pair stays where it was.
    EXPECT_TRUE(mesh.vertices.contains(all[1]));
    EXPECT_TRUE(mesh.vertices.contains(all[2]));
    EXPECT_POINT_NEAR(*all[1], Point3D(1, 0, 0), 0);
    Edge* shared = mesh.findEdge(all[1], all[2]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->faces.count, 2);
}

// The weld through the grid must give what the pass over every pair gives:
// each vertex still in place takes in every later one within reach, so a
// chain of near points is not welded end to end. The clouds cover cells on
// both sides of zero, a crowded cell, and points off the finite range,
// which never weld.
TEST(InnerShapeMerge, TheGridWeldKeepsThePairwiseSurvivors)
{
    const float tolerance = 0.1f;
    const float infinity = std::numeric_limits<float>::infinity();
    struct Cloud {
        const char* name;
        float (*coordinate)(int i, int axis);
    };
    const Cloud clouds[] = {
        { "clusters along x",
            [](int i, int axis) {
                if (axis == 0)
                    return float(std::rand() % 40) * 0.25f + float(std::rand() % 1000) / 1000.0f * 0.12f;
                return axis == 1 ? float(std::rand() % 3) * 0.05f : float(i % 2) * 0.07f;
            } },
        { "around the origin",
            [](int, int) { return float(std::rand() % 2001 - 1000) / 1000.0f * 0.6f; } },
        { "a crowded cell",
            [](int, int) { return float(std::rand() % 1000) / 1000.0f * 0.09f; } },
    };
    for (const Cloud& cloud : clouds) {
        SCOPED_TRACE(cloud.name);
        InnerShape mesh;
        std::srand(7);
        for (int i = 0; i < 600; ++i) {
            const float x = cloud.coordinate(i, 0);
            const float y = cloud.coordinate(i, 1);
            addVertex(mesh, x, y, cloud.coordinate(i, 2));
        }
        for (int i = 0; i < 5; ++i)
            addVertex(mesh, 20 + float(i) * 0.09f, 0, 0);
        addVertex(mesh, infinity, 0, 0);
        addVertex(mesh, infinity, 0, 0);
        addVertex(mesh, std::nanf(""), 0, 0);
        Array<Vertex*> list(mesh.vertices);
        // Listed in a shuffled order, so list order and mesh order differ.
        for (int i = list.count - 1; i > 0; --i) {
            const int j = std::rand() % (i + 1);
            Vertex* swap = list[i];
            list[i] = list[j];
            list[j] = swap;
        }
        const std::vector<int> into = pairwiseWeld(list, tolerance);
        std::set<const Vertex*> expected;
        for (int i = 0; i < list.count; ++i)
            if (into[size_t(i)] == i)
                expected.insert(list[i]);
        mesh.mergeVertices(list, tolerance);
        const std::set<const Vertex*> survivors(mesh.vertices.begin(), mesh.vertices.end());
        EXPECT_EQ(survivors, expected);
    }
}

// A large list is looked up in several batches of cells; each vertex must
// still end up in the vertex the pass over every pair puts it in. Clusters
// of three copies, jittered by up to 0.7 of the tolerance, sit on a lattice
// across zero, so some copies weld and some just miss.
TEST(InnerShapeMerge, ALargeWeldPutsEachVertexWhereThePairwisePassDoes)
{
    const float tolerance = 0.1f;
    InnerShape mesh;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-0.07f, 0.07f);
    for (int x = -80; x < 80; ++x)
        for (int y = -5; y < 5; ++y)
            for (int z = -2; z < 3; ++z)
                for (int copy = 0; copy < 3; ++copy)
                    addVertex(mesh, 0.25f * float(x) + jitter(random), 0.25f * float(y) + jitter(random),
                        0.25f * float(z) + jitter(random));
    Array<Vertex*> list(mesh.vertices);
    std::shuffle(list.begin(), list.end(), random);
    const std::vector<int> into = pairwiseWeld(list, tolerance);
    VertexMerges merges;
    weldNearVertices(list, tolerance, merges);
    int welded = 0;
    for (int i = 0; i < list.count; ++i) {
        ASSERT_EQ(merges.survivorOf(list[i]), list[into[size_t(i)]]) << "list position " << i;
        welded += into[size_t(i)] != i ? 1 : 0;
    }
    // Neither nothing nor everything: the case exercises both.
    EXPECT_GT(welded, list.count / 4);
    EXPECT_LT(welded, list.count / 2);
}

TEST(InnerShapeMerge, FewerThanTwoVerticesChangeNothing)
{
    InnerShape mesh;
    buildGrid(mesh, 1);
    const int counter = mesh.changeCounter;
    mesh.mergeVertices(listOf({ mesh.vertices[0] }), 0);
    EXPECT_EQ(mesh.changeCounter, counter);
    EXPECT_EQ(mesh.vertices.count, 4);
    InnerShape other;
    buildGrid(other, 1);
    mesh.mergeVertices(listOf({ mesh.vertices[0], other.vertices[0] }), 0);
    EXPECT_EQ(mesh.vertices.count, 4);
    EXPECT_TRUE(sound(mesh));
}

TEST(InnerShapeMerge, CollapsingMirrorPartnersLeavesOneVertexOnThePlane)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 1);
    Vertex* left = gridVertex(mesh, 1, 0, 0);
    Vertex* right = gridVertex(mesh, 1, 1, 0);
    ASSERT_EQ(left->mirrorPartner, right);
    mesh.mergeVertices(listOf({ left, right }), 0);
    EXPECT_TRUE(sound(mesh));
    ASSERT_EQ(mesh.vertices.count, 3);
    EXPECT_POINT_NEAR(*right, Point3D(0, 0, 0));
    EXPECT_TRUE(right->hasFlag(kOnMirrorPlane));
    EXPECT_EQ(right->mirrorPartner, right);
}

TEST(InnerShapeMerge, WithSymmetryTheMirrorImageCollapsesToo)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 3);
    Vertex* a = gridVertex(mesh, 3, 0, 1);
    Vertex* b = gridVertex(mesh, 3, 1, 1);
    mesh.mergeVertices(listOf({ a, b }), 0);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 14);
    EXPECT_POINT_NEAR(*b, Point3D(-1, 1, 0));
    ASSERT_NE(b->mirrorPartner, nullptr);
    EXPECT_POINT_NEAR(*b->mirrorPartner, Point3D(1, 1, 0));
}

// A list holding a vertex and its partner among others meets its own mirror
// image: everything, the partners of the others too, becomes one vertex on
// the plane, instead of partners collapsing into a vertex that left.
TEST(InnerShapeMerge, AListHoldingAPartnerCollapsesOntoThePlane)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 3);
    Vertex* a = gridVertex(mesh, 3, 1, 1);
    Vertex* b = gridVertex(mesh, 3, 1, 2);
    Vertex* aPartner = gridVertex(mesh, 3, 2, 1);
    ASSERT_EQ(a->mirrorPartner, aPartner);
    Vertex* last = b->mirrorPartner;
    mesh.mergeVertices(listOf({ a, b, aPartner }), 0);
    EXPECT_TRUE(sound(mesh));
    EXPECT_TRUE(mesh_soundness::realFaces(mesh));
    EXPECT_EQ(mesh.vertices.count, 13);
    ASSERT_TRUE(mesh.vertices.contains(last));
    EXPECT_NEAR(last->x, 0, 1e-6f);
    EXPECT_TRUE(last->hasFlag(kOnMirrorPlane));
}

TEST(InnerShapeMerge, WithSymmetryAToleranceWeldTakesThePartnersAlong)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 3);
    Vertex* a = gridVertex(mesh, 3, 0, 0);
    Vertex* b = gridVertex(mesh, 3, 1, 0);
    Vertex* c = gridVertex(mesh, 3, 0, 3);
    Vertex* aPartner = a->mirrorPartner;
    b->setCoordinates(a->x + 0.001f, a->y, a->z);
    b->mirrorPartner->setCoordinates(-b->x, b->y, b->z);
    mesh.mergeVertices(listOf({ a, b, c }), 0.01f);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 14);
    EXPECT_TRUE(mesh.vertices.contains(a));
    EXPECT_EQ(a->mirrorPartner, aPartner);
}

// A pair whose first vertex has no partner: only the two listed merge. The
// second's partner, across the plane, is no part of the merge.
TEST(InnerShapeMerge, APairWithAnUnpairedVertexLeavesTheOtherPartnerAlone)
{
    InnerShape mesh;
    buildSymmetricGrid(mesh, 3);
    Vertex* loose = addVertex(mesh, -1.4f, 0.2f, 0);
    Vertex* b = gridVertex(mesh, 3, 0, 0);
    Vertex* bPartner = b->mirrorPartner;
    ASSERT_NE(bPartner, nullptr);
    mesh.mergeVertices(listOf({ loose, b }), 0.01f);
    EXPECT_TRUE(sound(mesh));
    EXPECT_EQ(mesh.vertices.count, 16);
    EXPECT_FALSE(mesh.vertices.contains(loose));
    EXPECT_TRUE(mesh.vertices.contains(bPartner));
    EXPECT_EQ(b->mirrorPartner, bPartner);
}

TEST(InnerShapeMerge, CollapsingEachListAtOnceEqualsCollapsingThemOneByOne)
{
    for (const bool symmetric : { false, true }) {
        InnerShape batched, stepwise;
        for (InnerShape* mesh : { &batched, &stepwise }) {
            if (symmetric)
                buildSymmetricGrid(*mesh, 4);
            else
                buildGrid(*mesh, 4);
        }
        // An edge, its mirror image, an edge elsewhere and a face's corners.
        const int picks[][4][2] = { { { 0, 0 }, { 1, 0 }, { -1, -1 }, { -1, -1 } },
            { { 4, 0 }, { 3, 0 }, { -1, -1 }, { -1, -1 } }, { { 3, 3 }, { 4, 3 }, { -1, -1 }, { -1, -1 } },
            { { 1, 2 }, { 2, 2 }, { 2, 3 }, { 1, 3 } } };
        auto listsOf = [&](const InnerShape& mesh) {
            Array<Array<Vertex*>> lists;
            for (const auto& pick : picks) {
                Array<Vertex*>& list = lists.append(Array<Vertex*>());
                for (const auto& at : pick)
                    if (at[0] >= 0)
                        list.append(gridVertex(mesh, 4, at[0], at[1]));
            }
            return lists;
        };
        DroppedElements droppedAtOnce, droppedInTurn;
        batched.collapseEach(listsOf(batched), &droppedAtOnce);
        for (const Array<Vertex*>& list : listsOf(stepwise)) {
            Array<Vertex*> live;
            for (Vertex* vertex : list)
                if (stepwise.vertices.contains(vertex))
                    live.append(vertex);
            stepwise.mergeVertices(live, 0, &droppedInTurn);
        }
        EXPECT_TRUE(sound(batched)) << symmetric;
        EXPECT_EQ(batched.vertices.count, stepwise.vertices.count) << symmetric;
        EXPECT_EQ(batched.edges.count, stepwise.edges.count) << symmetric;
        EXPECT_EQ(batched.faces.count, stepwise.faces.count) << symmetric;
        std::multiset<std::vector<float>> at, expected;
        for (const Vertex* vertex : batched.vertices)
            at.insert({ std::round(vertex->x * 1e4f), std::round(vertex->y * 1e4f), std::round(vertex->z * 1e4f) });
        for (const Vertex* vertex : stepwise.vertices)
            expected.insert(
                { std::round(vertex->x * 1e4f), std::round(vertex->y * 1e4f), std::round(vertex->z * 1e4f) });
        EXPECT_EQ(at, expected) << symmetric;
        for (Geometry* element : droppedAtOnce)
            element->recycle();
        for (Geometry* element : droppedInTurn)
            element->recycle();
    }
}
