// One Catmull-Clark step: counts, smooth and sharp positions, fixed
// vertices, child order and the odd shapes users bring (n-gons, edges
// without faces, edges with three faces, holes).
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "support/ShapeLevelsAccess.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

using namespace mesh_fixtures;
using namespace subdivision_checks;

namespace {

// The slot of a base vertex's counterpart on a level.
int levelVertex(const Shape& shape, int baseIndex, int level)
{
    return shape.levelView(level).vertexCounterpart(baseIndex);
}

Point3D levelPosition(const Shape& shape, int baseIndex, int level)
{
    return shape.levelView(level).position(levelVertex(shape, baseIndex, level));
}

// The slot of a base edge's edge point on level 1, -1 when it has none.
int edgePointOfBaseEdge(const Shape& shape, const Edge* edge)
{
    const LevelView one = shape.levelView(1);
    const LevelRun children = one.edgeRunOf(shape.edges.indexOf(const_cast<Edge*>(edge)));
    return children.count == 2 ? edgePointOf(one, children.first) : -1;
}

Point3D edgePointPosition(const Shape& shape, const Edge* edge)
{
    return shape.levelView(1).position(edgePointOfBaseEdge(shape, edge));
}

// A unit quad in z = 0 (corners 0..3), a dangling edge from corner 2 to
// vertex 4 and an isolated vertex 5.
void buildQuadWithStrays(Shape& shape)
{
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 1, 0, 0);
    addVertex(shape, 1, 1, 0);
    addVertex(shape, 0, 1, 0);
    addVertex(shape, 2, 2, 0);
    addVertex(shape, 5, 5, 5);
    addFace(shape, { 0, 1, 2, 3 });
    shape.buildEdgesFromFaces();
    shape.addEdge(ObjectPool<Edge>::create(shape.vertices[2], shape.vertices[4]));
    shape.renumberElements();
}

// A pentagon and, sharing its edge 1-2, a quad whose other two corners sit
// on one point with it: its children's normals are zero or nearly so, side
// by side with ordinary ones.
void buildPentagonBesideCollapsedQuad(Shape& shape)
{
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 2, 0, 0);
    addVertex(shape, 3, 2, 0.5f);
    addVertex(shape, 1, 3, 0);
    addVertex(shape, -1, 2, 0.25f);
    addVertex(shape, 2, 0, 0);
    addVertex(shape, 2, 0, 0);
    addFace(shape, { 0, 1, 2, 3, 4 });
    addFace(shape, { 2, 1, 5, 6 });
    shape.buildEdgesFromFaces();
}

// A cube marred the ways a user's base can be: each leaves refinement's
// tables too short unless the base is mended first.
void unlistLastVertices(Shape& shape, int n)
{
    shape.vertices.resize(shape.vertices.count - n);
}

const struct {
    const char* name;
    void (*mar)(Shape&);
} kUnpreparedBases[] = {
    { "face of two corners",
        [](Shape& shape) {
            addFace(shape, { 0, 6 });
        } },
    { "corner vertex unlisted",
        [](Shape& shape) {
            addVertex(shape, 0, 0, 3);
            addFace(shape, { 0, 1, 8 });
            shape.buildEdgesFromFaces();
            unlistLastVertices(shape, 1);
        } },
    { "corner without its edge", [](Shape& shape) { shape.faces[2]->corners[1].edge = nullptr; } },
    { "face without edges",
        [](Shape& shape) {
            addFace(shape, { 0, 1, 6 });
        } },
    { "edge end unlisted",
        [](Shape& shape) {
            shape.addEdge(ObjectPool<Edge>::create(shape.vertices[3], addVertex(shape, 4, 4, 4)));
            unlistLastVertices(shape, 1);
        } },
    { "hole corner unlisted",
        [](Shape& shape) {
            Array<Vertex*> hole;
            for (float t : { -0.5f, 0.5f })
                for (float u : { -0.5f, 0.5f })
                    hole.append(addVertex(shape, t, t * u * 2, -1));
            shape.faces[0]->holes.append(Face(hole));
            shape.buildEdgesFromFaces();
            unlistLastVertices(shape, 4);
        } },
};

} // namespace

