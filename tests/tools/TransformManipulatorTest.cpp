// The move, scale, rotate and universal manipulators driven through the
// controller's mouse routing in the front view: picking a handle by hover,
// the drag it starts, and the one undo step a drag records.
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
#include "tools/SceneToolManager.h"

#include <cmath>
#include <vector>

namespace {

// A window position in whole pixels, with y growing upwards: a drag to a larger y moves the cube
// towards positive Y.
struct Pixel {
    int x, y;
};

// Shows a cube in the front view with all eight vertices selected and the pivot at the origin.
// Tests find a handle's pixel, send mouse events through the controller and compare the vertices
// with the positions saved in start; those that try several drags undo each one first, so that
// start stays the right baseline.
class TransformManipulatorTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        // Comes before any pixel is worked out, since pane() projects through whichever viewport
        // is active.
        display().setActiveViewCamera(kFrontView);
        cube = scene->addCube();
        ASSERT_EQ(selection().setSelectionMode(kVertexMode), kVertexMode);
        Array<Geometry*> all;
        for (Vertex* vertex : cube->vertices)
            all.append(vertex);
        selection().selectElements(all);
        // The manipulators work on this context rather than on the selection itself, so the set-up
        // confirms that the selection has reached it.
        ASSERT_EQ(tools().manipulationContext().vertices.count, 8);
        start = positions();
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    Viewport& pane() { return *display().activeViewport(); }
    // The phase says how a command was given: direct as from a menu, or pressed and released as
    // from a key. A direct command ends a running drag when it finishes, so tests that arm a drag
    // pass the press phase.
    void run(int command, int phase = kPhaseDirect) { controller().runCommand(command, String(), phase, 0, 0); }
    void run(Command command, int phase = kPhaseDirect) { run(commandNumber(command), phase); }

    // Copies the coordinates in the order of the cube's vertices, so a saved list stays put while
    // the cube moves and index i means the same vertex in each list.
    std::vector<Point3D> positions() const
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : cube->vertices)
            out.emplace_back(vertex->x, vertex->y, vertex->z);
        return out;
    }
    // Where a point of the manipulator frame shows: along the world axis by
    // that many manipulator units from the pivot (0, 0, 0).
    Pixel handlePixel(const Point3D& axis, float units)
    {
        // One manipulator unit is 80 pixels, turned into a world length at the pivot: 0.8 units
        // along X lands 64 pixels to the right of it.
        return pixelAt(axis.scaled(units * pane().pixelsToWorldLength(80, Point3D())));
    }
    Pixel pixelAt(const Point3D& point)
    {
        Point3D window;
        // Not a fatal check, because ASSERT_TRUE cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(pane().project(point, window));
        return { int(std::lround(window.x)), int(std::lround(window.y)) };
    }
    void drag(Pixel from, const std::vector<Pixel>& path)
    {
        // The hover picks the handle that the press then drags.
        controller().mouseHover(from.x, from.y);
        pressAndDrag(from, path);
    }
    // Without the hover that would already move what a constraint armed.
    void pressAndDrag(Pixel from, const std::vector<Pixel>& path)
    {
        controller().mousePress(from.x, from.y, 0, 0);
        dragAndRelease(path);
    }
    void dragAndRelease(const std::vector<Pixel>& path)
    {
        for (const Pixel& to : path)
            controller().mouseDrag(to.x, to.y);
        // Releases where the last motion ended, so the release adds no travel of its own. The path
        // must hold at least one pixel.
        controller().mouseRelease(path.back().x, path.back().y);
    }
    void expectPositions(const std::vector<Point3D>& expected)
    {
        const std::vector<Point3D> now = positions();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], expected[i]) << "vertex " << i;
    }

    Shape* cube = nullptr;
    std::vector<Point3D> start;
};

