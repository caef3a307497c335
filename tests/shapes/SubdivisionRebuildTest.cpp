// A rebuild leaves the shape as the whole update of every level did: the
// same bits in positions, normals, vertex arrays, flags, texture
// coordinates and mirror pairs, whether or not displacement comes back.
#include "core/ObjectPool.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#endif
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Chooses the call under test: rebuildLevels() on a shape whose base elements are unchanged in
// number, or updateLevels() after prepare() has added a loose edge and moved a vertex.
enum class Entry { RebuildLevels, UpdateAfterLooseEdge };

// One row of the table below. prepare() turns it into a shape, and the test applies the same row
// to two shapes, so whatever the row asks for must come out the same each time.
struct RebuildCase {
    const char* name;
    void (*build)(InnerShape&);
    int mode;
    int smoothFrom; // "Smooth Shade at Subdivision Level"
    // Levels built before the rebuild, while shown is the one left on display. The reference steps
    // down from top to shown, so shown must not exceed top.
    int top;
    int shown;
    bool displaced;
    // Toggles edges 0 and 3 after the levels exist, so the base needs at least four edges.
    bool creaseChanged;
    bool hidden;
    bool uvs;
    bool symmetric;
    // The default lets a row leave the last field out and still test rebuildLevels().
    Entry entry = Entry::RebuildLevels;
};

void buildClosedCube(InnerShape& mesh)
{
    buildCube(mesh);
}

// A five-corner and a three-corner face, so the first step starts from faces that are not quads.
// They share edge 0-1, which the pentagon runs from 0 to 1 and the triangle from 1 to 0, so their
// windings agree; the other edges have one face each.
void buildTriangleAndPentagon(InnerShape& mesh)
{
    const float points[][3]
        = { { 0, 0, 0 }, { 2, 0, 0 }, { 2.5f, 1.5f, 0.5f }, { 1, 2.5f, 0 }, { -0.5f, 1.5f, 0.5f }, { 1, -2, 0 } };
    for (const auto& p : points)
        addVertex(mesh, p[0], p[1], p[2]);
    addFace(mesh, { 0, 1, 2, 3, 4 });
    addFace(mesh, { 1, 0, 5 });
    mesh.buildEdgesFromFaces();
}

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const RebuildCase& c, std::ostream* out)
{
    *out << c.name;
}

// Two shapes prepared alike: levels up to the top, then the case's state
// shown at its level with the display's caches current.
void prepare(Shape& shape, const RebuildCase& c)
{
    c.build(shape);
    shape.setShadingMode(c.mode);
    if (c.uvs)
        for (Face* face : shape.faces)
            for (int k = 0; k < face->corners.count; ++k) {
                // Values depend on both face and corner, so faces meeting at a vertex can disagree
                // there. Vertex 1 is corner 1 of the pentagon (face 0) and gets v = 0.3, but is
                // corner 0 of the triangle (face 1) and gets v = -0.1.
                face->corners[k].u = 0.125f * float(face->index + k);
                face->corners[k].v = 0.3f * float(k) - 0.1f * float(face->index);
            }
    if (c.hidden)
        shape.faces[1]->setFlag(kHidden);
    if (c.symmetric)
        pairAcrossX(shape);
    shape.setLevel(c.top);
    if (c.displaced) {
        // One offset on level 1, which the levels above must carry on, and one in the middle of
        // the top level: a closed cube with top 2 has 98 vertices there, so slot 49 moves.
        shape.setLevelDisplacement(1, 3, Point3D(0.1f, 0.2f, -0.3f));
        shape.setLevelDisplacement(c.top, levelsOf(shape).levelVertexCount(c.top) / 2, Point3D(0, 0.05f, 0.02f));
        shape.renewPositionsAndNormals();
    }
    if (c.symmetric)
        shape.setSymmetry(true);
    // Comes after the displacement, which is set while the top level is shown. Stepping down keeps
    // the levels above, so a row with top 3 and shown 1 enters the rebuild with three levels.
    shape.setLevel(c.shown);
    shape.renewNormals();
    if (c.creaseChanged) {
        // No update follows the toggle, so the levels still hold the old creases and the rebuild
        // itself has to take the change in. On the closed cube this adds creases; on the creased
        // cube it removes them.
        shape.edges[0]->setFlag(kCrease, !shape.edges[0]->hasFlag(kCrease));
        shape.edges[3]->setFlag(kCrease, !shape.edges[3]->hasFlag(kCrease));
    }
    if (c.entry == Entry::UpdateAfterLooseEdge) {
        // An edit whose normal update is left to after the levels follow.
        shape.markChanged();
        shape.vertices[0]->setCoordinates(-1.25f, -1, -1.5f);
        // Two new vertices and an edge without faces change the base's counts, so level 1 of the
        // cube grows from 26 vertices to 29: two vertex points and one edge point more.
        Vertex* a = addVertex(shape, 5, 0, 0);
        Vertex* b = addVertex(shape, 6, 1, 0);
        shape.addEdge(ObjectPool<Edge>::create(a, b));
    }
}

