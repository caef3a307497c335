// Whole-shape edits: combining with painted displacement, taking over a
// mesh, lifting the shown level to the base, mirroring across an axis, symmetry handed to the levels, dissolving
// edges with their redundant ends, and reducing curves to their corners.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "support/SettingsGuard.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace mesh_fixtures;

namespace {

// Edits that replace, merge or rebuild a whole mesh are run on cubes, grids and curves, and both
// the base mesh and its subdivision levels are checked afterwards. Level vertices are reached
// through a base face: levelVertexSlotsOfBaseFace lists their slots, and these must be looked up
// again once the levels are rebuilt. Shapes taken from the pool, or returned by an edit, are
// recycled by the test. vertexAt compares coordinates exactly and returns the first match or null,
// so it suits positions that are stored or copied without rounding.
Vertex* vertexAt(const InnerShape& mesh, float x, float y, float z)
{
    for (Vertex* vertex : mesh.vertices)
        if (vertex->x == x && vertex->y == y && vertex->z == z)
            return vertex;
    return nullptr;
}

// A face-less chain through the points, in order, optionally closed.
void buildCurve(InnerShape& curve, const std::vector<Point3D>& points, bool closed)
{
    for (const Point3D& p : points)
        addVertex(curve, p.x, p.y, p.z);
    // The count covers all vertices of the mesh, so the curve must be empty on entry or the chain
    // would run through older vertices too.
    const int n = curve.vertices.count;
    for (int i = 0; i + 1 < n; ++i)
        curve.addEdge(ObjectPool<Edge>::create(curve.vertices[i], curve.vertices[i + 1]));
    // Closing makes sense from three points on; with two, this edge would join the same pair
    // again.
    if (closed)
        curve.addEdge(ObjectPool<Edge>::create(curve.vertices[n - 1], curve.vertices[0]));
}

} // namespace

// The base face object moves from the donor to the kept shape, so the same pointer finds its level
// vertices before and after. Their slot numbers may change because the kept shape's levels cover
// both cubes, but the order within the face's list does not: entry 5 is the same point in both
// lists.
TEST(ShapeWholeEdits, CombiningKeepsTheDisplacementPaintedOnTheDonorsLevels)
{
    SettingsGuard guard;
    Shape kept;
    buildCube(kept);
    Shape* donor = ObjectPool<Shape>::create();
    buildCube(*donor);
    for (Vertex* vertex : donor->vertices)
        vertex->x += 5;
    donor->setLevel(2);
    Face* painted = donor->faces[3];
    Array<int> before;
    levelsOf(*donor).levelVertexSlotsOfBaseFace(painted, 2, before);
    donor->setLevelDisplacement(2, before[5], Point3D(0, 0.25f, 0));

    Array<InnerShape*> list;
    list.append(donor);
    kept.combineShapes(list);

    EXPECT_EQ(kept.faces.count, 12);
    EXPECT_EQ(donor->faces.count, 0);
    // The kept shape had no levels of its own, so combining must build them up to the donor's
    // level 2 for the displacement to have a place.
    ASSERT_GE(kept.topLevel(), 2);
    Array<int> after;
    levelsOf(kept).levelVertexSlotsOfBaseFace(painted, 2, after);
    ASSERT_EQ(after.count, before.count);
    EXPECT_POINT_NEAR(kept.levelView(2).displacement(after[5]), Point3D(0, 0.25f, 0), 1e-6f);
    EXPECT_TRUE(kept.hasDisplacement());
    // Combining empties the donor but does not recycle it; that stays with the caller.
    donor->recycle();
}

