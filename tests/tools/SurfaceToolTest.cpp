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
#include "support/ShapeDescription.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Most clicks below are given at z = 0. The front view looks along z, so depth does not change the
// pixel, and a point found at -1 got its depth from the plane and not from the click.
constexpr float kPlaneDepth = -1;

// The front view, 32 pixels to the unit, looking at the XY plane.
class SurfaceToolTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        // Half the pane's height in pixels times 1/32 of a unit, so distances in the tests turn
        // into pixels easily: 0.5 is 16 pixels, 0.25 is 8.
        pane().camera->setOrthoHalfHeight(0.03125f * float(pane().height) / 2);
        // The snapping mode is shared state outside the fixture, and the tool changes it. It is
        // set here so that the tests know what the tool has to put back.
        snappingMode = kNoSnapping;
    }
    void TearDown() override
    {
        // Some tests end with the tool still running, so surface snapping could otherwise carry
        // over into the next test.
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
        // On failure x and y keep the values they had, so the callers assert on the result before
        // using them.
        if (!pane().project(point, window))
            return false;
        x = int(std::lround(window.x));
        y = int(std::lround(window.y));
        return true;
    }
    void hoverAt(const Point3D& point)
    {
        int x = 0, y = 0;
        // A failed ASSERT leaves just this helper, not the test that called it; the test goes on
        // without the hover and is marked as failed.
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
        // Needs an empty selection, since that is what makes the tool add an object of its own.
        // The count is compared with the one before, so other objects may already be in the scene.
        const int shapesBefore = objects().shapes3D().count;
        run(Command::SurfaceTool);
        EXPECT_EQ(objects().shapes3D().count, shapesBefore + 1) << "an empty object to build into";
        return tool().createdObject();
    }
    // A square of four points over the plane, built by Return.
    void buildSquare(float left, float bottom, float side)
    {
        // The corners go round counterclockwise as seen in the view. buildSquare(-3, -1, 2) clicks
        // (-3, -1), (-1, -1), (-1, 1) and (-3, 1), so its right side lies at x = -1. The tool
        // keeps running after Return, and a second call builds into the same object.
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
        // Read before the tool starts, because starting it ghosts the plane; afterwards the
        // original mode could no longer be read from the shape.
        planeShading = plane->shadingMode();
        made = startOnEmptyObject();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // object without checking it again.
        ASSERT_NE(made, nullptr);
    }

    Shape* plane = nullptr;
    int planeShading = 0;
    Shape* made = nullptr;
};

// The object as a file would hold it, with its positions to the bit.
std::string exactly(const Shape& shape)
{
    // Vertices are written in the order the object holds them, so the same positions in another
    // order give a different text.
    std::string text = shape_description::describe(shape);
    for (const Vertex* vertex : shape.vertices)
        for (float coordinate : { vertex->x, vertex->y, vertex->z }) {
            char bits[16];
            snprintf(bits, sizeof bits, " %a", double(coordinate));
            text += bits;
        }
    return text;
}

// Pixels around a window point, counted by kind, over the pane's last frame.
struct OverlayPixels {
    int fill = 0;
    int point = 0;
    int total = 0;
};

OverlayPixels overlayPixelsAround(int x, int y, int half)
{
    // The square is 2 * half + 1 pixels wide: half 8 reads 289 pixels, half 3 reads 49. Pixels
    // come from the last frame drawn, so the caller has to paint first or it counts an older
    // picture.
    OverlayPixels counted;
    for (int py = y - half; py <= y + half; ++py)
        for (int px = x - half; px <= x + half; ++px) {
            const PixelRGBA p = GLTestContext::readPixel(px, py);
            // The preview's fill (0.2, 0.5, 0.2) and the points' (0.2, 0.9, 0.4).
            counted.fill += std::abs(p.r - 51) < 20 && std::abs(p.g - 128) < 20 && std::abs(p.b - 51) < 20;
            // The two kinds differ mainly in green, 128 against 230. With a tolerance below 20 the
            // ranges do not meet, so no pixel counts as both.
            counted.point += std::abs(p.r - 51) < 20 && std::abs(p.g - 230) < 20 && std::abs(p.b - 102) < 20;
            ++counted.total;
        }
    return counted;
}

