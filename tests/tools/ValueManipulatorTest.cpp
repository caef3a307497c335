// The value tools driven through the controller in the front view: each
// command starts its tool on the selection, horizontal motion changes the
// amount by its world length, and Undo takes back the motion, then the edit
// and the tool.
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "display/Camera.h"
#include "display/Viewport.h"
#include "prefs/LengthUnits.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"
#include "support/DisplaySceneFixture.h"
#include "support/MeshInvariants.h"
#include "support/PointExpect.h"
#include "tools/SceneToolManager.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Fixture around a cube that reaches from -1 to 1 on its axes, seen from the front, with plain
// units and zero default amounts. Expected results are then simple sums of 1 and a travel: hover()
// supplies the travel in pixels, pixels() turns it into world length, and the start snapshot is
// what Undo has to restore.
class ValueToolTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the display, scene and controller used below belong
        // to the base fixture.
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        cube = scene->addCube();
        // Taken before any tool runs, so it is the reference for expectPositions() after the
        // undos.
        start = positions();
        lengthUnits.setPlain();
        lengthUnits.setScale(1);
        // Each test sets the starting amount it is about.
        for (int group : { 139, 140, 141, 142, 218, 263, 264 })
            *controller().applicationManager().preferences().prefFloatAddress(group, "Default Amount") = 0;
    }

    SceneToolManager& tools() { return controller().toolManager(); }
    ManipulationContext& context() { return tools().manipulationContext(); }
    UndoHistory& edits() { return controller().commandManager().editHistory(); }
    Viewport& pane() { return *display().activeViewport(); }
    // From its key: a command from a menu would stop the motion at once.
    void run(int command, int phase = kPhasePress) { controller().runCommand(command, String(), phase, 0, 0); }
    void run(Command command, int phase = kPhasePress) { run(commandNumber(command), phase); }
    // Null both when no tool is active and when several are, so comparing the result with a tool
    // also proves that it is alone.
    Tool* onlyTool() { return tools().activeTools().count == 1 ? tools().activeTools()[0] : nullptr; }
    std::string lastMessage()
    {
        return scene->window.statusMessages.empty() ? "" : scene->window.statusMessages.back();
    }

    template <class T> void select(int mode, std::initializer_list<T*> chosen)
    {
        // A failed ASSERT here leaves this helper only; the calling test carries on with whatever
        // was selected before.
        ASSERT_EQ(selection().setSelectionMode(mode), mode);
        selection().clearSelection();
        // The selection takes a list of the common base type, so one template serves faces, edges,
        // vertices and objects.
        Array<Geometry*> list;
        for (T* item : chosen)
            list.append(item);
        selection().selectElements(list);
    }
    // Finds a face by direction rather than by index. The 0.9 limit rejects a face tilted by 45
    // degrees, whose dot product with the axis is about 0.71. The result is null when nothing
    // faces that way.
    Face* faceFacing(const Point3D& normal)
    {
        for (Face* face : cube->faces)
            if (face->normal.dot(normal) > 0.9f)
                return face;
        return nullptr;
    }
    // The edge of the front face along its top.
    Edge* frontTopEdge()
    {
        // Both ends must be in front and on top. With corners at 1 and -1, the 0.5 limits leave
        // room for small movements, and an edge running down or back from a top front corner fails
        // at its other end.
        for (Edge* edge : cube->edges)
            if (edge->vertex1->z > 0.5f && edge->vertex2->z > 0.5f && edge->vertex1->y > 0.5f
                && edge->vertex2->y > 0.5f)
                return edge;
        return nullptr;
    }
    // Copies the coordinates in the order of the vertex list. Comparing two snapshots therefore
    // checks the order of the vertices as well as their places.
    std::vector<Point3D> positions() const
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : cube->vertices)
            out.emplace_back(vertex->x, vertex->y, vertex->z);
        return out;
    }
    void expectPositions(const std::vector<Point3D>& expected)
    {
        const std::vector<Point3D> now = positions();
        // The size check must stop the helper before the loop, which indexes expected by the
        // positions of the current mesh.
        ASSERT_EQ(now.size(), expected.size());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], expected[i]) << "vertex " << i;
    }
    // Pointer motion without a button, from the first point through the rest.
    void hover(std::initializer_list<std::pair<int, int>> path)
    {
        for (const auto& point : path)
            controller().mouseHover(point.first, point.second);
    }
    // Every corner's (u, v, w), face by face.
    std::vector<float> cornerUvs() const
    {
        // A flat list lets two states be compared with one vector comparison, which for floats is
        // exact and has no tolerance.
        std::vector<float> out;
        for (const Face* face : cube->faces)
            for (const FaceCorner& corner : face->corners)
                out.insert(out.end(), { corner.u, corner.v, corner.w });
        return out;
    }
    // World length of a horizontal travel at the depth of the tool's origin in the active pane.
    // The origin is dereferenced, so a tool must have set one before this is called.
    float pixels(int count) { return pane().pixelsToWorldLength(float(count), Point3D(*context().origin())); }

    Shape* cube = nullptr;
    std::vector<Point3D> start;
};

