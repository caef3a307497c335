// Patching levels locally after base edits: the patched levels must hold
// what a rebuild gives (positions, counts, shared seams), on every level.
#include "core/TopologyEdit.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/LevelRebuildMatch.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "support/SubdivisionChecks.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#include "support/ShapeLevelsAccess.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace mesh_fixtures;
using namespace local_edits;
using namespace subdivision_checks;

namespace {

// Counts, crease flags, stencils and positions against levels built from
// scratch over a copy of the base, and OpenSubdiv's levels where it refines
// by our rules: a rebuild shares the patch's rules, OpenSubdiv does not.
void expectSameAsRebuild(const Shape& shape)
{
    level_rebuild_match::Distance apart;
    ASSERT_EQ(level_rebuild_match::unlikeARebuild(shape, apart), "");
    ASSERT_EQ(apart.ulps, 0);
#if VANTO_HAVE_OPENSUBDIV
    if (reference_agreement::refinesAlike(shape)) {
        ASSERT_EQ(reference_agreement::levelsUnlikeOpenSubdiv(shape), "");
    }
#endif
}

// A closed level: every edge between two faces, every corner edge joining
// its corner to the next, every vertex and edge used by a face, and the
// base elements' counterparts where the maps say.
void expectClosedAndMapped(const Shape& shape)
{
    for (int level = 1; level <= shape.topLevel(); ++level) {
        SCOPED_TRACE(level);
        const LevelView view = shape.levelView(level);
        std::vector<bool> usedVertices(size_t(view.vertexCount())), usedEdges(size_t(view.edgeCount()));
        for (int f = 0; f < view.faceCount(); ++f) {
            if (view.isDeadFace(f))
                continue;
            for (int k = 0; k < 4; ++k) {
                const int vertex = view.faceVertex(f, k), edge = view.faceEdge(f, k);
                const int next = view.faceVertex(f, (k + 1) % 4);
                ASSERT_TRUE(vertex >= 0 && edge >= 0);
                const int ends[2] = { view.edgeVertex(edge, 0), view.edgeVertex(edge, 1) };
                ASSERT_TRUE((ends[0] == vertex && ends[1] == next) || (ends[0] == next && ends[1] == vertex));
                bool listed = false;
                for (int j = 0; j < view.edgeFaceCount(edge); ++j)
                    listed = listed || view.edgeFace(edge, j) == f;
                ASSERT_TRUE(listed);
                usedVertices[size_t(vertex)] = true;
                usedEdges[size_t(edge)] = true;
            }
        }
        for (int e = 0; e < view.edgeCount(); ++e) {
            if (view.isDeadEdge(e))
                continue;
            ASSERT_EQ(view.edgeFaceCount(e), 2);
            ASSERT_TRUE(usedEdges[size_t(e)]);
        }
        for (int v = 0; v < view.vertexCount(); ++v) {
            if (view.isDeadVertex(v))
                continue;
            ASSERT_TRUE(usedVertices[size_t(v)]);
            ASSERT_NEAR(effectiveWeightSum(levelsOf(shape), level, v), 1.0, 1e-5);
        }
        for (int i = 0; i < shape.edges.count; ++i) {
            const LevelRun children = view.edgeRunOf(i);
            ASSERT_EQ(children.count, SubdivisionLevels::childEdgeCountAt(level));
            const Edge& base = *shape.edges[i];
            EXPECT_EQ(view.edgeVertex(children.first, 0), view.vertexCounterpart(shape.vertices.indexOf(base.vertex1)));
            EXPECT_EQ(view.edgeVertex(children.first + children.count - 1, 1),
                view.vertexCounterpart(shape.vertices.indexOf(base.vertex2)));
        }
    }
}

// 24 quads: a cube refined once, taken as a base mesh of its own.
std::unique_ptr<Shape> roundedCube()
{
    Shape cube;
    buildCube(cube);
    cube.setLevel(1);
    return std::make_unique<Shape>(LevelSurface(levelsOf(cube), 1).mesh());
}

void afterEdit(Shape& shape)
{
    shape.updateLevels();
    shape.renewNormals();
}

class RandomLocalEdits {
public:
    // Without reversals a face turns its corners instead, so the faces stay
    // wound alike and OpenSubdiv can hold the levels too.
    RandomLocalEdits(unsigned seed, bool reverses)
        : random(seed)
        , reverses(reverses)
    {
    }

