// Random sessions of every command a user can run unattended, with selection
// and option changes and files loaded into the scene between them: each
// recorded step must be undone to exactly the scene before it and redone to
// exactly the scene after it, and undoing all and redoing all must walk the
// same scenes back and forth.
#include "core/CoreSettings.h"
#include "display/SceneDisplayManager.h"
#include "scene/Material.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/LevelRebuildMatch.h"
#include "support/LiveSelection.h"
#include "support/RandomCommands.h"
#include "support/UndoSnapshot.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A seed and the number of steps it runs; with UV views beside the 3-D
// pane, the objects have UV proxies for the UV commands to work on; with
// tool starts, a quarter of the steps start a tool; a replay, when given,
// takes the place of the seed's steps; with strokes, a quarter of the steps
// paint a stroke or step the shown level.
struct Sequence {
    unsigned seed;
    int steps;
    bool withUvViews = false;
    bool withToolStarts = false;
    std::string replay = {};
    bool withStrokes = false;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    if (!sequence.replay.empty())
        *out << "replay " << sequence.replay;
    else
        *out << "seed " << sequence.seed << ", " << sequence.steps << " steps";
    *out << (sequence.withUvViews ? ", UV views" : "") << (sequence.withToolStarts ? ", tool starts" : "")
         << (sequence.withStrokes ? ", strokes and level steps" : "");
}

class CommandUndoRandomSequence : public CommandSceneTest, public ::testing::WithParamInterface<Sequence> {
protected:
    // The manipulator's edit mode outlives a scene: each seed starts and
    // leaves it off, so that it replays alone as in a run and the tests after
    // it start as their own.
    // Every geometry record of a region checks it against the whole mesh.
    void SetUp() override
    {
        coreSettings().undoLevelLimit = 4 * GetParam().steps + 10;
        // Strokes and level steps stay on the levels where patches meet
        // levels over levels, and the sessions stay short.
        if (GetParam().withStrokes)
            coreSettings().maxSubdivisionLevel = 2;
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = true;
    }
    void TearDown() override
    {
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = false;
    }

    SceneState now() const { return SceneState::of(objects, selection, controller.commandManager().selectionHistory()); }
    SceneState recordedNow() const
    {
        return SceneState::of(
            objects, selection, controller.commandManager().selectionHistory(), SceneState::Scope::Recorded);
    }

    // Files the session loads into its scene: an OBJ whose library holds
    // two materials, one named as the first material a session makes, and
    // a text scene with a material on its cube, a face group and a spot
    // light, written from a scene built here and emptied again.
    std::vector<std::string> writeImports()
    {
        const std::string obj = scene.documents.file("pair.obj");
        std::ofstream(scene.documents.file("pair.mtl")) << "newmtl Material1\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
        std::ofstream(obj) << "mtllib pair.mtl\no Pair\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
                              "usemtl Material1\nf 1 2 3 4\nusemtl blue\nf 2 5 6 3\n";
        Shape* box = cube();
        SceneCommandManager& commands = controller.commandManager();
        Material* material = commands.materialEdits().newMaterial();
        material->setDiffuse(0.2f, 0.4f, 0.6f, 1);
        selectIn<Shape>(kObjectMode, { box });
        commands.materialEdits().applyMaterial(material);
        selectIn<Face>(kFaceMode, { box->faces[0], box->faces[1] });
        run(Command::GroupSelection);
        const int lightType = coreSettings().lightType;
        coreSettings().lightType = kSpotLight;
        run(Command::AddLight);
        coreSettings().lightType = lightType;
        const std::string vna = scene.documents.file("parts.vna");
        EXPECT_EQ(exportFile(vna.c_str(), controller.managerTable(), false), ExportProblem::None);
        objects.clearScene();
        return { obj, vna };
    }

    // Undo may leave the selection as it finds it, but never on something it
    // took out.
    ::testing::AssertionResult selectionIsLive() const { return ::selectionIsLive(selection, objects); }