TEST_F(TransformManipulatorTest, DraggingTheXConeMovesAlongXOnlyAndOneUndoPutsItBack)
{
    ASSERT_EQ(tools().activeTools().count, 1);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator()) << "the move manipulator is there from the start";
    const Pixel cone = handlePixel(Point3D(1, 0, 0), 0.8f);
    controller().mouseHover(cone.x, cone.y);
    // Handle 0 is the X handle; -1 stands for none.
    EXPECT_EQ(tools().moveManipulator().activeHandle(), 0);

    const int stepsBefore = controller().commandManager().editHistory().undoCount();
    // The path wanders up and down and ends 30 pixels to the right. The distance from press to
    // last event counts, not the sum of the moves, and the vertical part is dropped.
    drag(cone, { { cone.x + 10, cone.y + 7 }, { cone.x + 24, cone.y - 15 }, { cone.x + 30, cone.y + 20 } });
    EXPECT_EQ(controller().commandManager().editHistory().undoCount(), stepsBefore + 1) << "one drag, one step";
    const std::vector<Point3D> moved = positions();
    const float travel = moved[0].x - start[0].x;
    EXPECT_NEAR(travel, pane().pixelsToWorldLength(30, Point3D()), 1e-3f);
    // Compares with the travel of vertex 0, which shows that the whole cube moved rigidly and that
    // y and z did not change.
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + travel, start[i].y, start[i].z));

    run(Command::Undo);
    expectPositions(start);
}

TEST_F(TransformManipulatorTest, AUniformScaleOfNinePixelsIsOnePointOneAndItsInverseLeftwards)
{
    run(Command::ScaleManipulatorTool);
    ASSERT_EQ(tools().manipulatorKind(), kScaleManipulator);
    const Pixel centre = handlePixel(Point3D(), 0);
    for (int direction : { 1, -1 }) {
        drag(centre, { { centre.x + 9 * direction, centre.y } });
        // Each pixel adds a hundredth and one pixel is counted in advance: nine to the right count
        // as ten and give 1 + 0.10 = 1.1. Nine to the left give the inverse, about 0.909, so equal
        // drags either way cancel out.
        const float factor = direction > 0 ? 1.1f : 1 / 1.1f;
        const std::vector<Point3D> now = positions();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], start[i].scaled(factor));
        run(Command::Undo);
        expectPositions(start);
    }
    EXPECT_FLOAT_EQ(ScaleManipulator::uniformFactor(100, 100), 1.01f) << "no travel still counts one pixel";
}

TEST_F(TransformManipulatorTest, TheXBarTurnsAboutZ)
{
    run(Command::RotateManipulatorTool);
    const Pixel bar = handlePixel(Point3D(1, 0, 0), 0.8f);
    controller().mouseHover(bar.x, bar.y);
    ASSERT_EQ(tools().rotateManipulator().activeHandle(), 0);
    drag(bar, { { bar.x, bar.y + 20 }, { bar.x - 5, bar.y + 40 } });
    const std::vector<Point3D> now = positions();
    // The checks on z and on the distance from the axis would also pass if nothing had moved, so
    // at least one vertex must be seen to travel in x.
    bool turned = false;
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].z, start[i].z, 1e-4f) << "z stays: the turn is about Z";
        EXPECT_NEAR(std::hypot(now[i].x, now[i].y), std::hypot(start[i].x, start[i].y), 1e-4f);
        turned = turned || std::fabs(now[i].x - start[i].x) > 0.1f;
    }
    EXPECT_TRUE(turned);
    // Dragging up on the right turns counter-clockwise seen from the front.
    EXPECT_GT(std::atan2(now[0].y, now[0].x), std::atan2(start[0].y, start[0].x));
    run(Command::Undo);
    expectPositions(start);
}

TEST_F(TransformManipulatorTest, TheUniversalConeMovesAndItsCubeScalesAlongTheAxis)
{
    run(Command::UniversalManipulatorTool);
    ASSERT_EQ(tools().manipulatorKind(), kUniversalManipulator);
    // The cone and the cube sit on the same axis and are told apart by distance: 0.62 units is
    // about 50 pixels from the pivot, 0.98 about 78.
    const Pixel cone = handlePixel(Point3D(0, 1, 0), 0.62f);
    drag(cone, { { cone.x + 15, cone.y + 20 } });
    const float travel = positions()[0].y - start[0].y;
    EXPECT_NEAR(travel, pane().pixelsToWorldLength(20, Point3D()), 1e-3f);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_POINT_NEAR(positions()[i], Point3D(start[i].x, start[i].y + travel, start[i].z));
    // The scale check below compares with start, so the move has to be taken back first.
    run(Command::Undo);
    expectPositions(start);

    // This local pixel hides the fixture's shape of the same name for the rest of the test;
    // positions() still reads the shape.
    const Pixel cube = handlePixel(Point3D(1, 0, 0), 0.98f);
    drag(cube, { { cube.x + 20, cube.y } });
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_NEAR(positions()[i].y, start[i].y, 1e-4f);
        // Taken as absolute values because the cube stretches away from the pivot on both sides:
        // positive x grows and negative x falls.
        EXPECT_GT(std::fabs(positions()[i].x), std::fabs(start[i].x) + 0.1f) << "stretched along X";
    }
}