TEST_F(SurfaceToolOverPlane, StartingSnapsToSurfacesGhostsTheOthersAndEndingPutsBothBack)
{
    EXPECT_EQ(snappingMode, kSurfaceSnapping);
    EXPECT_EQ(plane->shadingMode(), int(kShadeGhosted));
    EXPECT_EQ(selection().selectionMode(), kVertexMode);
    EXPECT_TRUE(made->isSelected());
    controller().keyEscape();
    // The mode set in SetUp, which was in force before the tool started, and not merely some
    // default.
    EXPECT_EQ(snappingMode, kNoSnapping);
    EXPECT_EQ(plane->shadingMode(), planeShading);
    EXPECT_FALSE(tools().activeTools().contains(&tool()));
}

TEST_F(SurfaceToolOverPlane, PointsPlacedOverAPlaneLandOnItAndReturnBuildsThemIntoTheToolsObject)
{
    // Counted after SetUp started the tool, so the step that added the empty object is already in
    // it. That is why the count must not grow when the first face is built.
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
    EXPECT_EQ(edits().undoCount(), steps) << "the face joins the step that made its object";
    EXPECT_EQ(tool().placedPoints().count, 0);
    // Return leaves the mode in which both edges and faces can be picked, which the strip tests
    // rely on when they click right after building a square.
    EXPECT_EQ(selection().selectionMode(), kMultiMode);
}

TEST_F(SurfaceToolOverPlane, ClicksAlongABorderEdgeLayAStripOfQuadsOnThePlaneOneUndoStepEach)
{
    buildSquare(-3, -1, 2);
    ASSERT_EQ(made->faces.count, 1);
    ASSERT_TRUE(made->isSelected()) << "the object stays selected for the strip";
    // The square belongs to the object's own step, so from here on each quad of the strip adds
    // one.
    const int steps = edits().undoCount();
    // The square's right side runs from (-1, -1) to (-1, 1).
    clickAt(Point3D(-1, 0, kPlaneDepth));
    ASSERT_NE(tool().stripBaseEdge(), nullptr) << "a click on a border edge starts a strip";
    EXPECT_EQ(tool().workingMode(), kEdgeMode);
    hoverAt(Point3D(1, 0, 0));
    ASSERT_EQ(tool().placedPoints().count, 4);
    // Points 0 and 1 are the ends of the base edge, points 2 and 3 the far side of the pending
    // quad. With the base at x = -1 and the pointer at x = 1 they should come to (1, -1) and (1,
    // 1).
    for (int i = 2; i < 4; ++i) {
        const Vertex* copy = tool().placedPoints()[i];
        EXPECT_NEAR(copy->x, 1, 0.05f) << "the new edge follows the pointer";
        EXPECT_NEAR(std::fabs(copy->y), 1, 0.05f) << "at the base edge's length";
        EXPECT_NEAR(copy->z, kPlaneDepth, 1e-4f) << "on the plane";
    }
    clickAt(Point3D(1, 0, 0));
    clickAt(Point3D(3, 0, 0));
    EXPECT_EQ(made->faces.count, 3);
    // The square has 4 vertices and each quad adds 2, since it shares its base edge with the face
    // before it: 4 + 2 + 2.
    EXPECT_EQ(made->vertices.count, 8);
    EXPECT_EQ(edits().undoCount(), steps + 2);
    for (const Face* face : made->faces)
        EXPECT_EQ(face->corners.count, 4);
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-4f);
    // After the last click the next quad is already pending, and its two far points are taken from
    // the pool. The other two are the base edge's own vertices, which belong to the mesh and must
    // not be freed with them.
    const int freeBefore = ObjectPool<Vertex>::freeCount();
    controller().keyReturn();
    EXPECT_EQ(made->faces.count, 3) << "Return drops the pending quad";
    EXPECT_EQ(ObjectPool<Vertex>::freeCount(), freeBefore + 2) << "and its two new points";
    controller().keyEscape();
    // The tool has ended by now, so these Undos go straight through the two quads, and the object
    // stays because its step, which holds the square, is not reached.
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
    // The middle half of the edge, 32 pixels long at this scale and clear of the corners, where
    // points might be drawn over it. The loop below runs from bottom to top, as window y grows
    // upwards.
    ASSERT_TRUE(windowPoint(Point3D(-1, -0.5f, kPlaneDepth), x, bottom));
    ASSERT_TRUE(windowPoint(Point3D(-1, 0.5f, kPlaneDepth), x, top));
    auto redAlongTheEdge = [&] {
        // Painted anew at each call, so that the count shows the tool's present state and not the
        // frame before the click or the Return.
        controller().paint();
        int red = 0;
        for (int y = bottom; y <= top; ++y)
            for (int dx = -2; dx <= 2; ++dx) {
                const PixelRGBA p = GLTestContext::readPixel(x + dx, y);
                red += p.r > 180 && p.g < 90 && p.b < 90;
            }
        return red;
    };
    // The baseline: without it, red that was there from the start could pass for the strip's edge.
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
    // Two separate squares, 8 vertices. The bridging quad has four corners that exist already, so
    // the count must stay at 8; copies laid on top of them would make it 10.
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
    // The positions are copied, not the pointers, because the drag moves the same vertices and
    // Undo is then compared with these values.
    std::vector<Point3D> before;
    for (const Vertex* vertex : made->vertices)
        before.push_back(*vertex);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(windowPoint(Point3D(-1, 0, kPlaneDepth), x0, y0));
    ASSERT_TRUE(windowPoint(Point3D(0, 0, kPlaneDepth), x1, y1));
    controller().mouseHover(x0, y0);
    controller().mousePress(x0, y0, 0, 0);
    // Two moves with the button down, the first halfway, so that a tool recording a step for each
    // move would fail the count below.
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
    // The tolerance is zero: Undo has to restore the stored coordinates, not compute them back
    // from the drag.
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
    // The test does not assume which of the four sides the tool chose. The square is centred on
    // the origin, so the direction from there to the side's middle points out of the face: a side
    // with its middle at (1, 0) gives (1, 0).
    const Point3D middle = Point3D(*base->vertex1).plus(*base->vertex2).scaled(0.5f);
    const Point3D outward = Point3D(middle.x, middle.y, 0).normalized();
    const int steps = edits().undoCount();
    int x = 0, y = 0;
    ASSERT_TRUE(windowPoint(middle.plus(outward), x, y));
    controller().mousePress(x, y, 0, 0);
    // Ten moves of a quarter unit, 8 pixels each, from 1.25 to 3.5 units outside the side. The
    // step is exact in binary, so the last value is reached without rounding.
    for (float out = 1.25f; out <= 3.5f; out += 0.25f) {
        ASSERT_TRUE(windowPoint(middle.plus(outward.scaled(out)), x, y));
        controller().mouseDrag(x, y);
    }
    controller().mouseRelease(x, y);
    EXPECT_GE(made->faces.count, 4) << "the press builds one quad, the drag a row after it";
    // How many quads the drag lays is left open, at least two after the press. The first square is
    // one of the faces but was built before the count was taken, hence the minus one.
    EXPECT_EQ(edits().undoCount(), steps + made->faces.count - 1) << "one step a quad";
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-4f);
    for (const Face* face : made->faces)
        EXPECT_EQ(face->corners.count, 4);
}

