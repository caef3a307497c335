// Stepping between levels leaves hidden flags, texture coordinates,
// materials, mirror pairs, normals and the vertex-array caches exactly as a
// whole refresh of every shown level makes them, whatever a step skipped.
#include "scene/Material.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Everything a refresh writes, floats by their bits so that -0 and +0 differ.
struct LevelState {
    // Numbers and flags go into one stream and pointers into another. Entries carry no labels, so
    // two states compare meaningfully only when both were filled in the same order.
    std::vector<uint32_t> bits;
    std::vector<const void*> links;

    void add(float value)
    {
        uint32_t b = 0;
        std::memcpy(&b, &value, sizeof b);
        bits.push_back(b);
    }
    // A separate overload for flags, so that a bool is stored as 0 or 1 and not as the bits of a
    // float.
    void add(bool value) { bits.push_back(value ? 1 : 0); }
    void add(const Point3D& p)
    {
        for (float c : { p.x, p.y, p.z })
            add(c);
    }
    // A negative slot wraps instead of being lost: -1 becomes 0xFFFFFFFF, which stays distinct
    // from slot 0.
    void add(int slot) { bits.push_back(uint32_t(slot)); }
};

void addLevel(LevelState& state, const LevelView& level)
{
    for (int f = 0; f < level.faceCount(); ++f) {
        state.add(level.isHiddenFace(f));
        state.links.push_back(level.faceMaterial(f));
        state.add(level.faceMirror(f));
        state.add(level.faceNormal(f));
        // Subdivision makes quads only, so four corners cover a level face; base faces, in
        // stateOf, are walked by their own corner lists.
        for (int k = 0; k < 4; ++k)
            state.add(level.cornerUv(f, k));
    }
    for (int e = 0; e < level.edgeCount(); ++e)
        state.add(level.isHiddenEdge(e));
    for (int v = 0; v < level.vertexCount(); ++v) {
        state.add(level.isHiddenVertex(v));
        state.add(level.vertexMirror(v));
        state.add(level.normal(v));
    }
}

// The base goes in first, then the levels from 1 upwards. Links hold raw addresses, so only states
// taken from the same shape can be compared.
LevelState stateOf(const Shape& shape)
{
    LevelState state;
    for (const Face* face : shape.faces) {
        state.add(face->isHidden());
        state.links.push_back(face->material);
        state.links.push_back(face->mirrorPartner);
        state.add(face->normal);
        for (const FaceCorner& corner : face->corners)
            for (float c : { corner.u, corner.v, corner.w })
                state.add(c);
    }
    for (const Edge* edge : shape.edges)
        state.add(edge->isHidden());
    for (const Vertex* vertex : shape.vertices) {
        state.add(vertex->isHidden());
        state.links.push_back(vertex->mirrorPartner);
        for (float c : vertex->normal)
            state.add(c);
    }
    // Runs to the top level, not the shown one, so that levels left above after a step down, or
    // made ahead, are compared too. The refresh renews normals only up to the shown level, so
    // above it the normals are recorded but not recomputed.
    for (int level = 1; level <= shape.topLevel(); ++level)
        addLevel(state, shape.levelView(level));
    return state;
}

// The whole refresh of every shown level, with nothing left out.
void refreshWhole(Shape& shape)
{
    shape.propagateHidden();
    shape.updateLevelUvs();
    if (shape.isSymmetryOn())
        shape.propagateSymmetryToLevels();
    const int mode = shape.effectiveShadingMode();
    // The qualified call picks the InnerShape function whatever Shape declares under that name;
    // the levels' normals are then computed one by one in the loop, in the same mode.
    shape.InnerShape::renewNormals(mode);
    for (int level = 1; level <= shape.currentLevel(); ++level)
        levelsOf(shape).updateLevelNormals(level, mode);
}

void giveUvs(Shape& shape, float offset)
{
    for (int f = 0; f < shape.faces.count; ++f) {
        Array<FaceCorner>& corners = shape.faces[f]->corners;
        for (int k = 0; k < corners.count; ++k) {
            // Coordinates differ by face and corner, and the offset shifts them all: with offset
            // 3, face 2, corner 3 gets u = 3 + 0.2 + 0.75 = 3.95 and v = 3 + 0.5 = 3.5.
            corners[k].u = offset + 0.1f * float(f) + 0.25f * float(k);
            corners[k].v = offset + 0.5f * float(k & 1);
            corners[k].w = 0;
        }
    }
}