// The motion is absolute from the first hovered x: the amount follows the current distance from
// 128, so going back to 128 gives zero and 127 gives minus one pixel.
TEST_F(ValueToolTest, InsetGrowsWithRightwardMotionReturnsWithTheXAndIgnoresVerticalMotion)
{
    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    // Undo counts are compared with this baseline, not with fixed numbers, so steps recorded
    // before the command do not matter.
    const int steps = edits().undoCount();
    run(Command::InsetScale);
    ASSERT_EQ(onlyTool(), &tools().insetManipulator());
    EXPECT_EQ(edits().undoCount(), steps + 1) << "the start is a step of its own";

    // The first point sets the reference x and the second makes the travel, here 130 - 128 = 2
    // pixels.
    hover({ { 128, 100 }, { 130, 100 } });
    EXPECT_NEAR(context().amount(), pixels(2), 1e-4f);
    EXPECT_EQ(edits().undoCount(), steps + 2) << "the first motion records the movement";
    // The front face's corners start at x = 1 or -1, so the absolute value is 1 less the inset
    // whichever corner comes first.
    const float corner = std::fabs(front->corners[0].vertex->x);
    EXPECT_NEAR(corner, 1 - pixels(2), 1e-3f) << "positive amounts shrink the face";
    // Here x stays at 130 while y jumps from 20 to 240, so a vertical share in the amount would
    // show.
    hover({ { 130, 20 }, { 130, 240 } });
    EXPECT_NEAR(context().amount(), pixels(2), 1e-4f) << "vertical motion alone changes nothing";
    hover({ { 128, 100 } });
    EXPECT_NEAR(context().amount(), 0, 1e-4f) << "back at the same x, back at the start";
    hover({ { 127, 100 } });
    EXPECT_NEAR(context().amount(), -pixels(1), 1e-4f);

    // One Undo covers all the hovers above, forwards and backwards, because they share a single
    // movement step. The tool's own start is a separate step and stays.
    run(Command::Undo);
    expectPositions(start);
    EXPECT_EQ(onlyTool(), &tools().insetManipulator());
    run(Command::Undo);
    EXPECT_EQ(onlyTool(), &tools().moveManipulator()) << "the second Undo ends the tool";
}