// The rebuild as it ran when it always ended in a whole update of every
// level with the top one shown, then showed the former level and
// refreshed hidden flags, texture coordinates and mirror pairs throughout.
void rebuildWithWholeUpdate(Shape& shape)
{
    // The snapshot, the displacement answer and both level numbers must be taken before reset(),
    // because the loop below builds the levels anew from the base.
    DisplacementSnapshot snapshot(shape);
    const bool displaced = shape.hasDisplacement();
    const int top = shape.topLevel();
    const int shown = shape.currentLevel();
    levelsOf(shape).reset();
    for (int i = 0; i < top; ++i)
        levelsOf(shape).levelUp();
    // Giving displacement back ends in that update.
    snapshot.restore();
    // Without displacement nothing has run the whole update yet, so it is asked for here; either
    // way it happens while the top level is shown.
    if (!displaced)
        shape.renewPositionsAndNormals();
    // With top 3 and shown 1 this steps down twice.
    while (shape.currentLevel() > shown)
        levelsOf(shape).levelDown(false);
    shape.propagateHidden();
    shape.updateLevelUvs();
    if (shape.isSymmetryOn())
        shape.propagateSymmetryToLevels();
}

// Comparing bits is stricter than comparing floats: 0 and -0 differ, while a NaN equals another
// with the same bits.
uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void appendBits(std::vector<uint32_t>& out, std::initializer_list<float> values)
{
    for (float value : values)
        out.push_back(bitsOf(value));
}

// Partners are compared by index because the two shapes own different elements, whose pointers
// could never match. An element without a partner gives the largest uint32_t.
template <class Element> uint32_t partnerIndex(const Element* element)
{
    return element->mirrorPartner ? uint32_t(element->mirrorPartner->index) : ~0u;
}

// Everything a user can see of the shape and its levels, by name, as bits.
using ShapeState = std::map<std::string, std::vector<uint32_t>>;

// Takes a non-const shape because stale normals are brought up to date before they are read. Every
// level up to the top is recorded, including those above the shown one.
ShapeState stateOf(Shape& shape)
{
    ShapeState state;
    // The third value is 1 when the slots are not in creation order, so the two routes must also
    // agree on that.
    state["stack"]
        = { uint32_t(shape.topLevel()), uint32_t(shape.currentLevel()), !levelsOf(shape).slotsInCreationOrder() };
    levelsOf(shape).updateStaleNormals(0);
    const std::string atBase = " on level 0";
    for (const Vertex* vertex : shape.vertices) {
        appendBits(state["positions" + atBase], { vertex->x, vertex->y, vertex->z });
        appendBits(state["vertex normals" + atBase], { vertex->normal[0], vertex->normal[1], vertex->normal[2] });
        state["vertex flags" + atBase].push_back(vertex->flags);
        state["vertex partners" + atBase].push_back(partnerIndex(vertex));
    }
    for (const Face* face : shape.faces) {
        appendBits(state["face normals" + atBase], { face->normal.x, face->normal.y, face->normal.z });
        state["face flags" + atBase].push_back(face->flags);
        state["face partners" + atBase].push_back(partnerIndex(face));
        for (const FaceCorner& corner : face->corners)
            appendBits(state["texture coordinates" + atBase], { corner.u, corner.v, corner.w });
    }
    for (const Edge* edge : shape.edges)
        state["edge flags" + atBase].push_back(edge->flags);
    for (int level = 1; level <= shape.topLevel(); ++level) {
        // As every reader of a level below the shown one does first.
        levelsOf(shape).updateStaleNormals(level);
        const LevelView view = shape.levelView(level);
        const std::string at = " on level " + std::to_string(level);
        auto append = [](std::vector<uint32_t>& out, const Point3D& p) { appendBits(out, { p.x, p.y, p.z }); };
        for (int v = 0; v < view.vertexCount(); ++v) {
            append(state["positions" + at], view.position(v));
            append(state["vertex normals" + at], view.normal(v));
            // One bit per property, so a hidden crease vertex that is also a vertex point gives 1
            // + 4 + 8 = 13.
            state["vertex flags" + at].push_back(uint32_t(view.isHiddenVertex(v))
                | uint32_t(view.isBorderVertex(v)) << 1 | uint32_t(view.isCreaseVertex(v)) << 2
                | uint32_t(view.isVertexPoint(v)) << 3);
            state["vertex partners" + at].push_back(uint32_t(view.vertexMirror(v)));
        }
        for (int f = 0; f < view.faceCount(); ++f) {
            append(state["face normals" + at], view.faceNormal(f));
            state["face flags" + at].push_back(view.isHiddenFace(f));
            state["face partners" + at].push_back(uint32_t(view.faceMirror(f)));
            for (int k = 0; k < 4; ++k)
                append(state["texture coordinates" + at], view.cornerUv(f, k));
        }
        for (int e = 0; e < view.edgeCount(); ++e)
            state["edge flags" + at].push_back(uint32_t(view.isHiddenEdge(e)) | uint32_t(view.isBorderEdge(e)) << 1
                | uint32_t(view.isCreaseEdge(e)) << 2);
    }
    return state;
}