TEST_F(TransformManipulatorTest, TheTestToolLeavesTheMoveManipulatorAndAHeldKeySwitchesOnlyWhileHeld)
{
    run(Command::TestTool);
    // Return ends the test tool, and the manipulator that was there before must be the one active
    // tool again.
    controller().keyReturn();
    ASSERT_EQ(tools().activeTools().count, 1);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator());

    // Pressing the key switches to the scale manipulator, and releasing it after a hold brings
    // back the one that was active before.
    run(Command::ScaleManipulatorTool, kPhasePress);
    EXPECT_EQ(tools().manipulatorKind(), kScaleManipulator);
    run(Command::ScaleManipulatorTool, kPhaseReleaseHold);
    EXPECT_EQ(tools().manipulatorKind(), kMoveManipulator);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator());

    run(Command::NoManipulatorTool);
    EXPECT_EQ(tools().manipulatorKind(), kNoManipulator);
    const Pixel centre = handlePixel(Point3D(), 0);
    // The pointer is right on the pivot, where a shown manipulator would have a handle to pick.
    controller().mouseHover(centre.x, centre.y);
    EXPECT_EQ(tools().hiddenMoveManipulator().activeHandle(), -1) << "the hidden manipulator picks nothing";
}

// Steps of 20 and a reach of 5, in pixels of the interface at every scale:
// the cone is dragged leftward, so the larger handles of a scaled screen
// keep the drag inside the window.
TEST_F(TransformManipulatorTest, TheSnappingConeMovesByWholeStepsWithinFivePixelsAtEveryScale)
{
    run(Command::SnapManipulatorTool);
    ASSERT_EQ(tools().manipulatorKind(), kSnapManipulator);
    // The cones snap to the grid as well; lines far apart leave the steps alone.
    *controller().applicationManager().preferences().prefFloatAddress(
        SettingsGroup::DisplaySettings, "Work Grid Spacing")
        = 1000;
    // Pixels dragged and pixels expected. 42 and 44 are 2 and 4 away from 40 and snap to it; 30 is
    // 10 away from both 20 and 40 and stays; 3 is within reach of 0 and does not move the cube.
    const struct {
        float pixels;
        float expected;
    } drags[] = { { 42, 40 }, { 44, 40 }, { 30, 30 }, { 3, 0 } };
    for (float ratio : { 1.0f, 2.0f, 1.5f }) {
        // Resized before anything is measured, because the world length of a pixel and the place
        // of the handle below depend on the ratio.
        controller().resize(GLTestContext::kWidth, GLTestContext::kHeight, ratio);
        // The world length of one interface pixel, which covers ratio window pixels. The step, the
        // handle's place and the expected travel are all given in it, so the same table serves
        // every scale.
        const float pixel = pane().pixelsToWorldLength(ratio, Point3D());
        *controller().applicationManager().preferences().prefFloatAddress(
            SettingsGroup::SnapManipulatorToolOptions, "Distance Snapping Amount")
            = 20 * pixel;
        // The cone is 0.62 x 80 = 49.6 interface pixels from the pivot, about 99 window pixels at
        // a ratio of 2.
        const Pixel at = pixelAt(Point3D(0.62f * 80 * pixel, 0, 0));
        for (const auto& d : drags) {
            SCOPED_TRACE(testing::Message() << "scale " << ratio << ", " << d.pixels << " pixels");
            controller().mouseHover(at.x, at.y);
            ASSERT_EQ(tools().snapManipulator().activeHandle(), 0);
            controller().mousePress(at.x, at.y, 0, 0);
            // The four pixels of vertical drift must not count. Rounding can shift the distance a
            // little: 3 pixels at 1.5 become 4.5, rounded to 5 window pixels or 3.3 interface
            // pixels, still within the reach of 5.
            const Pixel to { at.x - int(std::lround(d.pixels * ratio)), at.y + int(std::lround(4 * ratio)) };
            controller().mouseDrag(to.x, to.y);
            // The marker and the distance label are drawn while the drag lasts.
            controller().paint();
            controller().mouseRelease(to.x, to.y);
            // Start minus now, so that the leftward travel compares as a positive distance.
            EXPECT_NEAR(start[0].x - positions()[0].x, d.expected * pixel, 0.05f * pixel);
            run(Command::Undo);
            expectPositions(start);
        }
    }
}

