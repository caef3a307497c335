// Mirror partners paired by slot on array levels against the partners the
// level stack pairs on its own levels.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/CentredGrids.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <unordered_map>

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

void expectSamePairs(const LevelView& stack, const LevelArrays& arrays)
{
    for (int v = 0; v < stack.vertexCount(); ++v)
        ASSERT_EQ(arrays.vertexMirrorOf(v), stack.vertexMirror(v)) << "vertex " << v;
    for (int f = 0; f < stack.faceCount(); ++f)
        ASSERT_EQ(arrays.faceMirrorOf(f), stack.faceMirror(f)) << "face " << f;
}

// Pairs both ways for the listed faces and compares every level.
void pairAndCompare(Shape& shape, LevelArrays* arrays, const Array<Face*>& listed)
{
    shape.levels.buildLevelMirrorPairs(listed);
    for (int level = 1; level <= kTopLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(arrays[level].buildMirrorPairs(level, shape, listed), shape.levels.mayHoldMirrorPairs());
        expectSamePairs(shape.levelView(level), arrays[level]);
    }
}

} // namespace

// Pairing every face, then only some, drops the pairs of the faces left
// out as the stack's levels drop them.
TEST(LevelArraysMirror, PairsAsTheStacksLevelsDo)
{
    for (const auto& mesh : kMirroredMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        for (int level = 1; level <= kTopLevel; ++level)
            shape.levels.levelUp();
        LevelArrays arrays[kTopLevel + 1];
        ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
        for (Listed which : { Listed::All, Listed::EveryOther }) {
            SCOPED_TRACE(which == Listed::All ? "all faces" : "every other face");
            pairAndCompare(shape, arrays, listedFaces(shape, which));
        }
        // Vertices on the plane are their own partners.
        int selfPartners = 0;
        for (int v = 0; v < arrays[2].vertexSlotCount(); ++v)
            selfPartners += arrays[2].vertexMirrorOf(v) == v ? 1 : 0;
        EXPECT_GT(selfPartners, 0);
    }
}

// A quad paired with a triangle: only children both runs hold are paired.
TEST(LevelArraysMirror, PartnerWithFewerCornersPairsWithinItsRun)
{
    Shape shape;
    buildQuadPairedWithTriangle(shape);
    for (int level = 1; level <= kTopLevel; ++level)
        shape.levels.levelUp();
    LevelArrays arrays[kTopLevel + 1];
    ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
    pairAndCompare(shape, arrays, shape.faces);
}

// Without a partner nothing is paired and no storage is taken; pairs made
// before are given up.
TEST(LevelArraysMirror, NoPartnerLeavesTheArraysEmpty)
{
    Shape shape;
    buildCube(shape);
    mirrorAcrossX(shape);
    shape.levels.levelUp();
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
