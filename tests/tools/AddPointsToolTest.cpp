// The polygon and edge tools in the front view: points placed by clicks
// through picked vertices and new points, the builds into the selected
// object or as a new one, each one undo step, and the vertex pool left as
// it was by whatever the tools took and gave back.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/FrontViewScene.h"
#include "support/PointExpect.h"

#include <cmath>

namespace {

// Cases give their clicks as world points in the front view, and the controller turns them into
// picks just as it would for a mouse. The tests then look at the tool's placed points, the shapes,
// the undo count and the vertex pool's free count.
class AddPointsToolTest : public FrontViewSceneTest {
protected:
    // Projects the world point and rounds it to whole pixels, so a placed point can lie up to half
    // a pixel from the one asked for. A failed projection ends this helper only, not the test that
    // called it.
    void clickAt(const Point3D& point)
    {
        Point3D window;
        ASSERT_TRUE(pane().project(point, window));
        const int x = int(std::lround(window.x)), y = int(std::lround(window.y));
        controller().mouseHover(x, y);
        controller().mousePress(x, y, 0, 0);
        controller().mouseRelease(x, y);
    }
    // The mode is set before the selection because the list holds a shape, which is an object mode
    // element. With the cube selected, the tools build into it instead of making a new object.
    Shape* selectedCube()
    {
        Shape* cube = scene->addCube();
        Array<Geometry*> object;
        object.append(cube);
        selection().setSelectionMode(kObjectMode);
        selection().selectElements(object);
        return cube;
    }
    // Counts on new shapes going to the end of the list. With any other count than one more it
    // records a failure and gives null, so callers assert on the result before using it.
    Shape* onlyNewShape(int before)
    {
        const Array<Shape*>& shapes = objects().shapes3D();
        EXPECT_EQ(shapes.count, before + 1);
        return shapes.count == before + 1 ? shapes[shapes.count - 1] : nullptr;
    }
};

TEST_F(AddPointsToolTest, ClickedPointsThenReturnMakeANewPolygonOrLineObjectAndThePoolGetsItsPointsBack)
{
    // The same four clicks serve both tools: the polygon closes into one face with 4 edges, while
    // the edge tool leaves an open chain, 4 points joined by 3 edges and no face.
    const struct {
        Command command;
        int faces, edges;
    } cases[] = { { Command::PolygonTool, 1, 4 }, { Command::EdgeTool, 0, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(commandNumber(c.command));
        // The object the case before made stays selected, and would take
        // the next build.
        selection().setSelectionMode(kObjectMode);
        selection().clearSelection();
        const int shapesBefore = objects().shapes3D().count;
        const int steps = edits().undoCount();
        run(c.command);
        // Read after the tool has started and before the first click, so the difference at the end
        // comes from the points and the build alone.
        const int freeBefore = ObjectPool<Vertex>::freeCount();
        const Point3D corners[] = { Point3D(-2, -2, 0), Point3D(2, -2, 0), Point3D(2, 2, 0), Point3D(-2, 2, 0) };
        for (const Point3D& corner : corners)
            clickAt(corner);
        ASSERT_EQ(tools().activeTools().count, 1);
        // The cast is unchecked: it holds because the command above started one of the two point
        // tools and the assertion before it found no other tool active.
        AddPointsTool& tool = *static_cast<AddPointsTool*>(tools().activeTools()[0]);
        ASSERT_EQ(tool.placedPoints().count, 4);
        for (int i = 0; i < 4; ++i) {
            const Vertex* point = tool.placedPoints()[i];
            // Depth is left out by putting 0 in place of the point's own z. At 32 pixels a unit
            // the tolerance of 0.05 is 1.6 pixels, more than the rounding in clickAt can cost.
            EXPECT_POINT_NEAR(Point3D(point->x, point->y, 0), corners[i], 0.05f) << "point " << i;
        }
        controller().keyReturn();
        Shape* made = onlyNewShape(shapesBefore);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->faces.count, c.faces);
        EXPECT_EQ(made->edges.count, c.edges);
        EXPECT_EQ(edits().undoCount(), steps + 1) << "one undo step";
        // For an object with 4 vertices the pool is down by 4. Had the tool kept its own 4 points
        // as well, it would be down by 8.
        EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore - made->vertices.count)
            << "the object's own vertices left the pool, the tool's points came back";
        EXPECT_EQ(tool.placedPoints().count, 0);
        EXPECT_EQ(tools().activeTools()[0], &tool) << "the tool stays for the next one";
        // Return left the tool running, so it is ended here; the next case asserts that its own
        // tool is the only active one.
        controller().keyEscape();
    }
}