    // Answers whether the edit changed the topology.
    bool run(Shape& shape)
    {
        int kind = pick(6);
        if (kind == 1 && !reverses)
            kind = 3;
        if (kind == 1) {
            Array<Face*> list;
            for (int i = 1 + pick(3); i > 0; --i)
                list.appendUnique(anyFace(shape));
            shape.reverseFaces(list);
            return true;
        }
        shape.markChanged();
        switch (kind) {
        case 0: {
            Vertex* vertex = shape.vertices[pick(shape.vertices.count)];
            vertex->setCoordinates(vertex->x + offset(), vertex->y + offset(), vertex->z + offset());
            break;
        }
        case 2:
            extrudeFace(shape, anyFace(shape), 0.3f);
            break;
        case 3:
            turnCorners(anyFace(shape));
            break;
        case 4:
            replaceFaceObject(shape, anyFace(shape));
            break;
        default:
            splitEdge(shape, shape.edges[pick(shape.edges.count)]);
            break;
        }
        afterEdit(shape);
        return kind != 0;
    }

private:
    int pick(int n) { return int(random() % unsigned(n)); }
    float offset() { return std::uniform_real_distribution<float>(-0.2f, 0.2f)(random); }
    Face* anyFace(Shape& shape) { return shape.faces[pick(shape.faces.count)]; }

    std::mt19937 random;
    const bool reverses;
};

} // namespace

namespace {

struct PatchEditsCase {
    unsigned seed;
    int level;
    int edits;
    bool reverses = true;
};

class SubdivisionPatchRandomEdits : public ::testing::TestWithParam<PatchEditsCase> { };

TEST_P(SubdivisionPatchRandomEdits, RandomSmallEditsMatchARebuild)
{
    const PatchEditsCase& c = GetParam();
    std::unique_ptr<Shape> owner = roundedCube();
    Shape& shape = *owner;
    shape.setLevel(c.level);
    RandomLocalEdits edits(c.seed, c.reverses);
    for (int step = 0; step < c.edits; ++step) {
        SCOPED_TRACE(step);
        edits.run(shape);
        ASSERT_EQ(shape.topLevel(), c.level);
        EXPECT_FALSE(levelsOf(shape).slotsInCreationOrder());
        expectClosedAndMapped(shape);
        expectSameAsRebuild(shape);
        if (HasFatalFailure())
            return;
    }
}

const PatchEditsCase kPatchEditsCases[] = { { 1, 2, 60 }, { 2, 2, 60 }, { 3, 2, 60 }, { 4, 1, 60 }, { 5, 3, 30 },
    { 6, 3, 30 }, { 7, 2, 60, false }, { 8, 3, 30, false } };

INSTANTIATE_TEST_SUITE_P(Seeds, SubdivisionPatchRandomEdits, ::testing::ValuesIn(kPatchEditsCases),
    [](const ::testing::TestParamInfo<PatchEditsCase>& info) { return "Seed" + std::to_string(info.param.seed); });

} // namespace

TEST(SubdivisionPatch, ExtrudedFaceSharesItsSeamWithTheNeighbours)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(3);
    Face* top = shape.faces[1];
    Array<Vertex*> seam;
    top->appendCornerVertices(seam);
    const int facesBefore = shape.faces.count;
    shape.markChanged();
    extrudeFace(shape, top, 0.5f);
    afterEdit(shape);

    EXPECT_FALSE(levelsOf(shape).slotsInCreationOrder());
    expectClosedAndMapped(shape);
    expectSameAsRebuild(shape);
    // Each old corner of the top now joins two unchanged sides and two walls;
    // on every level its counterpart is a corner of the children of all four.
    for (int level = 1; level <= 3; ++level) {
        const LevelView view = shape.levelView(level);
        for (const Vertex* corner : seam) {
            const int counterpart = view.vertexCounterpart(shape.vertices.indexOf(const_cast<Vertex*>(corner)));
            ASSERT_GE(counterpart, 0);
            int sides = 0;
            int walls = 0;
            for (int i = 0; i < shape.faces.count; ++i) {
                if (shape.faces[i]->cornerIndexOfVertex(corner) < 0)
                    continue;
                const LevelRun children = view.faceRunOf(i);
                bool touches = false;
                for (int f = children.first; f < children.first + children.count; ++f)
                    for (int k = 0; k < 4; ++k)
                        touches = touches || view.faceVertex(f, k) == counterpart;
                EXPECT_TRUE(touches) << "face " << i << " level " << level;
                ++(i < facesBefore ? sides : walls);
            }
            EXPECT_EQ(sides, 2);
            EXPECT_EQ(walls, 2);
        }
    }
}