// Starting the bevel already changes the topology, with the amount still at zero; the motion then
// only opens the strip. That is why the two are separate undo steps.
TEST_F(ValueToolTest, BevelOpensTheEdgeByTheTravelReturnKeepsItAndUndoTakesItAllBack)
{
    select(kEdgeMode, { frontTopEdge() });
    const int steps = edits().undoCount();
    run(Command::Bevel);
    ASSERT_EQ(onlyTool(), &tools().bevelManipulator());
    // The six faces of the cube plus one strip in place of the edge.
    EXPECT_EQ(cube->faces.count, 7) << "a strip along the edge";
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_EQ(tools().selectionChangeAllowed(), 0);
    EXPECT_EQ(tools().defaultTool(), &tools().moveManipulator());
    EXPECT_EQ(selection().selectedEdges().count, 0) << "the bevelled edge left the mesh and the selection";

    // The y values differ on purpose: the amount must come from the two pixels of x alone.
    hover({ { 128, 100 }, { 130, 150 } });
    EXPECT_NEAR(context().amount(), pixels(2), 1e-4f);
    // Starts below any corner of the cube, so the first vertex found on the front plane replaces
    // it.
    float highest = -10;
    // The bevel leaves one edge on the front face and one on the top face. The copies on top have
    // moved back from z = 1, so the z test keeps them out and the maximum is the front face's own
    // top.
    for (const Vertex* vertex : cube->vertices)
        if (vertex->z > 0.999f)
            highest = std::max(highest, vertex->y);
    EXPECT_NEAR(highest, 1 - pixels(2), 1e-3f) << "the front face's top drops by the amount";
    EXPECT_TRUE(mesh_invariants::holds(*cube));

    controller().keyReturn();
    EXPECT_EQ(onlyTool(), &tools().moveManipulator()) << "Return ends the tool";
    EXPECT_EQ(cube->faces.count, 7) << "and keeps the bevel";

    // Takes back the travel, so the strip is still there at zero width. The next Undo removes the
    // strip, which also shows that Return added no step of its own.
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 7);
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 6);
    EXPECT_EQ(cube->vertices.count, 8);
    expectPositions(start);
    EXPECT_TRUE(mesh_invariants::holds(*cube));
}

// Moves after a bevel, which mends the texture coordinates around its new
// vertices as its amount changes: each Undo must bring back the corners'
// coordinates to the bit, whether the move is the bevel's own drag, a
// nudge while it is active, or a later tool after it.
TEST_F(ValueToolTest, UndoOfAMoveAfterABevelBringsBackTheTextureCoordinatesExactly)
{
    // One way of moving vertices after a bevel. The move is a callable because the cases differ in
    // tool and selection, while the checks around them are the same.
    struct MoveCase {
        const char* name;
        std::function<void()> move;
        bool mends; // the move itself changes texture coordinates
    };
    const MoveCase cases[] = {
        { "the bevel's drag",
            [&] {
                hover({ { 128, 100 }, { 131, 100 } });
            },
            true },
        { "a nudge under the bevel", [&] { run(Command::MoveSelectionRight); }, true },
        { "an inset after the bevel",
            [&] {
                // The bevel has to end first, since it does not allow the selection to change
                // while it is active.
                controller().keyReturn();
                *controller().applicationManager().preferences().prefFloatAddress(
                    SettingsGroup::InsetScale, "Default Amount")
                    = 0.25f;
                // The default amount of 0.25 makes the inset move the face as soon as it starts,
                // so this case needs no pointer motion.
                select(kFaceMode, { faceFacing(Point3D(0, 0, 1)) });
                run(Command::InsetScale);
            },
            false },
    };
    // A mapping that turns with the faces, so that every corner moved takes
    // new coordinates.
    for (Face* face : cube->faces)
        for (FaceCorner& corner : face->corners) {
            // The corner at (1, 1, 1) gets u = 0.5 + 0.25 + 0.1 = 0.85 and v = 0.5 + 0.25 - 0.1 =
            // 0.65. The values are written straight into the mesh before any command, so they are
            // part of the state the undos return to.
            corner.u = 0.5f + 0.25f * corner.vertex->x + 0.1f * corner.vertex->z;
            corner.v = 0.5f + 0.25f * corner.vertex->y - 0.1f * corner.vertex->x;
        }
    for (const MoveCase& move : cases) {
        SCOPED_TRACE(move.name);
        select(kEdgeMode, { frontTopEdge() });
        run(Command::Bevel);
        ASSERT_EQ(cube->faces.count, 7);
        // Taken after the bevel and before the move, as the undos below stop at the same point.
        const std::vector<float> before = cornerUvs();
        const int steps = edits().undoCount();
        move.move();
        ASSERT_GT(edits().undoCount(), steps) << "the move is recorded";
        if (move.mends) {
            // Without this check the comparison after Undo could pass simply because nothing had
            // changed.
            EXPECT_NE(cornerUvs(), before) << "the move mends texture coordinates";
        }
        // The cases record different numbers of steps; the inset, for one, records its start and
        // its default amount. Undoing down to the saved count fits them all.
        while (edits().undoCount() > steps)
            run(Command::Undo);
        EXPECT_EQ(cornerUvs(), before);
        // Unwinds the bevel too, so the next case starts on the plain cube and can find its top
        // front edge again.
        while (edits().undoCount() > 0)
            run(Command::Undo);
        controller().keyReturn();
    }
}

