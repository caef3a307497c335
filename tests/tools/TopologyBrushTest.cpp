// The topology brush in the front view over a flat grid and over a cube
// shown smoothed: strokes drawn by drags onto the surface on screen, built
// by Return into one undoable new object, and the stroke edits (Delete,
// Undo, Delete All Strokes) that leave the history alone.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "prefs/ViewportCodes.h"
#include "shapes/Shape.h"
#include "support/FrontViewScene.h"
#include "support/GridShapes.h"
#include "support/ShapeDescription.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Projects p onto the line through a and b and clamps the parameter t to the segment. With a = (0,
// 0, 0), b = (2, 0, 0) and p = (3, 1, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is
// measured to b and is about 1.414. The points a and b must differ, or t is 0 / 0.
float distanceToSegment(const Point3D& p, const Point3D& a, const Point3D& b)
{
    const Point3D along = b.minus(a);
    const float t = std::clamp(p.minus(a).dot(along) / along.dot(along), 0.0f, 1.0f);
    return p.distanceTo(a.plus(along.scaled(t)));
}

// To the plane where p lies over the triangle, else to its nearest side.
float distanceToTriangle(const Point3D& p, const Point3D& a, const Point3D& b, const Point3D& c)
{
    const Point3D corners[3] = { a, b, c };
    // The normal follows the order a, b, c, and the inside test below uses the same order, so the
    // result does not depend on which way round the triangle is listed.
    const Point3D normal = b.minus(a).cross(c.minus(a)).normalized();
    // Signed: negative when p lies behind the triangle. The foot needs the sign to land in the
    // plane; the result drops it.
    const float height = p.minus(a).dot(normal);
    const Point3D foot = p.minus(normal.scaled(height));
    bool over = true;
    float nearestSide = FLT_MAX;
    for (int k = 0; k < 3; ++k) {
        const Point3D& from = corners[k];
        const Point3D& to = corners[(k + 1) % 3];
        // The foot is over the triangle when it lies on the inner side of all three sides. A foot
        // exactly on a side gives 0 and counts as over.
        over = over && to.minus(from).cross(foot.minus(from)).dot(normal) >= 0;
        nearestSide = std::min(nearestSide, distanceToSegment(p, from, to));
    }
    // The side distance is measured from p itself, not from its foot, so it already includes the
    // height.
    return over ? std::fabs(height) : nearestSide;
}

// From p to the surface the shape shows: its shown level's faces, split
// into fans as they are drawn.
float distanceToShownSurface(const Shape& shape, const Point3D& p)
{
    const LevelView view = shape.levelView(shape.currentLevel());
    // A shape without a live face leaves this value, which then fails the callers' upper bounds
    // instead of passing as a distance of 0.
    float nearest = FLT_MAX;
    for (int f = 0; f < view.faceCount(); ++f) {
        // Dead faces still take up an index below faceCount(), so they have to be skipped or a
        // point could be measured against a surface that is gone.
        if (view.isDeadFace(f))
            continue;
        const Point3D c0 = view.position(view.faceVertex(f, 0));
        // A quad gives k = 1 and 2, the triangles (0, 1, 2) and (0, 2, 3); a face with fewer than
        // three corners gives none.
        for (int k = 1; k + 1 < view.faceCornerCount(f); ++k)
            nearest = std::min(nearest,
                distanceToTriangle(
                    p, c0, view.position(view.faceVertex(f, k)), view.position(view.faceVertex(f, k + 1))));
    }
    return nearest;
}

// From a point inside the cube [-1, 1]^3 to its faces: the cage.
float distanceToCubeCage(const Point3D& p)
{
    // The largest coordinate belongs to the nearest face: (0.5, 0.2, 0.9) is 1 - 0.9 = 0.1 inside.
    // A point on a face gives 0 and one outside a negative value.
    return 1 - std::max({ std::fabs(p.x), std::fabs(p.y), std::fabs(p.z) });
}