TEST_F(SurfaceToolOverPlane, AQuadJoinedToANeighbouringEdgeLetsTheDragMoveOnlyItsFreeEndAndUndoIsExact)
{
    buildSquare(-3, -1, 2);
    // A second square whose top side leaves the first one's lower right corner.
    buildSquare(-1, -3, 2);
    ASSERT_EQ(made->faces.count, 2);
    // The squares meet at (-1, -1), so the second one takes the first one's vertex there and adds
    // three: 4 + 3. The quad built later needs the two sides joined at this corner.
    ASSERT_EQ(made->vertices.count, 7) << "the squares share a corner";
    std::vector<std::string> states { exactly(*made) };
    const int steps = edits().undoCount();
    clickAt(Point3D(-1, 0, kPlaneDepth));
    ASSERT_NE(tool().stripBaseEdge(), nullptr);
    // Over the second square's top side: the new quad takes it in.
    int x = 0, y = 0;
    ASSERT_TRUE(windowPoint(Point3D(0, -1, 0), x, y));
    controller().mouseHover(x, y);
    controller().mousePress(x, y, 0, 0);
    ASSERT_EQ(made->faces.count, 3);
    // The quad uses both ends of its base edge at x = -1 and the joined side's far corner at (1,
    // -1). Just the corner at (1, 1) is new, so it is the one that can still move freely.
    EXPECT_EQ(made->vertices.count, 8) << "one new corner, the other is the joined edge's";
    states.push_back(exactly(*made));
    Vertex* freeEnd = tool().continuedVertex();
    ASSERT_NE(freeEnd, nullptr) << "the new edge's end away from the joined edge";
    EXPECT_POINT_NEAR(*freeEnd, Point3D(1, 1, kPlaneDepth), 0.05f);
    // Copied while the button is still down, before any drag. After the press the base edge is the
    // new quad's far side, so its other end is the corner shared with the second square.
    const Point3D fixedEnd = *tool().stripBaseEdge()->otherVertex(freeEnd);
    // From index 2 on, as the first two points are the ends of the base edge and one of them is
    // about to be dragged.
    std::vector<Point3D> pending;
    for (int i = 2; i < tool().placedPoints().count; ++i)
        pending.push_back(*tool().placedPoints()[i]);

    controller().paint();
    int freeX = 0, freeY = 0;
    ASSERT_TRUE(windowPoint(*freeEnd, freeX, freeY));
    EXPECT_GT(overlayPixelsAround(freeX, freeY, 3).point, 0) << "the free end shows as a point";
    // The spot is halfway between the press at x = 0 and the free end at x = 1, and 16 pixels or
    // half a unit below the free end: about (0.5, 0.5), inside the new quad. No preview fill may
    // be drawn there during the drag.
    EXPECT_EQ(overlayPixelsAround((x + freeX) / 2, freeY - 16, 8).fill, 0) << "and nothing else of the strip";

    for (const Point3D& to : { Point3D(1.2f, 1.4f, 0), Point3D(1.5f, 2, 0) }) {
        ASSERT_TRUE(windowPoint(to, x, y));
        controller().mouseDrag(x, y);
    }
    EXPECT_POINT_NEAR(*freeEnd, Point3D(1.5f, 2, kPlaneDepth), 0.05f) << "the free end follows the drag";
    EXPECT_POINT_NEAR(*tool().stripBaseEdge()->otherVertex(freeEnd), fixedEnd, 0.0f) << "the joined end stays";
    for (int i = 2; i < tool().placedPoints().count; ++i)
        EXPECT_POINT_NEAR(*tool().placedPoints()[i], pending[size_t(i - 2)], 0.0f) << "the pending edge stays";
    controller().mouseRelease(x, y);
    EXPECT_EQ(tool().continuedVertex(), nullptr) << "the release ends it";
    EXPECT_EQ(made->faces.count, 3) << "the drag built nothing";
    EXPECT_EQ(edits().undoCount(), steps + 2) << "the quad and the move, a step each";
    states.push_back(exactly(*made));

    // Drops the strip before the history is walked. The loop then compares first and undoes after:
    // state 2, Undo, state 1, Undo, state 0, with no Undo beyond the quad itself.
    controller().keyReturn();
    for (int i = 2; i >= 0; --i) {
        EXPECT_EQ(exactly(*made), states[size_t(i)]) << "state " << i;
        if (i > 0)
            run(Command::Undo);
    }
    for (size_t i = 1; i < states.size(); ++i) {
        run(Command::Redo);
        EXPECT_EQ(exactly(*made), states[i]) << "redone state " << i;
    }
}