// Pixels along the X handle where red stands out, in the frame just drawn.
int redPixelsAlongX(const Pixel& from, const Pixel& to)
{
    int red = 0;
    // Reads a band seven pixels high, so that the handle is found even if its line is drawn a
    // pixel or two off the computed row.
    for (int x = from.x; x <= to.x; ++x)
        for (int y = from.y - 3; y <= from.y + 3; ++y) {
            const PixelRGBA p = GLTestContext::readPixel(x, y);
            // Red has to be above 60 and more than twice both other channels: (200, 90, 80)
            // counts, (200, 120, 80) does not, and neither does any grey. The condition adds 1 or
            // 0.
            red += p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
        }
    return red;
}

TEST_F(TransformManipulatorTest, TheHandlesShowOverTheSelectionAndNotWithoutOne)
{
    // From 0.3 to 0.9 units, 24 to 72 pixels from the pivot, so the handles drawn at the centre
    // stay out of the count.
    const Pixel inner = handlePixel(Point3D(1, 0, 0), 0.3f);
    const Pixel outer = handlePixel(Point3D(1, 0, 0), 0.9f);
    controller().paint();
    EXPECT_GT(redPixelsAlongX(inner, outer), 10) << "the X handle in its colour";

    // The flag is a global, so it is put back right after the one frame it is meant for and cannot
    // affect later drawing.
    manipulatorEditMode = true;
    controller().paint();
    manipulatorEditMode = false;
    EXPECT_EQ(redPixelsAlongX(inner, outer), 0) << "edit mode draws every handle in the selected colour";

    // The cube stays in the scene; only the selection goes, which empties the context that the
    // manipulators are drawn for.
    controller().runCommand(commandNumber(Command::Deselect), String(), kPhaseDirect, 0, 0);
    ASSERT_FALSE(tools().manipulationContext().hasVertices());
    controller().paint();
    EXPECT_EQ(redPixelsAlongX(inner, outer), 0) << "nothing to move, no manipulator";
}

TEST_F(TransformManipulatorTest, AHigherSensitivityWidensThePickBox)
{
    run(Command::ScaleManipulatorTool);
    // Above the pivot the centre cube (and the Z cube before it) reach 4
    // pixels; nothing else is near.
    const Pixel beside = handlePixel(Point3D(), 0);
    // The box grows by 1.2 pixels for each unit of sensitivity. The pointer is 9 pixels above the
    // pivot: at 7 half the box and the cube's 4 pixels reach 4.2 + 4 = 8.2, which misses; at 10
    // they reach 6 + 4 = 10, which hits. The preference is read at each pick, so a write through
    // this pointer takes effect at once.
    int* sensitivity = controller().applicationManager().preferences().prefIntAddress(
        SettingsGroup::GeneralSettings, "Manipulator Sensitivity");
    *sensitivity = 7;
    EXPECT_EQ(tools().scaleManipulator().pickHandle(beside.x, beside.y + 9, &pane()), -1) << "a box of 8.4 pixels";
    *sensitivity = 10;
    EXPECT_EQ(tools().scaleManipulator().pickHandle(beside.x, beside.y + 9, &pane()), 3) << "a box of 12 pixels";
}

TEST_F(TransformManipulatorTest, TheArrowCommandsMoveTheSelectionOnePixelAsOneStep)
{
    const float pixel = pane().pixelsToWorldLength(1, Point3D());
    const struct {
        int command;
        Point3D step;
    } moves[] = { { 5, Point3D(0, pixel, 0) }, { 6, Point3D(0, -pixel, 0) }, { 7, Point3D(-pixel, 0, 0) },
        { 8, Point3D(pixel, 0, 0) } };
    // Commands 5 to 8 move up, down, left and right by the world length of one pixel. Each must
    // leave exactly one step, or the Undo at the end of the pass would not return the cube to
    // start.
    for (const auto& m : moves) {
        const int steps = controller().commandManager().editHistory().undoCount();
        run(m.command);
        EXPECT_EQ(controller().commandManager().editHistory().undoCount(), steps + 1);
        const std::vector<Point3D> now = positions();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], start[i].plus(m.step)) << "command " << m.command;
        run(Command::Undo);
        expectPositions(start);
    }
}