// Strokes over a 5 x 5 grid of side 10 at depth 0, whose lines miss them.
class TopologyBrushTest : public FrontViewSceneTest {
protected:
    TopologyBrush& brush() { return tools().topologyBrush(); }
    // The count is tested first, so the list is indexed only when it holds a tool.
    bool brushActive() { return tools().activeTools().count == 1 && tools().activeTools()[0] == &brush(); }
    // Returns through references because ASSERT_TRUE needs a void function. A failed projection
    // leaves only this function, and x and y keep the values they had.
    void pixelOf(const Point3D& point, int& x, int& y)
    {
        Point3D window;
        ASSERT_TRUE(pane().project(point, window));
        x = int(std::lround(window.x));
        y = int(std::lround(window.y));
    }
    // A left drag from one point to the other in steps of 1 / stepsPerUnit.
    void drawStroke(const Point3D& from, const Point3D& to, float stepsPerUnit = 4)
    {
        int x = 0, y = 0;
        pixelOf(from, x, y);
        controller().mousePress(x, y, 0, 0);
        // A stroke of length 3.4 at 4 steps per unit gives ceil(13.6) = 14 steps, so 15 drag
        // events; the first repeats the pressed pixel and the last falls on the end point. The two
        // points must differ, or the fraction below divides by zero.
        const int steps = int(std::ceil(to.minus(from).length() * stepsPerUnit));
        for (int i = 0; i <= steps; ++i) {
            pixelOf(from.plus(to.minus(from).scaled(float(i) / float(steps))), x, y);
            controller().mouseDrag(x, y);
        }
        controller().mouseRelease(x, y);
    }
    void drawGridOfStrokes()
    {
        // The shift of 0.05 puts the strokes at -0.95, 0.05 and 1.05, beside the grid lines at -1
        // and 1. Each runs out to 1.7, past the outermost crossing, so three strokes meet three
        // others at nine places.
        for (float at : { -1.0f, 0.0f, 1.0f })
            drawStroke(Point3D(-1.7f, at + 0.05f, 0), Point3D(1.7f, at + 0.05f, 0));
        for (float at : { -1.0f, 0.0f, 1.0f })
            drawStroke(Point3D(at + 0.05f, 1.7f, 0), Point3D(at + 0.05f, -1.7f, 0));
    }
};

// The expected counts follow from the nine crossings: each of the six strokes joins its three
// crossings with two edges, which makes 12, and they enclose 2 x 2 quads. The loose stroke ends
// beyond the outer crossings add nothing.
TEST_F(TopologyBrushTest, ThreeStrokesAcrossThreeOthersBuildFourQuadsThatOneUndoTakesBack)
{
    Shape* grid = addGridShape(objects(), 5, 10, 0);
    *controller().applicationManager().preferences().prefIntAddress(
        SettingsGroup::TopologyToolOptions, "Maximum Face Size")
        = 4;
    run(Command::TopologyTool);
    ASSERT_TRUE(brushActive());
    drawGridOfStrokes();
    ASSERT_EQ(brush().strokeList().count, 6);
    for (const Array<Vertex*>& stroke : brush().strokeList())
        for (const Vertex* point : stroke)
            EXPECT_NEAR(point->z, 0, 1e-4f) << "every point lies on the grid";

    const int steps = edits().undoCount();
    // Marking this state as saved lets isModified() be tested both ways: true after the build,
    // false again once Undo returns to this step.
    edits().markSaved();
    controller().keyReturn();
    EXPECT_FALSE(brushActive()) << "Return builds and ends the tool";
    // A fatal check, because the next line reads index 1, where the new object follows the grid.
    ASSERT_EQ(objects().shapes3D().count, 2);
    const Shape* made = objects().shapes3D()[1];
    EXPECT_EQ(made->vertices.count, 9);
    EXPECT_EQ(made->edges.count, 12);
    ASSERT_EQ(made->faces.count, 4);
    for (const Face* face : made->faces)
        EXPECT_EQ(face->corners.count, 4);
    EXPECT_EQ(edits().undoCount(), steps + 1) << "one undo step";
    EXPECT_TRUE(edits().isModified()) << "the scene counts as changed";
    EXPECT_EQ(brush().strokeList().count, 6) << "the strokes stay for another build";

    // The brush has ended, so this Undo goes to the edit history although six strokes are still
    // held. While the brush is active the same command would take a stroke.
    run(Command::Undo);
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0], grid);
    EXPECT_EQ(grid->faces.count, 25);
    EXPECT_FALSE(edits().isModified());
    run(Command::Redo);
    ASSERT_EQ(objects().shapes3D().count, 2);
    // Looked up afresh rather than through the earlier pointer, so the test does not depend on
    // Redo bringing back the same object.
    EXPECT_EQ(objects().shapes3D()[1]->faces.count, 4);
}