// Elements are moved, not copied: the first face is the same object afterwards. The grid's old
// level must go, since it was built over faces the shape no longer has.
TEST(ShapeWholeEdits, TakingAMeshMovesItsElementsAndFrameAndDropsTheLevels)
{
    Shape shape;
    buildGrid(shape, 2);
    shape.setLevel(1);
    InnerShape* mesh = ObjectPool<InnerShape>::create();
    buildCube(*mesh);
    mesh->setAxisOrigin(Point3D(1, 2, 3));
    Face* first = mesh->faces[0];

    shape.takeMeshFrom(*mesh);

    EXPECT_EQ(shape.faces.count, 6);
    EXPECT_EQ(shape.vertices.count, 8);
    EXPECT_EQ(shape.edges.count, 12);
    EXPECT_EQ(shape.faces[0], first);
    EXPECT_EQ(shape.topLevel(), 0);
    EXPECT_EQ(shape.currentLevel(), 0);
    EXPECT_POINT_NEAR(shape.axisOrigin(), Point3D(1, 2, 3), 0);
    EXPECT_TRUE(mesh->vertices.isEmpty() && mesh->edges.isEmpty() && mesh->faces.isEmpty());
    mesh->recycle();
    // The source is already recycled here, so this also shows that the moved elements do not
    // depend on it. The new level has 6 * 4 = 24 faces.
    shape.setLevel(1);
    EXPECT_EQ(shape.levelView(1).faceCount(), 24);
}

// Each level splits a quad into four, so level 2 of the cube has 6 * 16 = 96 faces. These become
// the base, and a new level 1 over them has 384.
TEST(ShapeWholeEdits, RefiningLiftsTheShownLevelWithItsDisplacementAndHandsOverTheOldBase)
{
    SettingsGuard guard;
    Shape shape;
    buildCube(shape);
    DroppedElements dropped;
    shape.refineControlMesh(&dropped);
    EXPECT_EQ(shape.faces.count, 6) << "a shape on its base level is left alone";
    EXPECT_TRUE(dropped.isEmpty());

    shape.setLevel(2);
    Array<int> painted;
    levelsOf(shape).levelVertexSlotsOfBaseFace(shape.faces[3], 2, painted);
    shape.setLevelDisplacement(2, painted[5], Point3D(0, 0.25f, 0));
    // The position is read before refining, because the level and its slot numbers are gone
    // afterwards. The displacement ends up in the new base's coordinates, which is why none
    // remains.
    const Point3D raised = shape.levelView(2).position(painted[5]);
    const std::set<Geometry*> base = elementsOf(shape);
    shape.refineControlMesh(&dropped);

    EXPECT_EQ(shape.faces.count, 96);
    EXPECT_EQ(shape.currentLevel(), 0);
    EXPECT_EQ(shape.topLevel(), 0);
    EXPECT_NE(vertexAt(shape, raised.x, raised.y, raised.z), nullptr) << "the painted point stays where it showed";
    EXPECT_FALSE(shape.hasDisplacement());
    EXPECT_EQ(std::set<Geometry*>(dropped.begin(), dropped.end()), base);
    // The set comparison hides repeats. The count rules them out, which matters because the loop
    // below recycles each entry and a repeated one would be recycled twice.
    EXPECT_EQ(dropped.count, int(base.size()));
    for (Geometry* element : dropped)
        element->recycle();
    shape.setLevel(1);
    EXPECT_EQ(shape.levelView(1).faceCount(), 384);
}