// Three clicks take three vertices from the pool, Undo gives back one and Escape the other two.
// The undo count must stand still throughout: points being placed are not edits yet.
TEST_F(AddPointsToolTest, ResetAndUndoWhilePlacingGiveEveryNewPointBackAndLeaveTheHistory)
{
    run(Command::PolygonTool);
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    const int steps = edits().undoCount();
    clickAt(Point3D(-2, -2, 0));
    clickAt(Point3D(2, -2, 0));
    clickAt(Point3D(2, 2, 0));
    run(Command::Undo);
    AddPointsTool& tool = tools().appendPolygonTool();
    EXPECT_EQ(tool.placedPoints().count, 2) << "Undo takes the last point back";
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore - 2);
    EXPECT_EQ(edits().undoCount(), steps);
    controller().keyEscape();
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore) << "Escape returns the rest";
    EXPECT_EQ(objects().shapes3D().count, 0);
}

TEST_F(AddPointsToolTest, ThreePointsThenTheFirstAgainCommitATriangleAtOnce)
{
    run(Command::PolygonTool);
    clickAt(Point3D(-2, -2, 0));
    clickAt(Point3D(2, -2, 0));
    clickAt(Point3D(0, 2, 0));
    // Projects to the same pixel as the first click, so it takes that point again and closes the
    // polygon without Return. The face has 3 corners, not 4: the repeated point is not added.
    clickAt(Point3D(-2, -2, 0));
    Shape* made = onlyNewShape(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->faces.count, 1);
    EXPECT_EQ(made->faces[0]->corners.count, 3);
}

// The reach is 8 pixels of the interface: on a scaled screen it covers as
// many drawable pixels more as the scale says.
TEST_F(AddPointsToolTest, ThePointsReachIsInPixelsOfTheInterfaceAtEveryScale)
{
    // At scale 2 the reach of 8 is 16 drawable pixels, so 6 (12 drawable) closes and 10 (20
    // drawable) does not. A reach counted in drawable pixels would fail the 6 at scale 2, and at
    // scale 1.5, where it is 9.
    const struct {
        float ratio;
        float interfacePixels;
        bool closes;
    } cases[] = { { 1, 6, true }, { 1, 10, false }, { 2, 6, true }, { 2, 10, false }, { 1.5f, 6, true },
        { 1.5f, 10, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.ratio << ", " << c.interfacePixels << " pixels away");
        controller().resize(GLTestContext::kWidth, GLTestContext::kHeight, c.ratio);
        const int before = objects().shapes3D().count;
        run(Command::PolygonTool);
        clickAt(Point3D(-2, -2, 0));
        clickAt(Point3D(2, -2, 0));
        clickAt(Point3D(0, 2, 0));
        // Interface pixels times the scale are drawable pixels, and unitsPerPixel turns those into
        // units: 6 at scale 2 is 12 pixels, or 0.375 units above the first corner. Both distances
        // keep 2 pixels clear of the limit, so rounding in clickAt cannot change the outcome.
        clickAt(Point3D(-2, -2 + c.interfacePixels * c.ratio * unitsPerPixel, 0));
        EXPECT_EQ(objects().shapes3D().count, before + (c.closes ? 1 : 0)) << "the first point again closes";
        EXPECT_EQ(tools().appendPolygonTool().placedPoints().count, c.closes ? 0 : 4);
        // Drops the four points of a case that did not close, before Undo is used on the shape of
        // one that did.
        controller().keyEscape();
        // The next case clicks where this one's corners were.
        if (objects().shapes3D().count > before)
            run(Command::Undo);
        ASSERT_EQ(objects().shapes3D().count, before);
    }
}