// The release phase decides what happens to the tool: after a hold it ends and keeps its result,
// after a tap it stays but stops following bare motion.
TEST_F(ValueToolTest, AHeldKeyEndsTheToolOnReleaseAndATappedOneLeavesItForAPressOnTheHandle)
{
    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    run(Command::LocalMove);
    hover({ { 128, 100 }, { 130, 100 } });
    run(Command::LocalMove, kPhaseReleaseHold);
    EXPECT_EQ(onlyTool(), &tools().moveManipulator()) << "the tool is used only while its key is held";
    EXPECT_NEAR(front->centroid().z, 1 + pixels(2), 1e-3f) << "and its result stays";

    run(Command::LocalMove);
    run(Command::LocalMove, kPhaseReleaseTap);
    ASSERT_EQ(onlyTool(), &tools().localMoveManipulator());
    // The face is already displaced by the held run, so the later checks measure from here and not
    // from 1.
    const float before = front->centroid().z;
    hover({ { 128, 100 }, { 131, 100 } });
    EXPECT_NEAR(front->centroid().z, before, 1e-5f) << "after a tap, motion alone moves nothing";
    // The drag counts from the press at 131, so releasing at 133 gives two pixels, whatever the
    // hovering before it covered.
    controller().mousePress(131, 100, 0, 0);
    controller().mouseDrag(133, 100);
    controller().mouseRelease(133, 100);
    // This pane is zoomed out so far that the pick sphere reaches past its
    // near and far planes.
    EXPECT_NEAR(front->centroid().z, before + pixels(2), 1e-3f) << "a press near the handle drags";
    // If the tool still followed the pointer, this would add another seven pixels.
    hover({ { 140, 100 } });
    EXPECT_NEAR(front->centroid().z, before + pixels(2), 1e-3f) << "the release stops the motion";
}

TEST_F(ValueToolTest, BevelOfAFaceTakesItsSidesAndOfAnObjectEveryEdge)
{
    select(kFaceMode, { faceFacing(Point3D(0, 0, 1)) });
    run(Command::Bevel);
    ASSERT_EQ(onlyTool(), &tools().bevelManipulator());
    EXPECT_EQ(cube->faces.count, 6 + 4) << "a strip along each side";
    EXPECT_TRUE(mesh_invariants::holds(*cube));
    controller().keyReturn();
    // One Undo is enough because the pointer has not moved: the bevel's start is the only step.
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 6);

    select(kObjectMode, { cube });
    run(Command::Bevel);
    ASSERT_EQ(onlyTool(), &tools().bevelManipulator());
    // Six original faces, twelve edge strips and eight corner caps, 26 in all.
    EXPECT_EQ(cube->faces.count, 6 + 12 + 8);
    EXPECT_TRUE(mesh_invariants::holds(*cube));
}

