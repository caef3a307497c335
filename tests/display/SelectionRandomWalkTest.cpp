// Random clicks, drags, mode switches and Undo/Redo Selection through the
// controller and the real pick buffer. After every step each selected flag
// must belong to the lists of the mode in force, and every Undo Selection and
// Redo Selection must bring back exactly the state its record was taken from.
#include "core/CoreSettings.h"
#include "display/Camera.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "support/DisplaySceneFixture.h"
#include "support/MeshFixtures.h"
#include "support/SelectionState.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kRuns = 8;
constexpr int kStepsPerRun = 80;

constexpr int kTweakButton = viewportCode(ViewportButton::Right);

struct MouseBinding {
    int button, modifiers, command;
};
// The eight selecting mouse commands: through the model or visible only,
// each with the styles new, add, subtract and complement.
const MouseBinding kSelectBindings[] = {
    { 0, 0, commandNumber(Command::SelectVisibleNew) },
    { 0, 4, commandNumber(Command::SelectVisibleAdd) },
    { 0, 1, commandNumber(Command::SelectVisibleSubtract) },
    { 0, 5, commandNumber(Command::SelectVisibleComplement) },
    { 0, 2, commandNumber(Command::SelectThruNew) },
    { 0, 6, commandNumber(Command::SelectThruAdd) },
    { 0, 3, commandNumber(Command::SelectThruSubtract) },
    { 1, 0, commandNumber(Command::SelectThruComplement) },
};
const int kModeCommands[] = { 32, 33, 34, 35, 246 };
const int kRegionStyleCommands[] = { 185, 186, 42 };

// Front view: 6.4 pixels per unit, the origin at the window's centre.
constexpr float kPixelsPerUnit = 6.4f;
constexpr float kCubeHalfSide = 2.5f;

// Cubes turned so that three faces of each show.
struct Placement {
    float x, y, yaw, pitch;
};
const Placement kCubes[] = {
    { -11, 8, 0.5f, 0.4f },
    { 0, 8, 0.3f, -0.5f },
    { 11, 8, -0.6f, 0.3f },
    { -11, -8, 0.8f, 0.2f },
    { 0, -8, 0.2f, 0.7f },
    { 11, -8, -0.3f, -0.4f },
};

template <class T, size_t n> const T& pick(std::mt19937& random, const T (&table)[n])
{
    return table[random() % n];
}