TEST_F(AddPointsToolTest, PickedVerticesOfTheSelectedCubeAndANewPointAddAFaceToItInOneUndoStep)
{
    Shape* cube = selectedCube();
    run(Command::PolygonTool);
    ASSERT_EQ(selection().selectionMode(), kVertexMode) << "the tool shows the object's vertices";
    controller().applicationManager().updateManagers();
    const int vertices = cube->vertices.count, faces = cube->faces.count;
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    const int steps = edits().undoCount();
    // Front view: the front face's top corners at y = 1, z = 1.
    clickAt(Point3D(-1, 1, 1));
    // Both clicks land on corners the cube already has, so the tool takes the cube's own vertices
    // and nothing from the pool.
    clickAt(Point3D(1, 1, 1));
    ASSERT_EQ(tools().appendPolygonTool().placedPoints().count, 2);
    EXPECT_TRUE(cube->vertices.contains(tools().appendPolygonTool().placedPoints()[0])) << "a picked vertex";
    // Well above the cube, where there is no vertex to pick, so this one is a new vertex. The
    // triangle therefore adds one face but only one vertex.
    clickAt(Point3D(0, 3, 1));
    controller().keyReturn();
    EXPECT_EQ(cube->faces.count, faces + 1);
    EXPECT_EQ(cube->vertices.count, vertices + 1) << "the new point joined the mesh";
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_EQ(objects().shapes3D().count, 1);
    // The tool is still active but holds no points after the build, so this Undo reaches the edit
    // history and takes the face and its new vertex out together.
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, faces);
    EXPECT_EQ(cube->vertices.count, vertices);
    controller().keyEscape();
    run(Command::Redo);
    EXPECT_EQ(cube->faces.count, faces + 1);
    run(Command::Undo);
    // A lower bound: the two picked vertices never came from the pool, so at most the one new
    // vertex may still be out.
    EXPECT_GE(ObjectPool<Vertex>::freeCount(), freeBefore - 1) << "only the undo record keeps the new point";
}

TEST_F(AddPointsToolTest, AppendPolygonWithFourSelectedVerticesBuildsOneFaceInOneUndoStep)
{
    Shape* cube = selectedCube();
    // Without its top face, the cube's four top corners in turn around it.
    selection().setSelectionMode(kFaceMode);
    // Found by its normal, since the order of the cube's faces is not something to rely on.
    // Deleting it leaves a square hole for the new face to fill.
    Face* top = nullptr;
    for (Face* face : cube->faces)
        if (face->normal.y > 0.9f)
            top = face;
    ASSERT_NE(top, nullptr);
    Array<Geometry*> topList;
    topList.append(top);
    selection().selectElements(topList);
    run(Command::Delete);
    ASSERT_EQ(cube->faces.count, 5);
    selection().setSelectionMode(kVertexMode);
    const Point3D corners[] = { Point3D(-1, 1, -1), Point3D(-1, 1, 1), Point3D(1, 1, 1), Point3D(1, 1, -1) };
    // The corners are the outer loop so that the list keeps their order around the hole. With the
    // loops swapped it would follow the mesh's vertex order, where neighbours in the list need not
    // share an edge.
    Array<Geometry*> inTurn;
    for (const Point3D& corner : corners)
        for (Vertex* vertex : cube->vertices)
            if (vertex->distanceTo(corner) < 1e-4f)
                inTurn.append(vertex);
    selection().selectElements(inTurn);
    ASSERT_EQ(selection().selectedVertices().count, 4);
    // Read after the deletion, so the one step counted below is the build. The Undo at the end
    // must likewise remove only the new face and leave 5, not bring the deleted one back.
    const int steps = edits().undoCount();
    run(Command::AppendPolygon);
    EXPECT_EQ(cube->faces.count, 6);
    EXPECT_EQ(cube->faces.last()->corners.count, 4);
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_EQ(tools().activeTools().count, 1);
    EXPECT_NE(tools().activeTools()[0], &tools().appendPolygonTool()) << "no tool starts";
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 5);
}