// The corner is replaced by three copies, one for each edge that met there. They start in the same
// place and part as the amount grows.
TEST_F(ValueToolTest, BevelOfAVertexCutsItsCornerAndTheTravelSlidesTheCopiesAlongTheEdges)
{
    Vertex* corner = nullptr;
    for (Vertex* vertex : cube->vertices)
        if (vertex->x > 0.5f && vertex->y > 0.5f && vertex->z > 0.5f)
            corner = vertex;
    ASSERT_NE(corner, nullptr);
    // The position is copied because the bevel takes this vertex out of the mesh, and the
    // distances below are measured from where it was.
    const Point3D at(corner->x, corner->y, corner->z);
    select(kVertexMode, { corner });
    const int steps = edits().undoCount();
    run(Command::Bevel);
    ASSERT_EQ(onlyTool(), &tools().bevelManipulator());
    // One vertex goes and three come: 8 - 1 + 3 = 10.
    EXPECT_EQ(cube->vertices.count, 8 + 2);
    EXPECT_EQ(cube->faces.count, 6 + 1) << "a triangle caps the corner";
    EXPECT_EQ(edits().undoCount(), steps + 1);
    EXPECT_EQ(selection().selectedVertices().count, 0) << "the bevelled vertex left the mesh and the selection";

    hover({ { 128, 100 }, { 130, 100 } });
    int slid = 0;
    // Compares each vertex's distance from the old corner with the travel. The cube's other
    // corners are at least 2 away, so they do not count as copies while the travel is small.
    for (const Vertex* vertex : cube->vertices)
        if (std::fabs(Point3D(vertex->x, vertex->y, vertex->z).distanceTo(at) - pixels(2)) < 1e-3f)
            ++slid;
    EXPECT_EQ(slid, 3) << "each copy moves the amount along its edge";
    EXPECT_TRUE(mesh_invariants::holds(*cube));

    controller().keyReturn();
    run(Command::Undo);
    run(Command::Undo);
    EXPECT_EQ(cube->vertices.count, 8);
    EXPECT_EQ(cube->faces.count, 6);
    expectPositions(start);
}

// A refused command has to leave the default tool active and the undo count unchanged, and its
// reason must be the last status message.
TEST_F(ValueToolTest, RefusalsSayWhyAndStartNothing)
{
    // The mode is used for the commands tried on an empty selection. Slide is handled separately
    // in the loop.
    const struct {
        int command;
        int mode;
        const char* message;
    } cases[] = {
        { commandNumber(Command::Slide), kFaceMode, "You must select at least one edge to use the slide command" },
        { commandNumber(Command::InsetScale), kEdgeMode, "You must select at least one face to use inset scale" },
        { commandNumber(Command::LocalScale), kFaceMode,
            "You must select vertices, edges, or faces to perform a local scale operation" },
        { commandNumber(Command::Bevel), kFaceMode, "You must select vertices, edges, faces, or objects to bevel" },
    };
    Face* front = faceFacing(Point3D(0, 0, 1));
    for (const auto& c : cases) {
        // Slide is tried with a face selected, which shows that a selection of the wrong kind is
        // refused and not just an empty one.
        if (c.command == commandNumber(Command::Slide))
            select(kFaceMode, { front });
        else
            select(c.mode, std::initializer_list<Face*>());
        // Nothing is hovered in any mode.
        selection().hover().clear();
        const int steps = edits().undoCount();
        run(c.command);
        EXPECT_EQ(onlyTool(), &tools().moveManipulator()) << c.command;
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(edits().undoCount(), steps) << c.command;
    }
    // Local move refuses silently, so the number of messages is compared instead of the last text.
    const size_t said = scene->window.statusMessages.size();
    select(kFaceMode, std::initializer_list<Face*>());
    run(Command::LocalMove);
    EXPECT_EQ(onlyTool(), &tools().moveManipulator());
    EXPECT_EQ(scene->window.statusMessages.size(), said + 1) << "only the command's name, no refusal";
}

