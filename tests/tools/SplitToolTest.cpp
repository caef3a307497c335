// The split tool in the front view, picking the cube's elements for real:
// a cut from a vertex to an edge, an edge point dropped back onto its end,
// a hole cut inside a face, the knife line, each undone to the exact mesh
// before it, and the vertex pool left as it was by the points no cut took.
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/Viewport.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/ShapeDescription.h"
#include "tools/SceneToolManager.h"

#include <cmath>
#include <string>

namespace {

// The front view, 32 pixels to the unit, looking at the cube's face at z = 1.
class SplitToolTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        // A pixel is 1/32 = 0.03125 of a unit, and half the pane's height in pixels times that is
        // the half height for the camera: a pane 640 pixels high would show 20 units. The scale
        // holds whatever size the pane has.
        pane().camera->setOrthoHalfHeight(0.03125f * float(pane().height) / 2);
        cube = scene->addCube();
        Array<Geometry*> object;
        object.append(cube);
        selection().setSelectionMode(kObjectMode);
        selection().selectElements(object);
        controller().applicationManager().updateManagers();
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    SplitTool& tool() { return tools().splitTool(); }
    bool toolActive() { return tools().activeTools().contains(&tool()); }
    Viewport& pane() { return *display().activeViewport(); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }
    void run(Command command) { controller().runCommand(commandNumber(command), String(), kPhaseDirect, 0, 0); }
    std::string mesh() const { return shape_description::describe(*cube); }
    Array<Shape*> justCube() const
    {
        Array<Shape*> list;
        list.append(cube);
        return list;
    }

    // The pixel the point shows at.
    struct Pixel {
        int x = 0, y = 0;
    };
    // Rounding to a whole pixel shifts a point by up to half a pixel on each axis, 1/64 or about
    // 0.016 of a unit, which is why coordinates that come from the pointer are compared with a
    // tolerance of 0.02 to 0.05. A failed projection is reported but does not stop the test.
    Pixel at(const Point3D& point)
    {
        Point3D window;
        EXPECT_TRUE(pane().project(point, window));
        return { int(std::lround(window.x)), int(std::lround(window.y)) };
    }
    void press(const Point3D& point)
    {
        const Pixel p = at(point);
        // The pointer arrives before the button goes down, as with a real mouse, so the press
        // finds the hover already at its place.
        controller().mouseHover(p.x, p.y);
        controller().mousePress(p.x, p.y, 0, 0);
    }
    void dragTo(const Point3D& point)
    {
        const Pixel p = at(point);
        controller().mouseDrag(p.x, p.y);
    }
    void release(const Point3D& point)
    {
        const Pixel p = at(point);
        controller().mouseRelease(p.x, p.y);
    }
    void clickAt(const Point3D& point)
    {
        press(point);
        release(point);
    }
    // Undo steps back through the states, newest first, and Redo forward
    // again; every state is matched exactly.
    void expectUndoAndRedoThrough(const std::vector<std::string>& states)
    {
        // The last state has to be the mesh as it stands now, and neighbouring states one undo
        // step apart. With { before, split, cut } the two Undos must give split and before, the
        // two Redos split and cut, so the mesh ends where it started.
        for (size_t i = states.size() - 1; i > 0; --i) {
            run(Command::Undo);
            EXPECT_EQ(mesh(), states[i - 1]) << "undo to state " << i - 1;
        }
        for (size_t i = 1; i < states.size(); ++i) {
            run(Command::Redo);
            EXPECT_EQ(mesh(), states[i]) << "redo to state " << i;
        }
    }

    Shape* cube = nullptr;
};

TEST_F(SplitToolTest, CutStartsItInMultiModeAndReturnWithoutPointsEndsIt)
{
    const int steps = edits().undoCount();
    run(Command::Cut);
    ASSERT_TRUE(toolActive()) << "Cut in object mode hands over to the split tool";
    EXPECT_EQ(selection().selectionMode(), kMultiMode);
    EXPECT_EQ(edits().undoCount(), steps + 1) << "Undo of the start ends the tool";
    controller().keyReturn();
    EXPECT_FALSE(toolActive());
    EXPECT_EQ(selection().selectionMode(), kObjectMode);

    selection().clearSelection();
    run(Command::Cut);
    EXPECT_FALSE(toolActive()) << "with no object there is nothing to cut";
    // Still one above the first count: the step of the first start outlived the tool, and the
    // refused Cut added none.
    EXPECT_EQ(edits().undoCount(), steps + 1);
}