// Clears all three kinds of element before spreading, since a flag left on a base edge or vertex
// would still be there when propagateHidden runs.
void unhideAll(Shape& shape)
{
    for (Face* face : shape.faces)
        face->clearFlag(kHidden);
    for (Edge* edge : shape.edges)
        edge->clearFlag(kHidden);
    for (Vertex* vertex : shape.vertices)
        vertex->clearFlag(kHidden);
    shape.propagateHidden();
}

int hiddenFacesOn(const Shape& shape, int level)
{
    const LevelView view = shape.levelView(level);
    int hidden = 0;
    for (int f = 0; f < view.faceCount(); ++f)
        hidden += view.isHiddenFace(f) ? 1 : 0;
    return hidden;
}

struct StepCase {
    const char* name;
    std::function<void(Shape&)> steps;
    // The level the steps must end on, asserted before comparing so that a case cannot pass on a
    // level it was not meant to show.
    int shownLevel;
};

} // namespace

TEST(ShapeLevelStep, StepsLeaveWhatAWholeRefreshWould)
{
    // Declared ahead of the cases because their lambdas capture it by reference and shapes keep
    // its address.
    Material painted(0.2f, 0.4f, 0.6f, 1);
    const StepCase cases[] = {
        { "one walk of two steps", [](Shape& s) { s.setLevel(2); }, 2 },
        { "two single steps",
            [](Shape& s) {
                s.levelUp();
                s.levelUp();
            },
            2 },
        { "levels made ahead, then shown",
            [](Shape& s) {
                s.buildLevelsUpTo(2);
                s.levelUp();
            },
            1 },
        { "coordinates on the base",
            [](Shape& s) {
                giveUvs(s, 0);
                s.setLevel(2);
            },
            2 },
        { "coordinates changed below, levels shown again",
            [](Shape& s) {
                giveUvs(s, 0);
                s.setLevel(2);
                s.setLevel(0);
                // The levels already hold coordinates made from offset 0, so stepping up again
                // must replace them with the shifted ones.
                giveUvs(s, 3);
                s.levelUp();
                s.levelUp();
            },
            2 },
        { "a corner at -0",
            [](Shape& s) {
                // Zero and -0 compare equal as floats; only the recorded bits can show a sign lost
                // on the way up.
                s.faces[1]->corners[2].u = -0.0f;
                s.setLevel(2);
            },
            2 },
        { "material changed under a shown level, then a step",
            [&painted](Shape& s) {
                s.setLevel(1);
                s.faces[0]->material = &painted;
                s.levelUp();
            },
            2 },
        { "material changed under a shown level, then a walk",
            [&painted](Shape& s) {
                s.setLevel(1);
                s.faces[0]->material = &painted;
                s.setLevel(3);
            },
            3 },
        { "hidden base face, two single steps",
            [](Shape& s) {
                s.faces[0]->setFlag(kHidden);
                s.propagateHidden();
                s.levelUp();
                s.levelUp();
            },
            2 },
        { "hidden base vertex not yet spread, one walk",
            [](Shape& s) {
                // No propagateHidden call follows, so the walk itself has to spread the flag.
                s.vertices[6]->setFlag(kHidden);
                s.setLevel(2);
            },
            2 },
        { "hidden at level 1, up to 2, down and up",
            [](Shape& s) {
                s.setLevel(1);
                s.faces[2]->setFlag(kHidden);
                s.propagateHidden();
                s.levelUp();
                s.levelDown();
                s.levelUp();
            },
            2 },
        { "unhidden at the base under hidden levels",
            [](Shape& s) {
                s.setLevel(2);
                s.faces[0]->setFlag(kHidden);
                s.propagateHidden();
                s.setLevel(0);
                unhideAll(s);
                s.levelUp();
                s.levelUp();
            },
            2 },
        { "symmetry on",
            [](Shape& s) {
                s.setSymmetry(true);
                s.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
                s.levelUp();
                // Shown from level 1, so this walk makes two steps on top of the single one before
                // it.
                s.setLevel(3);
            },
            3 },
        { "smooth shading chosen",
            [](Shape& s) {
                s.setShadingMode(kShadeSmooth);
                s.setLevel(2);
                s.levelUp();
            },
            3 },
        { "flat turning smooth within a walk",
            [](Shape& s) {
                // The walk starts below the configured level 2 and ends above it, so the effective
                // mode at its end must also hold for the levels it passed earlier.
                coreSettings().smoothShadeAtSubdivisionLevel = 2;
                s.setLevel(3);
            },
            3 },
        { "flat turning smooth at a single step",
            [](Shape& s) {
                coreSettings().smoothShadeAtSubdivisionLevel = 2;
                // Level 1 is shown below the configured level, and the single step that follows
                // reaches it.
                s.setLevel(1);
                s.levelUp();
            },
            2 },
        { "fast shading from the caches",
            [](Shape& s) {
                s.setShadingMode(kShadeFastSmooth);
                s.setLevel(2);
                s.levelDown();
                s.levelUp();
            },
            2 },
        { "a step down",
            [](Shape& s) {
                s.setLevel(2);
                s.levelDown();
            },
            1 },
        { "a step down pushing displacement down",
            [](Shape& s) {
                coreSettings().propagateDisplacementToLowerSubdivisions = true;
                s.setShadingMode(kShadeSmooth);
                s.setLevel(2);
                // Level 2 of a cube has 26 + 48 + 24 = 98 vertices, so slot 40 exists.
                s.setLevelDisplacement(2, 40, Point3D(0.2f, 0.1f, 0.3f));
                s.renewPositionsAndNormals();
                s.levelDown();
            },
            1 },
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as some of them change the core settings.
        SettingsGuard guard;
        Shape shape;
        buildCube(shape);
        c.steps(shape);
        ASSERT_EQ(shape.currentLevel(), c.shownLevel);
        // Must be taken before refreshWhole, which writes into the same shape. Equal states then
        // mean that the refresh found nothing left to change.
        const LevelState stepped = stateOf(shape);
        refreshWhole(shape);
        const LevelState whole = stateOf(shape);
        EXPECT_EQ(stepped.bits, whole.bits);
        EXPECT_EQ(stepped.links, whole.links);
    }
}