TEST(SubdivisionRefine, CubeCountsAtLevelsOneAndTwo)
{
    Shape shape;
    buildCube(shape);
    shape.levelUp();
    const LevelView one = shape.levelView(1);
    EXPECT_EQ(one.vertexCount(), 26);
    EXPECT_EQ(one.edgeCount(), 48);
    EXPECT_EQ(one.faceCount(), 24);
    shape.levelUp();
    const LevelView two = shape.levelView(2);
    EXPECT_EQ(two.vertexCount(), 98);
    EXPECT_EQ(two.edgeCount(), 192);
    EXPECT_EQ(two.faceCount(), 96);
    for (int e = 0; e < two.edgeCount(); ++e)
        EXPECT_EQ(two.edgeFaceCount(e), 2);
}

TEST(SubdivisionRefine, CubeSmoothPositions)
{
    Shape shape;
    buildCube(shape);
    shape.levelUp();
    const float c = 5.0f / 9.0f;
    EXPECT_POINT_NEAR(levelPosition(shape, 6, 1), Point3D(c, c, c)); // (1, 1, 1)
    EXPECT_POINT_NEAR(levelPosition(shape, 0, 1), Point3D(-c, -c, -c));
    const Edge* edge = shape.findEdge(shape.vertices[2], shape.vertices[6]); // (1,1,-1) to (1,1,1)
    ASSERT_NE(edge, nullptr);
    EXPECT_POINT_NEAR(edgePointPosition(shape, edge), Point3D(0.75f, 0.75f, 0));
    const LevelView one = shape.levelView(1);
    for (int f = 0; f < shape.faces.count; ++f) {
        const LevelRun children = one.faceRunOf(f);
        ASSERT_EQ(children.count, 4);
        EXPECT_POINT_NEAR(one.position(one.faceVertex(children.first, 0)), shape.faces[f]->centroid());
    }
    for (int v = 0; v < one.vertexCount(); ++v)
        EXPECT_NEAR(effectiveWeightSum(levelsOf(shape), 1, v), 1.0, 1e-6);
}

TEST(SubdivisionRefine, OpenQuadKeepsItsBorder)
{
    Shape shape;
    buildGrid(shape, 1);
    shape.levelUp();
    EXPECT_POINT_NEAR(levelPosition(shape, 0, 1), Point3D(0.125f, 0.125f, 0));
    EXPECT_POINT_NEAR(
        edgePointPosition(shape, shape.findEdge(shape.vertices[0], shape.vertices[1])), Point3D(0.5f, 0, 0));
    const LevelView one = shape.levelView(1);
    int borders = 0;
    for (int e = 0; e < one.edgeCount(); ++e)
        borders += one.isBorderEdge(e) ? 1 : 0;
    EXPECT_EQ(borders, 8);
}

TEST(SubdivisionRefine, CornersOfThreeCreasesStayAtEveryLevel)
{
    Shape shape;
    buildCreasedCube(shape);
    shape.setLevel(3);
    ASSERT_EQ(shape.currentLevel(), 3);
    for (int level = 1; level <= 3; ++level) {
        for (int i = 0; i < 8; ++i) {
            const int counterpart = levelVertex(shape, i, level);
            ASSERT_GE(counterpart, 0);
            EXPECT_POINT_NEAR(shape.levelView(level).position(counterpart), *shape.vertices[i]);
        }
    }
    // Creased edges carry their crease to both children.
    const LevelView one = shape.levelView(1);
    int creased = 0;
    for (int e = 0; e < one.edgeCount(); ++e)
        creased += one.isCreaseEdge(e) ? 1 : 0;
    EXPECT_EQ(creased, 24);
}

