// The OpenSubdiv reference itself: counts and known points of small meshes,
// so that a disagreement with our refinement is ours to explain.
#if VANTO_HAVE_OPENSUBDIV

#include "support/OpenSubdivReference.h"

#include <gtest/gtest.h>

namespace {

// Bit 0 of the index picks the sign of x, bit 1 of y and bit 2 of z, so vertex 5 (binary 101) is
// (1, -1, 1) and vertex 7 is (1, 1, 1). The tests below name corners by this numbering.
PlainMesh cube()
{
    PlainMesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.addVertex(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    // Every face runs counter-clockwise seen from outside, so each edge is walked once in each
    // direction by its two faces.
    mesh.addFace({ 0, 2, 3, 1 });
    mesh.addFace({ 4, 5, 7, 6 });
    mesh.addFace({ 0, 1, 5, 4 });
    mesh.addFace({ 2, 6, 7, 3 });
    mesh.addFace({ 0, 4, 6, 2 });
    mesh.addFace({ 1, 3, 7, 5 });
    return mesh;
}

PlainMesh unitQuad()
{
    PlainMesh mesh;
    mesh.addVertex(0, 0, 0);
    mesh.addVertex(1, 0, 0);
    mesh.addVertex(1, 1, 0);
    mesh.addVertex(0, 1, 0);
    mesh.addFace({ 0, 1, 2, 3 });
    return mesh;
}

// Base vertex `vertex` on level `level`: vertex points come last in a level.
void expectVertexPoint(const PlainMesh& base, const PlainMesh& level, int vertex, float x, float y, float z)
{
    // On level 1 of the cube, vertex 7 lands at 26 - 8 + 7 = 25, the last slot.
    const int index = level.vertexCount() - base.vertexCount() + vertex;
    EXPECT_NEAR(level.positions[3 * index], x, 1e-6f);
    EXPECT_NEAR(level.positions[3 * index + 1], y, 1e-6f);
    EXPECT_NEAR(level.positions[3 * index + 2], z, 1e-6f);
}

TEST(OpenSubdivReferenceTest, CubeLevelsHaveTheCatmullClarkCounts)
{
    // Each step keeps a point per vertex, edge and face and splits every quad into four: 8 + 12 +
    // 6 = 26 vertices and 24 faces, then 26 + 48 + 24 = 98 and 96.
    const struct {
        int level, vertices, faces;
    } cases[] = { { 1, 26, 24 }, { 2, 98, 96 }, { 3, 386, 384 } };
    for (const auto& c : cases) {
        const PlainMesh level = referenceLevel(cube(), c.level);
        EXPECT_EQ(level.vertexCount(), c.vertices) << "level " << c.level;
        EXPECT_EQ(level.faceCount(), c.faces) << "level " << c.level;
        EXPECT_EQ(level.faceVertices.size(), size_t(4 * c.faces)) << "level " << c.level;
        EXPECT_TRUE(level.creasedEdges.empty());
    }
}

TEST(OpenSubdivReferenceTest, CubeCornerMovesToFiveNinths)
{
    const PlainMesh base = cube();
    const PlainMesh level = referenceLevel(base, 1);
    // With three edges at the corner, the rule is (F + 2R) / 3. The face centres average F = 1/3
    // and the edge midpoints R = 2/3 per coordinate, which gives 5/9.
    expectVertexPoint(base, level, 7, 5.0f / 9, 5.0f / 9, 5.0f / 9);
    expectVertexPoint(base, level, 0, -5.0f / 9, -5.0f / 9, -5.0f / 9);
}

// A creased corner keeps its place; the edges of a crease stay creased on
// the next level, two children each.
TEST(OpenSubdivReferenceTest, CornerOfThreeCreasesStays)
{
    PlainMesh base = cube();
    base.addCrease(7, 6);
    base.addCrease(7, 5);
    base.addCrease(7, 3);
    const PlainMesh level = referenceLevel(base, 1);
    expectVertexPoint(base, level, 7, 1, 1, 1);
    // Three creases with two children each make six edges, and the list holds two vertex indices
    // per edge.
    EXPECT_EQ(level.creasedEdges.size(), size_t(2 * 6));
}

// With boundary edges sharpened only, a corner of two boundary edges follows
// the boundary curve: 3/4 of itself and 1/8 of each neighbour.
TEST(OpenSubdivReferenceTest, OpenQuadCornerFollowsTheBoundaryCurve)
{
    const PlainMesh base = unitQuad();
    const PlainMesh level = referenceLevel(base, 1);
    ASSERT_EQ(level.vertexCount(), 9);
    ASSERT_EQ(level.faceCount(), 4);
    // Per coordinate this is 3/4 * 0 + 1/8 * 1 + 1/8 * 0 = 0.125. A sharpened corner would have
    // stayed at 0.
    expectVertexPoint(base, level, 0, 0.125f, 0.125f, 0);
    expectVertexPoint(base, level, 2, 0.875f, 0.875f, 0);
    EXPECT_TRUE(level.creasedEdges.empty());
}

// Re-evaluating after a move through the stencils gives what a fresh
// interpolation gives.
TEST(OpenSubdivReferenceTest, StencilsMatchInterpolation)
{
    PlainMesh base = cube();
    base.addCrease(0, 1);
    std::unique_ptr<ReferenceRefiner> refiner = createReferenceRefiner(base);
    ASSERT_TRUE(refiner);
    refineReferenceUniformly(*refiner, 2);
    std::unique_ptr<const ReferenceStencils> stencils = createReferenceStencils(*refiner);
    // The stencils already exist here, so they must hold weights only, not positions. The offsets
    // cycle through five values over three coordinates, so the move bends the cube instead of
    // merely shifting it.
    for (size_t i = 0; i < base.positions.size(); ++i)
        base.positions[i] += 0.1f * float(i % 5);

    // The refiner's total includes the base level, which neither output holds: 8 + 26 + 98 - 8 =
    // 124 vertices, levels 1 and 2 in one run.
    const size_t refinedFloats = 3 * size_t(refiner->GetNumVerticesTotal() - base.vertexCount());
    std::vector<float> interpolated(refinedFloats), applied(refinedFloats);
    interpolateReferenceLevels(*refiner, base.positions.data(), interpolated.data());
    applyReferenceStencils(*stencils, base.positions.data(), applied.data());
    for (size_t i = 0; i < refinedFloats; ++i)
        ASSERT_NEAR(applied[i], interpolated[i], 1e-5f) << "float " << i;
}

TEST(OpenSubdivReferenceTest, RefusedMeshesGiveNothing)
{
    // Each entry breaks one rule of a valid quad whose vertex indices run from 0 to 3; index 4 is
    // therefore the first one out of range.
    const struct {
        const char* name;
        void (*spoil)(PlainMesh&);
    } cases[] = {
        { "corner past the vertices", [](PlainMesh& m) { m.faceVertices[3] = 7; } },
        { "negative corner", [](PlainMesh& m) { m.faceVertices[0] = -1; } },
        { "corner count past the list", [](PlainMesh& m) { m.faceSizes[0] = 5; } },
        { "two-corner face", [](PlainMesh& m) { m.addFace({ 0, 1 }); } },
        { "crease past the vertices", [](PlainMesh& m) { m.addCrease(0, 4); } },
        { "crease without its end", [](PlainMesh& m) { m.creasedEdges.push_back(0); } },
    };
    for (const auto& c : cases) {
        // A fresh quad per case keeps one spoiling from hiding another.
        PlainMesh mesh = unitQuad();
        c.spoil(mesh);
        EXPECT_FALSE(createReferenceRefiner(mesh)) << c.name;
        EXPECT_EQ(referenceLevel(mesh, 1).vertexCount(), 0) << c.name;
    }
    // Level 0 gives an empty mesh even for a valid quad, not a copy of the base.
    EXPECT_EQ(referenceLevel(unitQuad(), 0).vertexCount(), 0);
}

} // namespace

#endif
