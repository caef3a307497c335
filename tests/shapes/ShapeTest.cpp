// The shape around its levels: defaults, copies, pooling, shading by level,
// the edit protocol's level choice, hidden flags, toggling, level vertices
// and level texture coordinates.
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <utility>

using namespace mesh_fixtures;

// Takes small base meshes through setLevel and checks both the base arrays and what levelView
// reports. setLevel(n) builds the levels up to n and shows n; going down again changes
// currentLevel but keeps the higher levels, so topLevel can be the larger. Base elements are
// reached as objects and level elements by slot number, with vertexCounterpart and faceRunOf
// leading from one to the other. Tests that write coreSettings take a SettingsGuard first, as the
// settings are shared.
TEST(Shape, NewShapeShowsItsBase)
{
    Shape shape;
    EXPECT_EQ(shape.currentLevel(), 0);
    EXPECT_EQ(shape.topLevel(), 0);
    EXPECT_EQ(shape.toggleLevel, 1);
    EXPECT_EQ(shape.shapeKind(), 1);
    EXPECT_TRUE(shape.isEditableMesh());
}

TEST(Shape, CopyCarriesLevelsOnlyWithDisplacement)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = false;
    Shape plain;
    buildCube(plain);
    plain.setLevel(2);
    Shape plainCopy(plain);
    EXPECT_EQ(plainCopy.topLevel(), 0);
    EXPECT_EQ(plainCopy.faces.count, 6);

    Shape displaced;
    buildCube(displaced);
    displaced.setLevel(2);
    displaced.setLevelDisplacement(2, 10, Point3D(0, 0.2f, 0));
    Shape copy(displaced);
    EXPECT_EQ(copy.topLevel(), 2);
    EXPECT_EQ(copy.currentLevel(), 0);
    // Slot 10 is comparable only if both level 2 meshes are the same size: a cube has 8 + 12 + 6 =
    // 26 vertices on level 1 and 26 + 48 + 24 = 98 on level 2.
    ASSERT_EQ(copy.levelView(2).vertexCount(), displaced.levelView(2).vertexCount());
    EXPECT_POINT_NEAR(copy.levelView(2).displacement(10), Point3D(0, 0.2f, 0), 0);
    EXPECT_TRUE(copy.hasDisplacement());
}

TEST(Shape, DuplicateWithListsOfDifferentLengthsChangesNothing)
{
    Shape shape;
    buildCube(shape);
    Array<Face*> sources;
    sources.append(shape.faces[0]);
    // This list stays empty against one source and one target, so the call must give up without
    // building a level.
    Array<Shape*> shapes;
    Array<Face*> targets;
    targets.append(shape.faces[0]);
    shape.duplicateWithDisplacement(sources, shapes, targets);
    EXPECT_EQ(shape.topLevel(), 0);
}

// The target lists its faces in the opposite order, so its level vertices
// stand at other slots than the source's.
TEST(Shape, DuplicateCarriesDisplacementFaceToFaceWhateverTheLevelOrder)
{
    Shape source;
    buildCube(source);
    source.setLevel(2);
    for (int level = 1; level <= 2; ++level) {
        // The values vary from slot to slot so that one landing on a wrong vertex shows up: slot
        // 10 on level 2 gets (0.03, 0.04, -0.01).
        for (int i = 0; i < levelsOf(source).levelVertexCount(level); i += 5)
            source.setLevelDisplacement(level, i, Point3D(0.01f * float(i % 7), 0.02f * float(level), -0.01f));
    }
    source.renewPositionsAndNormals();

    Shape target;
    buildCube(target);
    for (int i = 0, j = target.faces.count - 1; i < j; ++i, --j)
        std::swap(target.faces.items[i], target.faces.items[j]);
    // Swapping the items directly leaves the indices stored in the faces behind, so they are
    // numbered afresh.
    target.renumberElements();
    Array<Face*> sources;
    Array<Shape*> owners;
    Array<Face*> targets;
    // Source face i is the target's face 5 - i, so 0 pairs with 5 and each pair covers the same
    // side of the cube.
    for (int i = 0; i < source.faces.count; ++i) {
        sources.append(source.faces[i]);
        owners.append(&source);
        targets.append(target.faces[target.faces.count - 1 - i]);
    }
    target.duplicateWithDisplacement(sources, owners, targets);

    ASSERT_EQ(target.topLevel(), 2);
    Array<int> from;
    Array<int> to;
    for (int level = 1; level <= 2; ++level) {
        const LevelView sourceLevel = source.levelView(level);
        const LevelView targetLevel = target.levelView(level);
        for (int i = 0; i < sources.count; ++i) {
            from.resize(0);
            to.resize(0);
            levelsOf(source).levelVertexSlotsOfBaseFace(sources[i], level, from);
            levelsOf(target).levelVertexSlotsOfBaseFace(targets[i], level, to);
            ASSERT_EQ(from.count, to.count);
            for (int k = 0; k < to.count; ++k) {
                // Entry k of both lists names the same spot on the face, even where the slot
                // numbers differ.
                EXPECT_POINT_NEAR(targetLevel.displacement(to[k]), sourceLevel.displacement(from[k]), 0)
                    << "level " << level << ", face " << i << ", vertex " << k;
                EXPECT_POINT_NEAR(targetLevel.position(to[k]), sourceLevel.position(from[k]), 1e-6f)
                    << "level " << level << ", face " << i << ", vertex " << k;
            }
        }
    }
}

