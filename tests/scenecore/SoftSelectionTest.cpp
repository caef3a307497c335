// Soft selection: the falloff curve from its options, the distances it
// weighs by (straight and over the surface), the step commands, and what
// the manipulators then move.
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SoftSelectionDistances.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/GridShapes.h"
#include "support/MeshFixtures.h"
#include "support/PointExpect.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <cmath>

namespace {

// Checks soft selection from its options through to the vertices the manipulator moves. Tests
// write radius, falloff and distance type straight into the preferences, turn the mode on with its
// toggle command and select something. Selecting then gives nearby vertices a weight and puts them
// on the selected vertex list behind the selection, without the selected flag. Moving through the
// manipulation context takes each listed vertex along by its weight. The distance functions below
// that are also tested alone, with numbers worked out by hand.
constexpr int kSphericalDistance = 0;
constexpr int kSurfaceDistance = 1;

class SoftSelection : public CommandSceneTest {
protected:
    // Returns the stored preference itself, so a test can write it and later read what a command
    // did to it. Writing it notifies nobody: the curve or the weights have to be renewed by a
    // further call.
    float& option(const char* name)
    {
        return *application.preferences().prefFloatAddress(SettingsGroup::SoftSelection, name);
    }
    void setType(int type) { *application.preferences().prefIntAddress(SettingsGroup::SoftSelection, "Type") = type; }
    // The options are written first so that they hold when the mode goes on. The command is a
    // toggle, so calling this while soft selection is on would turn it off and fail the assertion.
    void turnOn(int type, float radius, float falloff)
    {
        setType(type);
        option("Radius") = radius;
        option("Falloff") = falloff;
        run(Command::SoftSelectionToggle);
        ASSERT_TRUE(selection.softSelection().enabled());
    }
    void selectVertex(Vertex* vertex) { selectIn<Vertex>(kVertexMode, { vertex }); }
    bool listed(const Vertex* vertex) const
    {
        // The list holds non-const pointers, so const is cast away for the lookup.
        return selection.selectedVertices().contains(const_cast<Vertex*>(vertex));
    }
    ManipulationContext& context() { return controller.toolManager().manipulationContext(); }
};

// The vertex of an addGridShape grid at column, row.
Vertex* gridVertex(Shape& grid, int n, int column, int row)
{
    // n counts quads, so a row has n + 1 vertices. With n = 4, column 3 of row 2 is 2 * 5 + 3 =
    // 13.
    return grid.vertices[row * (n + 1) + column];
}

// From 0 to 1 the falloff moves the heights: y1 goes from 0.5 to 0 and y2 from 0.5 to 1. Above 1
// the heights stay and x moves: at 1.4, x1 = 0.5 + 0.4 * 0.75 = 0.8 and x2 = 0.5 + 0.4 * 0.25 =
// 0.6. Below 0 the points are those of 0. The end points stay at (0, 0) and (1, 1).
TEST_F(SoftSelection, TheFalloffOptionPlacesTheInnerControlPoints)
{
    const struct {
        float falloff;
        float x1, y1, x2, y2;
    } cases[] = { { 0, 0.5f, 0.5f, 0.5f, 0.5f }, { 1, 0.5f, 0, 0.5f, 1 }, { 0.5f, 0.5f, 0.25f, 0.5f, 0.75f },
        { 2, 1.25f, 0, 0.75f, 1 }, { 1.4f, 0.8f, 0, 0.6f, 1 }, { -0.03f, 0.5f, 0.5f, 0.5f, 0.5f } };
    for (const auto& c : cases) {
        option("Falloff") = c.falloff;
        // The option was written directly, so the curve has to be rebuilt before it is read.
        selection.softSelection().rebuildFalloffCurve();
        const ProfileCurve& curve = selection.softSelection().falloffCurve();
        EXPECT_POINT_NEAR(curve.controlPoint(0), Point3D(0, 0, 0)) << "falloff " << c.falloff;
        EXPECT_POINT_NEAR(curve.controlPoint(1), Point3D(c.x1, c.y1, 0)) << "falloff " << c.falloff;
        EXPECT_POINT_NEAR(curve.controlPoint(2), Point3D(c.x2, c.y2, 0)) << "falloff " << c.falloff;
        EXPECT_POINT_NEAR(curve.controlPoint(3), Point3D(1, 1, 0)) << "falloff " << c.falloff;
    }
}

TEST_F(SoftSelection, TheStepCommandsWaitForSoftSelectionAndFalloffGoesBelowZero)
{
    option("Falloff") = 0.02f;
    option("Radius") = 1;
    // The four step commands run while the mode is off, and neither option may move.
    for (int id : { 224, 225, 226, 227 })
        run(id);
    EXPECT_FLOAT_EQ(option("Falloff"), 0.02f) << "nothing while soft selection is off";
    EXPECT_FLOAT_EQ(option("Radius"), 1);

    turnOn(kSurfaceDistance, 1, 0.02f);
    run(Command::SoftSelectionFalloffDown);
    // One step is 0.05: 0.02 goes down to -0.03, and the two steps up below reach 0.07.
    EXPECT_NEAR(option("Falloff"), -0.03f, 1e-6f);
    // The control points rise, yet the evaluated weight falls with distance: a quarter of the way
    // out leaves 0.75.
    EXPECT_NEAR(selection.softSelection().falloffCurve().evaluate(0.25f), 0.75f, 0.01f)
        << "below 0 the falloff is linear";
    run(Command::SoftSelectionFalloffUp);
    run(Command::SoftSelectionFalloffUp);
    EXPECT_NEAR(option("Falloff"), 0.07f, 1e-6f);

    run(Command::SoftSelectionRadiusUp);
    // Measured and not written as a number, because it depends on how much world length the pixels
    // cover.
    const float step = option("Radius") - 1;
    EXPECT_GT(step, 0) << "a step is a share of the world length of 20 pixels";
    // Half a step is left, so a full step down would give a negative radius if it were not held at
    // 0.
    option("Radius") = step / 2;
    run(Command::SoftSelectionRadiusDown);
    EXPECT_EQ(option("Radius"), 0) << "the radius never goes below 0";
}

TEST_F(SoftSelection, UnfoldingMeasuresStraightAcrossTheTriangleOrAlongAnEdge)
{
    // F = (0, 0), G = (1, 0), H = (0.5, 1) in the plane.
    const float a = 1;
    // a is the side FG, b is FH and d is GH. The arguments c and e are the distances already known
    // at F and G, and the result is the distance at H.
    const float b = std::sqrt(1.25f);
    const float d = std::sqrt(1.25f);
    const struct {
        const char* name;
        float c, e, expected;
    } cases[] = {
        // Source at (0, -1): the line to H crosses FG at x = 0.25.
        { "straight across", 1, std::sqrt(2.0f), std::sqrt(0.25f + 4) },
        // Source at (-3, -0.1): the line to H passes left of F.
        { "around F", std::sqrt(9.01f), std::sqrt(16.01f), b + std::sqrt(9.01f) },
        // c and e cannot meet in one point: the shorter edge path.
        { "no common source", 0.1f, 5, b + 0.1f },
    };
    // The second source sees H past the corner F, so the path bends there and is b + c. In the
    // third row 0.1 + 1 is less than 5, so no point lies at both distances, and b + 0.1 is shorter
    // than d + 5.
    for (const auto& c : cases)
        EXPECT_NEAR(unfoldedDistance(a, b, c.c, d, c.e), c.expected, 1e-4f) << c.name;
    // F and G coincide here, so there is no triangle to unfold. Both edge paths give 1 + 0.5.
    EXPECT_NEAR(unfoldedDistance(0, 1, 0.5f, 1, 0.5f), 1.5f, 1e-6f) << "a degenerate triangle takes an edge";
    EXPECT_NEAR(unfoldedDistance(1, 0, 0.5f, 1, 0.7f), 0.5f, 1e-6f) << "H on F takes F's distance";
}

// A negative start means no distance yet, and a point out of reach keeps it. Needs no scene, just
// points without faces.
TEST(SoftSelectionDistances, StraightDistancesFindTheNearestSourceWithinReach)
{
    InnerShape points;
    for (const Point3D& p : { Point3D(0, 0, 0), Point3D(10, 0, 0), Point3D(0.6f, 0, 0), Point3D(9.2f, 0.3f, 0),
             Point3D(5, 0, 0), Point3D(-0.999f, 0, 0), Point3D(1e30f, 0, 0) })
        mesh_fixtures::addVertex(points, p.x, p.y, p.z);
    Array<Vertex*> sources;
    sources.append(points.vertices[0]);
    sources.append(points.vertices[1]);
    Array<float> distances;
    // One start per point, in the same order. The fourth point begins at 0.1, less than its
    // straight distance of about 0.85 to the second source, so the smaller value has to stay.
    for (float start : { 0.0f, 0.0f, -1.0f, 0.1f, -1.0f, -1.0f, -1.0f })
        distances.append(start);
    // With a reach of 1, the point at -0.999 just gets in and the one at 5 does not. The point at
    // 1e30 has a squared distance too large for a float, and still has to come out as not reached.
    spreadStraightDistances(points.vertices, sources, 1, distances);
    const float expected[] = { 0, 0, 0.6f, 0.1f, -1, 0.999f, -1 };
    for (int i = 0; i < distances.count; ++i)
        EXPECT_NEAR(distances[i], expected[i], 1e-5f) << "vertex " << i;
}

TEST_F(SoftSelection, AOneSidedSelectionWeighsByTheCurveAndMovesNeighboursByTheirWeights)
{
    const int n = 4;
    Shape* grid = addGridShape(objects, n, 4, 0);
    // Vertices are 1 apart, so a radius of 1.5 takes in the sides at 1 and the diagonals at about
    // 1.414, but not the vertex at 2.
    turnOn(kSphericalDistance, 1.5f, 0);
    Vertex* centre = gridVertex(*grid, n, 2, 2);
    selectVertex(centre);
    EXPECT_EQ(centre->weight, 1) << "the selected vertex moves all the way";
    const Vertex* side = gridVertex(*grid, n, 3, 2);
    const Vertex* diagonal = gridVertex(*grid, n, 3, 3);
    const Vertex* far = gridVertex(*grid, n, 4, 2);
    // The curve is evaluated at distance over radius. With falloff 0 that is about 1 - 0.667 =
    // 0.333 for the side and 0.057 for the diagonal.
    EXPECT_NEAR(side->weight, selection.softSelection().falloffCurve().evaluate(1 / 1.5f), 1e-6f);
    EXPECT_NEAR(diagonal->weight, selection.softSelection().falloffCurve().evaluate(std::sqrt(2.0f) / 1.5f), 1e-6f);
    EXPECT_TRUE(listed(side));
    EXPECT_TRUE(listed(diagonal));
    EXPECT_FALSE(listed(far)) << "2 lies beyond the radius";
    EXPECT_EQ(selection.selectedVertices()[0], centre) << "the selection leads the list";
    EXPECT_FALSE(side->isSelected()) << "weighted neighbours are not selected";

    // The start has to be captured first, as the translation is measured from it.
    context().captureStart();
    context().translateFromStart(Point3D(0, 0, 1));
    // The grid lies at z = 0 and moves up by 1, so each listed vertex ends at a height equal to
    // its weight and the others stay at 0.
    for (const Vertex* vertex : grid->vertices)
        EXPECT_NEAR(vertex->z, listed(vertex) ? vertex->weight : 0, 1e-5f);
    EXPECT_NEAR(centre->z, 1, 1e-6f);
}

TEST_F(SoftSelection, OverTheSurfaceAPieceWithoutASelectedVertexGetsNoWeightHoweverClose)
{
    const int n = 2;
    const int perPiece = (n + 1) * (n + 1);
    Shape* shape = ObjectPool<Shape>::create();
    mesh_fixtures::addGrid(*shape, n);
    // A copy of the grid 0.1 above it, sharing no face with it.
    for (int i = 0; i < perPiece; ++i)
        mesh_fixtures::addVertex(*shape, shape->vertices[i]->x, shape->vertices[i]->y, 0.1f);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Index of the quad's first corner in the copy, whose vertices follow those of the
            // first grid. For row 1, column 0 it is 9 + 3 = 12, giving the face 12, 13, 16, 15.
            const int a = perPiece + row * (n + 1) + column;
            mesh_fixtures::addFace(*shape, { a, a + 1, a + n + 2, a + n + 1 });
        }
    }
    // Runs once both pieces have their faces, since the edges are derived from them. The copy adds
    // no edge between the pieces.
    shape->buildEdgesFromFaces();
    shape->renewNormals();
    objects.addShape(shape);

    turnOn(kSurfaceDistance, 1.5f, 1);
    // Vertex 4 is the middle of the 3 x 3 vertices, and 5 is next to it.
    selectVertex(shape->vertices[4]);
    EXPECT_TRUE(listed(shape->vertices[5])) << "a neighbour on the selected piece";
    for (int i = perPiece; i < 2 * perPiece; ++i)
        EXPECT_FALSE(listed(shape->vertices[i])) << "vertex " << i << " of the other piece";

    // Only the option changes here. The selectionChanged call after it is what weighs the vertices
    // again.
    setType(kSphericalDistance);
    selection.selectionChanged(false);
    EXPECT_TRUE(listed(shape->vertices[perPiece + 4])) << "straight distance reaches the other piece";
    // The twin straight above is 0.1 away, a fifteenth of the radius, so it moves almost fully.
    EXPECT_GT(shape->vertices[perPiece + 4]->weight, 0.9f);
}