int between(std::mt19937& random, int low, int high)
{
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// The selection history as the user expects it: each recording command
// stores the state before it, bounded by the undo level limit; Undo and Redo
// Selection swap the stored state with the present one.
class ExpectedHistory {
public:
    void record(const SelectionState& before)
    {
        undoable.push_back(before);
        if (static_cast<int>(undoable.size()) > coreSettings().undoLevelLimit)
            undoable.erase(undoable.begin());
        redoable.clear();
    }
    // The state the step must bring back: the present one when there is
    // nothing to step to.
    SelectionState step(bool undo, const SelectionState& present)
    {
        std::vector<SelectionState>& from = undo ? undoable : redoable;
        std::vector<SelectionState>& to = undo ? redoable : undoable;
        if (from.empty())
            return present;
        const SelectionState expected = from.back();
        from.pop_back();
        to.push_back(present);
        return expected;
    }

private:
    std::vector<SelectionState> undoable;
    std::vector<SelectionState> redoable;
};

class SelectionRandomWalkTest : public DisplaySceneTest {
protected:
    void SetUp() override
    {
        DisplaySceneTest::SetUp();
        display().setActiveViewCamera(kFrontView);
        for (const Placement& placement : kCubes)
            cubes.push_back(addTurnedCube(placement));
        // Without faces in the way the multi-mode buffer shows vertices too.
        cubes[4]->setShadingMode(kShadeWireframe);
        int* mouse = controller().applicationManager().bindings().mouse;
        for (const MouseBinding& b : kSelectBindings)
            mouse[InputBindings::mouseEntry(b.button, b.modifiers)] = b.command;
        mouse[InputBindings::mouseEntry(kTweakButton, 0)] = commandNumber(Command::Tweak);
        controller().applicationManager().updateManagers();
    }

    Shape* addTurnedCube(const Placement& at)
    {
        Shape* shape = ObjectPool<Shape>::create();
        mesh_fixtures::buildCube(*shape);
        const float cy = std::cos(at.yaw), sy = std::sin(at.yaw);
        const float cp = std::cos(at.pitch), sp = std::sin(at.pitch);
        for (Vertex* vertex : shape->vertices) {
            const float x = vertex->x * kCubeHalfSide, y = vertex->y * kCubeHalfSide, z = vertex->z * kCubeHalfSide;
            const float turnedX = cy * x + sy * z, turnedZ = -sy * x + cy * z;
            vertex->setCoordinates(turnedX + at.x, cp * y - sp * turnedZ + at.y, sp * y + cp * turnedZ);
        }
        shape->renewNormals();
        objects().addShape(shape);
        return shape;
    }

    // Mostly near a cube (on it, on its outline or just beside it), else
    // anywhere in the window.
    static void randomPoint(std::mt19937& random, int& x, int& y)
    {
        if (random() % 5 == 0) {
            x = between(random, 0, GLTestContext::kWidth - 1);
            y = between(random, 0, GLTestContext::kHeight - 1);
            return;
        }
        const Placement& cube = pick(random, kCubes);
        const int reach = static_cast<int>(kCubeHalfSide * 1.8f * kPixelsPerUnit);
        x = GLTestContext::kWidth / 2 + static_cast<int>(cube.x * kPixelsPerUnit) + between(random, -reach, reach);
        y = GLTestContext::kHeight / 2 + static_cast<int>(cube.y * kPixelsPerUnit) + between(random, -reach, reach);
    }

    // A selecting press, mostly after the pointer came to rest there, and
    // sometimes a short drag before the release.
    void selectingClick(std::mt19937& random)
    {
        const MouseBinding& binding = pick(random, kSelectBindings);
        int x = 0;
        int y = 0;
        randomPoint(random, x, y);
        if (random() % 4 != 0)
            controller().mouseHover(x, y);
        history.record(state());
        controller().mousePress(x, y, binding.button, binding.modifiers);
        const int drags = random() % 3 == 0 ? between(random, 1, 4) : 0;
        for (int d = 0; d < drags; ++d) {
            x += between(random, -20, 20);
            y += between(random, -20, 20);
            controller().mouseDrag(x, y);
        }
        controller().mouseRelease(x, y);
    }

    // Moves the pointer to a random point; answers it in x and y.
    void hover(std::mt19937& random, int& x, int& y)
    {
        randomPoint(random, x, y);
        controller().mouseHover(x, y);
    }

    void tweakClick(std::mt19937& random)
    {
        int x = 0;
        int y = 0;
        hover(random, x, y);
        controller().mousePress(x, y, kTweakButton, 0);
        controller().mouseRelease(x, y);
    }

    void runCommand(int command) { controller().runCommand(command, String(), kPhaseDirect, 0, 0); }

    void stepHistory(bool undo)
    {
        const SelectionState expected = history.step(undo, state());
        runCommand(undo ? commandNumber(Command::UndoSelection) : commandNumber(Command::RedoSelection));
        EXPECT_EQ(describe(state(), cubes), describe(expected, cubes)) << (undo ? "Undo Selection" : "Redo Selection");
    }

    SelectionState state() { return selectionStateOf(selection()); }

    std::vector<Shape*> cubes;
    ExpectedHistory history;
};

// A seed given in VANTO_SELECTION_SEED replays that one walk.
std::vector<unsigned> walkSeeds()
{
    if (const char* given = std::getenv("VANTO_SELECTION_SEED"))
        return { static_cast<unsigned>(std::strtoul(given, nullptr, 10)) };
    std::vector<unsigned> seeds;
    for (unsigned run = 0; run < kRuns; ++run)
        seeds.push_back(1000 + run);
    return seeds;
}

TEST_F(SelectionRandomWalkTest, FlagsFollowTheListsAndUndoSelectionRestoresEachRecordedState)
{
    for (unsigned seed : walkSeeds()) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " (replay with VANTO_SELECTION_SEED=" << seed << ")");
        std::mt19937 random(seed);
        // Every walk starts in object mode with nothing selected.
        selection().setSelectionMode(kObjectMode);
        selection().clearSelection();
        controller().commandManager().clearHistories();
        history = ExpectedHistory();
        for (int step = 0; step < kStepsPerRun; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const int action = static_cast<int>(random() % 20);
            if (action < 9) {
                selectingClick(random);
            } else if (action < 10) {
                tweakClick(random);
            } else if (action < 11) {
                int x = 0;
                int y = 0;
                hover(random, x, y);
            } else if (action < 14) {
                history.record(state());
                runCommand(pick(random, kModeCommands));
            } else if (action < 15) {
                runCommand(pick(random, kRegionStyleCommands));
            } else {
                stepHistory(action < 18);
            }
            ASSERT_TRUE(flagsMatchLists(selection(), cubes)) << "after action " << action;
            if (HasFailure())
                return;
        }
    }
}

} // namespace