TEST(SubdivisionPatch, DeletedFaceOpensABorderOnEveryLevel)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    Face* top = shape.faces[1];
    shape.markChanged();
    for (const FaceCorner& corner : top->corners)
        corner.edge->faces.removeFirst(top);
    shape.faces.removeFirst(top);
    top->recycle();
    afterEdit(shape);

    EXPECT_FALSE(levelsOf(shape).slotsInCreationOrder());
    for (int level = 1; level <= 2; ++level) {
        const LevelView view = shape.levelView(level);
        EXPECT_EQ(view.liveFaceCount(), 5 << (2 * level));
        int borders = 0;
        for (int e = 0; e < view.edgeCount(); ++e) {
            if (view.isDeadEdge(e))
                continue;
            EXPECT_EQ(view.isBorderEdge(e), view.edgeFaceCount(e) < 2);
            if (view.edgeFaceCount(e) < 2) {
                ++borders;
                EXPECT_TRUE(view.isBorderVertex(view.edgeVertex(e, 0)) && view.isBorderVertex(view.edgeVertex(e, 1)));
            }
        }
        EXPECT_EQ(borders, 4 << level);
    }
    expectSameAsRebuild(shape);
}

TEST(SubdivisionPatch, ReversingHalfTheFacesPatchesAndMoreRebuilds)
{
    struct Case {
        int reversed;
        bool patched;
    };
    for (const Case& c : { Case { 5, true }, Case { 6, false } }) {
        SCOPED_TRACE(c.reversed);
        Shape shape;
        addGrid(shape, 5);
        // Two rows of five quads: keep the first ten faces.
        for (int i = 10; i < shape.faces.count; ++i)
            shape.faces[i]->recycle();
        shape.faces.resize(10);
        shape.buildEdgesFromFaces();
        shape.setLevel(2);
        ASSERT_TRUE(levelsOf(shape).slotsInCreationOrder());
        Array<Face*> list;
        for (int i = 0; i < c.reversed; ++i)
            list.append(shape.faces[i]);
        shape.reverseFaces(list);
        EXPECT_EQ(!levelsOf(shape).slotsInCreationOrder(), c.patched);
        EXPECT_EQ(shape.topLevel(), 2);
        shape.putLevelSlotsInCreationOrder();
        EXPECT_TRUE(levelsOf(shape).slotsInCreationOrder());
    }
}

// An edit that changes most faces (a bevel of every edge) makes the levels
// anew: splicing each face's children into every level would cost many
// times a rebuild. One that leaves most (an extruded face) is patched.
TEST(SubdivisionPatch, AnEditOfMostFacesRebuildsAndOfFewPatches)
{
    struct Case {
        const char* name;
        void (*edit)(Shape&);
        bool patched;
    };
    const Case cases[] = {
        { "every edge bevelled",
            [](Shape& shape) {
                Array<Edge*> every;
                every.appendAll(shape.edges);
                ASSERT_TRUE(shape.bevel(every, nullptr));
            },
            false },
        { "one face extruded", [](Shape& shape) { shape.extrudeFacesTogether(listOf({ shape.faces[2] })); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildCube(shape);
        shape.setLevel(2);
        c.edit(shape);
        EXPECT_EQ(!levelsOf(shape).slotsInCreationOrder(), c.patched);
        EXPECT_EQ(shape.currentLevel(), 2);
        expectSameAsRebuild(shape);
    }
}

TEST(SubdivisionPatch, MovedVerticesOnlyRefreshTheWholeShape)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    const LevelView two = shape.levelView(2);
    const int counts[3] = { two.vertexCount(), two.edgeCount(), two.faceCount() };
    shape.markChanged();
    shape.vertices[6]->setCoordinates(2, 2, 2);
    afterEdit(shape);
    EXPECT_FALSE(levelsOf(shape).slotsInCreationOrder());
    EXPECT_EQ(two.vertexCount(), counts[0]);
    EXPECT_EQ(two.edgeCount(), counts[1]);
    EXPECT_EQ(two.faceCount(), counts[2]);
    expectSameAsRebuild(shape);
}

// The patch of an edit next to creased edges: refining it must leave the
// base's crease and border bits as they were, and read no face outside it.
TEST(SubdivisionPatch, BaseKeepsItsEdgeBitsAcrossAPatch)
{
    Shape shape;
    buildCube(shape);
    for (const FaceCorner& corner : shape.faces[1]->corners)
        corner.edge->setFlag(kCrease);
    shape.setLevel(2);
    std::vector<bool> creased;
    for (const Edge* edge : shape.edges)
        creased.push_back(edge->hasFlag(kCrease));
    shape.markChanged();
    turnCorners(shape.faces[1]);
    afterEdit(shape);
    ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder());
    for (int i = 0; i < shape.edges.count; ++i) {
        EXPECT_EQ(shape.edges[i]->hasFlag(kCrease), creased[i]);
        EXPECT_FALSE(shape.edges[i]->hasFlag(kBorder));
    }
    for (const Vertex* vertex : shape.vertices)
        EXPECT_FALSE(vertex->hasFlag(kBorder));
    shape.putLevelSlotsInCreationOrder();
    for (int i = 0; i < shape.edges.count; ++i)
        EXPECT_EQ(shape.edges[i]->hasFlag(kCrease), creased[i]);
}