TEST_F(SoftSelection, OnADenseMeshTheSurfaceFalloffReachesTheRadius)
{
    // 250 x 250 quads of side 0.01: the radius spans 200 rows of triangles.
    const int n = 250;
    Shape* grid = addGridShape(objects, n, 2.5f, 0);
    turnOn(kSurfaceDistance, 2, 0);
    selectVertex(gridVertex(*grid, n, 0, 0));
    const struct {
        int column;
        int row;
    } reached[] = { { 150, 0 }, { 190, 0 }, { 0, 195 }, { 120, 120 } };
    // Falloff 0 makes the weight 1 - distance / 2, and on a flat grid the surface distance equals
    // the straight one. The vertex at 120, 120 is about 1.697 away and weighs about 0.15. The
    // tolerance of 0.02 allows an error of 0.04 in distance.
    for (const auto& r : reached) {
        const Vertex* vertex = gridVertex(*grid, n, r.column, r.row);
        ASSERT_TRUE(listed(vertex)) << r.column << ", " << r.row;
        const float exact = vertex->distanceTo(*gridVertex(*grid, n, 0, 0));
        EXPECT_NEAR(vertex->weight, 1 - exact / 2, 0.02f) << r.column << ", " << r.row;
    }
    EXPECT_FALSE(listed(gridVertex(*grid, n, 210, 0))) << "beyond the radius";
    // About 2.12 away on the diagonal, though less than 2 along either axis.
    EXPECT_FALSE(listed(gridVertex(*grid, n, 150, 150)));
}

