// The surface tool in the front view over a plane and a sphere: points and
// strips of quads laid on the other object's surface, each build one undo
// step, and the empty object the tool made going again when nothing was
// built, with the history sound afterwards.
#include "core/Edge.h"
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
#include "support/GridShapes.h"
#include "support/PointExpect.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kPlaneDepth = -1;

// The front view, 32 pixels to the unit, looking at the XY plane.
class SurfaceToolTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        pane().camera->setOrthoHalfHeight(0.03125f * float(pane().height) / 2);
        snappingMode = kNoSnapping;
    }
    void TearDown() override
    {
        snappingMode = kNoSnapping;
        DisplaySceneTest::TearDown();
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    SurfaceTool& tool() { return tools().surfaceTool(); }
    Viewport& pane() { return *display().activeViewport(); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }
    void run(Command command) { controller().runCommand(commandNumber(command), String(), kPhaseDirect, 0, 0); }
    bool windowPoint(const Point3D& point, int& x, int& y)
    {
        Point3D window;
        if (!pane().project(point, window))
            return false;
        x = int(std::lround(window.x));
        y = int(std::lround(window.y));
        return true;
    }
    void hoverAt(const Point3D& point)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(windowPoint(point, x, y));
        controller().mouseHover(x, y);
    }
    void clickAt(const Point3D& point)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(windowPoint(point, x, y));
        controller().mouseHover(x, y);
        controller().mousePress(x, y, 0, 0);
        controller().mouseRelease(x, y);
    }
    // Starts the tool with nothing selected, so it makes its own object.
    Shape* startOnEmptyObject()
    {
        const int shapesBefore = objects().shapes3D().count;
        run(Command::SurfaceTool);
        EXPECT_EQ(objects().shapes3D().count, shapesBefore + 1) << "an empty object to build into";
        return tool().createdObject();
    }
    // A square of four points over the plane, built by Return.
    void buildSquare(float left, float bottom, float side)
    {
        const Point3D corners[] = { Point3D(left, bottom, 0), Point3D(left + side, bottom, 0),
            Point3D(left + side, bottom + side, 0), Point3D(left, bottom + side, 0) };
        for (const Point3D& corner : corners)
            clickAt(corner);
        controller().keyReturn();
    }
};

// A plane behind the XY plane, and the tool started with nothing selected.
class SurfaceToolOverPlane : public SurfaceToolTest {
protected:
    void SetUp() override
    {
        SurfaceToolTest::SetUp();
        plane = addGridShape(objects(), 4, 8, kPlaneDepth);
        controller().applicationManager().updateManagers();
        planeShading = plane->shadingMode();
        made = startOnEmptyObject();
        ASSERT_NE(made, nullptr);
    }

    Shape* plane = nullptr;
    int planeShading = 0;
    Shape* made = nullptr;
};

TEST_F(SurfaceToolOverPlane, StartingSnapsToSurfacesGhostsTheOthersAndEndingPutsBothBack)
{
    EXPECT_EQ(snappingMode, kSurfaceSnapping);
    EXPECT_EQ(plane->shadingMode(), int(kShadeGhosted));
    EXPECT_EQ(selection().selectionMode(), kVertexMode);
    EXPECT_TRUE(made->isSelected());
    controller().keyEscape();
    EXPECT_EQ(snappingMode, kNoSnapping);
    EXPECT_EQ(plane->shadingMode(), planeShading);
    EXPECT_FALSE(tools().activeTools().contains(&tool()));
}