TEST_F(SurfaceToolTest, AFreeEndDraggedOntoASurfaceLeavesItsObjectUpToDate)
{
    // The plane only to the right, so the squares and the joined quad lie
    // in front of it and the free end snaps back onto it at the drag's end.
    Shape* plane = addGridShape(objects(), 4, 8, kPlaneDepth);
    for (Vertex* vertex : plane->vertices)
        vertex->setCoordinates(vertex->x + 5.5f, vertex->y, vertex->z);
    // The vertices were moved directly, so the normals are renewed before the managers are brought
    // up to date.
    plane->renewNormals();
    controller().applicationManager().updateManagers();
    Shape* made = startOnEmptyObject();
    ASSERT_NE(made, nullptr);
    buildSquare(-3, -1, 2);
    buildSquare(-1, -3, 2);
    ASSERT_EQ(made->vertices.count, 7);
    // Nothing lies behind the squares here, so their depth is not the plane's; it is read from the
    // object itself.
    clickAt(Point3D(-1, 0, made->vertices[0]->z));
    int x = 0, y = 0;
    ASSERT_TRUE(windowPoint(Point3D(0, -1, 0), x, y));
    controller().mouseHover(x, y);
    controller().mousePress(x, y, 0, 0);
    Vertex* freeEnd = tool().continuedVertex();
    ASSERT_NE(freeEnd, nullptr);
    const float before = freeEnd->z;
    // Makes sure the snap has a real distance to cover. If the quad were on the plane already, the
    // checks below would pass without any snap.
    ASSERT_GT(before, kPlaneDepth + 0.5f) << "the quad lies in front of the plane";
    for (const Point3D& to : { Point3D(2, 1.5f, 0), Point3D(3, 2, 0) }) {
        ASSERT_TRUE(windowPoint(to, x, y));
        controller().mouseDrag(x, y);
    }
    controller().mouseRelease(x, y);
    EXPECT_NEAR(freeEnd->z, kPlaneDepth, 1e-4f) << "snapped onto the plane";
    for (Face* face : made->faces) {
        if (face->cornerIndexOfVertex(freeEnd) < 0)
            continue;
        // Moving one corner back in depth bends the quad, so its stored normal goes stale unless
        // it is renewed. It is compared with one computed from the corners as they are now; faces
        // without the moved vertex are passed over.
        EXPECT_POINT_NEAR(face->normal, face->polygonNormal(), 1e-5f) << "the normal of the moved quad";
    }
}