TEST(SubdivisionRefine, VerticesOfValenceBelowTwoStayAndEdgesWithoutFacesBecomeBorders)
{
    Shape shape;
    buildQuadWithStrays(shape);
    shape.levelUp();
    EXPECT_POINT_NEAR(levelPosition(shape, 4, 1), Point3D(2, 2, 0));
    EXPECT_POINT_NEAR(levelPosition(shape, 5, 1), Point3D(5, 5, 5));
    const LevelView one = shape.levelView(1);
    const LevelRun children = one.edgeRunOf(shape.edges.count - 1);
    ASSERT_EQ(children.count, 2);
    EXPECT_TRUE(one.isBorderEdge(children.first));
    EXPECT_TRUE(one.isBorderEdge(children.first + 1));
    EXPECT_POINT_NEAR(one.position(edgePointOf(one, children.first)), Point3D(1.5f, 1.5f, 0));
    // Corner 2 has three border edges now: it stays too.
    EXPECT_POINT_NEAR(levelPosition(shape, 2, 1), Point3D(1, 1, 0));
}

TEST(SubdivisionRefine, ChildLSitsAtCornerLPlusOneForTrianglesQuadsAndPentagons)
{
    Shape shape;
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 2, 0, 0);
    addVertex(shape, 3, 2, 0);
    addVertex(shape, 1, 3, 0);
    addVertex(shape, -1, 2, 0);
    addVertex(shape, 4, 0, 0);
    addFace(shape, { 0, 1, 2, 3, 4 }); // pentagon
    addFace(shape, { 1, 5, 2 }); // triangle
    shape.buildEdgesFromFaces();
    shape.levelUp();
    const LevelView one = shape.levelView(1);
    EXPECT_EQ(one.faceCount(), 8);
    for (int f = 0; f < 2; ++f) {
        const Face* face = shape.faces[f];
        const int n = face->corners.count;
        const LevelRun children = one.faceRunOf(f);
        ASSERT_EQ(children.count, n);
        for (int l = 0; l < n; ++l) {
            const int corner = shape.vertices.indexOf(face->corners[(l + 1) % n].vertex);
            EXPECT_EQ(one.faceVertex(children.first + l, 2), one.vertexCounterpart(corner)) << f << " " << l;
            EXPECT_EQ(one.faceVertex(children.first + l, 0), one.faceVertex(children.first, 0));
        }
    }
    // The pentagon's face point is its centroid.
    EXPECT_POINT_NEAR(one.position(one.faceVertex(one.faceRunOf(0).first, 0)), shape.faces[0]->centroid());
}

TEST(SubdivisionRefine, DartEndGivesTheCreasedEdgeTheSmoothRule)
{
    Shape shape;
    buildGrid(shape, 4);
    // A creased chain 6-7-8 across the interior: 7 is a crease vertex, 6 and 8 are darts.
    Edge* first = shape.findEdge(shape.vertices[6], shape.vertices[7]);
    Edge* second = shape.findEdge(shape.vertices[7], shape.vertices[8]);
    first->setFlag(kCrease);
    second->setFlag(kCrease);
    shape.levelUp();
    const int dartEdgePoint = edgePointOfBaseEdge(shape, first);
    EXPECT_EQ(stencilOf(levelsOf(shape), 1, dartEdgePoint).count, 4);
    EXPECT_POINT_NEAR(shape.levelView(1).position(dartEdgePoint), Point3D(1.5f, 1, 0));
    // The crease vertex follows the crease rule; the darts are smooth.
    EXPECT_EQ(stencilOf(levelsOf(shape), 1, levelVertex(shape, 7, 1)).count, 3);
    EXPECT_EQ(stencilOf(levelsOf(shape), 1, levelVertex(shape, 6, 1)).count, 9);
    EXPECT_TRUE(shape.vertices[7]->hasFlag(kCrease));
    EXPECT_FALSE(shape.vertices[6]->hasFlag(kCrease));
}