TEST(SubdivisionPatch, RefiningAPartCountsOnlyItsOwnFaces)
{
    Shape cube;
    buildCube(cube);
    // Numbers far outside any table of a one-face refinement.
    for (Face* face : cube.faces)
        face->number = 1 << 28;
    InnerShape part;
    Face* face = cube.faces[2];
    part.faces.append(face);
    for (const FaceCorner& corner : face->corners) {
        part.vertices.append(corner.vertex);
        part.edges.append(corner.edge);
    }
    LevelArrays level;
    ASSERT_TRUE(level.refinePartFrom(part));
    EXPECT_EQ(level.faceSlotCount(), 4);
    // Within the part every edge is open: its edge point is the midpoint.
    for (int i = 0; i < 4; ++i) {
        const int edgePoint = level.edgeVertex(level.firstChildEdge(i), 1);
        Array<StencilTerm> stencil;
        level.stencilRows().stencilOf(edgePoint, stencil);
        ASSERT_EQ(stencil.count, 2);
        const LevelPoint& at = level.position(edgePoint);
        EXPECT_POINT_NEAR(
            Point3D(at.x, at.y, at.z), part.edges[i]->vertex1->plus(*part.edges[i]->vertex2).scaled(0.5f));
    }
    part.faces.clear();
    part.edges.clear();
    part.vertices.clear();
}

// A vertex with no face gets a vertex point only from a rebuild.
TEST(SubdivisionPatch, NewLooseVertexRebuildsTheLevels)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    shape.markChanged();
    Vertex* loose = addVertex(shape, 3, 3, 3);
    afterEdit(shape);
    EXPECT_TRUE(levelsOf(shape).slotsInCreationOrder());
    for (int level = 1; level <= 2; ++level)
        EXPECT_GE(shape.levelView(level).vertexCounterpart(shape.vertices.indexOf(loose)), 0);
}

// Two quads that meet at vertex 0 alone, and a third beside the first.
Face* buildBowTieWithNeighbour(Shape& shape)
{
    for (const auto& p : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0), Point3D(0, -1, 0),
             Point3D(-1, -1, 0), Point3D(-1, 0, 0), Point3D(2, 0, 0), Point3D(2, 1, 0) })
        addVertex(shape, p.x, p.y, p.z);
    addFace(shape, { 0, 1, 2, 3 });
    addFace(shape, { 0, 6, 5, 4 });
    Face* beside = addFace(shape, { 1, 7, 8, 2 });
    shape.buildEdgesFromFaces();
    shape.renewNormals();
    return beside;
}