TEST_F(SurfaceToolOverPlane, PointsPlacedOverAPlaneLandOnItAndReturnBuildsThemIntoTheToolsObject)
{
    const int steps = edits().undoCount();
    const Point3D corners[] = { Point3D(-1, -1, 0), Point3D(1, -1, 0), Point3D(1, 1, 0), Point3D(-1, 1, 0) };
    for (const Point3D& corner : corners)
        clickAt(corner);
    ASSERT_EQ(tool().placedPoints().count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(tool().placedPoints()[i]->z, kPlaneDepth, 1e-4f) << "point " << i << " on the plane";
    controller().keyReturn();
    ASSERT_EQ(made->faces.count, 1);
    EXPECT_EQ(made->faces[0]->corners.count, 4);
    EXPECT_EQ(edits().undoCount(), steps + 1) << "one undo step";
    EXPECT_EQ(tool().placedPoints().count, 0);
    EXPECT_EQ(selection().selectionMode(), kMultiMode);
}

TEST_F(SurfaceToolOverPlane, ClicksAlongABorderEdgeLayAStripOfQuadsOnThePlaneOneUndoStepEach)
{
    buildSquare(-3, -1, 2);
    ASSERT_EQ(made->faces.count, 1);
    ASSERT_TRUE(made->isSelected()) << "the object stays selected for the strip";
    const int steps = edits().undoCount();
    // The square's right side runs from (-1, -1) to (-1, 1).
    clickAt(Point3D(-1, 0, kPlaneDepth));
    ASSERT_NE(tool().stripBaseEdge(), nullptr) << "a click on a border edge starts a strip";
    EXPECT_EQ(tool().workingMode(), kEdgeMode);
    hoverAt(Point3D(1, 0, 0));
    ASSERT_EQ(tool().placedPoints().count, 4);
    for (int i = 2; i < 4; ++i) {
        const Vertex* copy = tool().placedPoints()[i];
        EXPECT_NEAR(copy->x, 1, 0.05f) << "the new edge follows the pointer";
        EXPECT_NEAR(std::fabs(copy->y), 1, 0.05f) << "at the base edge's length";
        EXPECT_NEAR(copy->z, kPlaneDepth, 1e-4f) << "on the plane";
    }
    clickAt(Point3D(1, 0, 0));
    clickAt(Point3D(3, 0, 0));
    EXPECT_EQ(made->faces.count, 3);
    EXPECT_EQ(made->vertices.count, 8);
    EXPECT_EQ(edits().undoCount(), steps + 2);
    for (const Face* face : made->faces)
        EXPECT_EQ(face->corners.count, 4);
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-4f);
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    controller().keyReturn();
    EXPECT_EQ(made->faces.count, 3) << "Return drops the pending quad";
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore + 2) << "and its two new points";
    controller().keyEscape();
    run(Command::Undo);
    EXPECT_EQ(made->faces.count, 2);
    run(Command::Undo);
    EXPECT_EQ(made->faces.count, 1);
    run(Command::Redo);
    run(Command::Redo);
    EXPECT_EQ(made->faces.count, 3);
}

TEST_F(SurfaceToolOverPlane, TheStripsBaseEdgeShowsInRedWhileTheStripLasts)
{
    buildSquare(-3, -1, 2);
    int x = 0, bottom = 0, top = 0;
    ASSERT_TRUE(windowPoint(Point3D(-1, -0.5f, kPlaneDepth), x, bottom));
    ASSERT_TRUE(windowPoint(Point3D(-1, 0.5f, kPlaneDepth), x, top));
    auto redAlongTheEdge = [&] {
        controller().paint();
        int red = 0;
        for (int y = bottom; y <= top; ++y)
            for (int dx = -2; dx <= 2; ++dx) {
                const PixelRGBA p = GLTestContext::readPixel(x + dx, y);
                red += p.r > 180 && p.g < 90 && p.b < 90;
            }
        return red;
    };
    EXPECT_EQ(redAlongTheEdge(), 0) << "before the strip";
    clickAt(Point3D(-1, 0, kPlaneDepth));
    hoverAt(Point3D(1, 0, 0));
    ASSERT_NE(tool().stripBaseEdge(), nullptr);
    EXPECT_GT(redAlongTheEdge(), 20) << "the base edge, while the strip lasts";
    controller().keyReturn();
    EXPECT_EQ(redAlongTheEdge(), 0) << "Return drops the strip";
}

TEST_F(SurfaceToolOverPlane, AHoverOverAnUnconnectedBorderEdgeLaysTheNewEdgeOnIt)
{
    buildSquare(-3, -1, 2);
    buildSquare(1, -1, 2);
    ASSERT_EQ(made->faces.count, 2);
    const int vertices = made->vertices.count;
    clickAt(Point3D(-1, 0, kPlaneDepth));
    ASSERT_NE(tool().stripBaseEdge(), nullptr);
    // The second square's left side, from (1, -1) to (1, 1).
    clickAt(Point3D(1, 0, kPlaneDepth));
    EXPECT_EQ(made->faces.count, 3) << "the gap between the squares is bridged";
    EXPECT_EQ(made->vertices.count, vertices) << "through their own corners";
}

TEST_F(SurfaceToolOverPlane, DraggingABorderEdgeMovesItAsOneStepAndItsReleaseStartsAStripFromIt)
{
    buildSquare(-3, -1, 2);
    const int steps = edits().undoCount();
    std::vector<Point3D> before;
    for (const Vertex* vertex : made->vertices)
        before.push_back(*vertex);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(windowPoint(Point3D(-1, 0, kPlaneDepth), x0, y0));
    ASSERT_TRUE(windowPoint(Point3D(0, 0, kPlaneDepth), x1, y1));
    controller().mouseHover(x0, y0);
    controller().mousePress(x0, y0, 0, 0);
    controller().mouseDrag((x0 + x1) / 2, y0);
    controller().mouseDrag(x1, y1);
    controller().mouseRelease(x1, y1);
    EXPECT_EQ(edits().undoCount(), steps + 1) << "the drag is one step";
    ASSERT_NE(tool().stripBaseEdge(), nullptr);
    for (const Vertex* end : { tool().stripBaseEdge()->vertex1, tool().stripBaseEdge()->vertex2 }) {
        EXPECT_NEAR(end->x, 0, 0.05f) << "the edge went with the pointer";
        EXPECT_NEAR(end->z, kPlaneDepth, 1e-4f) << "on the plane";
    }
    run(Command::Undo);
    ASSERT_EQ(made->vertices.count, int(before.size()));
    for (int i = 0; i < made->vertices.count; ++i)
        EXPECT_POINT_NEAR(*made->vertices[i], before[size_t(i)], 0.0f) << "Undo puts vertex " << i << " back exactly";
    EXPECT_EQ(tool().placedPoints().count, 0) << "and drops the strip";
}

