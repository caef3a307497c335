// The tool manager's commands run as a key or menu runs them: shapes taking
// the frame or a centred frame of their own, the selection turned onto the
// world axes, the orientation modes, edit mode and the typed amounts.
#include "core/CoreSettings.h"
#include "core/PointTransforms.h"
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Light.h"
#include "scenecore/CommandIds.h"
#include "scenecore/UndoCommand.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/GLTestContext.h"
#include "support/PointExpect.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

Point3D at(const Vertex& vertex)
{
    return Point3D(vertex.x, vertex.y, vertex.z);
}

class ToolManagerCommands : public CommandSceneTest {
protected:
    ~ToolManagerCommands() override
    {
        manipulatorEditMode = false;
        manipulatorRepositioning = true;
    }

    SceneToolManager& tools = controller.toolManager();
    ManipulationContext& context = tools.manipulationContext();

    void expectFrame(const Point3D& x, const Point3D& y, const Point3D& z)
    {
        EXPECT_POINT_NEAR(at(*context.xAxis()), x, 1e-4f);
        EXPECT_POINT_NEAR(at(*context.yAxis()), y, 1e-4f);
        EXPECT_POINT_NEAR(at(*context.zAxis()), z, 1e-4f);
    }
    std::vector<Point3D> positions(const Shape& shape) const
    {
        std::vector<Point3D> out;
        for (const Vertex* vertex : shape.vertices)
            out.push_back(at(*vertex));
        return out;
    }
    // Every position and texture coordinate, to compare whole states.
    static std::vector<float> state(const Shape& shape)
    {
        std::vector<float> numbers;
        for (const Vertex* vertex : shape.vertices)
            numbers.insert(numbers.end(), { vertex->x, vertex->y, vertex->z });
        for (const Face* face : shape.faces)
            for (const FaceCorner& corner : face->corners)
                numbers.insert(numbers.end(), { corner.u, corner.v });
        return numbers;
    }
    // The shape and its own frame turned about the world origin.
    void turn(Shape& shape, const Point3D& axis, double degrees)
    {
        for (Vertex* vertex : shape.vertices) {
            Point3D p = at(*vertex);
            rotatePointAboutAxis(p, axis, degrees);
            vertex->setCoordinates(p.x, p.y, p.z);
        }
        for (Vertex* direction : { &shape.axisFrame.xAxis, &shape.axisFrame.yAxis, &shape.axisFrame.zAxis }) {
            Point3D p = at(*direction);
            rotatePointAboutAxis(p, axis, degrees);
            direction->setCoordinates(p.x, p.y, p.z);
        }
    }
};

TEST_F(ToolManagerCommands, WithNothingSelectedBothAxisCommandsAreRefused)
{
    scene.addCube();
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    run(Command::SetObjectAxis);
    EXPECT_EQ(lastMessage(), "You must select at least one shape to set axis");
    run(Command::RecenterObjectAxis);
    EXPECT_EQ(lastMessage(), "You must select at least one shape to reset axis");
}