TEST_F(SplitToolTest, AVertexThenAnEdgeSplitTheFaceBetweenThemAndThePathGoesOnFromTheEdgePoint)
{
    run(Command::Cut);
    // Taken after Cut, since starting the tool is an undo step too; the states and counts below
    // begin from there.
    const std::string before = mesh();
    const int steps = edits().undoCount();
    clickAt(Point3D(-1, 1, 1));
    ASSERT_EQ(tool().path().count, 1);
    EXPECT_EQ(tool().path()[0].vertex->distanceTo(Point3D(-1, 1, 1)), 0.0f) << "the front corner is picked";
    press(Point3D(0.5f, -1, 1));
    EXPECT_EQ(cube->vertices.count, 9) << "the edge takes a vertex at once";
    // Between press and release the edge is split but the face not yet cut. This middle state is
    // what the first Undo must return to.
    const std::string split = mesh();
    release(Point3D(0.5f, -1, 1));
    EXPECT_EQ(cube->faces.count, 7);
    // The cube's 12 edges gain one where the edge is split in two and one from the cut across the
    // face: 14.
    EXPECT_EQ(cube->edges.count, 14);
    EXPECT_EQ(edits().undoCount(), steps + 2) << "the edge split and the cut";
    ASSERT_EQ(tool().path().count, 1) << "the path goes on from its last point";
    const Vertex* edgePoint = tool().path()[0].vertex;
    // Only x comes from the rounded pointer position; y and z are fixed by the edge the vertex
    // lies on, so they are compared exactly.
    EXPECT_NEAR(edgePoint->x, 0.5f, 0.05f);
    EXPECT_EQ(edgePoint->y, -1.0f);
    EXPECT_EQ(edgePoint->z, 1.0f);
    expectUndoAndRedoThrough({ before, split, mesh() });
}

// The release that takes the inserted vertex out again is an undo step of
// its own: undoing it gives the mesh back as the drag left it.
TEST_F(SplitToolTest, AnEdgePointDraggedOntoItsEndIsTakenOutAndUndoBringsItBack)
{
    run(Command::Cut);
    const std::string before = mesh();
    const int steps = edits().undoCount();
    press(Point3D(0, -1, 1));
    // The edge ends at x = 1, so the pointer goes half a unit past it and the vertex has to stop
    // at the end. Until the release it still counts as a vertex of its own, the ninth.
    dragTo(Point3D(1.5f, -1, 1));
    ASSERT_EQ(cube->vertices.count, 9);
    const std::string dragged = mesh();
    release(Point3D(1.5f, -1, 1));
    EXPECT_EQ(cube->vertices.count, 8);
    EXPECT_EQ(cube->edges.count, 12);
    EXPECT_EQ(edits().undoCount(), steps + 2);
    ASSERT_EQ(tool().path().count, 1);
    EXPECT_EQ(tool().path()[0].vertex->distanceTo(Point3D(1, -1, 1)), 0.0f) << "the end took the point's place";
    // The distance alone would also hold for a vertex taken out at the same spot, so this checks
    // that the path holds one the cube still has.
    EXPECT_TRUE(cube->vertices.contains(tool().path()[0].vertex));
    expectUndoAndRedoThrough({ before, dragged, mesh() });
}

TEST_F(SplitToolTest, WithSymmetryTheMirrorPointFollowsAndGoesWithItOntoTheEnd)
{
    cube->setSymmetry(true);
    cube->refreshMirrorPairs();
    run(Command::Cut);
    const std::string before = mesh();
    press(Point3D(1, 0.3f, 1));
    ASSERT_EQ(cube->vertices.count, 10) << "the mirror edge is split too";
    const Vertex* point = tool().path()[0].vertex;
    ASSERT_NE(point->mirrorPartner, nullptr);
    EXPECT_EQ(point->mirrorPartner->x, -point->x);
    EXPECT_EQ(point->mirrorPartner->y, point->y);
    dragTo(Point3D(1, 1.5f, 1));
    EXPECT_EQ(point->mirrorPartner->y, 1.0f) << "the mirror point follows the drag";
    const std::string dragged = mesh();
    release(Point3D(1, 1.5f, 1));
    EXPECT_EQ(cube->vertices.count, 8);
    // The two mirrored points come in with one step and go out with another, so two Undos lead
    // from 8 vertices through 10 back to 8.
    expectUndoAndRedoThrough({ before, dragged, mesh() });
}

TEST_F(SplitToolTest, DeleteDropsTheLastPointButTheVertexInsertedIntoTheEdgeStays)
{
    run(Command::Cut);
    press(Point3D(0, -1, 1));
    ASSERT_EQ(tool().path().count, 1);
    // The button is still down here. Delete shortens the path alone, while the vertex has been
    // part of the mesh since the press.
    controller().keyDelete();
    EXPECT_EQ(tool().path().count, 0);
    EXPECT_EQ(cube->vertices.count, 9);
    EXPECT_TRUE(toolActive());
}

