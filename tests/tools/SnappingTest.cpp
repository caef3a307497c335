// Snapping what the manipulators move: the grid target, grid snapping
// through the tool manager at a known pixel size, and component, axis and
// surface snapping against a second cube in the front view.
#include "tools/Snapping.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/Viewport.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/PointExpect.h"
#include "support/RecordingTool.h"
#include "tools/SceneToolManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// With lines at whole units, x is 0.02 from 1 and z is 0.03 from 0, both within 0.05, while y lies
// midway between two lines and has nothing to snap to.
const Point3D kOffGrid(0.98f, 2.5f, -0.03f);

TEST(GridSnapTarget, SnapsEachAxisWithinTheRadiusOrTheNearestAlongTheDirection)
{
    // A zero direction treats each axis on its own; any other direction restricts the move to that
    // line and need not have unit length. In the diagonal case the plane x = 1 is 0.03 away in x
    // and y = 0 is 0.01 away in y, so the point slides back by 0.01 in both to (0.96, 0, 0.3). A
    // spacing of 0 reports success with the origin unchanged.
    const struct {
        const char* name;
        Point3D origin;
        Point3D direction;
        float spacing;
        bool snapped;
        Point3D target;
    } cases[] = {
        { "free handle", kOffGrid, Point3D(), 1, true, Point3D(1, 2.5f, 0) },
        { "along X", kOffGrid, Point3D(3, 0, 0), 1, true, Point3D(1, 2.5f, -0.03f) },
        { "along Y: no line near", kOffGrid, Point3D(0, 1, 0), 1, false, kOffGrid },
        { "negative side", Point3D(-1.97f, -0.5f, 0.01f), Point3D(), 1, true, Point3D(-2, -0.5f, 0) },
        { "half spacing", Point3D(0.52f, 0.26f, 0), Point3D(), 0.5f, true, Point3D(0.5f, 0.26f, 0) },
        { "diagonal meets the nearer plane", Point3D(0.97f, 0.01f, 0.3f), Point3D(1, 1, 0), 1, true,
            Point3D(0.96f, 0, 0.3f) },
        { "no spacing", kOffGrid, Point3D(), 0, true, kOffGrid },
    };
    for (const auto& c : cases) {
        Point3D target;
        EXPECT_EQ(gridSnapTarget(c.origin, c.direction, c.spacing, 0.05f, target), c.snapped) << c.name;
        // The target listed for a case that does not snap is not compared.
        if (c.snapped) {
            EXPECT_POINT_NEAR(target, c.target) << c.name;
        }
    }
}