// The shifted cube spans x = 1 to 3 and y and z = 0 to 2. With its mirror image the bounds run
// from x = -3 to 3, so the centre is (0, 1, 1). The tilted frame set here must come back aligned
// with the world axes.
TEST(ShapeWholeEdits, MirroringRebuildsTheLevelsAndCentresTheFrameOnTheNewBounds)
{
    Shape shape;
    buildCube(shape);
    for (Vertex* vertex : shape.vertices)
        vertex->setCoordinates(vertex->x + 2, vertex->y + 1, vertex->z + 1);
    shape.setAxisDirections(Point3D(1, 1, 0), Point3D(0, 0, 1));
    shape.setLevel(1);

    shape.mirrorAcrossAxis(0, 0.0001f);

    EXPECT_EQ(shape.faces.count, 12);
    EXPECT_POINT_NEAR(shape.axisOrigin(), Point3D(0, 1, 1), 1e-6f);
    EXPECT_POINT_NEAR(shape.axisX(), Point3D(1, 0, 0), 1e-6f);
    EXPECT_POINT_NEAR(shape.axisY(), Point3D(0, 1, 0), 1e-6f);
    EXPECT_POINT_NEAR(shape.axisZ(), Point3D(0, 0, 1), 1e-6f);
    EXPECT_EQ(shape.currentLevel(), 1);
    // The cube does not touch the mirror plane, so no faces are lost: 12 faces give 12 * 4 on the
    // level that was shown before.
    EXPECT_EQ(shape.levelView(1).faceCount(), 48);
    for (Face* face : shape.faces)
        EXPECT_NE(face->mirrorPartner, nullptr);
}

// The listed vertex receives its partner's mirrored state; it is not the source. The right side is
// changed, the left vertex is listed, and x changes sign: 1.5 becomes -1.5 and a displacement of
// 0.3 becomes -0.3.
TEST(ShapeWholeEdits, SymmetrizingMirrorsTheBaseAndTheLevelDisplacement)
{
    Shape shape;
    buildCube(shape);
    shape.setLevel(1);
    const Point3D origin(0, 0, 0), normal(1, 0, 0);
    shape.setSymmetryOn(true);
    shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    Face* right = shape.faces[5];
    Face* left = shape.faces[4];
    Array<int> rightLevel, leftLevel;
    levelsOf(shape).levelVertexSlotsOfBaseFace(right, 1, rightLevel);
    levelsOf(shape).levelVertexSlotsOfBaseFace(left, 1, leftLevel);
    const LevelView one = shape.levelView(1);
    // The first corner of a face's first child is its centre.
    ASSERT_EQ(one.vertexMirror(leftLevel[0]), rightLevel[0]);
    shape.setLevelDisplacement(1, rightLevel[0], Point3D(0.3f, 0.1f, 0));
    Vertex* moved = vertexAt(shape, 1, -1, -1);
    // This move comes after the pairs are made, so the two vertices no longer match by position
    // and the recorded partner has to link them.
    moved->setCoordinates(1.5f, -1, -1);

    Array<Vertex*> list;
    list.append(vertexAt(shape, -1, -1, -1));
    shape.symmetrizeVertices(list);

    EXPECT_POINT_NEAR(*list[0], Point3D(-1.5f, -1, -1), 1e-6f);
    EXPECT_POINT_NEAR(one.displacement(leftLevel[0]), Point3D(-0.3f, 0.1f, 0), 1e-6f);
    EXPECT_NEAR(one.position(leftLevel[0]).x, -one.position(rightLevel[0]).x, 1e-5f);
}

// Without the edge, the border vertex (1, 0, 0) has two edges left and is redundant, while the
// inner vertex (1, 1, 0) still joins three. The merged face has 5 corners; keeping the border
// vertex would make it 6.
TEST(ShapeWholeEdits, DissolvingAnEdgeTakesItsBorderEndAndKeepsItsInnerEnd)
{
    Shape grid;
    buildGrid(grid, 2);
    Edge* between = grid.findEdge(vertexAt(grid, 1, 0, 0), vertexAt(grid, 1, 1, 0));
    ASSERT_NE(between, nullptr);
    Array<Edge*> list;
    list.append(between);

    grid.dissolveEdges(list);

    EXPECT_EQ(grid.faces.count, 3);
    EXPECT_EQ(grid.vertices.count, 8);
    EXPECT_EQ(vertexAt(grid, 1, 0, 0), nullptr);
    EXPECT_NE(vertexAt(grid, 1, 1, 0), nullptr);
    int largest = 0;
    for (const Face* face : grid.faces)
        largest = face->corners.count > largest ? face->corners.count : largest;
    EXPECT_EQ(largest, 5);
}