TEST_F(SurfaceToolOverPlane, InFaceModeADragAwayFromAClickedFaceLaysARowOfQuadsOnThePlane)
{
    buildSquare(-1, -1, 2);
    clickAt(Point3D(0, 0, kPlaneDepth));
    EXPECT_EQ(tool().workingMode(), kFaceMode);
    const Edge* base = tool().stripBaseEdge();
    ASSERT_NE(base, nullptr) << "the clicked face's border edge starts the strip";
    const Point3D middle = Point3D(*base->vertex1).plus(*base->vertex2).scaled(0.5f);
    const Point3D outward = Point3D(middle.x, middle.y, 0).normalized();
    const int steps = edits().undoCount();
    int x = 0, y = 0;
    ASSERT_TRUE(windowPoint(middle.plus(outward), x, y));
    controller().mousePress(x, y, 0, 0);
    for (float out = 1.25f; out <= 3.5f; out += 0.25f) {
        ASSERT_TRUE(windowPoint(middle.plus(outward.scaled(out)), x, y));
        controller().mouseDrag(x, y);
    }
    controller().mouseRelease(x, y);
    EXPECT_GE(made->faces.count, 4) << "the press builds one quad, the drag a row after it";
    EXPECT_EQ(edits().undoCount(), steps + made->faces.count - 1) << "one step a quad";
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-4f);
    for (const Face* face : made->faces)
        EXPECT_EQ(face->corners.count, 4);
}

TEST_F(SurfaceToolTest, PointsOverASphereLandOnItsFacets)
{
    run(Command::Sphere);
    ASSERT_EQ(objects().shapes3D().count, 1);
    Shape* sphere = objects().shapes3D()[0];
    Point3D centre;
    for (const Vertex* vertex : sphere->vertices)
        centre = centre.plus(*vertex);
    centre = centre.scaled(1.0f / float(sphere->vertices.count));
    float radius = 0;
    for (const Vertex* vertex : sphere->vertices)
        radius = std::max(radius, vertex->distanceTo(centre));
    run(Command::Deselect);
    selection().setSelectionMode(kObjectMode);
    selection().clearSelection();
    startOnEmptyObject();
    const Point3D over[] = { centre.plus(Point3D(-radius / 2, -radius / 2, 0)),
        centre.plus(Point3D(radius / 2, -radius / 2, 0)), centre.plus(Point3D(0, radius / 2, 0)) };
    for (const Point3D& point : over)
        clickAt(point);
    ASSERT_EQ(tool().placedPoints().count, 3);
    for (const Vertex* point : tool().placedPoints()) {
        const float distance = point->distanceTo(centre);
        EXPECT_LE(distance, radius * 1.001f) << "not outside the sphere";
        EXPECT_GE(distance, radius * 0.9f) << "on a facet, not at the depth it was placed";
        EXPECT_GT(point->z, centre.z) << "on the side facing the view";
    }
}

TEST_F(SurfaceToolTest, EndingWithoutBuildingTakesBackTheEmptyObjectAndUndoStaysSound)
{
    run(Command::Cube);
    ASSERT_EQ(objects().shapes3D().count, 1);
    selection().setSelectionMode(kObjectMode);
    selection().clearSelection();
    const int steps = edits().undoCount();
    const int shapes = objects().shapes3D().count;
    const struct {
        const char* name;
        bool buildAndUndo;
    } cases[] = { { "nothing built", false }, { "a polygon built and undone", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startOnEmptyObject(), nullptr);
        if (c.buildAndUndo) {
            buildSquare(-3, -3, 2);
            ASSERT_EQ(tool().createdObject()->faces.count, 1);
            run(Command::Undo);
        }
        controller().keyEscape();
        EXPECT_EQ(objects().shapes3D().count, shapes) << "the empty object is gone";
        EXPECT_EQ(edits().undoCount(), steps) << "with its add step";
        EXPECT_EQ(edits().redoCount(), 0) << "nothing left to redo on it";
    }
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0) << "Undo goes on with the cube";
    run(Command::Redo);
    EXPECT_EQ(objects().shapes3D().count, 1);
}

TEST_F(SurfaceToolTest, AnObjectWhoseAddStepWasUndoneUnderTheToolStaysTheHistorys)
{
    ASSERT_NE(startOnEmptyObject(), nullptr);
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0) << "Undo took the empty object out";
    controller().keyEscape();
    run(Command::Redo);
    EXPECT_EQ(objects().shapes3D().count, 1) << "the history still holds it";
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0);
}

} // namespace