TEST_F(TransformManipulatorTest, OrientMovesTheFaceWithThePointerTiltsItAndUndoesInTwoSteps)
{
    // The vertices selected by the set-up are dropped first, to show that the command is refused,
    // with its message, while the move manipulator stays.
    run(Command::Deselect);
    run(Command::Orient);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator()) << "no face, no orient tool";
    ASSERT_FALSE(scene->window.statusMessages.empty());
    EXPECT_EQ(scene->window.statusMessages.back(), "You must select at least one face to use the orient tool");

    ASSERT_EQ(selection().setSelectionMode(kFaceMode), kFaceMode);
    // Finds the face that looks at the eye by its normal, so the test does not depend on the order
    // of the cube's faces.
    Face* front = nullptr;
    for (Face* face : cube->faces)
        if (face->normal.z > 0.9f)
            front = face;
    ASSERT_NE(front, nullptr);
    Array<Geometry*> one;
    one.append(front);
    selection().selectElements(one);
    // From its key: a command from a menu would end the drag at once.
    run(Command::Orient, kPhasePress);
    ASSERT_EQ(tools().activeTools().count, 1);
    ASSERT_EQ(tools().activeTools()[0], &tools().orientManipulator());

    // Zero units along Z is the pixel of the origin, which in the front view is also the middle of
    // the front face.
    const Pixel centre = handlePixel(Point3D(0, 0, 1), 0);
    controller().mouseHover(centre.x, centre.y);
    controller().mouseHover(centre.x + 30, centre.y);
    // The tilt follows the movement one event behind.
    controller().mouseHover(centre.x + 31, centre.y);
    // The stored normal does not follow the vertices by itself, so it is computed again before its
    // tilt is read.
    front->updateNormal();
    EXPECT_GT(front->centroid().x, 0.1f) << "the face follows the pointer without a button";
    EXPECT_GT(front->normal.x, 0.05f) << "and tilts away from the ring around it";
    controller().mouseRelease(centre.x + 31, centre.y);

    // The first Undo takes back the movement and leaves the tool active, since starting the tool
    // is a step of its own.
    run(Command::Undo);
    expectPositions(start);
    EXPECT_EQ(tools().activeTools()[0], &tools().orientManipulator());
    run(Command::Undo);
    EXPECT_EQ(tools().activeTools()[0], &tools().moveManipulator()) << "the second Undo ends the tool";
}

// Needs no scene or window: the snapping functions work on plain numbers.
TEST(ManipulatorSnapping, LengthsAndAnglesSnapWithinTheirTolerance)
{
    struct LengthCase {
        float length, snap, tolerance, expected;
    };
    // Each length goes to the nearest multiple of snap if the gap is within the tolerance, and
    // otherwise comes back unchanged.
    const LengthCase lengths[] = {
        { 1.02f, 0.5f, 0.03f, 1.0f }, // within tolerance of a multiple
        { 1.02f, 0.5f, 0.01f, 1.02f }, // the tolerance is smaller than the gap
        { 0.98f, 0.5f, 0.03f, 1.0f }, // just short of a multiple
        { 0.02f, 0.5f, 0.03f, 0.0f }, // near nothing is nothing
    };
    for (const LengthCase& c : lengths)
        EXPECT_NEAR(snappedLength(c.length, c.snap, c.tolerance), c.expected, 1e-6f) << c.length;

    // The tolerance is a third of the step, up to a limit: 15 gives 5, 9 gives 3, and 30 would
    // give 10 but is held at 5.
    EXPECT_FLOAT_EQ(RotateManipulator::snapTolerance(15), 5);
    EXPECT_FLOAT_EQ(RotateManipulator::snapTolerance(9), 3);
    EXPECT_FLOAT_EQ(RotateManipulator::snapTolerance(30), 5) << "never more than 5 degrees";
    struct AngleCase {
        float degrees, snap, expected;
    };
    // With a step of 15 the tolerance is 5. 44 is 1 away from 45 and snaps; 38 is 7 from 45 and 8
    // from 30 and stays. Negative angles snap to the nearest multiple too, so -31 becomes -30, and
    // 2 and -2 both become 0.
    const AngleCase angles[] = {
        { 44, 15, 45 },
        { 38, 15, 38 },
        { -31, 15, -30 },
        { 2, 15, 0 },
        { -2, 15, 0 },
    };
    for (const AngleCase& c : angles)
        EXPECT_FLOAT_EQ(RotateManipulator::snappedAngle(c.degrees, c.snap), c.expected) << c.degrees;
}