    // Whatever views the user changed since a depth was first reached, the
    // levels up to the shown one that an undo or redo leaves must be those a
    // rebuild over the base makes, standing where the rebuild puts them with
    // the displacement they hold.
    ::testing::AssertionResult levelsAsRebuilt() const
    {
        const Array<Shape*>& shapes = objects.shapes3D();
        for (int i = 0; i < shapes.count; ++i) {
            const Shape& shape = *shapes[i];
            if (!shape.isEditableMesh() || shape.currentLevel() == 0)
                continue;
            if (const std::string unlike = level_rebuild_match::unlikeARebuildWhereShown(shape, shape.currentLevel());
                !unlike.empty())
                return ::testing::AssertionFailure()
                    << "object " << i << " shown at level " << shape.currentLevel() << ": " << unlike;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(CommandUndoRandomSequence, EveryStepUndoesToTheSceneBeforeItAndRedoesToTheSceneAfterIt)
{
    if (GetParam().withUvViews)
        controller.displayManager().showUVViews();
    random_commands::Session session = GetParam().replay.empty()
        ? random_commands::Session(controller, window, GetParam().seed)
        : random_commands::Session(controller, window, GetParam().replay);
    session.offerImports(writeImports());
    if (GetParam().withToolStarts)
        session.startToolsOften();
    if (GetParam().withStrokes)
        session.paintAndStepLevelsOften();
    cube();
    edits.clear();
    // What the walk knows of each depth of the undo list: the scene found
    // there, whole and in the recorded scope, and which objects' views the
    // step into it changed; unknown where one step recorded more than one
    // command. A view the user changed later (a level step, an axis)
    // makes the whole scene stale at every depth: from then on only the
    // recorded scope must come back, with each kept object's view as the
    // user left it (undo may drop and rebuild the levels above the shown
    // one).
    struct Depth {
        std::optional<SceneState> whole;
        std::optional<SceneState> recorded;
        bool stale = false;
        std::optional<std::set<const Shape*>> viewsTheStepChanged;
    };
    std::vector<Depth> atDepth(1);
    atDepth[0].whole = now();
    atDepth[0].recorded = recordedNow();
    auto context = [&session](const std::string& what) {
        return what
            + "\nreplay (ids; s<mode>:<object>.<element>,... selection, o<option>:<value> option, "
              "m<edit>:<material>[:<shade>] materials window, i<file> load into the scene, e Escape): "
            + session.replay();
    };
    // A depth first reached by undo or redo takes down the scene found there,
    // so that every later visit, and a command that records nothing, is held
    // to it. The selection may change between visits without a step, and a
    // step that changed it is not undone with it; but an undo straight after
    // a step that left the selection alone, and a redo straight after that,
    // must leave the selection and its history as they stood.
    struct NewestStep {
        SceneState before;
        SceneState after;
        bool undone;
    };
    std::optional<NewestStep> newest;
    // Once the user changed a view, a step's first visit may hold levels
    // built above the shown one that a redo from below cannot see: every
    // depth from then on is held to its recorded scope and the views.
    bool viewsChangedInSession = false;
    // viewsBefore: the objects' views before the undo or redo that reached
    // the depth from its neighbour.
    auto expectAt = [&](int depth, int from, const ObjectViews& viewsBefore, const char* when,
                        const std::optional<SceneState>& whole = std::nullopt) {
        const SceneState state = now();
        const std::string where = std::string(when) + " to depth " + std::to_string(depth);
        if (size_t(depth) >= atDepth.size())
            return ::testing::AssertionFailure() << context(where + " beyond the steps recorded");
        Depth& known = atDepth[size_t(depth)];
        if (!known.whole) {
            known = Depth { state, recordedNow(), viewsChangedInSession, known.viewsTheStepChanged };
        } else if (known.stale) {
            if (const SceneState recorded = recordedNow(); !recorded.sameScene(*known.recorded))
                return ::testing::AssertionFailure()
                    << recorded.differenceFrom(*known.recorded) << " (recorded scope), " << context(where);
            const std::optional<std::set<const Shape*>>& exempt
                = atDepth[size_t(std::max(depth, from))].viewsTheStepChanged;
            for (const Shape* shape : ObjectViews::of(objects).changedFrom(viewsBefore))
                if (exempt && !exempt->count(shape))
                    return ::testing::AssertionFailure()
                        << "an object's shown level or axis changed, " << context(where);
            known.whole = state;
        } else if (!state.sameScene(*known.whole)) {
            return ::testing::AssertionFailure() << state.differenceFrom(*known.whole) << ", " << context(where);
        }
        if (whole && !(state == *whole))
            return ::testing::AssertionFailure()
                << state.differenceFrom(*whole) << ", " << context(std::string(when) + " straight after the step");
        if (auto live = selectionIsLive(); !live)
            return live << context(when);
        if (auto rebuilt = levelsAsRebuilt(); !rebuilt)
            return rebuilt << ", " << context(where);
        return ::testing::AssertionSuccess();
    };
    auto stepHistory = [&](Command command, const char* when) {
        const ObjectViews viewsBefore = ObjectViews::of(objects);
        const int from = edits.undoCount();
        session.runCommand(commandNumber(command));
        return expectAt(edits.undoCount(), from, viewsBefore, when);
    };

    for (int step = 0; step < GetParam().steps && session.hasSteps(); ++step) {
        const int depthBefore = edits.undoCount();
        const int redoBefore = edits.redoCount();
        const int markBefore = edits.newestStepMark();
        const int violationsBefore = URChangeGeometry::regionViolations;
        const SceneState stateBefore = now();
        const ObjectViews viewsBefore = ObjectViews::of(objects);
        const int id = objects.shapes3D().isEmpty() && !session.isReplay() ? session.runCommand(108) : session.step();
        ASSERT_EQ(URChangeGeometry::regionViolations, violationsBefore)
            << "command " << id << " changed more than its region" << context("");
        const int depth = edits.undoCount();
        std::optional<NewestStep> last = std::exchange(newest, std::nullopt);
        if (id == commandNumber(Command::Undo) && depth == depthBefore - 1 && edits.redoCount() == redoBefore + 1) {
            const bool straightAfter = last && !last->undone;
            ASSERT_TRUE(expectAt(
                depth, depthBefore, viewsBefore, "undo", straightAfter ? std::optional(last->before) : std::nullopt));
            if (straightAfter) {
                last->undone = true;
                newest = std::move(last);
            }
            continue;
        }
        if (id == commandNumber(Command::Redo) && depth == depthBefore + 1 && edits.redoCount() == redoBefore - 1) {
            ASSERT_TRUE(expectAt(depth, depthBefore, viewsBefore, "redo",
                last && last->undone ? std::optional(last->after) : std::nullopt));
            continue;
        }
        ASSERT_TRUE(selectionIsLive()) << context("a step");
        const SceneState state = now();
        // Every step recorded and every step undone moves the mark by one,
        // so a command that moved it by m and left the list d longer took
        // back (m - d) / 2 of the newest steps: the surface tool does so
        // with the empty object it made when it ends unused. The scene
        // before them stands, and what was recorded after comes on top.
        const int withdrawn = (edits.newestStepMark() - markBefore - (depth - depthBefore)) / 2;
        const int kept = depthBefore - std::max(withdrawn, 0);
        if (withdrawn > 0) {
            atDepth.resize(size_t(kept) + 1);
            if (depth == kept) {
                ASSERT_TRUE(expectAt(depth, depth, viewsBefore, "a step taken back"));
                continue;
            }
        } else if (depth == depthBefore && edits.redoCount() == redoBefore) {
            Depth& here = atDepth[size_t(depth)];
            if (state.sameScene(*here.whole))
                continue;
            ASSERT_TRUE(random_commands::listed(random_commands::kUnrecordedByDesign, id))
                << "command " << id << " changed the scene without an undo step: " << state.differenceFrom(*here.whole)
                << context("");
            const SceneState recorded = recordedNow();
            if (recorded.sameScene(*here.recorded)) {
                // Only views changed: every depth keeps its recorded scope,
                // and undo and redo must keep the views as they are.
                for (Depth& other : atDepth)
                    other.stale = other.stale || other.whole;
                viewsChangedInSession = true;
                here.whole = state;
                continue;
            }
            // What no step records and is no view cannot be undone (a new
            // group): the walk starts afresh.
            edits.clear();
            atDepth.assign(1, Depth { state, recorded, false, std::nullopt });
            continue;
        }
        ASSERT_GT(depth, kept) << "command " << id << context(": the undo list shrank");
        atDepth.resize(size_t(depth) + 1);
        for (int d = kept + 1; d < depth; ++d)
            atDepth[size_t(d)] = Depth {};
        std::optional<std::set<const Shape*>> changedViews;
        if (depth == kept + 1)
            changedViews = ObjectViews::of(objects).changedFrom(viewsBefore);
        atDepth[size_t(depth)] = Depth { state, recordedNow(), viewsChangedInSession, changedViews };
        if (depth == depthBefore + 1 && withdrawn <= 0 && state.selected == stateBefore.selected)
            newest = NewestStep { stateBefore, state, false };
    }

    while (edits.redoCount() > 0)
        ASSERT_TRUE(stepHistory(Command::Redo, "redoing what the session left undone"));
    while (edits.undoCount() > 0)
        ASSERT_TRUE(stepHistory(Command::Undo, "undoing all"));
    while (edits.redoCount() > 0)
        ASSERT_TRUE(stepHistory(Command::Redo, "redoing all"));
}

constexpr int kMaximumReplaySteps = 1000;

std::vector<Sequence> seeds(unsigned first, unsigned count, int steps, bool withUvViews = false,
    bool withToolStarts = false, bool withStrokes = false)
{
    std::vector<Sequence> list;
    for (unsigned seed = first; seed < first + count; ++seed)
        list.push_back({ seed, steps, withUvViews, withToolStarts, {}, withStrokes });
    return list;
}

// Seeds beyond the run's, to probe: VANTO_UNDO_SEEDS="first-last" or one
// seed, each run plainly, with UV views and with tool starts; or the steps
// of a failure's replay, to cut it down: VANTO_UNDO_REPLAY="...".
std::vector<Sequence> probedSeeds(bool withUvViews, bool withToolStarts = false)
{
    if (const char* replay = std::getenv("VANTO_UNDO_REPLAY"))
        return { { 0, kMaximumReplaySteps, withUvViews, withToolStarts, replay } };
    const char* given = std::getenv("VANTO_UNDO_SEEDS");
    if (!given)
        return {};
    char* rest = nullptr;
    const unsigned long first = std::strtoul(given, &rest, 10);
    const unsigned long last = *rest == '-' ? std::strtoul(rest + 1, nullptr, 10) : first;
    return seeds(unsigned(first), unsigned(std::max(last, first) - first + 1), 60, withUvViews, withToolStarts);
}

INSTANTIATE_TEST_SUITE_P(SeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 100, 60)));
INSTANTIATE_TEST_SUITE_P(SeedsFrom101, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(101, 100, 60)));
INSTANTIATE_TEST_SUITE_P(SeedsFrom201, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(201, 100, 60)));
// The sessions of the first seeds again, the objects now with UV proxies.
INSTANTIATE_TEST_SUITE_P(UvViewsSeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 300, 60, true)));
// Sessions where undo and redo often run beneath a tool or in edit mode.
INSTANTIATE_TEST_SUITE_P(
    ToolStartSeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 200, 60, false, true)));