// Two cubes [-1, 1]^3 in the front view, 32 pixels to the unit: "moving"
// on the left with one vertex or all of it selected, "other" on the right.
class SnappingTest : public DisplaySceneTest {
protected:
    // The cubes end up spanning x from -2.5 to -0.5 and from 0.5 to 2.5, with a gap of one unit,
    // so neither hides the other in the front view. Tests rely on these corner positions.
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        moving = scene->addCube();
        other = scene->addCube();
        offset(*moving, Point3D(-1.5f, 0, 0));
        offset(*other, Point3D(1.5f, 0, 0));
        zoomTo(0.03125f);
    }
    void TearDown() override
    {
        // Both are reset so that no snapping mode or alignment count carries over into the next
        // test.
        snappingMode = kNoSnapping;
        edgeSnapCounter = 0;
        DisplaySceneTest::TearDown();
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    ManipulationContext& context() { return tools().manipulationContext(); }
    Viewport& pane() { return *display().activeViewport(); }

    static void offset(Shape& shape, const Point3D& by)
    {
        // Moves the vertices in place, so pointers to them stay good; the normals are renewed
        // after all of them have moved.
        for (Vertex* vertex : shape.vertices) {
            vertex->x += by.x;
            vertex->y += by.y;
            vertex->z += by.z;
        }
        shape.renewNormals();
    }
    // The front view with pixelSize world units to a pixel.
    void zoomTo(float pixelSize)
    {
        // The view's full height in world units is the pixel size times the height in pixels. A
        // pane 400 pixels high at 0.01 shows 4 units, a half height of 2.
        pane().camera->setOrthoHalfHeight(pixelSize * float(pane().height) / 2);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NEAR(pane().pixelsToWorldLength(1, Point3D()), pixelSize, pixelSize * 1e-3f);
    }
    // Only the moving cube active, then the given vertices of it selected.
    void selectOfMoving(const Array<Geometry*>& vertices)
    {
        // The order matters: the object is picked in object mode, which makes it the active one,
        // and vertices can be picked on it only after the switch to vertex mode. The last check
        // confirms that the manipulation context took over the same number of vertices.
        selection().setSelectionMode(kObjectMode);
        Array<Geometry*> object;
        object.append(moving);
        selection().selectElements(object);
        ASSERT_EQ(selection().setSelectionMode(kVertexMode), kVertexMode);
        selection().selectElements(vertices);
        ASSERT_EQ(context().vertices.count, vertices.count);
    }
    void selectWholeMoving()
    {
        // With every vertex selected, the whole cube follows the frame and none of its parts can
        // serve as a snap target.
        Array<Geometry*> all;
        for (Vertex* vertex : moving->vertices)
            all.append(vertex);
        selectOfMoving(all);
    }
    // The snapping command, then the update pass that draws its pick buffer.
    void snapWith(int mode)
    {
        tools().snapper().setMode(mode);
        controller().applicationManager().updateManagers();
    }
    // A window position in whole pixels, as the mouse events carry it.
    struct Pixel {
        int x, y;
    };
    Pixel pixelOf(const Point3D& point)
    {
        Point3D window;
        EXPECT_TRUE(pane().project(point, window));
        // Rounds down to the pixel that contains the point. A plain cast would round towards zero
        // and put -0.5 in pixel 0 instead of -1.
        return { int(std::floor(window.x)), int(std::floor(window.y)) };
    }
    // The shape's vertex at the point.
    static Vertex* vertexAt(Shape& shape, const Point3D& point)
    {
        // The point has to be a corner of the shape as it stands now, such as (-2.5, 1, 1) for the
        // moving cube after SetUp; anywhere else gives null.
        for (Vertex* vertex : shape.vertices)
            if (vertex->distanceTo(point) < 1e-4f)
                return vertex;
        return nullptr;
    }
    static Face* frontFace(Shape& shape)
    {
        // In the front view the face towards the viewer has its normal along +z; the 0.9 leaves
        // room for rounding.
        for (Face* face : shape.faces)
            if (face->normal.z > 0.9f)
                return face;
        return nullptr;
    }

    std::vector<std::string> log;
    RecordingTool still { log, "still" }; // before the scene, which publishes the managers
    Shape* moving = nullptr;
    Shape* other = nullptr;
};

// 5 pixels are 0.05 units here: 4.9 pixels from a grid line snap onto it,
// 5.1 pixels stay.
TEST_F(SnappingTest, GridSnappingAtFivePixelsToTheHundredthMovesTheFrameAndWhatItCarries)
{
    selectWholeMoving();
    zoomTo(0.01f);
    snapWith(kGridSnapping);
    // The cases just inside and just outside approach lines from both sides and mix the axes, so
    // an axis that snaps must not pull along one that is out of reach. A constrained handle leaves
    // z alone even where a free one would snap it.
    const struct {
        const char* name;
        Point3D origin;
        Point3D direction;
        Point3D expected;
    } cases[] = {
        { "free", kOffGrid, Point3D(), Point3D(1, 2.5f, 0) },
        { "constrained to X", kOffGrid, Point3D(1, 0, 0), Point3D(1, 2.5f, -0.03f) },
        { "free, x just inside, z just outside", Point3D(1.049f, 2.5f, -0.051f), Point3D(),
            Point3D(1, 2.5f, -0.051f) },
        { "free, x just outside, z just inside", Point3D(0.949f, 2.5f, 0.049f), Point3D(),
            Point3D(0.949f, 2.5f, 0) },
        { "along X just inside", Point3D(0.951f, 2.5f, 0.3f), Point3D(1, 0, 0), Point3D(1, 2.5f, 0.3f) },
        { "along X just outside", Point3D(0.949f, 2.5f, 0.3f), Point3D(1, 0, 0), Point3D(0.949f, 2.5f, 0.3f) },
    };
    for (const auto& c : cases) {
        // Sets the frame without moving the cube, then takes this state as the start that the snap
        // is measured from.
        context().setOrigin(c.origin);
        context().captureStart();
        const Point3D corner = *moving->vertices[0];
        tools().snapper().snapToGrid(c.direction);
        EXPECT_POINT_NEAR(*context().origin(), c.expected) << c.name;
        // The cube has to shift by exactly what the frame shifted, (0.02, 0, 0.03) in the first
        // case.
        EXPECT_POINT_NEAR(*moving->vertices[0], corner.plus(c.expected.minus(c.origin))) << c.name;
        // Carries the cube back along with the frame, so shifts do not add up from case to case.
        context().moveTo(c.origin);
    }
}

