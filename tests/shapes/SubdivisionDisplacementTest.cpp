// Displacement snapshots across rebuilds and edits, and baking a level's
// shape into the levels below when stepping down.
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mesh_fixtures;

namespace {

// The slot of the level-1 face point of a base face: corner 0 of its first child.
int facePointOf(const Shape& shape, int baseFace)
{
    const LevelView one = shape.levelView(1);
    const LevelRun children = one.faceRunOf(baseFace);
    return children.count > 0 ? one.faceVertex(children.first, 0) : -1;
}

void displaceFacePoint(Shape& shape, int baseFace, const Point3D& vector)
{
    shape.setLevelDisplacement(1, facePointOf(shape, baseFace), vector);
}

Point3D facePointDisplacement(const Shape& shape, int baseFace)
{
    return shape.levelView(1).displacement(facePointOf(shape, baseFace));
}

const Point3D kLift(0, 0, 0.25f);

// A 3 x 3 grid at level 1 with the face points of faces 0 and 8 lifted;
// propagation off so stepping around keeps displacement where it was put.
struct LiftedGrid {
    LiftedGrid()
    {
        coreSettings().propagateDisplacementToLowerSubdivisions = false;
        buildGrid(shape, 3);
        shape.setLevel(1);
        displaceFacePoint(shape, 0, kLift);
        displaceFacePoint(shape, 8, kLift);
    }

    SettingsGuard guard;
    Shape shape;
};

bool hasDisplacementVector(const Shape& shape, int baseFace)
{
    return shape.levelView(1).holdsDisplacement(facePointOf(shape, baseFace));
}

} // namespace

TEST(DisplacementSnapshot, FaceWhoseCornersChangedLosesItsDisplacementNeighboursKeepTheirs)
{
    LiftedGrid grid;
    Shape& shape = grid.shape;
    DisplacementSnapshot snapshot(shape);
    // Face 0 becomes a triangle (its last corner dropped).
    shape.markChanged();
    shape.faces[0]->corners.removeAt(3);
    shape.rebuildEdges();
    levelsOf(shape).reset();
    shape.setLevel(1);
    snapshot.restore();
    EXPECT_FALSE(hasDisplacementVector(shape, 0));
    EXPECT_POINT_NEAR(facePointDisplacement(shape, 8), kLift, 0);
}

// Reversing most faces rebuilds the levels after the base changed: the
// reversed faces' corners differ from those the levels were made over, so
// their vectors go rather than landing on children laid out anew.
TEST(DisplacementSnapshot, RebuildAfterAnEditDropsTheVectorsOfFacesWhoseCornersChanged)
{
    LiftedGrid grid;
    Shape& shape = grid.shape;
    Array<Face*> reversed;
    for (int i = 0; i < 5; ++i)
        reversed.append(shape.faces[i]);
    shape.reverseFaces(reversed);
    EXPECT_FALSE(hasDisplacementVector(shape, 0));
    EXPECT_POINT_NEAR(facePointDisplacement(shape, 8), kLift, 0);
}

TEST(DisplacementSnapshot, ExcludedFacesAreSkipped)
{
    LiftedGrid grid;
    Shape& shape = grid.shape;
    DisplacementSnapshot snapshot(shape);
    levelsOf(shape).reset();
    shape.setLevel(1);
    Array<Face*> excluded;
    excluded.append(shape.faces[8]);
    snapshot.restore(&excluded);
    EXPECT_POINT_NEAR(facePointDisplacement(shape, 0), kLift, 0);
    EXPECT_FALSE(hasDisplacementVector(shape, 8));
}

TEST(DisplacementSnapshot, WithoutLevelsRestoresNothingAndBuildsNothing)
{
    Shape shape;
    buildGrid(shape, 2);
    DisplacementSnapshot snapshot(shape);
    EXPECT_TRUE(snapshot.isEmpty());
    snapshot.restore();
    EXPECT_EQ(shape.topLevel(), 0);
}