// Sessions that paint strokes on the shown levels and step the levels often.
INSTANTIATE_TEST_SUITE_P(
    StrokeSeedsFrom1, CommandUndoRandomSequence, ::testing::ValuesIn(seeds(1, 40, 60, false, false, true)));
// Failed seeds cut down to the fewest steps that still failed.
const Sequence kCutDownSeeds[] = {
    // Seeds 197 and 150: Unsubdivide leaves level 1 built above the shown
    // base, which an edit there drops and undo must build again.
    { 197, kMaximumReplaySteps, false, false, "m5:0 47 50 73" },
    { 150, kMaximumReplaySteps, false, false, "47 50 66" },
    // Seed 281: Local Move started in manipulator edit mode moves the base
    // by its default amount, and level 1 must follow.
    { 281, kMaximumReplaySteps, false, false, "47 22 205" },
    // Seed 108: Restore Symmetry on a shape shown at level 1 mirrors the
    // level's displacement, which undo must take back with the points.
    { 108, kMaximumReplaySteps, false, true, "100 163" },
    // Seed 120: undoing Mirror Geometry after Set Object Axis keeps the axis
    // the user set, which no step recorded.
    { 120, kMaximumReplaySteps, false, true, "s0:0.2 67 65" },
    // Seed 10719: undoing Bridge on two objects, which merges the second
    // into the first, keeps the axis Recenter Object Axis gave the first
    // after the step.
    { 10719, kMaximumReplaySteps, false, false, "i1 s4:0.0,1.0 231 66 232" },
    // Seed 89 with tool starts: an amount under Shell, the object's axis
    // among the points it may move, then Recenter Object Axis; undoing the
    // step must leave the axis the user set, which the amount never moved.
    { 89, kMaximumReplaySteps, false, true, "205 178 66 100054 232" },
    // Seeds 22756, 25424, 30407, 30448 and 22214: Shell on every selected
    // object copied the light's position and target into its vertex list,
    // which Apply Light Options remakes and undo could not give back.
    { 22756, kMaximumReplaySteps, false, false, "i1 307 s1:11.5 66 100072" },
    // Seed 21869, also with UV views: a vertex picked alone on an object
    // outside the active set, under the merge tool, must keep no flag that a
    // later rebuild (undoing a file loaded into the scene) would list.
    { 21869, kMaximumReplaySteps, false, false, "i0 s0:1.4,1.4 73 s4:1.0,8.0,10.0 i0 68" },
    { 21869, kMaximumReplaySteps, true, false, "i0 s0:1.4,1.4 73 s4:1.0,8.0,10.0 i0 68" },
    // Seed 30056: the topology brush ends the shell manipulator, whose
    // faces turned; undoing the load that follows ends the brush, and the
    // covered vertices must already stand in the faces' new order.
    { 30056, kMaximumReplaySteps, false, false, "307 i1 i0 s2:4.0,4.1 66 239 i0 68" },
    // Seed 24716: Cut while its split tool is active records no second
    // start, whose undo would leave object mode under the first start.
    { 24716, kMaximumReplaySteps, false, false, "178 178 68" },
};
INSTANTIATE_TEST_SUITE_P(CutDownSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(kCutDownSeeds));
INSTANTIATE_TEST_SUITE_P(ProbedSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(probedSeeds(false)));
INSTANTIATE_TEST_SUITE_P(UvViewsProbedSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(probedSeeds(true)));
INSTANTIATE_TEST_SUITE_P(
    ToolStartProbedSeeds, CommandUndoRandomSequence, ::testing::ValuesIn(probedSeeds(false, true)));

} // namespace
