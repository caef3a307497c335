// Random sequences of symmetric edits on a sphere shown at a level, run
// through the dispatcher as keys run them: selections in each mode, Mirror
// Geometry, the symmetry commands, merges, triangulation, deletion, level
// steps, undo and redo. After every step the base and each level must be
// whole and every mirror partner an element of its own mesh.
#include "core/CoreSettings.h"
#include "scenecore/CommandIds.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The base and every level are whole and keep their partners at home.
::testing::AssertionResult soundWithPartners(const Shape& shape)
{
    for (int level = 0; level <= shape.topLevel(); ++level) {
        const LevelSurface surface(levelsOf(shape), level);
        auto whole = mesh_invariants::holds(surface.mesh());
        if (whole)
            whole = mesh_invariants::partnersAreLive(surface.mesh());
        if (!whole)
            return whole << " (level " << level << ")";
    }
    return ::testing::AssertionSuccess();
}

class SymmetryScene : public CommandSceneTest {
protected:
    static constexpr int kSteps = 60;

    void SetUp() override { coreSettings().undoLevelLimit = 4 * kSteps; }

    int undoFloor = 0;

    // A sphere beside a circle, both selected and shown a level up.
    Shape* sphereBesideCircle()
    {
        run(Command::Sphere);
        Shape* ball = shapes()[shapes().count - 1];
        run(Command::Circle);
        selectInOrder({ ball, shapes()[shapes().count - 1] });
        run(Command::Subdivide);
        undoFloor = edits.undoCount();
        return ball;
    }

    // Switches mode by its command, as a key does, and selects these.
    // Switches mode by its command and selects these of the shape's
    // elements of that mode.
    void pick(int modeCommand, const Shape& shape, const std::vector<int>& indices)
    {
        run(modeCommand);
        selection.clearSelection();
        Array<Geometry*> list;
        for (int index : indices) {
            if (modeCommand == commandNumber(Command::VertexSelectionMode))
                list.append(shape.vertices[index]);
            else if (modeCommand == commandNumber(Command::EdgeSelectionMode))
                list.append(shape.edges[index]);
            else
                list.append(shape.faces[index]);
        }
        selection.selectElements(list);
    }

    template <class T> void pickSome(int modeCommand, const Array<T*>& elements, int n, std::mt19937& random)
    {
        run(modeCommand);
        selection.clearSelection();
        Array<Geometry*> list;
        for (int i = 0; i < n && !elements.isEmpty(); ++i)
            list.append(elements[int(random() % unsigned(elements.count))]);
        selection.selectElements(list);
    }

    std::string command(int id, const char* name)
    {
        run(id);
        return name;
    }
};

class SymmetryCommandSequence : public SymmetryScene, public ::testing::WithParamInterface<unsigned> {
protected:
    std::string randomStep(Shape& ball, std::mt19937& random)
    {
        auto roll = [&random](int n) { return int(random() % unsigned(n)); };
        switch (roll(15)) {
        case 0:
            pickSome(commandNumber(Command::FaceSelectionMode), ball.faces, 1 + roll(2), random);
            return "select faces";
        case 1:
            pickSome(commandNumber(Command::EdgeSelectionMode), ball.edges, 1 + roll(2), random);
            return "select edges";
        case 2:
        case 3:
            pickSome(commandNumber(Command::VertexSelectionMode), ball.vertices, 2 + roll(2), random);
            return "select vertices";
        case 4:
            return command(commandNumber(Command::MirrorGeometry), "mirror geometry");
        case 5:
            return command(
                roll(2) ? commandNumber(Command::SymmetryModeToggle) : commandNumber(Command::CalculateSymmetry),
                "toggle or calculate symmetry");
        case 6:
            return command(commandNumber(Command::RestoreSymmetry), "restore symmetry");
        case 7:
        case 8:
            return command(commandNumber(Command::Merge), "merge");
        case 9:
            return command(commandNumber(Command::Triangulate), "triangulate");
        case 10:
            return ball.faces.count > 8 && selection.selectionMode() != kObjectMode
                ? command(commandNumber(Command::Delete), "delete")
                : "kept";
        case 11:
            return roll(3) ? command(commandNumber(Command::Extrude), "extrude")
                           : command(commandNumber(Command::ObjectSelectionMode), "object mode");
        case 12:
            return command(roll(2) && ball.currentLevel() < 2 ? commandNumber(Command::Subdivide)
                                                              : commandNumber(Command::Unsubdivide),
                "level up or down");
        default:
            return roll(3) && edits.undoCount() > undoFloor ? command(commandNumber(Command::Undo), "undo")
                                                            : command(commandNumber(Command::Redo), "redo");
        }
    }
};

} // namespace

// One step of a fixed sequence: elements picked in a mode (none when the
// mode command is 0), then a command (none when 0).
struct Step {
    int modeCommand;
    std::vector<int> picked;
    int command;
};

TEST_F(SymmetryScene, SequencesThatLeftPartnersOutsideTheMesh)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "mirror undone at a level",
            { { 0, {}, commandNumber(Command::MirrorGeometry) }, { 0, {}, commandNumber(Command::Undo) } } },
        { "extrude undone after the pairs were calculated",
            { { commandNumber(Command::FaceSelectionMode), { 0 }, commandNumber(Command::Extrude) },
                { 0, {}, commandNumber(Command::CalculateSymmetry) }, { 0, {}, commandNumber(Command::Undo) } } },
        { "merges undone, then triangulate",
            { { commandNumber(Command::FaceSelectionMode), { 0, 1 }, commandNumber(Command::MirrorGeometry) },
                { commandNumber(Command::VertexSelectionMode), { 0, 1 }, commandNumber(Command::Merge) },
                { 0, {}, commandNumber(Command::Undo) }, { 0, {}, commandNumber(Command::Undo) },
                { 0, {}, commandNumber(Command::Merge) }, { 0, {}, commandNumber(Command::Undo) },
                { 0, {}, commandNumber(Command::Triangulate) } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* ball = sphereBesideCircle();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.modeCommand != 0)
                pick(step.modeCommand, *ball, step.picked);
            if (step.command != 0)
                run(step.command);
            const ::testing::AssertionResult sound = soundWithPartners(*ball);
            EXPECT_TRUE(sound) << "step " << i;
            if (!sound)
                break;
        }
    }
}

TEST_P(SymmetryCommandSequence, EveryStepKeepsPartnersInTheMesh)
{
    Shape* ball = sphereBesideCircle();
    std::mt19937 random(GetParam());
    for (int step = 0; step < kSteps; ++step) {
        const std::string what = randomStep(*ball, random);
        ASSERT_TRUE(shapes().contains(ball)) << "step " << step << ": " << what;
        ASSERT_TRUE(soundWithPartners(*ball)) << "step " << step << ": " << what;
    }
    while (edits.undoCount() > undoFloor) {
        run(Command::Undo);
        ASSERT_TRUE(soundWithPartners(*ball)) << "undoing, " << edits.undoCount() << " left";
    }
    while (edits.redoCount() > 0) {
        run(Command::Redo);
        ASSERT_TRUE(soundWithPartners(*ball)) << "redoing, " << edits.redoCount() << " left";
    }
}

// Seeds that each once broke a mesh: a triangulation with a shared mirror
// image, undos at a level, a vertex deletion.
INSTANTIATE_TEST_SUITE_P(Seeds, SymmetryCommandSequence, ::testing::Values(16u, 45u, 68u, 167u));
