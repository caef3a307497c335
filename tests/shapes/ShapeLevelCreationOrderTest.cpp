// Level vertices in creation order: the numbering a rebuild gives, found on
// levels a local patch left in another order without rebuilding them.
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace mesh_fixtures;
using namespace local_edits;

namespace {

constexpr int kLevels = 3;

// Each level's order names every live slot once, and slot order[i] stands
// where a rebuild over a copy of the base puts vertex i (patched rows sum
// their terms in another order, so to rounding).
void expectOrderOfARebuild(const Shape& shape)
{
    Shape fresh;
    level_rebuild_match::copyBase(shape, fresh);
    fresh.setLevel(shape.topLevel());
    const std::vector<std::vector<int>> order = shape.levelVerticesInCreationOrder();
    ASSERT_EQ(int(order.size()), shape.topLevel());
    for (int level = 1; level <= shape.topLevel(); ++level) {
        SCOPED_TRACE(level);
        const LevelView view = shape.levelView(level);
        const LevelView rebuilt = fresh.levelView(level);
        const std::vector<int>& slots = order[size_t(level - 1)];
        ASSERT_EQ(int(slots.size()), view.liveVertexCount());
        ASSERT_EQ(int(slots.size()), rebuilt.vertexCount());
        std::vector<bool> named(size_t(view.vertexCount()), false);
        for (size_t i = 0; i < slots.size(); ++i) {
            ASSERT_TRUE(slots[i] >= 0 && slots[i] < view.vertexCount()) << "index " << i;
            ASSERT_FALSE(view.isDeadVertex(slots[i])) << "index " << i;
            ASSERT_FALSE(named[size_t(slots[i])]) << "slot " << slots[i] << " named twice";
            named[size_t(slots[i])] = true;
            const Point3D at = view.position(slots[i]);
            const Point3D expected = rebuilt.position(int(i));
            ASSERT_LT(std::fabs(at.x - expected.x) + std::fabs(at.y - expected.y) + std::fabs(at.z - expected.z), 1e-5f)
                << "index " << i << " at slot " << slots[i];
        }
    }
}

} // namespace

// Built whole, every level's slots already run in creation order, whatever
// the faces' corner counts and however many faces an edge has, and with
// edges on no face and vertices on no edge.
TEST(ShapeLevelCreationOrder, OfABuiltLevelIsItsSlotOrder)
{
    for (const NamedMesh& mesh : kLevelReferenceMeshes) {
        SCOPED_TRACE(mesh.name);
        Shape shape;
        mesh.build(shape);
        shape.setLevel(kLevels);
        ASSERT_EQ(shape.topLevel(), kLevels);
        const std::vector<std::vector<int>> order = shape.levelVerticesInCreationOrder();
        ASSERT_EQ(int(order.size()), kLevels);
        for (int level = 1; level <= kLevels; ++level) {
            const std::vector<int>& slots = order[size_t(level - 1)];
            ASSERT_EQ(int(slots.size()), shape.levelView(level).vertexCount()) << "level " << level;
            for (size_t i = 0; i < slots.size(); ++i)
                ASSERT_EQ(slots[i], int(i)) << "level " << level;
        }
    }
}

// Patched levels, once and twice (the second patch reusing the first's
// freed slots), over quads and a pentagon, with corners turned and edges
// split into five-cornered faces, beside creases.
TEST(ShapeLevelCreationOrder, OfPatchedLevelsIsARebuildsNumbering)
{
    struct Case {
        const char* name;
        void (*build)(InnerShape&);
        std::vector<std::function<void(Shape&)>> edits;
    };
    auto extrude = [](int face) { return [face](Shape& shape) { extrudeFace(shape, shape.faces[face], 0.4f); }; };
    auto split = [](int edge) { return [edge](Shape& shape) { splitEdge(shape, shape.edges[edge]); }; };
    const Case cases[] = {
        { "cube extruded", [](InnerShape& mesh) { buildCube(mesh); }, { extrude(1) } },
        { "cube extruded twice", [](InnerShape& mesh) { buildCube(mesh); }, { extrude(1), extrude(3) } },
        { "cube with an edge split, then extruded", [](InnerShape& mesh) { buildCube(mesh); },
            { split(2), extrude(0) } },
        { "cube with corners turned", [](InnerShape& mesh) { buildCube(mesh); },
            { [](Shape& shape) { turnCorners(shape.faces[2]); } } },
        { "creased cube with a face replaced", buildCreasedCube,
            { [](Shape& shape) { replaceFaceObject(shape, shape.faces[0]); }, extrude(4) } },
        { "pentagon pyramid, pentagon extruded", buildPentagonPyramid, { extrude(0) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        c.build(shape);
        shape.setLevel(kLevels);
        for (const auto& edit : c.edits) {
            shape.markChanged();
            edit(shape);
            shape.updateLevels();
            shape.renewNormals();
        }
        ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "the levels must be patched, not rebuilt";
        expectOrderOfARebuild(shape);
        EXPECT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "reading the order must not rebuild";
    }
}