TEST_F(TransformManipulatorTest, AConstraintKeyMakesTheNextDragAnywhereMoveAlongItsHandle)
{
    // No handle is under the pointer: the constraint alone decides the drag.
    run(Command::NoManipulatorTool);
    // A spot over the cube but away from the pivot, so that the drag does not start where the
    // centre handle would be.
    const Pixel anywhere = pixelAt(Point3D(-0.5f, -0.5f, 0));
    const float length = pane().pixelsToWorldLength(20, Point3D());
    // The drag below goes 20 pixels right and 20 up for every command, so the constraint decides
    // what is left of it: 206 keeps X, 207 keeps Y, and 209 and 213 keep both.
    const struct {
        int command;
        Point3D travel;
    } constraints[] = { { 206, Point3D(length, 0, 0) }, { 207, Point3D(0, length, 0) },
        { 209, Point3D(length, length, 0) }, { 213, Point3D(length, length, 0) } };
    for (const auto& c : constraints) {
        // From its key: a command from a menu ends every drag as it finishes.
        run(c.command, kPhasePress);
        pressAndDrag(anywhere, { { anywhere.x + 10, anywhere.y + 10 }, { anywhere.x + 20, anywhere.y + 20 } });
        const std::vector<Point3D> now = positions();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], start[i].plus(c.travel), 1e-3f) << "command " << c.command << ", vertex " << i;
        run(Command::Undo);
        expectPositions(start);
    }
    // A constraint lasts one drag: a press that follows without motion
    // moves nothing.
    pressAndDrag(anywhere, { { anywhere.x + 20, anywhere.y + 20 } });
    // The last Undo had put the cube back, so the drag made without a new constraint must leave it
    // at start.
    expectPositions(start);
}

TEST_F(TransformManipulatorTest, ATweakDragsTheSelectionOrElseTheClickedVertexInTheViewPlane)
{
    run(Command::NoManipulatorTool);
    const float length = pane().pixelsToWorldLength(20, Point3D());
    // Well outside the cube, so nothing lies under the pointer and the tweak has to act on the
    // existing selection.
    const Pixel empty = pixelAt(Point3D(2, 2, 0));
    controller().mouseHover(empty.x, empty.y);
    controller().runCommand(commandNumber(Command::Tweak), String(), kPhasePress, empty.x, empty.y);
    // The press ran the command, so the drag is measured from the first motion.
    dragAndRelease({ { empty.x + 1, empty.y - 1 }, { empty.x + 21, empty.y - 21 } });
    std::vector<Point3D> now = positions();
    // The first motion only sets the reference: from 1 to 21 pixels is 20, so the cube moves by
    // length and not by 21 pixels.
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_POINT_NEAR(now[i], start[i].plus(Point3D(length, -length, 0)), 1e-3f) << "the whole selection";
    EXPECT_EQ(selection().selectedVertices().count, 8) << "a selection that was there stays";
    // Taken back before the second half, which compares with start again.
    run(Command::Undo);

    // With nothing selected the tweak takes the vertex under the pointer for the time of the drag.
    run(Command::Deselect);
    const Pixel corner = pixelAt(Point3D(1, 1, 1));
    controller().mouseHover(corner.x, corner.y);
    controller().runCommand(commandNumber(Command::Tweak), String(), kPhasePress, corner.x, corner.y);
    ASSERT_EQ(selection().selectedVertices().count, 1) << "the vertex under the pointer";
    // Asks the selection which vertex was taken instead of assuming the one at (1, 1, 1), as other
    // corners may show close to the same pixel.
    const Vertex* clicked = selection().selectedVertices()[0];
    EXPECT_TRUE(tools().manipulatorsSuppressed());
    dragAndRelease({ { corner.x - 1, corner.y }, { corner.x - 21, corner.y } });
    now = positions();
    for (size_t i = 0; i < now.size(); ++i) {
        // The saved positions follow the order of the cube's vertices, so the same index finds the
        // clicked one. It alone moves 20 pixels to the left; the others must stay exactly where
        // they were.
        const bool moves = cube->vertices[int(i)] == clicked;
        EXPECT_POINT_NEAR(now[i], moves ? start[i].minus(Point3D(length, 0, 0)) : start[i], 1e-3f) << "vertex " << i;
    }
    EXPECT_EQ(selection().selectedVertices().count, 0) << "the clicked vertex is let go at the release";
    // The suppression lasts only as long as the drag, so the release must lift it together with
    // the temporary selection.
    EXPECT_FALSE(tools().manipulatorsSuppressed());
}

} // namespace