TEST_F(SnappingTest, AfterAMoveOnlyAToolThatSnapsItsHandleSnapsAndOnlyWhileSnappingIsOn)
{
    selectWholeMoving();
    zoomTo(0.01f);
    // Three of the four cases change one condition of the first: the tool, the mode, or having a
    // tool at all. A null tool is accepted and snaps nothing.
    const struct {
        const char* name;
        int mode;
        Tool* tool;
        bool snaps;
    } cases[] = {
        { "move manipulator", kGridSnapping, &tools().moveManipulator(), true },
        { "a tool that does not snap its handle", kGridSnapping, &still, false },
        { "snapping off", kNoSnapping, &tools().moveManipulator(), false },
        { "no tool", kGridSnapping, nullptr, false },
    };
    for (const auto& c : cases) {
        snapWith(c.mode);
        context().setOrigin(kOffGrid);
        context().captureStart();
        tools().snapper().snapAfterMove(c.tool, 0, 0);
        EXPECT_POINT_NEAR(*context().origin(), c.snaps ? Point3D(1, 2.5f, 0) : kOffGrid) << c.name;
        context().moveTo(kOffGrid);
    }
}

TEST_F(SnappingTest, ComponentSnappingSkipsTheMovingGeometryAndFacesTouchingIt)
{
    // Selecting a single vertex leaves the rest of the same cube standing still, so its other
    // corners remain valid targets.
    Vertex* chosen = vertexAt(*moving, Point3D(-2.5f, 1, 1));
    Array<Geometry*> one;
    one.append(chosen);
    selectOfMoving(one);
    snapWith(kComponentSnapping);
    Vertex* otherCorner = vertexAt(*other, Point3D(2.5f, 1, 1));
    Vertex* ownCorner = vertexAt(*moving, Point3D(-0.5f, -1, 1));
    // The two cases without a target come first, while the chosen vertex is still at its own
    // corner. The later ones carry it off to their targets, so the positions to point at are
    // copied here beforehand.
    const struct {
        const char* name;
        Point3D at;
        const Vertex* target; // null: nothing snaps
    } cases[] = {
        { "the selected vertex itself", *chosen, nullptr },
        { "a face around the selected vertex", frontFace(*moving)->centroid(), nullptr },
        { "a vertex of the other cube", *otherCorner, otherCorner },
        { "an unselected vertex of the same cube", *ownCorner, ownCorner },
    };
    for (const auto& c : cases) {
        const Point3D start = *context().origin();
        const Pixel at = pixelOf(c.at);
        tools().snapper().snapToComponent(at.x, at.y, Point3D());
        if (c.target) {
            // The target is read through the pointer, so a target that had wrongly moved along
            // would not hide behind a copy; the start position is read afresh in each round for
            // the same reason.
            EXPECT_POINT_NEAR(*context().origin(), *c.target) << c.name;
            EXPECT_EQ(tools().snapper().hoverElement(), static_cast<const Geometry*>(c.target)) << c.name;
            EXPECT_POINT_NEAR(*chosen, *c.target) << c.name << ": the selected vertex went with the frame";
        } else {
            EXPECT_POINT_NEAR(*context().origin(), start) << c.name;
            EXPECT_EQ(tools().snapper().hoverElement(), nullptr) << c.name;
        }
    }
    // The last case leaves its vertex highlighted, so there is something for the release to clear.
    tools().mouseRelease(0, 0);
    EXPECT_EQ(tools().snapper().hoverElement(), nullptr) << "the release ends the highlight";
}