// Fans that meet at one vertex alone: an edit beside one fan must leave that
// vertex's rule alone on every level, since it reads the other fan, which
// the patch never sees; the other fan's children read it in turn.
TEST(SubdivisionPatch, FansMeetingAtAVertexKeepItsRuleAndTheOtherFanFollows)
{
    Shape shape;
    Face* beside = buildBowTieWithNeighbour(shape);
    shape.setLevel(2);
    const LevelView one = shape.levelView(1);
    const Point3D before = one.position(one.vertexCounterpart(0));

    shape.markChanged();
    turnCorners(beside);
    afterEdit(shape);

    ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "the edit must be patched, not rebuilt";
    EXPECT_POINT_NEAR(one.position(one.vertexCounterpart(0)), before, 1e-6f);
    for (int level = 1; level <= 2; ++level) {
        const LevelView view = shape.levelView(level);
        for (int v = 0; v < view.vertexCount(); ++v)
            ASSERT_LT(view.position(v).distanceTo(stencilPosition(levelsOf(shape), level, v)), 1e-5f)
                << "level " << level;
    }
    expectSameAsRebuild(shape);
}

// An edit of one fan at the vertex where it meets the other: the levels must
// keep one vertex point there, which no seam edge leads the patch to.
TEST(SubdivisionPatch, FansMeetingAtAnEditedCornerKeepOneVertexPointThere)
{
    Shape shape;
    buildBowTieWithNeighbour(shape);
    shape.setLevel(2);

    shape.markChanged();
    turnCorners(shape.faces[1]);
    afterEdit(shape);

    expectSameAsRebuild(shape);
    for (int level = 1; level <= 2; ++level)
        EXPECT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), level).mesh()))
            << "level " << level;
}

// Two fans of two quads each that meet at vertex 0 alone, each fan with
// its two border edges there, and a quad beside the first fan: vertex 0 is
// a corner by its four border edges, a crease by either fan's two.
void buildCreaseFansMeetingAtACorner(Shape& shape)
{
    for (const auto& p : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0), Point3D(-1, 1, 0),
             Point3D(-1, 0, 0), Point3D(-1, 0, -1), Point3D(-1, -1, -1), Point3D(0, -1, -1), Point3D(1, -1, -1),
             Point3D(1, 0, -1), Point3D(2, 0, 0), Point3D(2, 1, 0) })
        addVertex(shape, p.x, p.y, p.z);
    addFace(shape, { 0, 1, 2, 3 });
    addFace(shape, { 0, 3, 4, 5 });
    addFace(shape, { 0, 6, 7, 8 });
    addFace(shape, { 0, 8, 9, 10 });
    addFace(shape, { 1, 11, 12, 2 });
    shape.buildEdgesFromFaces();
    shape.renewNormals();
}

// The patch walks a vertex's faces across its edges, which never leads
// from one fan to the other: on level 2 the point of vertex 0 must still
// read both fans' border edges, whichever face near it the edit turns.
TEST(SubdivisionPatch, FansMeetingAtAVertexAloneGiveItsPointTheirBordersOnEveryLevel)
{
    for (int turned : { 0, 1, 2, 4 }) {
        SCOPED_TRACE(turned);
        Shape shape;
        buildCreaseFansMeetingAtACorner(shape);
        shape.setLevel(2);
        shape.markChanged();
        turnCorners(shape.faces[turned]);
        afterEdit(shape);
        ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder()) << "the edit must be patched, not rebuilt";
        expectSameAsRebuild(shape);
    }
}

namespace {

// Two quads side by side (0 1 2 3 and 1 4 5 2) and vertex 6 beyond the second.
void buildStripWithSpare(Shape& shape)
{
    for (const auto& p : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(1, 1, 0), Point3D(0, 1, 0), Point3D(2, 0, 0),
             Point3D(2, 1, 0), Point3D(3, 0.5f, 0) })
        addVertex(shape, p.x, p.y, p.z);
    addFace(shape, { 1, 4, 5, 2 });
}

// The face leaves the mesh; its edges stay, with one face fewer.
void removeFaceKeepingEdges(Shape& shape, Face* face)
{
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    shape.faces.removeFirst(face);
    face->recycle();
}

// Vertex 6 leaves the mesh with every edge that ends there.
void removeSpare(Shape& shape)
{
    Vertex* spare = shape.vertices[6];
    for (int i = shape.edges.count - 1; i >= 0; --i) {
        if (shape.edges[i]->hasVertex(spare)) {
            shape.edges[i]->recycle();
            shape.edges.removeAt(i);
        }
    }
    shape.vertices.removeFirst(spare);
    spare->recycle();
}

} // namespace