TEST_F(SurfaceToolOverPlane, InFaceModeAHoveredBorderEdgeOfTheFaceBecomesTheEdgeTheStripGoesOnFrom)
{
    buildSquare(-1, -1, 2);
    clickAt(Point3D(0, 0, kPlaneDepth));
    ASSERT_EQ(tool().workingMode(), kFaceMode);
    Edge* first = tool().stripBaseEdge();
    ASSERT_NE(first, nullptr);
    const Point3D firstMiddle = Point3D(*first->vertex1).plus(*first->vertex2).scaled(0.5f);
    // The side across the square from the one the strip started on.
    Edge* across = nullptr;
    // In a square the opposite side is the one edge that shares no vertex with the first, and the
    // object has no other faces yet.
    for (Edge* edge : made->edges)
        if (!edge->hasVertex(first->vertex1) && !edge->hasVertex(first->vertex2))
            across = edge;
    ASSERT_NE(across, nullptr);
    const Point3D acrossMiddle = Point3D(*across->vertex1).plus(*across->vertex2).scaled(0.5f);
    hoverAt(acrossMiddle);
    ASSERT_EQ(tool().stripBaseEdge(), across);
    const Array<Vertex*>& points = tool().placedPoints();
    ASSERT_EQ(points.count, 4);
    ASSERT_EQ(tool().previewFace().corners.count, 4);
    // The same vertices are expected, not equal positions, so that moving a placed point moves the
    // preview's corner with it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tool().previewFace().corners[i].vertex, points[i]) << "the preview's corner " << i;
    EXPECT_EQ(points[0], across->vertex1);
    EXPECT_EQ(points[1], across->vertex2);

    // Away from the square past that side: the quad is built on it.
    const Point3D outward = acrossMiddle.minus(firstMiddle).normalized();
    // One unit past the hovered side. If the middles are (-1, 0) and (1, 0), outward is (1, 0) and
    // the click lands at (2, 0), away from the side the strip started on.
    clickAt(Point3D(acrossMiddle.x, acrossMiddle.y, 0).plus(Point3D(outward.x, outward.y, 0)));
    ASSERT_EQ(made->faces.count, 2);
    EXPECT_EQ(across->faces.count, 2) << "the hovered side is shared by the new quad";
    EXPECT_EQ(first->faces.count, 1) << "the side the strip started on is left alone";
    for (const Vertex* vertex : made->vertices)
        EXPECT_NEAR(vertex->z, kPlaneDepth, 1e-4f);
}