TEST(SubdivisionRefine, EdgeWithThreeFacesTakesThreeFacePointTerms)
{
    Shape shape;
    buildNonManifoldEdge(shape);
    shape.levelUp();
    const int point = edgePointOfBaseEdge(shape, shape.findEdge(shape.vertices[0], shape.vertices[1]));
    const Array<StencilTerm> stencil = stencilOf(levelsOf(shape), 1, point);
    ASSERT_EQ(stencil.count, 5);
    int facePoints = 0;
    for (const StencilTerm& term : stencil) {
        EXPECT_FLOAT_EQ(term.weight, 0.25f);
        facePoints += (term.flags & kStencilExpandSource) ? 1 : 0;
    }
    EXPECT_EQ(facePoints, 3);
    const LevelView one = shape.levelView(1);
    for (int v = 0; v < one.vertexCount(); ++v)
        EXPECT_TRUE(isFinite(one.position(v)));
}

TEST(SubdivisionRefine, FaceWithHoleRefinesItsOuterLoopOnly)
{
    Shape shape;
    addFrameWithHole(shape, { 4, 5, 6, 7 });
    shape.buildEdgesFromFaces();
    shape.levelUp();
    const LevelView one = shape.levelView(1);
    EXPECT_EQ(one.faceCount(), 4);
    // Hole corners get vertex points that no child face uses.
    std::set<int> used;
    for (int f = 0; f < one.faceCount(); ++f)
        for (int k = 0; k < 4; ++k)
            used.insert(one.faceVertex(f, k));
    for (int i = 4; i < 8; ++i) {
        const int counterpart = levelVertex(shape, i, 1);
        ASSERT_GE(counterpart, 0);
        EXPECT_EQ(used.count(counterpart), 0u);
        EXPECT_TRUE(isFinite(one.position(counterpart)));
    }
}

// A hole's edges list the face that owns it, yet only outer loops are
// refined: a child of such an edge is a border edge exactly when fewer than
// two child quads use it, whatever the face list of the edge it halves.
TEST(SubdivisionRefine, ChildrenOfHoleEdgesAreBordersByTheirOwnQuads)
{
    struct Case {
        const char* name;
        int hole[4];
        bool filled; // a face of its own on the hole's corners
    };
    const Case cases[] = {
        { "hole with a face in it", { 4, 5, 6, 7 }, true },
        { "hole running back along itself", { 4, 5, 6, 5 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        Face* face = addFrameWithHole(shape, c.hole);
        if (c.filled)
            addFace(shape, { 7, 6, 5, 4 });
        shape.buildEdgesFromFaces();
        shape.levelUp();
        EXPECT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), 1).mesh()));
        const LevelView one = shape.levelView(1);
        for (const FaceCorner& corner : face->holes[0].corners) {
            const LevelRun children = one.edgeRunOf(shape.edges.indexOf(corner.edge));
            ASSERT_EQ(children.count, 2);
            for (int k = 0; k < children.count; ++k)
                EXPECT_TRUE(one.isBorderEdge(children.first + k));
        }
    }
}

// An island quad filling a frame's hole shares the hole's edges: their
// children border the island's children alone and are borders of the level,
// while the base edges keep the two faces that list them.
TEST(SubdivisionRefine, EdgesOfAHoleBorderOnlyTheChildrenOfTheFaceThatFillsIt)
{
    Shape shape;
    addFrameWithHole(shape, { 4, 5, 6, 7 });
    addFace(shape, { 4, 7, 6, 5 });
    shape.buildEdgesFromFaces();
    ASSERT_TRUE(mesh_invariants::holds(shape));

    shape.levelUp();
    EXPECT_TRUE(mesh_invariants::holds(LevelSurface(levelsOf(shape), 1).mesh()));
    EXPECT_TRUE(mesh_invariants::holds(shape));
}