TEST_F(SoftSelection, VerticesLeftWeightedMoveFullyOnceSelected)
{
    const int n = 4;
    Shape* grid = addGridShape(objects, n, 4, 0);
    turnOn(kSphericalDistance, 1.5f, 0);
    selectVertex(gridVertex(*grid, n, 2, 2));
    Vertex* side = gridVertex(*grid, n, 3, 2);
    // Makes sure a partial weight is there, or the rest of the test would prove nothing.
    ASSERT_LT(side->weight, 1);

    run(Command::SoftSelectionToggle);
    EXPECT_FALSE(selection.softSelection().enabled());
    EXPECT_FALSE(listed(side)) << "turning it off drops the weighted neighbours";
    selectVertex(side);
    // Soft selection is off now, so nothing but the selection itself can set this weight. If the
    // old one of about 0.33 stayed, the vertex would move a third of the way.
    EXPECT_EQ(side->weight, 1);
    context().captureStart();
    context().translateFromStart(Point3D(0, 0, 1));
    EXPECT_NEAR(side->z, 1, 1e-6f);
}

TEST_F(SoftSelection, UndoSelectionBringsBackTheSelectionWithoutItsWeightedNeighbours)
{
    const int n = 4;
    Shape* grid = addGridShape(objects, n, 4, 0);
    turnOn(kSphericalDistance, 1.5f, 0);
    Vertex* centre = gridVertex(*grid, n, 2, 2);
    selectVertex(centre);
    // Stores the state with the centre selected, which UndoSelection has to return to after the
    // corner is picked.
    controller.commandManager().recordSelection();
    selectVertex(gridVertex(*grid, n, 0, 0));
    run(Command::UndoSelection);
    int selected = 0;
    // Counts flags, not list entries. The centre, its four sides and four diagonals make nine
    // listed vertices, and restoring the weighted ones as selected would show up as nine here.
    for (const Vertex* vertex : grid->vertices)
        selected += vertex->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(centre->isSelected());
    EXPECT_TRUE(listed(gridVertex(*grid, n, 3, 2))) << "its neighbours are weighted again";
}

TEST_F(SoftSelection, TheRadiusIsTakenFromTwoSelectedFaces)
{
    const int n = 4;
    Shape* grid = addGridShape(objects, n, 4, 0);
    option("Radius") = 0.5f;
    selectIn<Face>(kFaceMode, { grid->faces[0] });
    run(Command::AssignSoftSelectionRadius);
    EXPECT_FLOAT_EQ(option("Radius"), 0.5f) << "one face and none hovered: nothing to measure";
    // Faces 0 and 3 are the ends of the first row of four unit quads, so their centres are 3
    // apart.
    selectIn<Face>(kFaceMode, { grid->faces[0], grid->faces[3] });
    run(Command::AssignSoftSelectionRadius);
    EXPECT_NEAR(option("Radius"), 3, 1e-5f);
    // Two vertices work as well: rows 0 and 2 of the same column are 2 apart.
    selectIn<Vertex>(kVertexMode, { gridVertex(*grid, n, 0, 0), gridVertex(*grid, n, 0, 2) });
    run(Command::AssignSoftSelectionRadius);
    EXPECT_NEAR(option("Radius"), 2, 1e-5f);
}

} // namespace