TEST_F(ToolManagerCommands, RecenteringPutsTheAxisInTheMiddleOfTheBoundsWithWorldAxes)
{
    Shape* box = scene.addCube();
    // Stretched from the cube [-1, 1]^3 to span (0, 0, 0) to (2, 4, 6).
    for (Vertex* vertex : box->vertices)
        vertex->setCoordinates(vertex->x + 1, 2 * (vertex->y + 1), 3 * (vertex->z + 1));
    box->setAxisFrame(Point3D(7, 7, 7), Point3D(), Point3D(0, 0, 1), Point3D(0, 1, 0));
    selectInOrder({ box });

    run(Command::RecenterObjectAxis);
    EXPECT_POINT_NEAR(at(box->axisOrigin()), Point3D(1, 2, 3));
    EXPECT_POINT_NEAR(at(box->axisX()), Point3D(1, 0, 0));
    EXPECT_POINT_NEAR(at(box->axisY()), Point3D(0, 1, 0));
    EXPECT_POINT_NEAR(at(box->axisZ()), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(at(*context.origin()), Point3D(1, 2, 3)) << "the frame follows the object's new axis";
    expectFrame(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
}

TEST_F(ToolManagerCommands, NoAxisCommandMovesALightWhoseAxisOriginIsWhereItShines)
{
    // A spot light's cone is drawn through GLUT.
    std::string reason;
    ASSERT_TRUE(GLTestContext::startGlut(&reason)) << reason;
    const Command axisCommands[] = { Command::SetObjectAxis, Command::RecenterObjectAxis, Command::ManipulatorEditModeToggle };
    for (int kind : { kPointLight, kSpotLight, kDirectionalLight }) {
        for (Command command : axisCommands) {
            SCOPED_TRACE(std::to_string(kind) + " light, command " + std::to_string(commandNumber(command)));
            objects.clearScene();
            coreSettings().lightType = kind;
            run(Command::AddLight);
            Shape* light = objects.lights()[0];
            const std::vector<Point3D> before = positions(*light);
            const int steps = edits.undoCount();
            if (command == Command::ManipulatorEditModeToggle)
                run(command);
            // A frame away from the light, as a drag in edit mode leaves it.
            context.setOrigin(Point3D(3, 4, 5));
            run(command);
            EXPECT_FALSE(manipulatorEditMode);
            const std::vector<Point3D> after = positions(*light);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_POINT_NEAR(after[i], before[i], 0);
            EXPECT_EQ(edits.undoCount(), steps) << "the axis commands record nothing";
        }
    }
}

TEST_F(ToolManagerCommands, SettingTheAxisGivesTheShapesHoldingTheSelectionTheFrame)
{
    Shape* cube = scene.addCube();
    Shape* other = scene.addCube();
    selectIn<Face>(kFaceMode, { cube->faces[0] });
    context.setOrigin(Point3D(0.5f, -2, 3));
    const float h = 0.70710678f;
    context.setAxes(Point3D(h, h, 0), Point3D(-h, h, 0), Point3D(0, 0, 1));

    run(Command::SetObjectAxis);
    EXPECT_POINT_NEAR(at(cube->axisOrigin()), Point3D(0.5f, -2, 3));
    EXPECT_POINT_NEAR(at(cube->axisX()), Point3D(h, h, 0));
    EXPECT_POINT_NEAR(at(cube->axisY()), Point3D(-h, h, 0));
    EXPECT_POINT_NEAR(at(cube->axisZ()), Point3D(0, 0, 1));
    EXPECT_POINT_NEAR(at(other->axisOrigin()), Point3D(0, 0, 0)) << "a shape without selected faces keeps its axis";
}

TEST_F(ToolManagerCommands, OrientingToTheWorldTurnsTheObjectBackOntoTheWorldAxesAsOneUndoStep)
{
    const struct {
        Point3D axis;
        double degrees;
    } turns[] = { { Point3D(0, 0, 1), 0 }, { Point3D(0, 0, 1), 30 }, { Point3D(1, 0, 0), -50 },
        { Point3D(0, 1, 0), 90 }, { Point3D(0, 0, 1), 180 }, { Point3D(1, 2, 3), 75 }, { Point3D(-2, 1, 0.5f), 160 } };
    for (const auto& t : turns) {
        Shape* cube = scene.addCube();
        const std::vector<Point3D> square = positions(*cube);
        turn(*cube, t.axis, t.degrees);
        const std::vector<Point3D> turned = positions(*cube);
        // In object mode the frame stands on the object's own axes.
        selectInOrder({ cube });

        run(Command::OrientSelectionToWorld);
        expectFrame(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
        const std::vector<Point3D> now = positions(*cube);
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_POINT_NEAR(now[i], square[i], 1e-4f) << "turn of " << t.degrees << ", vertex " << i;
        EXPECT_POINT_NEAR(at(cube->axisY()), Point3D(0, 1, 0), 1e-4f) << "the object's axes turn with it";

        run(Command::Undo);
        const std::vector<Point3D> back = positions(*cube);
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_POINT_NEAR(back[i], turned[i], 1e-4f) << "undo of the turn of " << t.degrees;
        Point3D turnedY(0, 1, 0);
        rotatePointAboutAxis(turnedY, t.axis, t.degrees);
        EXPECT_POINT_NEAR(at(cube->axisY()), turnedY, 1e-4f) << "the object's axes turn back with it";
    }
}

// Setting an axis records no step: an undo after it must not spend itself on
// a turn that moved nothing and put the old axis back.
TEST_F(ToolManagerCommands, OrientingAFrameAlreadyOnTheWorldAxesRecordsNothing)
{
    Shape* cube = scene.addCube();
    selectInOrder({ cube });
    const int steps = edits.undoCount();
    run(Command::OrientSelectionToWorld);
    EXPECT_EQ(edits.undoCount(), steps);
    context.setOrigin(Point3D(0.5f, -2, 3));
    run(Command::SetObjectAxis);
    run(Command::Undo);
    EXPECT_POINT_NEAR(at(cube->axisOrigin()), Point3D(0.5f, -2, 3));
}

TEST_F(ToolManagerCommands, WithSymmetryOnUndoingTheTurnToTheWorldPutsTheMirroredSideBackToo)
{
    Shape* cube = this->cube();
    run(Command::SymmetryModeToggle);
    Face* side = nullptr;
    for (Face* face : cube->faces)
        if (std::all_of(face->corners.begin(), face->corners.end(), [](const FaceCorner& c) { return c.vertex->x > 0; }))
            side = face;
    ASSERT_NE(side, nullptr);
    selectIn<Face>(kFaceMode, { side });
    run(Command::OrientManipulatorToNormal);
    const std::vector<float> before = state(*cube);

    run(Command::OrientSelectionToWorld);
    const std::vector<float> turned = state(*cube);
    ASSERT_NE(turned, before);
    run(Command::Undo);
    EXPECT_EQ(state(*cube), before);
    run(Command::Redo);
    EXPECT_EQ(state(*cube), turned);
}

TEST_F(ToolManagerCommands, TheAutoOrientCommandsSetTheModeAndWorldAndNormalTakeTurns)
{
    const struct {
        int command;
        int mode;
    } steps[] = { { 198, kOrientWorld }, { 198, kOrientNormal }, { 198, kOrientWorld }, { 200, kOrientNormal },
        { 200, kOrientWorld }, { 199, kOrientObject }, { 200, kOrientNormal }, { 201, kOrientOff },
        { 202, kOrientStandard } };
    for (const auto& s : steps) {
        run(s.command);
        EXPECT_EQ(tools.autoOrientMode(), s.mode) << "after command " << s.command;
    }
}

TEST_F(ToolManagerCommands, TheOrientCommandsTurnTheFrameNowAndLeaveTheModeAlone)
{
    Shape* cube = scene.addCube();
    // The face at z = 1.
    Face* front = nullptr;
    for (Face* face : cube->faces)
        if (face->normal.z > 0.9f)
            front = face;
    ASSERT_TRUE(front);
    selectIn<Face>(kFaceMode, { front });

    run(Command::AutoOrientManipToNormal);
    EXPECT_EQ(tools.autoOrientMode(), kOrientNormal);
    EXPECT_POINT_NEAR(at(*context.yAxis()), Point3D(0, 0, 1), 1e-4f) << "Y along the face normal at once";
    run(Command::OrientManipulatorToWorld);
    expectFrame(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
    EXPECT_EQ(tools.autoOrientMode(), kOrientNormal);
    run(Command::OrientManipulatorToNormal);
    EXPECT_POINT_NEAR(at(*context.yAxis()), Point3D(0, 0, 1), 1e-4f);
    run(Command::AutoOrientManipToNormal);
    EXPECT_EQ(tools.autoOrientMode(), kOrientWorld);
    expectFrame(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
}

TEST_F(ToolManagerCommands, EditModeAndRepositioningToggle)
{
    selectInOrder({ scene.addCube() });
    run(Command::ManipulatorEditModeToggle);
    EXPECT_TRUE(manipulatorEditMode);
    run(Command::ManipulatorEditModeToggle);
    EXPECT_FALSE(manipulatorEditMode);
    run(Command::EnableManipRepositioningToggle);
    EXPECT_FALSE(manipulatorRepositioning);
    run(Command::EnableManipRepositioningToggle);
    EXPECT_TRUE(manipulatorRepositioning);
}

TEST_F(ToolManagerCommands, TheExtrudeAmountMovesTheContextFromItsStartWhateverToolIsActive)
{
    Shape* cube = scene.addCube();
    Vertex* corner = cube->vertices[0];
    const Point3D start = at(*corner);
    selectIn<Vertex>(kVertexMode, { corner });
    run(Command::TestTool);
    context.clearVertices();
    context.addVertex(corner, Point3D(0, 1, 0));
    for (float amount : { 0.5f, 0.25f }) {
        *application.preferences().prefFloatAddress(SettingsGroup::Extrude, "Default Amount") = amount;
        run(Command::ApplyExtrude);
        EXPECT_POINT_NEAR(at(*corner), start.plus(Point3D(0, amount, 0))) << "amount " << amount;
    }
}

// The extrude amount reshapes whichever tool owns the newest step, with
// another group's amount than the tool started from. A scene saved before
// the amount changed then differs from its file. A number field applies
// at every key and drag step: the step's first amount records the points
// once, and later amounts only move them.
TEST_F(ToolManagerCommands, AnAmountMovesTheActiveToolsNewestStepWithinIt)
{
    const struct {
        Command tool;
        SettingsGroup amountGroup;
        Command amount;
        float values[2]; // unlike the amount the tool started from, and each other
    } cases[] = {
        { Command::Bevel, SettingsGroup::Bevel, Command::ApplyBevel, { 0.3f, 0.4f } },
        { Command::Shell, SettingsGroup::Shell, Command::ApplyShell, { 0.3f, 0.1f } },
        { Command::Shell, SettingsGroup::Extrude, Command::ApplyExtrude, { 0.2f, 0.35f } },
        { Command::LocalMove, SettingsGroup::LocalMove, Command::ApplyLocalMove, { 0.2f, 0.3f } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(commandNumber(c.amount));
        tools.endTemporaryTools();
        objects.clearScene();
        edits.clear();
        Shape* shape = cube();
        const std::vector<float> start = state(*shape);
        run(c.tool);
        const int steps = edits.undoCount();
        std::vector<float> reshaped = state(*shape);
        int recordsBuilt = 0;
        for (float value : c.values) {
            edits.markSaved();
            const int mark = edits.newestStepMark();
            *application.preferences().prefFloatAddress(c.amountGroup, "Default Amount") = value;
            const int firstSerial = UndoCommand::nextSerial();
            run(c.amount);
            recordsBuilt += UndoCommand::nextSerial() > firstSerial;
            EXPECT_NE(state(*shape), reshaped) << value;
            EXPECT_TRUE(edits.isModified()) << value << ": the step saved no longer holds what the scene shows";
            EXPECT_NE(edits.newestStepMark(), mark) << value << ": the newest step changed";
            reshaped = state(*shape);
        }
        EXPECT_EQ(recordsBuilt, 1) << "one point move for the step, whatever the number of amounts";
        EXPECT_EQ(edits.undoCount(), steps);
        run(Command::Undo);
        EXPECT_EQ(state(*shape), start);
        run(Command::Redo);
        EXPECT_EQ(state(*shape), reshaped) << "redo brings back the amount the tool ended at";
    }
}

// A value tool stays active while other commands run; its amount command
// must not then move what it left behind, out of every undo step.
TEST_F(ToolManagerCommands, AnAmountLeavesAToolWhoseStepIsNoLongerTheNewestAlone)
{
    struct Case {
        std::vector<int> commands; // after a cube
        int amount;
    };
    const Case cases[] = {
        { { 66, 109 }, commandNumber(Command::ApplyExtrude) }, // shell, cylinder
        { { 39, 277, 108 }, 100053 }, // bevel, planar UVs, a second cube
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        tools.endTemporaryTools();
        Shape* first = cube();
        for (size_t i = 0; i + 1 < c.commands.size(); ++i)
            run(c.commands[i]);
        const std::vector<float> before = state(*first);
        run(c.commands.back());
        const std::vector<float> after = state(*first);
        const int steps = edits.undoCount();
        run(c.amount);
        EXPECT_EQ(state(*first), after);
        EXPECT_EQ(edits.undoCount(), steps);
        run(Command::Undo);
        EXPECT_EQ(state(*first), before) << "the last command taken back";
    }
}

// A restart on a new selection records nothing for inset, so its step is
// still the old face's: the amount must not move the new face's rim.
TEST_F(ToolManagerCommands, AnAmountAfterARestartOnANewSelectionMovesNothing)
{
    Shape* shape = cube();
    selectIn<Face>(kFaceMode, { shape->faces[0] });
    run(Command::InsetScale);
    selectIn<Face>(kFaceMode, { shape->faces[1] });
    ASSERT_TRUE(tools.activeTools().contains(&tools.insetManipulator()));
    const std::vector<float> restarted = state(*shape);
    const int steps = edits.undoCount();
    run(Command::ApplyInsetScale);
    EXPECT_EQ(state(*shape), restarted);
    EXPECT_EQ(edits.undoCount(), steps);
}

} // namespace