TEST(SubdivisionRefine, FacesWithFewerThanThreeCornersLeaveTheBaseBeforeRefining)
{
    Shape shape;
    buildCube(shape);
    addFace(shape, { 0, 6 });
    shape.buildEdgesFromFaces();
    ASSERT_EQ(shape.faces.count, 7);
    shape.levelUp();
    EXPECT_EQ(shape.faces.count, 6);
    const LevelView one = shape.levelView(1);
    EXPECT_EQ(one.faceCount(), 24);
    for (int v = 0; v < one.vertexCount(); ++v)
        EXPECT_TRUE(isFinite(one.position(v)));
}

TEST(SubdivisionRefine, MovingBaseVerticesReappliesStencils)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    const int facesBefore = shape.levelView(2).faceCount();
    Vertex* corner = shape.vertices[6];
    corner->setCoordinates(2, 2, 2);
    shape.renewPositionsAndNormals();
    Shape fresh;
    buildCube(fresh);
    fresh.vertices[6]->setCoordinates(2, 2, 2);
    fresh.setLevel(2);
    const LevelView moved = shape.levelView(2);
    const LevelView built = fresh.levelView(2);
    EXPECT_EQ(moved.faceCount(), facesBefore);
    for (int i = 0; i < built.vertexCount(); ++i)
        EXPECT_POINT_NEAR(moved.position(i), built.position(i));
}

// A new level's normals come from its flat position table as it is built;
// they must be what the mesh's own normal pass gives, to the bit, whatever
// the shading and with n-gons and creases in the input.
TEST(SubdivisionRefine, NewLevelNormalsEqualTheMeshPassToTheBit)
{
    const std::function<void(Shape&)> builders[] = { [](Shape& shape) { buildFan(shape, 5); },
        [](Shape& shape) { buildCreasedCube(shape); }, buildPentagonBesideCollapsedQuad };
    for (int mode : { kShadeSmooth, kShadeFlat })
        for (const auto& build : builders) {
            SCOPED_TRACE(mode);
            Shape shape;
            build(shape);
            shape.setShadingMode(mode);
            levelsOf(shape).levelUp();
            levelsOf(shape).levelUp();
            for (int level = 1; level <= 2; ++level)
                EXPECT_EQ(normalsUnlikeTheMeshPass(levelsOf(shape), level, mode), "") << "level " << level;
        }
}

// Refinement checks a base on its own passes and refuses one it cannot
// refine as it stands; the base is then mended and refined again. The
// level must come out as from a base mended beforehand, and the refused
// attempt must leave nothing behind.
TEST(SubdivisionRefine, UnpreparedBaseIsMendedThenRefinedAsIfPreparedFirst)
{
    for (const auto& mar : kUnpreparedBases) {
        SCOPED_TRACE(mar.name);
        {
            Shape base;
            buildCube(base);
            mar.mar(base);
            LevelArrays level;
            EXPECT_FALSE(level.refineFrom(base));
            EXPECT_EQ(level.faceSlotCount(), 0);
        }
        Shape shape, prepared;
        for (Shape* each : { &shape, &prepared }) {
            buildCube(*each);
            mar.mar(*each);
        }
        prepared.levelUp();
        levelsOf(prepared).reset();
        shape.levelUp();
        prepared.levelUp();
        ASSERT_EQ(levelsOf(shape).topLevel(), 1);
        ASSERT_EQ(shape.vertices.count, prepared.vertices.count);
        ASSERT_EQ(shape.faces.count, prepared.faces.count);
        const LevelView level = shape.levelView(1);
        const LevelView expected = prepared.levelView(1);
        ASSERT_EQ(level.vertexCount(), expected.vertexCount());
        ASSERT_EQ(level.faceCount(), expected.faceCount());
        for (int i = 0; i < level.vertexCount(); ++i)
            ASSERT_TRUE(sameBits(level.position(i), expected.position(i))) << i;
    }
}
