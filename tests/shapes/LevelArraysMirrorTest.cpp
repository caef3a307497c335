// Mirror partners paired by slot on array levels against the mirror image
// of each level: the face and vertex at the reflected place.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/CentredGrids.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

constexpr int kTopLevel = 3;

// Symmetric about x = 0; the odd grid has a column of faces that are
// their own partners.
const struct {
    const char* name;
    void (*build)(Shape&);
} kMirroredMeshes[] = {
    { "cube",
        [](Shape& shape) {
            buildCube(shape);
            mirrorAcrossX(shape);
        } },
    { "sphere",
        [](Shape& shape) {
            buildSphere(shape, 4, 6);
            mirrorAcrossX(shape);
        } },
    { "odd grid", [](Shape& shape) { centred_grids::buildCentredGrid(shape, 3, true); } },
};

// Which faces the pairing is asked for.
enum class Listed { All, EveryOther };

Array<Face*> listedFaces(const Shape& shape, Listed which)
{
    Array<Face*> listed;
    for (int i = 0; i < shape.faces.count; ++i)
        if (which == Listed::All || i % 2 == 0)
            listed.append(shape.faces[i]);
    return listed;
}

Point3D pointOf(const LevelPoint& p)
{
    return Point3D(p.x, p.y, p.z);
}

Point3D reflected(const Point3D& p)
{
    return Point3D(-p.x, p.y, p.z);
}

Point3D centroidOf(const LevelArrays& level, int face)
{
    Point3D sum;
    for (int k = 0; k < 4; ++k)
        sum = sum.plus(pointOf(level.position(level.faceVertex(face, k))));
    return sum.scaled(0.25f);
}

// The slot whose point lies nearest p among count slots.
template <class PointOf> int nearest(int count, const Point3D& p, PointOf pointAt)
{
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const float d = pointAt(i).distanceTo(p);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return bestDistance < 1e-4f ? best : -1;
}

// The pairs the mirror image gives: in the runs of the listed base faces
// and of their partners, each face and each of its corners pairs with the
// one at its reflected place (itself on the plane); nothing else pairs.
void expectMirrorImagePairs(const Shape& shape, const LevelArrays& level, const Array<Face*>& listed)
{
    std::vector<bool> pairedBase(size_t(shape.faces.count), false);
    for (const Face* face : listed) {
        pairedBase[size_t(shape.faces.indexOf(const_cast<Face*>(face)))] = true;
        if (face->mirrorPartner)
            pairedBase[size_t(shape.faces.indexOf(face->mirrorPartner))] = true;
    }
    std::vector<Point3D> centroids;
    for (int f = 0; f < level.faceSlotCount(); ++f)
        centroids.push_back(centroidOf(level, f));
    std::vector<bool> pairedVertex(size_t(level.vertexSlotCount()), false);
    for (int f = 0; f < level.faceSlotCount(); ++f) {
        const bool inRun = pairedBase[size_t(level.baseFaceOf(f))];
        const int expected = inRun
            ? nearest(level.faceSlotCount(), reflected(centroids[size_t(f)]),
                  [&](int g) { return centroids[size_t(g)]; })
            : -1;
        ASSERT_TRUE(!inRun || expected >= 0) << "face " << f << " has no mirror image";
        ASSERT_EQ(level.faceMirrorOf(f), expected) << "face " << f;
        for (int k = 0; k < 4 && inRun; ++k)
            pairedVertex[size_t(level.faceVertex(f, k))] = true;
    }
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        const int expected = pairedVertex[size_t(v)]
            ? nearest(level.vertexSlotCount(), reflected(pointOf(level.position(v))),
                  [&](int u) { return pointOf(level.position(u)); })
            : -1;
        ASSERT_EQ(level.vertexMirrorOf(v), expected) << "vertex " << v;
    }
}

} // namespace

// Pairing every face, then only some, drops the pairs of the faces left
// out.
TEST(LevelArraysMirror, PairsAreTheMirrorImages)
{
    for (const auto& mesh : kMirroredMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        for (int level = 1; level <= kTopLevel; ++level)
            levelsOf(shape).levelUp();
        LevelArrays arrays[kTopLevel + 1];
        ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
        for (Listed which : { Listed::All, Listed::EveryOther }) {
            SCOPED_TRACE(which == Listed::All ? "all faces" : "every other face");
            const Array<Face*> listed = listedFaces(shape, which);
            for (int level = 1; level <= kTopLevel; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                EXPECT_TRUE(arrays[level].buildMirrorPairs(level, shape, listed));
                expectMirrorImagePairs(shape, arrays[level], listed);
            }
        }
        // Vertices on the plane are their own partners.
        int selfPartners = 0;
        for (int v = 0; v < arrays[2].vertexSlotCount(); ++v)
            selfPartners += arrays[2].vertexMirrorOf(v) == v ? 1 : 0;
        EXPECT_GT(selfPartners, 0);
    }
}

// A quad paired with a triangle: the triangle's 3 x 4^(level - 1) children
// pair one to one with as many of the quad's, each pair both ways; the
// quad's other 4^(level - 1) children stay unpaired.
TEST(LevelArraysMirror, PartnerWithFewerCornersPairsWithinItsRun)
{
    Shape shape;
    buildQuadPairedWithTriangle(shape);
    for (int level = 1; level <= kTopLevel; ++level)
        levelsOf(shape).levelUp();
    LevelArrays arrays[kTopLevel + 1];
    ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
    for (int level = 1; level <= kTopLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelArrays& at = arrays[level];
        ASSERT_TRUE(arrays[level].buildMirrorPairs(level, shape, shape.faces));
        int pairedInQuad = 0, pairedInTriangle = 0;
        for (int f = 0; f < at.faceSlotCount(); ++f) {
            const int partner = at.faceMirrorOf(f);
            if (partner < 0)
                continue;
            ASSERT_EQ(at.faceMirrorOf(partner), f) << "face " << f;
            ASSERT_NE(at.baseFaceOf(partner), at.baseFaceOf(f)) << "face " << f;
            (at.baseFaceOf(f) == 0 ? pairedInQuad : pairedInTriangle) += 1;
        }
        const int runs = 1 << (2 * (level - 1));
        EXPECT_EQ(pairedInQuad, 3 * runs);
        EXPECT_EQ(pairedInTriangle, 3 * runs);
        for (int v = 0; v < at.vertexSlotCount(); ++v) {
            const int partner = at.vertexMirrorOf(v);
            ASSERT_TRUE(partner < 0 || at.vertexMirrorOf(partner) == v) << "vertex " << v;
        }
    }
}

// Without a partner nothing is paired and no storage is taken; pairs made
// before are given up.
TEST(LevelArraysMirror, NoPartnerLeavesTheArraysEmpty)
{
    Shape shape;
    buildCube(shape);
    mirrorAcrossX(shape);
    levelsOf(shape).levelUp();
    LevelArrays arrays[2];
    ASSERT_TRUE(refineLevels(shape, arrays, 1));
    ASSERT_TRUE(arrays[1].buildMirrorPairs(1, shape, shape.faces));
    EXPECT_TRUE(arrays[1].holdsMirrorPairs());
    for (Face* face : shape.faces)
        face->mirrorPartner = nullptr;
    EXPECT_FALSE(arrays[1].buildMirrorPairs(1, shape, shape.faces));
    EXPECT_FALSE(arrays[1].holdsMirrorPairs());
    EXPECT_EQ(arrays[1].vertexMirrorOf(0), -1);
    EXPECT_EQ(arrays[1].faceMirrorOf(0), -1);
}