TEST_F(SnappingTest, AlongAnAxisTheComponentTargetIsProjectedOntoIt)
{
    selectWholeMoving();
    snapWith(kComponentSnapping);
    const Point3D start = *context().origin();
    Vertex* target = vertexAt(*other, Point3D(2.5f, 1, 1));
    const Pixel at = pixelOf(*target);
    // The vertex is at (2.5, 1, 1), but the direction lets only its x through; y and z stay at the
    // start. The length 2 of the direction must not scale the move.
    tools().snapper().snapToComponent(at.x, at.y, Point3D(2, 0, 0));
    EXPECT_POINT_NEAR(*context().origin(), Point3D(target->x, start.y, start.z));
}

TEST_F(SnappingTest, AligningAgainstTheSameEdgeFlipsItsDirectionAfterFifteenTimes)
{
    selectWholeMoving();
    snapWith(kComponentSnapping);
    // The middle of the other cube's top front edge, which runs from x 0.5 to 2.5, well away from
    // the corners that would be picked as vertices.
    const Pixel edge = pixelOf(Point3D(1.5f, 1, 1));
    std::vector<float> along;
    const Edge* hit = nullptr;
    for (int i = 1; i <= 31; ++i) {
        tools().snapper().alignAxisToComponent(edge.x, edge.y, 0);
        hit = static_cast<const Edge*>(tools().snapper().hoverElement());
        // The edge's vertices are read only once the element is known to be an edge.
        ASSERT_TRUE(hit && hit->elementType() == ElementType::Edge);
        const Point3D first = *hit->vertex1;
        // The dot product with the unit vector from the first vertex to the second is 1 when the x
        // axis runs along the edge and -1 when it runs against it.
        along.push_back(context().xAxis()->dot(Point3D(*hit->vertex2).minus(first).normalized()));
    }
    for (int i = 1; i <= 31; ++i) {
        // Alignments 1 to 14 run against the edge, 15 to 29 along it, and 30 and 31 against it
        // again, so 31 rounds cover both flips.
        const bool forward = i % 30 >= 15;
        EXPECT_NEAR(along[size_t(i - 1)], forward ? 1 : -1, 1e-4f) << "alignment " << i;
    }
    const Pixel vertex = pixelOf(*vertexAt(*other, Point3D(2.5f, 1, 1)));
    tools().snapper().alignAxisToComponent(vertex.x, vertex.y, 0);
    EXPECT_EQ(edgeSnapCounter, 0) << "any other element starts the count again";
}

TEST_F(SnappingTest, SurfaceSnappingPutsVerticesOnTheFaceBehindThemAndLeavesTheOthers)
{
    // The other cube stands behind the moving one, three times its size.
    offset(*other, Point3D(-1.5f, 0, 0));
    // Centred by the offset above, the cube grows to x and y from -3 to 3, and its front goes from
    // z 1 to 1 * 3 - 10 = -7. The cast assigns the coordinates and leaves the rest of the vertex
    // alone.
    for (Vertex* vertex : other->vertices)
        *static_cast<Point3D*>(vertex) = Point3D(vertex->x * 3, vertex->y * 3, vertex->z * 3 - 10);
    other->renewNormals();
    selectWholeMoving();
    Vertex* outside = moving->vertices[0];
    // Whichever side it starts on, x becomes 3.5 or 5.5, beyond the large face's edge at 3.
    outside->x += 6;
    // Comes after all the changes to the geometry, because the pick buffer is drawn here and must
    // show the final positions.
    snapWith(kSurfaceSnapping);
    const Point3D outsideBefore = *outside;
    tools().snapper().snapVerticesToSurface(context().vertices);
    EXPECT_POINT_NEAR(*outside, outsideBefore) << "no face under it";
    // Starts at 1 because vertex 0 is the one moved outside.
    for (int i = 1; i < moving->vertices.count; ++i)
        EXPECT_NEAR(moving->vertices[i]->z, -7, 1e-3f) << "vertex " << i << " on the front face of the other cube";
}