TEST_F(ValueToolTest, ShellThickensTheObjectOutwardsAndUndoEndsTheToolWithIt)
{
    select(kObjectMode, { cube });
    run(Command::Shell);
    ASSERT_EQ(onlyTool(), &tools().shellManipulator());
    // The shell adds a second wall of six faces to the first six.
    EXPECT_EQ(cube->faces.count, 12);
    hover({ { 128, 100 }, { 133, 100 } });
    // The cube reaches x = 1, so starting at zero cannot hide the outer wall.
    float widest = 0;
    for (const Vertex* vertex : cube->vertices)
        widest = std::max(widest, vertex->x);
    EXPECT_NEAR(widest, 1 + 0.3f * pixels(5), 1e-3f) << "the outer wall moves 0.3 per unit";
    // A right click ends the tool and keeps the result.
    controller().mousePress(133, 100, 2, 0);
    EXPECT_EQ(onlyTool(), &tools().moveManipulator());
    EXPECT_EQ(cube->faces.count, 12);
    // The right click has already ended the tool but recorded nothing: two undos still take back
    // the travel and then the shell.
    run(Command::Undo);
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 6);
    expectPositions(start);
}

// The sign of the amount picks the side: the edge slides over one neighbouring face for positive
// travel and over the other for negative.
TEST_F(ValueToolTest, SlideMovesTheEdgeAlongItsRailsBothWays)
{
    select(kEdgeMode, { frontTopEdge() });
    run(Command::Slide);
    ASSERT_EQ(onlyTool(), &tools().slideManipulator());
    EXPECT_FALSE(tools().allowsSelectionModeChange());
    Edge* edge = frontTopEdge();
    ASSERT_NE(edge, nullptr);
    // A copy of the point, since the vertex itself moves with the edge.
    const Point3D before = Point3D(*edge->vertex1);
    hover({ { 128, 100 }, { 130, 100 } });
    const Point3D right = Point3D(*edge->vertex1);
    // Two pixels to the left of the reference at 128, so the amount passes through zero and
    // becomes negative.
    hover({ { 126, 100 } });
    const Point3D left = Point3D(*edge->vertex1);
    EXPECT_NEAR(right.distanceTo(before), pixels(2), 1e-3f) << "toward one side by the travel";
    EXPECT_NEAR(left.distanceTo(before), pixels(2), 1e-3f) << "and toward the other";
    // Rules out both motions ending on the same side, where the distance would be zero. The two
    // rails meet at a right angle, so the points should be about 1.41 times the travel apart.
    EXPECT_GT(right.distanceTo(left), pixels(2));
    // The edge runs along x, so its ends must keep x at 1 or -1 while they slide; copysign picks
    // the side this end is on.
    EXPECT_NEAR(right.x, std::copysign(1.0f, right.x), 1e-4f) << "along the rails, not across the cube";
    run(Command::Undo);
    expectPositions(start);
}

TEST_F(ValueToolTest, LocalMoveAndScaleMoveTheFaceByTheAmountAndLabelIt)
{
    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    run(Command::LocalMove);
    ASSERT_EQ(onlyTool(), &tools().localMoveManipulator());
    hover({ { 128, 100 }, { 131, 100 } });
    EXPECT_NEAR(front->centroid().z, 1 + pixels(3), 1e-3f) << "out along the normal";
    // The local move label shows a length and goes through the unit formatting. The local scale
    // label below shows the bare number.
    EXPECT_EQ(tools().localMoveManipulator().labelText(),
        String::format("Local Move: %s", lengthUnits.format(context().amount()).c_str()));
    controller().keyReturn();

    // The new tool starts from an amount of zero even though the previous one ended with a travel,
    // as its first label shows.
    run(Command::LocalScale);
    ASSERT_EQ(onlyTool(), &tools().localScaleManipulator());
    EXPECT_STREQ(tools().localScaleManipulator().labelText().c_str(), "Local Scale: 0");
    hover({ { 128, 100 }, { 130, 100 } });
    // The amount is added to a scale of 1. The face's centre has x = 0, so a corner at 1 lands at
    // exactly this factor.
    const float factor = 1 + pixels(2);
    EXPECT_NEAR(std::fabs(front->corners[0].vertex->x), factor, 1e-3f) << "about the face's own centre";
    EXPECT_EQ(tools().localScaleManipulator().labelText(), String::format("Local Scale: %f", double(pixels(2))));
}