// Reports only the first difference under each name but goes on through the others. For positions,
// three values make a vertex, so a difference at value 7 is the y of vertex 2.
void expectSameState(const ShapeState& actual, const ShapeState& expected)
{
    for (const auto& [name, values] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            ADD_FAILURE() << name << " missing";
            continue;
        }
        const std::vector<uint32_t>& got = found->second;
        // Checked before the values, since the loop below indexes both vectors by the expected
        // size.
        if (got.size() != values.size()) {
            ADD_FAILURE() << name << ": " << got.size() << " values, expected " << values.size();
            continue;
        }
        for (size_t i = 0; i < values.size(); ++i)
            if (got[i] != values[i]) {
                ADD_FAILURE() << name << " differ first at value " << i;
                break;
            }
    }
    // The loop visits expected names only; this catches names that just the actual state has.
    EXPECT_EQ(actual.size(), expected.size());
}

const RebuildCase kRebuildCases[] = {
    // name, mesh, mode, smooth from, top, shown, displaced, crease changed, hidden, uvs, symmetric
    { "SmoothCubeAtTop", buildClosedCube, kShadeSmooth, 0, 2, 2, false, false, false, false, false },
    { "CreaseChange", buildCreasedCube, kShadeSmooth, 0, 2, 2, false, true, false, false, false },
    { "Displaced", buildClosedCube, kShadeSmooth, 0, 2, 2, true, true, false, false, false },
    { "DisplacedShownBelowTop", buildClosedCube, kShadeSmooth, 0, 3, 1, true, false, false, false, false },
    { "HiddenFace", buildOpenBox, kShadeSmooth, 0, 2, 2, false, true, true, false, false },
    { "TextureCoordinates", buildTriangleAndPentagon, kShadeSmooth, 0, 2, 2, false, false, false, true, false },
    { "Symmetric", buildClosedCube, kShadeSmooth, 0, 2, 2, false, true, false, false, true },
    { "ShownBelowTop", buildClosedCube, kShadeSmooth, 0, 3, 1, false, true, true, true, true },
    { "ShownBase", buildCreasedCube, kShadeSmooth, 0, 2, 0, false, true, true, false, false },
    { "FastSmoothAtTop", buildCreasedCube, kShadeFastSmooth, 0, 2, 2, false, true, false, false, false },
    { "FastSmoothShownBelowTop", buildClosedCube, kShadeFastSmooth, 0, 3, 2, false, true, true, true, false },
    { "FastSmoothDisplacedBelowTop", buildClosedCube, kShadeFastSmooth, 0, 2, 1, true, true, false, false, false },
    { "FlatAtTop", buildCreasedCube, kShadeFlat, 0, 3, 3, false, true, true, false, false },
    { "FlatShownBelowTop", buildTriangleAndPentagon, kShadeFlat, 0, 2, 1, false, true, false, true, false },
    { "FlatSmoothFromTopLevel", buildClosedCube, kShadeFlat, 2, 2, 2, false, true, false, false, false },
    { "GhostedTriangleAndPentagon", buildTriangleAndPentagon, kShadeGhosted, 0, 2, 2, false, false, true, false,
        false },
    { "UpdateAfterLooseEdge", buildClosedCube, kShadeFastSmooth, 0, 2, 2, false, true, true, true, false,
        Entry::UpdateAfterLooseEdge },
};

class SubdivisionRebuild : public ::testing::TestWithParam<RebuildCase> {
protected:
    // As a fixture member it is constructed before the test body and destroyed after it, so it
    // spans the body's write to coreSettings().
    SettingsGuard guard;
};

TEST_P(SubdivisionRebuild, LeavesTheShapeAsTheWholeUpdateDid)
{
    const RebuildCase& c = GetParam();
    // Set before prepare(), so that both shapes build and shade their levels under the same
    // setting.
    coreSettings().smoothShadeAtSubdivisionLevel = c.smoothFrom;
    Shape rebuilt;
    Shape reference;
    // Both routes change their shape in place, so each needs one of its own, prepared from the
    // same row.
    prepare(rebuilt, c);
    prepare(reference, c);
    if (c.entry == Entry::UpdateAfterLooseEdge)
        rebuilt.updateLevels();
    else
        rebuilt.rebuildLevels();
    rebuildWithWholeUpdate(reference);
    expectSameState(stateOf(rebuilt), stateOf(reference));
#if VANTO_HAVE_OPENSUBDIV
    // Both routes above run the same array code; OpenSubdiv holds the
    // positions of every level, creases changed or not, on its own.
    if (!c.displaced && !c.symmetric && reference_agreement::refinesAlike(rebuilt)) {
        // The result is text, and empty means no level disagrees. Displaced rows are left out
        // because their offsets move vertices away from where refining the base puts them.
        EXPECT_EQ(reference_agreement::levelsUnlikeOpenSubdiv(rebuilt), "");
    }
#endif
}

// The case name becomes part of the test name, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SubdivisionRebuild, ::testing::ValuesIn(kRebuildCases),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

} // namespace
