// Normal updates compute the shown level's normals alone: the levels below
// get their positions and a stale mark, and their normals when they are
// shown or read again, to the bit what a whole pass over them gives then.
#include "core/ObjectPool.h"
#include "shapes/LevelArraysAccess.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace mesh_fixtures;
using namespace subdivision_checks;

namespace {

const Point3D kPoison(0, 0, 7);

void appendBits(std::vector<uint32_t>& bits, const Point3D& p)
{
    for (float value : { p.x, p.y, p.z }) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        bits.push_back(word);
    }
}

// Every face normal, then every vertex normal, as bits.
std::vector<uint32_t> normalBits(const LevelView& level)
{
    std::vector<uint32_t> bits;
    auto add = [&bits](const Point3D& n) { appendBits(bits, n); };
    for (int f = 0; f < level.faceCount(); ++f)
        add(level.faceNormal(f));
    for (int v = 0; v < level.vertexCount(); ++v)
        add(level.normal(v));
    return bits;
}

// The positions and normals of the live elements, as bits: a whole pass
// also writes into the slots a patch freed.
std::vector<uint32_t> liveBits(const LevelView& level)
{
    std::vector<uint32_t> bits;
    auto add = [&bits](const Point3D& p) { appendBits(bits, p); };
    for (int f = 0; f < level.faceCount(); ++f)
        if (!level.isDeadFace(f))
            add(level.faceNormal(f));
    for (int v = 0; v < level.vertexCount(); ++v)
        if (!level.isDeadVertex(v)) {
            add(level.position(v));
            add(level.normal(v));
        }
    return bits;
}

// Writes into the level's own elements: a pass that skips the level
// leaves the poison there to be seen.
void poisonNormals(Shape& shape, int level)
{
    LevelArrays& arrays = levelsOf(shape).record(level)->arrays;
    const LevelPoint poison { kPoison.x, kPoison.y, kPoison.z };
    for (int f = 0; f < arrays.faceSlotCount(); ++f)
        LevelArraysAccess::faceNormals(arrays)[f] = poison;
    for (int v = 0; v < arrays.vertexSlotCount(); ++v)
        LevelArraysAccess::normals(arrays)[v] = poison;
}

bool holdsPoison(const LevelView& level)
{
    for (int v = 0; v < level.vertexCount(); ++v)
        if (level.normal(v).distanceTo(kPoison) != 0)
            return false;
    for (int f = 0; f < level.faceCount(); ++f)
        if (level.faceNormal(f).distanceTo(kPoison) != 0)
            return false;
    return true;
}

void expectPositionsFollowStencils(const Shape& shape)
{
    for (int level = 1; level <= shape.currentLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            ASSERT_LT(view.position(v).distanceTo(stencilPosition(levelsOf(shape), level, v)), 1e-5f)
                << "level " << level;
    }
}

// The drag protocol of the manipulation context, for one base vertex.
void dragVertex(Shape& shape, Vertex* vertex, const Point3D& to)
{
    shape.clearMovedMarks();
    vertex->setCoordinates(to.x, to.y, to.z);
    shape.markMoved(vertex);
    shape.collectChangedFaces();
    shape.updateChangedNormals(true, true, -1);
}

// Near a corner of a grid of 6 x 6 or more, so that the faces around it are
// a few of the grid's.
void dragOneVertex(Shape& shape)
{
    Vertex* vertex = shape.vertices[8];
    dragVertex(shape, vertex, Point3D(vertex->x + 0.2f, vertex->y + 0.4f, vertex->z - 0.1f));
}

void moveEveryVertex(Shape& shape)
{
    for (Vertex* vertex : shape.vertices)
        vertex->setCoordinates(vertex->x * 1.2f, vertex->y + 0.1f * vertex->x, vertex->z);
    shape.renewPositionsAndNormals();
}

// A topology edit under the edit protocol: one face's corners turned, which
// the levels follow by a local patch.
void patchAfterTurningOneFace(Shape& shape)
{
    shape.markChanged();
    Face* face = shape.faces[6];
    const FaceCorner first = face->corners[0];
    for (int i = 0; i + 1 < face->corners.count; ++i)
        face->corners[i] = face->corners[i + 1];
    face->corners[face->corners.count - 1] = first;
    shape.updateLevels();
}