TEST_F(SnappingTest, TheSnappingManipulatorsAxisSphereSnapsToAVertexWithSnappingOff)
{
    selectWholeMoving();
    controller().runCommand(commandNumber(Command::SnapManipulatorTool), String(), kPhaseDirect, 0, 0);
    ASSERT_EQ(tools().manipulatorKind(), kSnapManipulator);
    const Point3D pivot = *context().origin();
    // The handle offset preference counts in units of 80 pixels, so the sphere's world position
    // depends on the zoom and has to be worked out from the pane.
    const float unit = pane().pixelsToWorldLength(80, pivot);
    const float offset = controller().applicationManager().preferences().prefFloat(
        SettingsGroup::ManipulatorOptions, "Manipulator Handle Offset");
    const Pixel sphere = pixelOf(pivot.plus(Point3D(offset * unit, 0, 0)));
    // The axis line through the sphere is picked first, so the handle is
    // chosen as a hover on the sphere's edge would.
    tools().snapManipulator().selectHandle(100);
    const float startX = moving->vertices[0]->x;
    const Point3D target(2.5f, 1, 1);
    const Pixel over = pixelOf(target);
    controller().mousePress(sphere.x, sphere.y, 0, 0);
    // The first drag goes halfway across and the second lands on the vertex, so the snap happens
    // in the middle of a running drag.
    controller().mouseDrag((sphere.x + over.x) / 2, over.y);
    controller().mouseDrag(over.x, over.y);
    EXPECT_NE(tools().snapper().hoverElement(), nullptr) << "the vertex is highlighted while the drag lasts";
    controller().mouseRelease(over.x, over.y);
    EXPECT_EQ(snappingMode, kNoSnapping);
    EXPECT_POINT_NEAR(*context().origin(), Point3D(target.x, pivot.y, pivot.z)) << "along X onto the vertex";
    // The cube must have travelled the same distance in x as the frame, not merely have lost its
    // handle to the vertex.
    EXPECT_NEAR(moving->vertices[0]->x - startX, target.x - pivot.x, 1e-4f);
}

TEST_F(SnappingTest, TheSnappingCommandsSwitchModesAndAHeldKeySnapsOnlyWhileHeld)
{
    // Each row starts from the mode the row before it left, so their order matters. Repeating 184
    // switches its mode off again; a press lasts until the release after a hold, whereas the
    // release after a tap keeps the mode.
    const struct {
        int command;
        int phase;
        int mode;
    } steps[] = {
        { 247, kPhaseDirect, kGridSnapping },
        { 184, kPhaseDirect, kComponentSnapping },
        { 184, kPhaseDirect, kNoSnapping },
        { 148, kPhasePress, kSurfaceSnapping },
        { 148, kPhaseReleaseHold, kNoSnapping },
        { 247, kPhasePress, kGridSnapping },
        { 247, kPhaseReleaseTap, kGridSnapping },
        { 38, kPhaseDirect, kNoSnapping },
    };
    for (const auto& step : steps) {
        controller().runCommand(step.command, String(), step.phase, 0, 0);
        EXPECT_EQ(snappingMode, step.mode) << step.command << " in phase " << step.phase;
    }
}

TEST_F(SnappingTest, APictureNotDrawnForTheModeInForceIsNeverRead)
{
    selectWholeMoving();
    snapWith(kComponentSnapping);
    // Component snapping has drawn a pick buffer by now, and switching off must make it unusable.
    // The call below points straight at a vertex of the other cube, which would snap if that
    // picture were still read.
    snapWith(kNoSnapping);
    const Point3D start = *context().origin();
    const Pixel at = pixelOf(*vertexAt(*other, Point3D(2.5f, 1, 1)));
    tools().snapper().snapToComponent(at.x, at.y, Point3D());
    EXPECT_POINT_NEAR(*context().origin(), start);
    EXPECT_EQ(tools().snapper().hoverElement(), nullptr);
}

} // namespace