TEST_F(ValueToolTest, LocalRotateStartsOnAnythingAndItsMotionChangesOnlyTheAmount)
{
    select(kFaceMode, std::initializer_list<Face*>());
    run(Command::LocalRotate);
    ASSERT_EQ(onlyTool(), &tools().localRotateManipulator());
    hover({ { 128, 100 }, { 130, 100 } });
    EXPECT_NEAR(context().amount(), pixels(2), 1e-4f);
    // The amount has changed, but with nothing selected there is no geometry for it to act on.
    expectPositions(start);
}

// A default amount that is not zero is applied as the tool starts, but as a second step. The first
// Undo therefore restores the shape and leaves the tool running.
TEST_F(ValueToolTest, DefaultAmountsApplyAtOnceAsTheirOwnStep)
{
    SceneApplicationManager& application = controller().applicationManager();
    *application.preferences().prefFloatAddress(SettingsGroup::InsetScale, "Default Amount") = 0.25f;
    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    const int steps = edits().undoCount();
    run(Command::InsetScale);
    EXPECT_NEAR(std::fabs(front->corners[0].vertex->x), 0.75f, 1e-4f) << "the face shrinks by the amount";
    EXPECT_EQ(edits().undoCount(), steps + 2) << "the start, then the default amount";
    run(Command::Undo);
    expectPositions(start);
    EXPECT_EQ(onlyTool(), &tools().insetManipulator());
}

// Extrude hands over to the local move tool. Unlike the inset, its default amount belongs to the
// same step as the start, so one Undo takes back the drag and the next the whole extrusion.
TEST_F(ValueToolTest, AnExtrusionIsDraggedFurtherOutByTheLocalMoveTool)
{
    *controller().applicationManager().preferences().prefFloatAddress(SettingsGroup::Extrude, "Default Amount") = 0.5f;
    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    run(Command::Extrude);
    ASSERT_EQ(onlyTool(), &tools().localMoveManipulator());
    // The front face starts at z = 1 and the default amount of 0.5 carries it to 1.5 before the
    // pointer moves.
    EXPECT_NEAR(front->centroid().z, 1.5f, 1e-4f);
    hover({ { 128, 100 }, { 130, 100 } });
    EXPECT_NEAR(front->centroid().z, 1.5f + pixels(2), 1e-3f);
    run(Command::Undo);
    EXPECT_NEAR(front->centroid().z, 1.5f, 1e-4f);
    run(Command::Undo);
    EXPECT_EQ(cube->faces.count, 6);
    EXPECT_EQ(onlyTool(), &tools().moveManipulator()) << "one Undo takes the extrusion and the tool";
}