// A vertex or edge on no face still has its children on every level; an edit
// that gives it a face, takes its last face, or takes it away must leave the
// levels as a rebuild makes them, with no children twice and none missing.
TEST(SubdivisionPatch, ElementsWithoutFacesKeepTheirChildrenSingle)
{
    struct Case {
        const char* name;
        std::function<void(Shape&)> setUp; // before the levels are built
        std::function<void(Shape&)> edit;
    };
    auto withTriangle = [](Shape& shape) {
        addFace(shape, { 0, 1, 2, 3 });
        Face* triangle = addFace(shape, { 4, 6, 5 });
        shape.buildEdgesFromFaces();
        removeFaceKeepingEdges(shape, triangle);
    };
    auto withDiagonal = [](Shape& shape) {
        addFace(shape, { 0, 1, 2 });
        addFace(shape, { 0, 2, 3 });
        shape.buildEdgesFromFaces();
    };
    auto addTriangle = [](Shape& shape) {
        addFace(shape, { 4, 6, 5 });
        shape.buildEdgesFromFaces();
    };
    const Case cases[] = {
        { "edges without faces take one", withTriangle, addTriangle },
        { "edges without faces leave", withTriangle, removeSpare },
        { "a diagonal loses its faces", withDiagonal,
            [](Shape& shape) {
                removeFaceKeepingEdges(shape, shape.faces[2]);
                removeFaceKeepingEdges(shape, shape.faces[1]);
                addFace(shape, { 0, 1, 2, 3 });
                shape.buildEdgesFromFaces();
            } },
        { "a vertex alone takes a face",
            [](Shape& shape) {
                addFace(shape, { 0, 1, 2, 3 });
                shape.buildEdgesFromFaces();
            },
            addTriangle },
        { "a vertex alone leaves",
            [](Shape& shape) {
                addFace(shape, { 0, 1, 2, 3 });
                shape.buildEdgesFromFaces();
            },
            removeSpare },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        buildStripWithSpare(shape);
        c.setUp(shape);
        shape.renewNormals();
        shape.setLevel(2);
        shape.markChanged();
        c.edit(shape);
        afterEdit(shape);
        expectSameAsRebuild(shape);
        for (int level = 1; level <= 2; ++level)
            EXPECT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), level).mesh()))
                << "level " << level;
    }
}

// An edit that names its region and leaves edges of the faces it took, or
// edges it added, without faces: the levels must still hold those edges'
// children as a rebuild does.
TEST(SubdivisionPatch, RegionEditLeavingEdgesWithoutFacesMatchesARebuild)
{
    struct Case {
        const char* name;
        void (*edit)(Shape&, Face*);
    };
    const Case cases[] = {
        { "a face taken, its edges kept",
            [](Shape& shape, Face* face) {
                removeFaceKeepingEdges(shape, face);
                shape.renumberElements();
            } },
        { "an edge added beside the face",
            [](Shape& shape, Face* face) {
                shape.addEdge(ObjectPool<Edge>::create(face->corners[0].vertex, face->corners[2].vertex));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        addGrid(shape, 4);
        shape.buildEdgesFromFaces();
        shape.renewNormals();
        shape.setLevel(1);
        // A border face whose corners all have other faces.
        Face* border = shape.faces[1];
        {
            TopologyEdit edit(shape);
            edit.touches(listOf({ border }));
            c.edit(shape, border);
        }
        expectSameAsRebuild(shape);
    }
}

// A square frame whose hole an island quad fills: the island's edges are the
// hole's, and refinement, which ignores holes, gives their children the
// island's children alone. Levels must keep those children whole, with the
// border bits their faces give them, whatever becomes of the island.
TEST(SubdivisionPatch, AnIslandFillingAHoleGoesOrGrowsAndTheLevelsFollow)
{
    enum Edit { kDeleteIsland, kExtrudeIsland };
    const struct {
        const char* name;
        Edit edit;
    } cases[] = { { "island deleted", kDeleteIsland }, { "island extruded", kExtrudeIsland } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        for (auto [x, y] :
            { std::pair { -2, -2 }, { 2, -2 }, { 2, 2 }, { -2, 2 }, { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } })
            addVertex(shape, float(x), float(y), 0);
        Face* frame = addFace(shape, { 0, 1, 2, 3 });
        frame->holes.append(
            Face(listOf({ shape.vertices[4], shape.vertices[5], shape.vertices[6], shape.vertices[7] })));
        Face* island = addFace(shape, { 4, 7, 6, 5 });
        shape.buildEdgesFromFaces();
        shape.renewNormals();
        shape.setLevel(2);
        for (int level = 1; level <= 2; ++level)
            ASSERT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), level).mesh()))
                << "level " << level;

        shape.markChanged();
        if (c.edit == kDeleteIsland) {
            for (const FaceCorner& corner : island->corners)
                corner.edge->faces.removeFirst(island);
            shape.faces.removeFirst(island);
            island->recycle();
        } else {
            extrudeFace(shape, island, 0.5f);
        }
        afterEdit(shape);

        for (int level = 1; level <= 2; ++level)
            EXPECT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), level).mesh()))
                << "level " << level;
        expectSameAsRebuild(shape);
    }
}