TEST(Shape, RecycleOutsideThePoolEmptiesWithoutFreeing)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    // Other tests may have left shapes in the pool, so only the difference counts. A shape on the
    // stack must not enter it, since its destructor still runs at the end of the scope.
    const int resting = ObjectPool<Shape>::freeCount();
    shape.recycle();
    EXPECT_EQ(ObjectPool<Shape>::freeCount(), resting);
    EXPECT_EQ(shape.faces.count, 0);
    EXPECT_EQ(shape.topLevel(), 0);
    EXPECT_EQ(shape.levelView(1).faceCount(), 0);
    // The emptied shape serves again.
    buildCube(shape);
    shape.setLevel(1);
    EXPECT_EQ(shape.levelView(1).faceCount(), 24);
}

TEST(Shape, PooledShapeGoesBackToItsPool)
{
    Shape* shape = ObjectPool<Shape>::create();
    buildCube(*shape);
    shape->setLevel(2);
    // Counted after create, which may itself have taken a shape from the pool.
    const int resting = ObjectPool<Shape>::freeCount();
    shape->recycle();
    EXPECT_EQ(ObjectPool<Shape>::freeCount(), resting + 1);
}

TEST(Shape, FlatTurnsSmoothFromTheSettingsLevel)
{
    SettingsGuard guard;
    coreSettings().smoothShadeAtSubdivisionLevel = 2;
    Shape shape;
    buildCube(shape);
    shape.setShadingMode(kShadeFlat);
    EXPECT_EQ(shape.effectiveShadingMode(), kShadeFlat);
    shape.setLevel(1);
    EXPECT_EQ(shape.effectiveShadingMode(), kShadeFlat);
    EXPECT_EQ(shape.levelView(1).shadingMode(), kShadeFlat);
    shape.setLevel(2);
    EXPECT_EQ(shape.effectiveShadingMode(), kShadeSmooth);
    EXPECT_EQ(shape.levelView(2).shadingMode(), kShadeSmooth);
    // Zero switches the smoothing off, and the answer follows the setting at once although the
    // shape still stands on level 2.
    coreSettings().smoothShadeAtSubdivisionLevel = 0;
    EXPECT_EQ(shape.effectiveShadingMode(), kShadeFlat);
}

TEST(Shape, ReversingMoreThanHalfTheFacesRebuildsEveryLevel)
{
    for (int reversed : { 5, 6 }) {
        SCOPED_TRACE(reversed);
        Shape shape;
        // A 2 x 5 strip of quads.
        for (int row = 0; row <= 2; ++row)
            for (int column = 0; column <= 5; ++column)
                addVertex(shape, float(column), float(row), 0);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 5; ++column) {
                // Each vertex row holds 6, so row 1, column 2 gives a = 8 and the quad 8, 9, 15,
                // 14.
                const int a = row * 6 + column;
                addFace(shape, { a, a + 1, a + 7, a + 6 });
            }
        shape.buildEdgesFromFaces();
        shape.setLevel(2);
        shape.setLevel(1);
        Array<Face*> list;
        for (int i = 0; i < reversed; ++i)
            list.append(shape.faces[i]);
        shape.reverseFaces(list);
        // Five of ten faces is not more than half, and the level above the current one is dropped.
        // Six is, and every level is rebuilt, so level 2 survives.
        EXPECT_EQ(shape.topLevel(), reversed == 5 ? 1 : 2);
        EXPECT_EQ(shape.currentLevel(), 1);
        EXPECT_EQ(shape.levelView(1).faceCount(), 40);
    }
}