// On a shape shown smoothed the strokes, and so the object built from them,
// lie on the smooth surface on screen, well inside the cage; on level 0 on
// the cage itself. The grid's chords sag by well under the tolerance.
TEST_F(TopologyBrushTest, StrokesAndTheBuiltObjectLieOnTheShownLevelOfACube)
{
    struct Case {
        int level;
        // How far the built vertices may lie from the surface: stroke
        // crossings lie on chords between points on it.
        float builtTolerance;
        // Less than how far every point lies inside the cage.
        float cageClearance;
    };
    // On level 0 the points lie on the cage, at a distance of about 0, so a clearance of -1
    // switches that check off. On level 2 the clearance of 0.05 tells the smooth surface from the
    // cage.
    for (const Case& tested : { Case { 0, 1e-4f, -1 }, Case { 2, 0.005f, 0.05f } }) {
        SCOPED_TRACE(tested.level);
        Shape* cube = ObjectPool<Shape>::create();
        mesh_fixtures::buildCube(*cube);
        objects().addShape(cube);
        cube->setLevel(tested.level);
        // Without this check a level that was not taken up would let the smoothed case run on the
        // cage.
        ASSERT_EQ(cube->currentLevel(), tested.level);
        SceneApplicationManager& settings = controller().applicationManager();
        *settings.preferences().prefIntAddress(SettingsGroup::TopologyToolOptions, "Maximum Face Size") = 4;
        *settings.preferences().prefFloatAddress(SettingsGroup::TopologyToolOptions, "Offset") = 0;
        run(Command::TopologyTool);
        ASSERT_TRUE(brushActive());
        // The points at z = 1 only choose pixels; the brush finds the surface under them. At 16
        // steps per unit a stroke of 1.6 takes 26 steps instead of 7, which keeps the chords short
        // where the surface curves.
        for (float at : { -0.5f, 0.0f, 0.5f })
            drawStroke(Point3D(-0.8f, at + 0.05f, 1), Point3D(0.8f, at + 0.05f, 1), 16);
        for (float at : { -0.5f, 0.0f, 0.5f })
            drawStroke(Point3D(at + 0.05f, 0.8f, 1), Point3D(at + 0.05f, -0.8f, 1), 16);
        ASSERT_EQ(brush().strokeList().count, 6);
        for (const Array<Vertex*>& stroke : brush().strokeList())
            for (const Vertex* point : stroke) {
                EXPECT_LT(distanceToShownSurface(*cube, *point), 1e-4f);
                EXPECT_GT(distanceToCubeCage(*point), tested.cageClearance);
                EXPECT_GT(point->z, 0) << "on the side facing the eye";
            }

        // A full description taken before the build, so that the comparison after Undo notices a
        // change anywhere in the cube and not just in its counts.
        const std::string cubeBefore = shape_description::describe(*cube);
        const int steps = edits().undoCount();
        controller().keyReturn();
        ASSERT_EQ(objects().shapes3D().count, 2);
        const Shape* made = objects().shapes3D()[1];
        EXPECT_EQ(made->vertices.count, 9);
        EXPECT_EQ(made->faces.count, 4);
        for (const Vertex* vertex : made->vertices) {
            EXPECT_LT(distanceToShownSurface(*cube, *vertex), tested.builtTolerance);
            EXPECT_GT(distanceToCubeCage(*vertex), tested.cageClearance);
            EXPECT_GT(vertex->z, 0);
        }
        const std::string built = shape_description::describe(*made);
        EXPECT_EQ(edits().undoCount(), steps + 1);
        run(Command::Undo);
        ASSERT_EQ(objects().shapes3D().count, 1);
        EXPECT_EQ(shape_description::describe(*cube), cubeBefore);
        run(Command::Redo);
        ASSERT_EQ(objects().shapes3D().count, 2);
        EXPECT_EQ(shape_description::describe(*objects().shapes3D()[1]), built);
        // Takes the object away once more so that the next build again puts its result at index 1.
        // The strokes are kept, and that build uses them.
        run(Command::Undo);

        // The offset moves the built vertices off the shown surface.
        *settings.preferences().prefFloatAddress(SettingsGroup::TopologyToolOptions, "Offset") = 0.05f;
        // No stroke is drawn this time: the brush starts again with the six it kept, and Return
        // builds from them with the new offset.
        run(Command::TopologyTool);
        controller().keyReturn();
        ASSERT_EQ(objects().shapes3D().count, 2);
        for (const Vertex* vertex : objects().shapes3D()[1]->vertices)
            EXPECT_NEAR(distanceToShownSurface(*cube, *vertex), 0.05f, 0.01f);
        run(Command::Undo);
        // The strokes belong to the brush and not to the scene, so clearing the scene alone would
        // not do; left over strokes would break the count of six for the next level.
        run(Command::DeleteAllStrokes);
        objects().clearScene();
    }
}