void turnOneFace(Shape& shape)
{
    patchAfterTurningOneFace(shape);
    shape.renewNormals();
}

struct Case {
    const char* name;
    int mode;
    void (*update)(Shape&);
    bool leavesLevelOneUntouched; // a patch also makes level 1 faces of its own
};

const Case kCases[] = {
    { "drag, flat", kShadeFlat, dragOneVertex, true },
    { "drag, smooth", kShadeSmooth, dragOneVertex, true },
    { "drag, fast smooth", kShadeFastSmooth, dragOneVertex, true },
    { "every vertex moved, smooth", kShadeSmooth, moveEveryVertex, true },
    { "every vertex moved, flat", kShadeFlat, moveEveryVertex, true },
    { "topology edit, smooth", kShadeSmooth, turnOneFace, false },
};

// A 6 x 6 grid shown at level 2 whose level 1 normals are poisoned, then
// updated as the case says.
std::unique_ptr<Shape> updatedAtLevel2(const Case& c)
{
    auto shape = std::make_unique<Shape>();
    buildGrid(*shape, 6);
    shape->setShadingMode(c.mode);
    shape->setLevel(2);
    poisonNormals(*shape, 1);
    c.update(*shape);
    return shape;
}

} // namespace

TEST(ShownLevelNormals, LevelsBelowTheShownOneGetPositionsAndTheirNormalsWhenShownOrRead)
{
    SettingsGuard guard;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Shape> stepped = updatedAtLevel2(c);
        expectPositionsFollowStencils(*stepped);
        EXPECT_TRUE(levelsOf(*stepped).hasStaleNormals(1));
        EXPECT_FALSE(levelsOf(*stepped).hasStaleNormals(2));
        if (c.leavesLevelOneUntouched) {
            EXPECT_TRUE(holdsPoison(stepped->levelView(1)));
        }

        stepped->setLevel(1);
        EXPECT_FALSE(levelsOf(*stepped).hasStaleNormals(1));
        EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(*stepped), 1, stepped->effectiveShadingMode()), "");

        // A reader of level 1 while level 2 is shown, in the mode level 2 was updated in.
        std::unique_ptr<Shape> read = updatedAtLevel2(c);
        levelsOf(*read).updateStaleNormals(1);
        EXPECT_FALSE(levelsOf(*read).hasStaleNormals(1));
        EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(*read), 1, read->effectiveShadingMode()), "");
    }
}

// Vertex points hand their normals to their parents on the way down, and
// a parent under a fixed vertex point keeps its own: the levels below the
// shown one must be current before they are read, as they were when every
// update computed them.
TEST(ShownLevelNormals, DisplacementPropagationReadsCurrentNormalsOfTheLevelsBelow)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = true;
    coreSettings().propagateDisplacementToBase = false;
    auto draggedAtLevel3 = [](bool readFirst) {
        auto shape = std::make_unique<Shape>();
        buildCreasedCube(*shape);
        shape->setShadingMode(kShadeSmooth);
        shape->setLevel(3);
        shape->setLevelDisplacement(3, 40, Point3D(0.3f, 0.2f, 0.1f));
        Vertex* vertex = shape->vertices[2];
        dragVertex(*shape, vertex, Point3D(vertex->x * 1.5f, vertex->y, vertex->z + 0.3f));
        if (readFirst)
            for (int level = 1; level < 3; ++level)
                levelsOf(*shape).updateStaleNormals(level);
        levelsOf(*shape).propagateDisplacementDown(3, 1);
        return shape;
    };
    std::unique_ptr<Shape> propagated = draggedAtLevel3(false);
    std::unique_ptr<Shape> readBefore = draggedAtLevel3(true);
    for (int level = 1; level < 3; ++level) {
        SCOPED_TRACE(level);
        levelsOf(*propagated).updateStaleNormals(level);
        levelsOf(*readBefore).updateStaleNormals(level);
        EXPECT_EQ(normalBits(propagated->levelView(level)), normalBits(readBefore->levelView(level)));
    }
}