TEST(ShapeWholeEdits, ReducingACurveKeepsItsCornersAndItsEnds)
{
    struct Case {
        const char* name;
        std::vector<Point3D> points;
        bool closed;
        // Degrees of turning that may add up since the last kept vertex before another is kept.
        float tolerance;
        std::vector<Point3D> kept;
        int edges;
    };
    // The sum restarts at a kept vertex: in the second case 17 + 14 passes 25, and the following
    // 11 alone does not. The closed square keeps (0, 1, 0), though it lies on a straight side,
    // because it is the last vertex in the list.
    const std::vector<Case> cases = {
        { "right angle at the third vertex", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 2, 2, 0 } }, false,
            45, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 } }, 2 },
        // Turns of about 17, 14 and 11 degrees: the second brings the sum past 25.
        { "gentle turns add up", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0.3f, 0 }, { 3, 0.9f, 0 }, { 4, 1.8f, 0 } }, false,
            25, { { 0, 0, 0 }, { 2, 0.3f, 0 }, { 4, 1.8f, 0 } }, 2 },
        { "two vertices", { { 0, 0, 0 }, { 1, 0, 0 } }, false, 10, { { 0, 0, 0 }, { 1, 0, 0 } }, 1 },
        { "closed square",
            { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 2, 2, 0 }, { 1, 2, 0 }, { 0, 2, 0 }, { 0, 1, 0 } },
            true, 45, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 }, { 0, 1, 0 } }, 5 },
    };
    for (const Case& c : cases) {
        Shape curve;
        buildCurve(curve, c.points, c.closed);
        Shape* reduced = curve.reduceCurveByAngle(c.tolerance);
        ASSERT_EQ(reduced->vertices.count, int(c.kept.size())) << c.name;
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_POINT_NEAR(*reduced->vertices[int(i)], c.kept[i], 1e-6f) << c.name << " " << i;
        EXPECT_EQ(reduced->edges.count, c.edges) << c.name;
        // The reduced curve is a new shape for the caller to recycle; the source keeps all its
        // points.
        EXPECT_EQ(curve.vertices.count, int(c.points.size())) << c.name;
        reduced->recycle();
    }
}

TEST(ShapeWholeEdits, BooleanWorksOnTheShownLevelsAndRefusesOpenMeshesUntouched)
{
    SettingsGuard guard;
    Shape smooth;
    buildCube(smooth);
    smooth.setLevel(1);
    Shape apart;
    buildCube(apart);
    for (Vertex* vertex : apart.vertices)
        vertex->x += 5;
    Shape* joined = Shape::makeBoolean(smooth, apart, kBooleanUnion);
    ASSERT_NE(joined, nullptr);
    // The cubes lie apart, so the union cuts nothing: 6 * 4 faces from the level shown by the
    // first and 6 from the base of the second.
    EXPECT_EQ(joined->faces.count, 24 + 6);
    EXPECT_EQ(joined->currentLevel(), 0);
    EXPECT_EQ(smooth.currentLevel(), 1);
    EXPECT_EQ(smooth.faces.count, 6);
    joined->recycle();

    Shape open;
    buildOpenBox(open);
    // The open box is tried on either side of each operation, since one open operand is enough for
    // a refusal. The counts below show that the refused calls changed neither mesh.
    for (BooleanOperation operation : { kBooleanSubtract, kBooleanUnion, kBooleanIntersect }) {
        EXPECT_EQ(Shape::makeBoolean(open, apart, operation), nullptr);
        EXPECT_EQ(Shape::makeBoolean(apart, open, operation), nullptr);
    }
    EXPECT_EQ(open.faces.count, 5);
    EXPECT_EQ(open.edges.count, 12);
    EXPECT_EQ(apart.faces.count, 6);
    EXPECT_EQ(apart.vertices[0]->x, 4);
}