// Multi mode chosen while the tool holds the mode is refused until the
// tool ends; an undo under the tool must not bring it in either, or the
// redo after it would come back to another mode than the step left.
TEST_F(AddPointsToolTest, AnUndoUnderTheToolKeepsTheModeTheToolHolds)
{
    selectedCube();
    // Puts a step into the history for the Undo below to take back while the tool is running with
    // no points placed.
    run(Command::Triangulate);
    run(Command::AppendPolygon);
    run(Command::MultiSelectionMode);
    // Whichever mode the tool holds will do, as long as it is not multi mode; otherwise the
    // comparison after the Undo would prove nothing.
    const int held = selection().selectionMode();
    ASSERT_NE(held, kMultiMode);
    ASSERT_TRUE(tools().activeTools().contains(&tools().appendPolygonTool()));
    run(Command::Undo);
    EXPECT_EQ(selection().selectionMode(), held);
}

TEST_F(AddPointsToolTest, APressNearAnEarlierPointTakesItAgainOnlyWhereTheOptionsAllow)
{
    run(Command::EdgeTool);
    AddPointsTool& tool = tools().appendEdgesTool();
    // 0.1 units is 3.2 pixels: within reach of the second point.
    const Point3D presses[] = { Point3D(-2, 0, 0), Point3D(0, 0, 0), Point3D(2, 0, 0), Point3D(0, 0.1f, 0) };
    const struct {
        bool anyPoint;
        bool takenAgain;
    } cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anyPoint);
        // Setting the options also empties the placed points, so the second case starts from none
        // although the first left four and nothing ended the tool.
        tool.setOptions(c.anyPoint, true, true);
        EXPECT_EQ(tool.placedPoints().count, 0) << "the options start afresh";
        for (const Point3D& press : presses)
            clickAt(press);
        ASSERT_EQ(tool.placedPoints().count, 4);
        // Compares pointers: taking a point again means the same vertex, not another one close by.
        // With the option off, the fourth press gets a vertex of its own 0.1 above the second.
        EXPECT_EQ(tool.placedPoints()[3] == tool.placedPoints()[1], c.takenAgain);
    }
    // The first point again, without closing, is only placed again.
    tool.setOptions(false, true, false);
    clickAt(presses[0]);
    clickAt(presses[2]);
    clickAt(presses[0]);
    // Three places but two vertices. The first option is off here too, so taking the first point
    // again does not depend on it.
    ASSERT_EQ(tool.placedPoints().count, 3);
    EXPECT_EQ(tool.placedPoints()[2], tool.placedPoints()[0]);
    EXPECT_EQ(objects().shapes3D().count, 0);
    controller().keyEscape();
}

TEST_F(AddPointsToolTest, AHeldToolKeyReleasedBuildsWhatWasPlacedAndEndsTheTool)
{
    run(Command::PolygonTool);
    clickAt(Point3D(-2, -2, 0));
    clickAt(Point3D(2, -2, 0));
    clickAt(Point3D(0, 2, 0));
    // The same command number with the release phase, as when a held key is let go. Unlike Return,
    // which builds and keeps the tool, this builds and also ends it.
    controller().runCommand(commandNumber(Command::PolygonTool), String(), kPhaseReleaseHold, 0, 0);
    Shape* made = onlyNewShape(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->faces.count, 1);
    EXPECT_FALSE(tools().activeTools().contains(&tools().appendPolygonTool()));
}

} // namespace