// An edit of another may take the path's vertices out of the mesh: a
// command run in the middle of a drag ends the path instead of cutting
// through what is gone.
TEST_F(SplitToolTest, AnEditOfAnotherEndsThePathInsteadOfCuttingThroughWhatWentOut)
{
    run(Command::Cut);
    clickAt(Point3D(-1, 1, 1));
    press(Point3D(0, -1, 1));
    ASSERT_EQ(tool().path().count, 2);
    Array<Vertex*> corner;
    // The corner is the path's first point, so deleting it leaves the path with a vertex the mesh
    // no longer has, in the middle of the drag.
    corner.append(tool().path()[0].vertex);
    controller().commandManager().editGeometry(
        justCube(), [&](Shape& shape, DroppedElements& dropped) { shape.deleteVertices(corner, &dropped); });
    // Counted after the deletion, which may change the faces itself, so that a later difference
    // would point to a cut.
    const int faces = cube->faces.count;
    run(Command::InvertSelection);
    EXPECT_EQ(tool().path().count, 0);
    EXPECT_EQ(cube->faces.count, faces) << "no cut";
    EXPECT_TRUE(toolActive());
}

TEST_F(SplitToolTest, ThreePointsInAFaceAndReturnCutATriangularHoleFilledByANewFace)
{
    run(Command::Cut);
    const std::string before = mesh();
    const int steps = edits().undoCount();
    const Point3D points[] = { Point3D(-0.5f, -0.3f, 1), Point3D(0.5f, -0.4f, 1), Point3D(0.1f, 0.5f, 1) };
    for (const Point3D& point : points)
        clickAt(point);
    ASSERT_EQ(tool().path().count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(tool().path()[i].vertex->distanceTo(points[i]), 0.05f) << "point " << i << " lies in the face";
    EXPECT_EQ(cube->vertices.count, 8) << "free points join the mesh only with the cut";
    controller().keyReturn();
    ASSERT_EQ(cube->faces.count, 7);
    EXPECT_EQ(cube->vertices.count, 11);
    EXPECT_EQ(cube->faces.last()->corners.count, 3);
    int holes = 0;
    // The holes are summed over the whole cube, so the test need not know which face was clicked,
    // and a second hole anywhere would show as well.
    for (const Face* face : cube->faces)
        holes += face->holes.count;
    EXPECT_EQ(holes, 1) << "the clicked face keeps the triangle as a hole";
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_TRUE(toolActive());
    expectUndoAndRedoThrough({ before, mesh() });
}

TEST_F(SplitToolTest, FreePointsThatNoCutTookGoBackToThePool)
{
    run(Command::Cut);
    // With F vertices free here, three clicks take the count to F - 3, Delete gives one back for F
    // - 2, and Return drops the last two for F again. The later click takes one more, which Undo
    // must return. A count below F at the end would mean a point was lost.
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    clickAt(Point3D(-0.5f, -0.5f, 1));
    clickAt(Point3D(0.5f, -0.5f, 1));
    clickAt(Point3D(0, 0.5f, 1));
    controller().keyDelete();
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore - 2) << "Delete gives the point back";
    controller().keyReturn();
    EXPECT_EQ(cube->faces.count, 6) << "two points make no hole";
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore);
    clickAt(Point3D(0.5f, 0.5f, 1));
    run(Command::Undo);
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore) << "Undo ends the path first";
}

TEST_F(SplitToolTest, AKnifeLineCutsEveryFaceTheSweptPlaneCrossesInOneStep)
{
    run(Command::Cut);
    const std::string before = mesh();
    const int steps = edits().undoCount();
    // The press is above the cube, off the mesh, which makes the drag a knife line and not a path
    // point. The plane at x = 0.25 crosses the four edges that run along x, giving 8 + 4 vertices,
    // and halves the front, back, top and bottom faces, giving 6 + 4 faces. The two sides at x =
    // -1 and x = 1 are not touched.
    press(Point3D(0.25f, 3, 1));
    dragTo(Point3D(0.25f, 0, 1));
    dragTo(Point3D(0.25f, -3, 1));
    release(Point3D(0.25f, -3, 1));
    EXPECT_EQ(cube->vertices.count, 12);
    EXPECT_EQ(cube->faces.count, 10);
    for (const Vertex* vertex : cube->vertices) {
        // The cube's own corners lie at x = -1 or 1 and are passed over, which leaves the four
        // vertices the knife made.
        if (std::fabs(std::fabs(vertex->x) - 1) > 1e-5f) {
            EXPECT_NEAR(vertex->x, 0.25f, 0.02f) << "the new vertices lie on the plane";
        }
    }
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_EQ(tool().path().count, 0);
    expectUndoAndRedoThrough({ before, mesh() });

    // A click off the mesh draws no line and leaves no step; the knife's
    // ends go back to the pool.
    const int stepsAfter = edits().undoCount();
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    clickAt(Point3D(3, 3, 1));
    EXPECT_EQ(edits().undoCount(), stepsAfter);
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore);
}

} // namespace
