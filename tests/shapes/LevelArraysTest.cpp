// Levels refined into arrays whose storage is reused from mesh to mesh
// against the same levels refined afresh by the level stack: the same
// slots, rows, topology, flags, maps and, to the bit, positions and normals.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"
#include "shapes/Shape.h"
#include "support/ArrayLevels.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <vector>

using namespace array_levels;
using namespace mesh_fixtures;

namespace {

// Compares two ways of refining one base shape: `LevelArrays` filled in turn by `refineLevels`,
// and the arrays the shape's own level stack builds through `levelUp`. `expectSameLevel` first
// matches the counts, then walks buffers, base maps, edge faces and stencil rows, using those
// counts as its bounds. The first test carries one set of arrays through all the reference meshes,
// and the second checks what a refused base leaves behind.
constexpr int kTopLevel = 3;

// Compares raw bytes, so +0 and -0 differ although == calls them equal. Only the first n entries
// are read; n has to fit both buffers.
template <class T>
void expectSameEntries(const ScratchBuffer<T>& a, const ScratchBuffer<T>& b, size_t n, const char* what)
{
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(T)), 0) << what << " " << i;
}

// A failed assertion here leaves only this function, so the caller goes on to the next level. One
// inside `expectSameEntries` leaves only that helper, and the remaining buffers are still
// compared.
void expectSameLevel(const LevelArrays& actual, const LevelArrays& fresh)
{
    // Counts come first because every later loop indexes both sides by the counts of `actual`; a
    // mismatch must stop here before it reads past the end of `fresh`.
    ASSERT_EQ(actual.vertexSlotCount(), fresh.vertexSlotCount());
    ASSERT_EQ(actual.edgeSlotCount(), fresh.edgeSlotCount());
    ASSERT_EQ(actual.faceSlotCount(), fresh.faceSlotCount());
    ASSERT_EQ(actual.mappedBaseFaceCount(), fresh.mappedBaseFaceCount());
    ASSERT_EQ(actual.mappedBaseEdgeCount(), fresh.mappedBaseEdgeCount());
    ASSERT_EQ(actual.mappedBaseVertexCount(), fresh.mappedBaseVertexCount());
    const size_t v = size_t(actual.vertexSlotCount()), e = size_t(actual.edgeSlotCount()),
                 f = size_t(actual.faceSlotCount());
    expectSameEntries(LevelArraysAccess::positions(actual), LevelArraysAccess::positions(fresh), v, "position");
    expectSameEntries(LevelArraysAccess::normals(actual), LevelArraysAccess::normals(fresh), v, "normal");
    expectSameEntries(LevelArraysAccess::vertexFlags(actual), LevelArraysAccess::vertexFlags(fresh), v, "vertex flags");
    // Faces hold four entries each and edges two, so 24 faces compare 96 corners.
    expectSameEntries(
        LevelArraysAccess::faceVertices(actual), LevelArraysAccess::faceVertices(fresh), 4 * f, "face corner");
    expectSameEntries(LevelArraysAccess::faceEdges(actual), LevelArraysAccess::faceEdges(fresh), 4 * f, "face edge");
    expectSameEntries(LevelArraysAccess::faceNormals(actual), LevelArraysAccess::faceNormals(fresh), f, "face normal");
    expectSameEntries(LevelArraysAccess::faceBase(actual), LevelArraysAccess::faceBase(fresh), f, "face base");
    expectSameEntries(
        LevelArraysAccess::edgeVertices(actual), LevelArraysAccess::edgeVertices(fresh), 2 * e, "edge end");
    expectSameEntries(LevelArraysAccess::edgeFaces(actual), LevelArraysAccess::edgeFaces(fresh), 2 * e, "edge face");
    expectSameEntries(LevelArraysAccess::edgeFlags(actual), LevelArraysAccess::edgeFlags(fresh), e, "edge flags");
    for (int b = 0; b < actual.mappedBaseFaceCount(); ++b) {
        ASSERT_EQ(actual.firstChildFace(b), fresh.firstChildFace(b)) << "face run " << b;
        ASSERT_EQ(actual.baseFaceCornerCount(b), fresh.baseFaceCornerCount(b)) << "corner count " << b;
    }
    for (int b = 0; b < actual.mappedBaseEdgeCount(); ++b)
        ASSERT_EQ(actual.firstChildEdge(b), fresh.firstChildEdge(b)) << "edge run " << b;
    for (int b = 0; b < actual.mappedBaseVertexCount(); ++b)
        ASSERT_EQ(actual.counterpartOf(b), fresh.counterpartOf(b)) << "counterpart " << b;
    // Here e is an edge slot and hides the edge count of the same name above. The faces must match
    // in the order they are visited, not just as a set.
    for (int e = 0; e < actual.edgeSlotCount(); ++e) {
        Array<int> expected, faces;
        fresh.forEachFaceOf(e, [&expected](int face) { expected.append(face); });
        actual.forEachFaceOf(e, [&faces](int face) { faces.append(face); });
        ASSERT_EQ(std::vector<int>(faces.begin(), faces.end()), std::vector<int>(expected.begin(), expected.end()))
            << "edge " << e;
    }
    for (int i = 0; i < actual.vertexSlotCount(); ++i) {
        Array<StencilTerm> expected, terms;
        fresh.stencilRows().stencilOf(i, expected);
        actual.stencilRows().stencilOf(i, terms);
        ASSERT_EQ(terms.count, expected.count) << "row " << i;
        // The term counts are already equal, so expected[t] stays in range. Terms are matched by
        // position, so the same terms in another order fail.
        for (int t = 0; t < terms.count; ++t) {
            ASSERT_EQ(terms[t].source, expected[t].source) << "row " << i;
            ASSERT_TRUE(sameBits(terms[t].weight, expected[t].weight)) << "row " << i;
            ASSERT_EQ(terms[t].flags, expected[t].flags) << "row " << i;
        }
    }
}

} // namespace

// The arrays of every level are reused from mesh to mesh, larger and
// smaller, as a rebuild reuses them: nothing of an earlier build may show.
TEST(LevelArrays, RefineIntoReusedStorageAsAFreshBuild)
{
    // Declared outside the mesh loop on purpose: inside it, each mesh would start with new storage
    // and reuse would go untested. The extra element lets the index be the level number, and the
    // comparison reads 1 to 3.
    LevelArrays arrays[kTopLevel + 1];
    for (const auto& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        shape.setShadingMode(kShadeSmooth);
        for (int level = 1; level <= kTopLevel; ++level)
            levelsOf(shape).levelUp();
        // Guards the comparison below, which dereferences the stack's arrays for each level up to
        // `kTopLevel`.
        ASSERT_EQ(levelsOf(shape).topLevel(), kTopLevel);
        ASSERT_TRUE(refineLevels(shape, arrays, kTopLevel));
        for (int level = 1; level <= kTopLevel; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            expectSameLevel(arrays[level], *levelsOf(shape).arrays(level));
        }
    }
}

TEST(LevelArrays, RefusesABaseThatLeadsOutsideItsLists)
{
    Shape shape;
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 1, 0, 0);
    addVertex(shape, 0, 1, 0);
    addFace(shape, { 0, 1, 2 }); // corners without edges
    LevelArrays arrays;
    EXPECT_FALSE(arrays.refineFrom(shape));
    // A refusal must leave the counts at zero, not a partly built level.
    EXPECT_EQ(arrays.vertexSlotCount(), 0);
    EXPECT_EQ(arrays.faceSlotCount(), 0);
    EXPECT_EQ(arrays.mappedBaseFaceCount(), 0);
}