TEST_F(TopologyBrushTest, DeleteAndUndoTakeTheCurrentStrokeAwayAndDeleteAllStrokesOnAFreshToolDoesNothing)
{
    addGridShape(objects(), 5, 10, 0);
    // Counted after the grid is added, so its vertices are part of the baseline and any surplus at
    // the end comes from the strokes.
    const int liveBefore = ObjectPool<Vertex>::liveCount();
    const int steps = edits().undoCount();
    run(Command::DeleteAllStrokes);
    EXPECT_EQ(brush().strokeList().count, 0);
    run(Command::TopologyTool);
    ASSERT_TRUE(brushActive());
    controller().keyDelete();
    EXPECT_EQ(brush().strokeList().count, 0) << "no stroke to take away";

    drawStroke(Point3D(-1, 0, 0), Point3D(1, 0, 0));
    drawStroke(Point3D(0, -1, 0), Point3D(0, 1, 0));
    drawStroke(Point3D(-1, 1, 0), Point3D(1, 1, 0));
    ASSERT_EQ(brush().strokeList().count, 3);
    // Kept as a pointer to prove which strokes go: as long as the first entry starts with this
    // same vertex, strokes were taken from the end of the list.
    const Vertex* firstPoint = brush().strokeList()[0][0];
    controller().keyDelete();
    ASSERT_EQ(brush().strokeList().count, 2) << "Delete takes the last drawn stroke";
    EXPECT_EQ(brush().strokeList()[0][0], firstPoint);
    run(Command::Undo);
    ASSERT_EQ(brush().strokeList().count, 1) << "Undo takes the next, while the tool is active";
    EXPECT_EQ(brush().strokeList()[0][0], firstPoint);
    // Neither taking strokes away nor drawing them may leave a step in the history.
    EXPECT_EQ(edits().undoCount(), steps);

    run(Command::DeleteAllStrokes);
    EXPECT_EQ(brush().strokeList().count, 0);
    EXPECT_EQ(ObjectPool<Vertex>::liveCount(), liveBefore) << "every stroke point went back to the pool";
    controller().keyDelete();
    EXPECT_EQ(brush().strokeList().count, 0);
    EXPECT_TRUE(brushActive());
    run(Command::Undo);
    EXPECT_FALSE(brushActive()) << "with no stroke left, Undo is the history's again";
}