TEST_F(ValueToolTest, TheMultiManipulatorStacksTheLocalToolsAndDragsTheOneWhoseHandleIsPressed)
{
    MultiManipulator& multi = tools().multiManipulator();
    const Tool* expected[]
        = { &tools().localMoveManipulator(), &tools().localScaleManipulator(), &tools().localRotateManipulator(),
              &tools().insetManipulator(), &tools().slideManipulator(), &tools().orientManipulator() };
    ASSERT_EQ(multi.members().count, 6);
    // The order matters, because a handle's number is the index of its member in this list.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(multi.members()[i], expected[i]) << "member " << i;

    Face* front = faceFacing(Point3D(0, 0, 1));
    select(kFaceMode, { front });
    // The other tools are ended first so that the stack stands alone, which the later onlyTool()
    // check relies on.
    tools().endAllTools();
    tools().appendActiveTool(multi);
    controller().paint();
    EXPECT_NE(multi.pickHandle(128, 128, &pane()), -1) << "the stack is drawn and picked beside the pivot";

    // Index 3 is the inset tool in the list above. Setting the handle directly makes the choice of
    // member independent of which handle lies under the pointer.
    multi.currentHandle = 3;
    controller().mousePress(128, 100, 0, 0);
    controller().mouseDrag(130, 100);
    EXPECT_NEAR(std::fabs(front->corners[0].vertex->x), 1 - pixels(2), 1e-3f) << "the inset member drags";
    controller().mouseRelease(130, 100);
    EXPECT_EQ(onlyTool(), &multi) << "the member ends, the stack stays";
    // The member's drag is one step, so a single Undo restores the cube.
    run(Command::Undo);
    expectPositions(start);
}

} // namespace

// An amount command applies its option group's default to the running tool, and has no effect when
// a different tool is running.
TEST_F(ValueToolTest, AChangedDefaultAmountMovesItsOwnToolOnlyWhileThatToolIsActive)
{
    // Ties a tool's start command to the command that applies its default amount and to the
    // settings group holding that amount.
    struct Row {
        int command;
        int amountCommand;
        int optionGroup;
        bool onEdge;
    };
    // Each row's amount command is also tried on the next row's tool.
    const Row rows[] = {
        { commandNumber(Command::Bevel), 100053, 140, true },
        { commandNumber(Command::LocalMove), 100055, 263, false },
        { commandNumber(Command::InsetScale), 100056, 141, false },
        { commandNumber(Command::LocalScale), 100057, 264, false },
        { commandNumber(Command::Shell), 100058, 142, false },
        { commandNumber(Command::Slide), 100059, 139, true },
    };
    const int count = int(sizeof rows / sizeof rows[0]);
    SceneApplicationManager& application = controller().applicationManager();
    for (int i = 0; i < count; ++i) {
        const Row& row = rows[i];
        // The previous row, wrapping round: for i = 0 this is (0 + 6 - 1) % 6 = 5, the slide row.
        // Adding count first keeps the index from going negative.
        const Row& other = rows[(i + count - 1) % count];
        SCOPED_TRACE(row.command);
        if (row.onEdge)
            select(kEdgeMode, { frontTopEdge() });
        else
            select(kFaceMode, { faceFacing(Point3D(0, 0, 1)) });
        run(row.command);
        ASSERT_NE(onlyTool(), nullptr);
        // Makes sure a value tool really started; otherwise the zero amount checked below would
        // prove nothing.
        ASSERT_FALSE(onlyTool()->isTransformManipulator());
        *application.preferences().prefFloatAddress(other.optionGroup, "Default Amount") = 0.5f;
        // The foreign default is set to 0.5 first, so a command that reached the wrong tool would
        // visibly change the amount.
        run(other.amountCommand);
        EXPECT_FLOAT_EQ(context().amount(), 0) << "another tool's amount leaves this one alone";
        *application.preferences().prefFloatAddress(row.optionGroup, "Default Amount") = 0.125f;
        run(row.amountCommand);
        // Differs from the 0.5 of the other group, so the result also shows which group the amount
        // was read from.
        EXPECT_FLOAT_EQ(context().amount(), 0.125f);
        *application.preferences().prefFloatAddress(other.optionGroup, "Default Amount") = 0;
        *application.preferences().prefFloatAddress(row.optionGroup, "Default Amount") = 0;
        // A typed amount is no undo step: it is taken back the same way.
        run(row.amountCommand);
        // Return comes after the amount is back at zero, since what a tool has done stays in the
        // mesh when it ends. The undos then remove the steps that were recorded, leaving the plain
        // cube for the next row.
        controller().keyReturn();
        while (edits().undoCount() > 0)
            run(Command::Undo);
        expectPositions(start);
    }
}