TEST(DisplacementSnapshot, ZeroVectorIsSavedAsNoDisplacement)
{
    LiftedGrid grid;
    Shape& shape = grid.shape;
    displaceFacePoint(shape, 4, Point3D(0, 0, 0));
    ASSERT_TRUE(hasDisplacementVector(shape, 4));
    levelsOf(shape).rebuild();
    EXPECT_FALSE(hasDisplacementVector(shape, 4));
    EXPECT_POINT_NEAR(facePointDisplacement(shape, 0), kLift, 0);
}

TEST(DisplacementSnapshot, ReusedFaceObjectNeverReceivesForeignDisplacement)
{
    LiftedGrid grid;
    Shape& shape = grid.shape;
    DisplacementSnapshot snapshot(shape);
    Face* old = shape.faces[0];
    // Face 0 leaves the mesh and its object comes back as another quad over
    // other vertices, in the same slot.
    shape.markChanged();
    for (const FaceCorner& corner : old->corners)
        corner.edge->faces.removeFirst(old);
    old->recycle();
    Vertex* a = addVertex(shape, 10, 10, 0);
    Vertex* b = addVertex(shape, 11, 10, 0);
    Vertex* c = addVertex(shape, 11, 11, 0);
    Vertex* d = addVertex(shape, 10, 11, 0);
    Face* reused = ObjectPool<Face>::create(a, b, c, d);
    if (reused != old)
        GTEST_SKIP() << "the face pool did not hand the object back";
    shape.faces[0] = reused;
    shape.buildEdgesFromFaces();
    levelsOf(shape).reset();
    shape.setLevel(1);
    snapshot.restore();
    EXPECT_FALSE(hasDisplacementVector(shape, 0));
    EXPECT_POINT_NEAR(facePointDisplacement(shape, 8), kLift, 0);
}

TEST(DisplacementPropagation, SteppingDownBakesTheShapeIntoLowerLevelsButNotTheBase)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = true;
    coreSettings().propagateDisplacementToBase = false;
    Shape shape;
    buildCube(shape);
    shape.setLevel(3);
    const LevelView three = shape.levelView(3);
    shape.setLevelDisplacement(3, three.vertexCounterpart(6), Point3D(0.3f, 0.3f, 0.3f));
    std::vector<Point3D> base, top;
    for (const Vertex* vertex : shape.vertices)
        base.push_back(*vertex);
    for (int v = 0; v < three.vertexCount(); ++v)
        top.push_back(three.position(v));

    shape.levelDown();
    EXPECT_EQ(shape.currentLevel(), 2);
    for (int i = 0; i < shape.vertices.count; ++i) {
        const Point3D expected = three.position(three.vertexCounterpart(i));
        for (int level = 1; level <= 2; ++level) {
            const LevelView below = shape.levelView(level);
            EXPECT_POINT_NEAR(below.position(below.vertexCounterpart(i)), expected);
        }
        EXPECT_POINT_NEAR(*shape.vertices[i], base[size_t(i)], 0);
    }
    levelsOf(shape).levelUp();
    shape.renewPositionsAndNormals();
    for (int i = 0; i < three.vertexCount(); ++i)
        EXPECT_POINT_NEAR(three.position(i), top[size_t(i)], 1e-5f);

    // From level 1 to the base nothing is pushed without the base setting.
    shape.setLevel(1);
    shape.levelDown();
    for (int i = 0; i < shape.vertices.count; ++i)
        EXPECT_POINT_NEAR(*shape.vertices[i], base[size_t(i)], 0);
}

TEST(DisplacementPropagation, BaseSettingMovesTheBase)
{
    SettingsGuard guard;
    coreSettings().propagateDisplacementToLowerSubdivisions = true;
    coreSettings().propagateDisplacementToBase = true;
    Shape shape;
    buildCube(shape);
    shape.setLevel(1);
    const LevelView one = shape.levelView(1);
    shape.setLevelDisplacement(1, one.vertexCounterpart(6), Point3D(0.3f, 0.3f, 0.3f));
    const Point3D lifted = one.position(one.vertexCounterpart(6));
    shape.levelDown();
    EXPECT_POINT_NEAR(*shape.vertices[6], lifted);
}