// The checks above hold trivially if nothing is ever hidden or coloured;
// these pin that the steps did carry flags and coordinates up.
TEST(ShapeLevelStep, StepsCarryHiddenFacesAndCoordinatesUp)
{
    Shape shape;
    buildCube(shape);
    giveUvs(shape, 0);
    // Set after giveUvs, which would overwrite it.
    shape.faces[1]->corners[0].u = -0.0f;
    shape.faces[0]->setFlag(kHidden);
    shape.propagateHidden();
    shape.setLevel(2);
    // Each step splits a quad into four, so the one hidden base face covers 4 faces on level 1 and
    // 16 on level 2.
    EXPECT_EQ(hiddenFacesOn(shape, 1), 4);
    EXPECT_EQ(hiddenFacesOn(shape, 2), 16);
    const LevelRun onTwo = shape.levelView(2).faceRunOf(5);
    ASSERT_EQ(onTwo.count, 16);
    // The coordinates given to face 5 start at u = 0.5, so a zero here would mean that they were
    // not carried up.
    EXPECT_NE(shape.levelView(2).cornerUv(onTwo.first, 2).x, 0.0f);
    // The child holding corner 0 is the last; it takes -0 as it stands.
    const LevelRun onOne = shape.levelView(1).faceRunOf(1);
    ASSERT_EQ(onOne.count, 4);
    // A comparison with 0 would accept either sign, so the sign bit is read instead.
    EXPECT_TRUE(std::signbit(shape.levelView(1).cornerUv(onOne.first + 3, 2).x));

    // Unhidden on the base while level 0 shows: the levels above follow the
    // base at once.
    shape.setLevel(0);
    unhideAll(shape);
    EXPECT_EQ(hiddenFacesOn(shape, 2), 0);
    // Showing the levels again must not bring back flags from before the base was unhidden.
    shape.setLevel(2);
    EXPECT_EQ(hiddenFacesOn(shape, 1), 0);
    EXPECT_EQ(hiddenFacesOn(shape, 2), 0);
}