// Rebuilding evaluates the top level last and then shows level 1 again,
// whose displacement the rebuild restored after making its normals.
TEST(ShownLevelNormals, ARebuildLeavesTheShownLevelsNormalsCurrent)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = false;
    Shape shape;
    buildGrid(shape, 6);
    shape.setShadingMode(kShadeSmooth);
    shape.setLevel(3);
    shape.setLevel(1);
    shape.setLevelDisplacement(1, 20, Point3D(0, 0.5f, 0));
    shape.renewPositionsAndNormals();
    shape.rebuildLevels();
    ASSERT_EQ(shape.currentLevel(), 1);
    EXPECT_FALSE(levelsOf(shape).hasStaleNormals(1));
    EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(shape), 1, kShadeSmooth), "");
}

// An edit keeps the displaced level 2 above the shown level 1 with the
// normals a rebuild left stale; showing it then renormalises it whole.
TEST(ShownLevelNormals, AStaleLevelKeptAboveTheShownOneIsRenormalisedWhenShown)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = false;
    Shape shape;
    buildGrid(shape, 6);
    shape.setShadingMode(kShadeSmooth);
    shape.setLevel(3);
    shape.setLevelDisplacement(2, 30, Point3D(0, 0.4f, 0));
    shape.setLevel(1);
    shape.rebuildLevels();
    ASSERT_TRUE(levelsOf(shape).hasStaleNormals(2));
    poisonNormals(shape, 2);
    // The edit drops level 3, which holds no displacement, and keeps level 1 shown.
    turnOneFace(shape);
    ASSERT_EQ(shape.currentLevel(), 1);
    ASSERT_EQ(shape.topLevel(), 2);
    shape.setLevel(2);
    EXPECT_FALSE(levelsOf(shape).hasStaleNormals(2));
    EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(shape), 2, kShadeSmooth), "");
}

// A local patch renews the shown level's normals itself: the edit's own
// whole update that follows, in the same mode and without positions, skips
// the level, and only that one update does.
TEST(ShownLevelNormals, APatchSparesTheEditsOwnNormalUpdateOnce)
{
    const struct {
        const char* name;
        int mode;
        bool positions;
        bool skipped;
    } cases[] = {
        { "the same mode", kShadeSmooth, false, true },
        { "another mode", kShadeFlat, false, false },
        { "with positions", kShadeSmooth, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildGrid(shape, 6);
        shape.setShadingMode(kShadeSmooth);
        shape.setLevel(2);
        patchAfterTurningOneFace(shape);
        poisonNormals(shape, 2);
        if (c.positions)
            shape.renewPositionsAndNormals(c.mode);
        else
            shape.renewNormals(c.mode);
        EXPECT_EQ(holdsPoison(shape.levelView(2)), c.skipped);
        shape.renewNormals(c.mode);
        EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(shape), 2, c.mode), "");
    }
}

// The steps of a drag keep what the levels' topology decides of their
// region; every edit of the levels between two steps (a patch, a rebuild,
// another level shown) must make the next step find it again.
TEST(ShownLevelNormals, DragStepsAfterAnEditOfTheLevelsFollowTheNewLevels)
{
    struct Edit {
        const char* name;
        void (*apply)(Shape&);
    };
    const Edit edits[] = {
        { "a face turned", turnOneFace },
        { "an edge of the region split, the levels rebuilt",
            [](Shape& shape) {
                shape.markChanged();
                Array<Vertex*> inserted;
                inserted.append(ObjectPool<Vertex>::create(1.5f, 0.1f, 0));
                shape.splitEdgeAtVertices(shape.findEdge(shape.vertices[1], shape.vertices[2]), inserted);
                shape.rebuildLevels();
            } },
        { "levels rebuilt", [](Shape& shape) { shape.rebuildLevels(); } },
        { "another level shown", [](Shape& shape) { shape.setLevel(1); } },
        { "a face deleted",
            [](Shape& shape) {
                shape.markChanged();
                Array<Face*> deleted;
                deleted.append(shape.faces[7]);
                shape.deleteFaces(deleted);
                shape.updateLevels();
                shape.renewNormals();
            } },
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Shape shape;
        buildGrid(shape, 6);
        shape.setShadingMode(kShadeSmooth);
        shape.setLevel(2);
        dragOneVertex(shape);
        edit.apply(shape);
        dragOneVertex(shape);
        const LevelView shown = shape.levelView(shape.currentLevel());
        const std::vector<uint32_t> dragged = liveBits(shown);
        shape.renewPositionsAndNormals();
        EXPECT_EQ(dragged, liveBits(shown));
    }
}