TEST_F(SurfaceToolOverPlane, ThePendingQuadShowsAsAStippledPreviewWhoseCornersAreThePoints)
{
    buildSquare(-3, -1, 2);
    clickAt(Point3D(-1, 0, kPlaneDepth));
    hoverAt(Point3D(1, 0, 0));
    ASSERT_EQ(tool().placedPoints().count, 4);
    ASSERT_EQ(tool().previewFace().corners.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tool().previewFace().corners[i].vertex, tool().placedPoints()[i]);
    // The pending quad reaches from x = -1 to x = 1, so the origin is its middle and the 17 by 17
    // pixels around it lie well within its fill.
    int x = 0, y = 0;
    ASSERT_TRUE(windowPoint(Point3D(0, 0, kPlaneDepth), x, y));
    controller().paint();
    const OverlayPixels pending = overlayPixelsAround(x, y, 8);
    // Of 289 pixels more than 72 and fewer than 216 must have the fill's colour: none would mean
    // no preview, nearly all of them a solid fill without the stipple.
    EXPECT_GT(pending.fill, pending.total / 4) << "the quad being built is filled";
    EXPECT_LT(pending.fill, pending.total * 3 / 4) << "through the stipple";
    controller().keyReturn();
    EXPECT_EQ(tool().previewFace().corners.count, 0);
    controller().paint();
    EXPECT_EQ(overlayPixelsAround(x, y, 8).fill, 0) << "Return drops it";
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
    // The largest distance of a vertex from their average, so facets, which lie between vertices,
    // are expected at this distance or a little less.
    float radius = 0;
    for (const Vertex* vertex : sphere->vertices)
        radius = std::max(radius, vertex->distanceTo(centre));
    run(Command::Deselect);
    selection().setSelectionMode(kObjectMode);
    selection().clearSelection();
    startOnEmptyObject();
    // The first two points are about 0.71 of the radius from the centre in the view and the third
    // 0.5, so the clicks fall on the sphere. Left at the centre's depth, the points would fail the
    // lower limit of 0.9 below.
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
    ASSERT_NE(startOnEmptyObject(), nullptr);
    controller().keyEscape();
    EXPECT_EQ(objects().shapes3D().count, 1) << "the empty object is gone";
    EXPECT_EQ(edits().undoCount(), steps) << "with its add step";
    // A step left for Redo would bring back the empty object the tool has just taken away.
    EXPECT_EQ(edits().redoCount(), 0) << "nothing left to redo on it";
    // The next step in the history is the one that added the cube, which shows that nothing of the
    // tool's object is left in between.
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0) << "Undo goes on with the cube";
    run(Command::Redo);
    EXPECT_EQ(objects().shapes3D().count, 1);
}

// Four points over a sphere built into the tool's own object: the object
// and its first face are one step, whether Undo comes under the tool or
// after it ended, and Redo brings both back as they were.
TEST_F(SurfaceToolTest, OneUndoTakesTheToolsObjectWithItsFirstFaceAndRedoBringsBoth)
{
    run(Command::Sphere);
    const Shape* sphere = objects().shapes3D()[0];
    Point3D centre;
    for (const Vertex* vertex : sphere->vertices)
        centre = centre.plus(*vertex);
    centre = centre.scaled(1.0f / float(sphere->vertices.count));
    // Well inside the sphere's outline in the front view.
    const float half = 0.3f * sphere->vertices[0]->distanceTo(centre);
    // Both passes expect the same result. They differ in whether the tool is still running, and so
    // still refers to its object, when Undo takes that object out of the scene.
    for (bool endedFirst : { true, false }) {
        SCOPED_TRACE(endedFirst ? "undone after the tool ended" : "undone under the tool");
        selection().setSelectionMode(kObjectMode);
        selection().clearSelection();
        const int steps = edits().undoCount();
        Shape* made = startOnEmptyObject();
        ASSERT_NE(made, nullptr);
        buildSquare(centre.x - half, centre.y - half, 2 * half);
        ASSERT_EQ(made->faces.count, 1);
        EXPECT_EQ(edits().undoCount(), steps + 1) << "one step for the object and its face";
        const std::string built = exactly(*made);
        if (endedFirst)
            controller().keyEscape();
        run(Command::Undo);
        // Ends the tool in the second pass. It must not remove a step or an object again, as Undo
        // has already taken them out.
        controller().keyEscape();
        EXPECT_EQ(objects().shapes3D().count, 1) << "only the sphere is left";
        EXPECT_EQ(edits().undoCount(), steps);
        run(Command::Redo);
        ASSERT_EQ(objects().shapes3D().count, 2);
        // The same object has to return, not a copy, so the pointer kept from before the Undo
        // stays usable.
        EXPECT_EQ(objects().shapes3D()[1], made);
        EXPECT_EQ(exactly(*made), built);
        // Leaves the sphere alone in the scene, as the next pass expects to find it.
        run(Command::Undo);
        EXPECT_EQ(objects().shapes3D().count, 1);
    }
}

TEST_F(SurfaceToolTest, AnObjectWhoseAddStepWasUndoneUnderTheToolStaysTheHistorys)
{
    ASSERT_NE(startOnEmptyObject(), nullptr);
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0) << "Undo took the empty object out";
    // The tool's object is empty here too, but it is already out of the scene and its step waits
    // for Redo. Ending the tool must therefore leave it alone, or the Redo below would have
    // nothing to bring back.
    controller().keyEscape();
    run(Command::Redo);
    EXPECT_EQ(objects().shapes3D().count, 1) << "the history still holds it";
    run(Command::Undo);
    EXPECT_EQ(objects().shapes3D().count, 0);
}

} // namespace