TEST_F(TopologyBrushTest, StartingWithNothingToDrawOnIsRefusedWithAMessage)
{
    run(Command::TopologyTool);
    EXPECT_FALSE(brushActive());
    EXPECT_EQ(scene->window.statusMessages.back(),
        "You must have at least one object in the scene to draw on with the topology tool");
}

TEST_F(TopologyBrushTest, AStrokeCrossingIntoTheNextFaceGetsAPointOnTheirSharedEdge)
{
    addGridShape(objects(), 5, 10, 0);
    run(Command::TopologyTool);
    // Grid lines lie at -1 and 1; a drag from 0.2 to 1.8 crosses x = 1.
    drawStroke(Point3D(0.2f, 0.3f, 0), Point3D(1.8f, 0.3f, 0));
    ASSERT_EQ(brush().strokeList().count, 1);
    // The drag is 1.6 long and takes 7 steps, whose nearest samples to the line are x = 0.886 and
    // 1.114. None falls within 0.001 of 1, so a point counted here was added by the brush at the
    // crossing.
    int onLine = 0;
    for (const Vertex* point : brush().strokeList()[0])
        onLine += std::fabs(point->x - 1) < 1e-3f ? 1 : 0;
    EXPECT_EQ(onLine, 1);
    controller().keyEscape();
    run(Command::DeleteAllStrokes);
}

TEST_F(TopologyBrushTest, ShiftDrawsOnFromTheNearestStrokeEndAndARightClickClosesTheStroke)
{
    addGridShape(objects(), 5, 10, 0);
    run(Command::TopologyTool);
    drawStroke(Point3D(-1.5f, 0.2f, 0), Point3D(0.5f, 0.2f, 0));
    // A second stroke, so that the most recent one is not the one nearest to the Shift press
    // below. The press at (-1.5, 0.3) is 0.1 from the first stroke's start and has to pick it by
    // distance.
    drawStroke(Point3D(0.2f, 1.5f, 0), Point3D(0.2f, 2.5f, 0));
    const int drawnPoints = brush().strokeList()[0].count;
    // Shift near the first stroke's start: it turns round and grows there.
    int x = 0, y = 0;
    pixelOf(Point3D(-1.5f, 0.3f, 0), x, y);
    controller().mousePress(x, y, 0, viewportCode(ViewportModifier::Shift));
    for (float to : { 0.5f, 0.8f, 1.1f, 1.4f }) {
        pixelOf(Point3D(-1.5f, to, 0), x, y);
        controller().mouseDrag(x, y);
    }
    controller().mouseRelease(x, y);
    // Still two strokes: the Shift drag extended one and did not begin a third.
    ASSERT_EQ(brush().strokeList().count, 2);
    const Array<Vertex*>& grown = brush().strokeList()[0];
    ASSERT_GT(grown.count, drawnPoints);
    EXPECT_NEAR(grown[0]->x, 0.5f, 0.05f) << "the far end comes first";
    EXPECT_NEAR(grown[grown.count - 1]->y, 1.4f, 0.05f);

    pixelOf(Point3D(0, 0, 0), x, y);
    // Button 2 is the right button. The click is away from both ends of the stroke, which closes
    // because the Shift drag made it the current one.
    controller().mousePress(x, y, 2, 0);
    controller().mouseRelease(x, y);
    // A closed stroke holds the same vertex in its first and last place, not two vertices at one
    // position.
    EXPECT_EQ(grown[grown.count - 1], grown[0]) << "the current stroke closes";
    controller().keyEscape();
    run(Command::DeleteAllStrokes);
}

} // namespace