TEST(Shape, HidingOneCubeVertexHidesItsFacesAndEdgesOnTheLevels)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(1);
    shape.vertices[6]->setFlag(kHidden);
    // Three faces and three edges meet at a cube corner and become hidden with it, but the far
    // ends of those edges stay visible. On level 1 each hidden face hides its 4 children, 12 of
    // 24.
    shape.propagateHidden();
    int hiddenFaces = 0, hiddenEdges = 0, hiddenVertices = 0;
    for (const Face* face : shape.faces)
        hiddenFaces += face->isHidden() ? 1 : 0;
    for (const Edge* edge : shape.edges)
        hiddenEdges += edge->isHidden() ? 1 : 0;
    for (const Vertex* vertex : shape.vertices)
        hiddenVertices += vertex->isHidden() ? 1 : 0;
    EXPECT_EQ(hiddenFaces, 3);
    EXPECT_EQ(hiddenEdges, 3);
    EXPECT_EQ(hiddenVertices, 1);
    EXPECT_TRUE(shape.vertices[6]->isHidden());
    const LevelView one = shape.levelView(1);
    int hiddenChildren = 0;
    for (int f = 0; f < one.faceCount(); ++f)
        hiddenChildren += one.isHiddenFace(f) ? 1 : 0;
    EXPECT_EQ(hiddenChildren, 12);
    EXPECT_TRUE(one.isHiddenVertex(one.vertexCounterpart(6)));
}

TEST(Shape, ToggleReturnsToTheLevelLeft)
{
    Shape shape;
    buildCube(shape);
    // A new shape has toggleLevel 1, so the first toggle shows level 1. Leaving level 2 later
    // makes 2 the level to return to.
    shape.toggleBaseAndTopLevel();
    EXPECT_EQ(shape.currentLevel(), 1);
    shape.setLevel(2);
    shape.toggleBaseAndTopLevel();
    EXPECT_EQ(shape.currentLevel(), 0);
    shape.toggleBaseAndTopLevel();
    EXPECT_EQ(shape.currentLevel(), 2);
}

TEST(Shape, LevelVerticesOfABaseFaceAreListedOnce)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(2);
    Array<int> list;
    levelsOf(shape).levelVertexSlotsOfBaseFace(shape.faces[0], 1, list);
    // The face is covered by 3 x 3 vertices; counting the corners of its 4 children would give 16.
    // On level 2 it is 5 x 5 against 64.
    EXPECT_EQ(list.count, 9);
    list.resize(0);
    levelsOf(shape).levelVertexSlotsOfBaseFace(shape.faces[0], 2, list);
    EXPECT_EQ(list.count, 25);
}

TEST(Shape, TriangleChildrenTakeCentroidAndEdgeMidpointCoordinates)
{
    Shape shape;
    addVertex(shape, 0, 0, 0);
    addVertex(shape, 1, 0, 0);
    addVertex(shape, 0, 1, 0);
    // No texture coordinates are set here, so the test reads those a new triangle comes with.
    Face* face = ObjectPool<Face>::create(shape.vertices[0], shape.vertices[1], shape.vertices[2]);
    shape.addFace(face);
    shape.buildEdgesFromFaces();
    shape.setLevel(1);
    const LevelView one = shape.levelView(1);
    const LevelRun children = one.faceRunOf(0);
    ASSERT_EQ(children.count, 3);
    // Corner texture coordinates (0, 0), (0, 1), (1, 1); child 0 holds corner 1.
    const float expected[4][2] = { { 1.0f / 3, 2.0f / 3 }, { 0, 0.5f }, { 0, 1 }, { 0.5f, 1 } };
    // Child 0 runs from the centroid, ((0 + 0 + 1) / 3, (0 + 1 + 1) / 3), over the midpoint of
    // corners 0 and 1 and corner 1 itself to the midpoint of corners 1 and 2.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(one.cornerUv(children.first, k).x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(one.cornerUv(children.first, k).y, expected[k][1]) << k;
    }
}