// Levels built over an edge without faces, or a vertex without any, hold
// children that no face owns; when the edit takes that edge or vertex away,
// or gives the vertex a face, those children must go with it.
TEST(SubdivisionPatch, StrayEdgeOrVertexEditedMatchesARebuild)
{
    enum class Edit { EdgeAndVertexRemoved, VertexRemoved, VertexGainsAFace };
    for (Edit edit : { Edit::EdgeAndVertexRemoved, Edit::VertexRemoved, Edit::VertexGainsAFace }) {
        SCOPED_TRACE(int(edit));
        Shape shape;
        buildCube(shape);
        Vertex* stray = addVertex(shape, 2, 2, 2);
        if (edit == Edit::EdgeAndVertexRemoved)
            shape.addEdge(ObjectPool<Edge>::create(shape.vertices[6], stray));
        shape.renumberElements();
        shape.setLevel(2);

        shape.markChanged();
        if (edit == Edit::VertexGainsAFace) {
            addVertex(shape, 3, 2, 2);
            addVertex(shape, 2, 3, 2);
            addFace(shape, { 8, 9, 10 });
            shape.buildEdgesFromFaces();
        } else {
            if (edit == Edit::EdgeAndVertexRemoved) {
                Edge* edge = shape.edges.last();
                shape.edges.removeAt(shape.edges.count - 1);
                edge->recycle();
            }
            shape.vertices.removeAt(shape.vertices.count - 1);
            stray->recycle();
        }
        afterEdit(shape);

        expectSameAsRebuild(shape);
    }
}

// The listed faces reversed, as Reverse Normals reverses them.
void reverseFacesAt(Shape& shape, std::initializer_list<int> faces)
{
    Array<Face*> list;
    for (int f : faces)
        list.append(shape.faces[f]);
    shape.reverseFaces(list);
}

// Refinement sums each new row's terms in the order the level below lists
// its slots: the next level built over a patched one must still be a
// rebuild's to the bit, the levels below kept as shown.
TEST(SubdivisionPatch, ALevelBuiltOverAPatchedOneIsARebuildToTheBit)
{
    struct Case {
        const char* name;
        std::function<void(Shape&)> edit;
    };
    const Case cases[] = {
        { "reversed face", [](Shape& shape) { reverseFacesAt(shape, { 5 }); } },
        { "reversed twice",
            [](Shape& shape) {
                reverseFacesAt(shape, { 5, 9 });
                reverseFacesAt(shape, { 9 });
            } },
        { "turned corners",
            [](Shape& shape) {
                shape.markChanged();
                turnCorners(shape.faces[7]);
                afterEdit(shape);
            } },
        { "extruded face",
            [](Shape& shape) {
                shape.markChanged();
                extrudeFace(shape, shape.faces[3], 0.3f);
                afterEdit(shape);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Shape> owner = roundedCube();
        Shape& shape = *owner;
        shape.setLevel(1);
        c.edit(shape);
        ASSERT_FALSE(levelsOf(shape).slotsInCreationOrder());
        const std::vector<Point3D> shown = level_rebuild_match::childCorners(shape, 1);
        shape.setLevel(2);
        ASSERT_EQ(shape.topLevel(), 2);
        EXPECT_EQ(level_rebuild_match::distanceOf(level_rebuild_match::childCorners(shape, 1), shown).ulps, 0);
        expectSameAsRebuild(shape);
    }
}
