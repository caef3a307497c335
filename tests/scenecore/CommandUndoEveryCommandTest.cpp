// Every command of the table, and every unlisted one the options dialogs
// run, once in each selection mode on a scene made for it: where it records
// a step, Undo must bring back exactly the scene and selection before it
// and Redo exactly those after it; where it records none, it may change
// the scene only if it is one of the commands without an undo step by
// design. With a step of the shown level between
// the command and its undo, the geometry must come back all the same.
#include "scenecore/URChangeGeometry.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/GLTestContext.h"
#include "support/RandomCommands.h"
#include "support/UndoSnapshot.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr int kModes[] = { kObjectMode, kVertexMode, kEdgeMode, kFaceMode };
// The steps of the shown level a user takes between an edit and its undo.
constexpr Command kLevelSteps[] = { Command::Subdivide, Command::Unsubdivide, Command::ToggleCurrentSubdivision };

class CommandUndoEveryCommand : public CommandSceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!GLTestContext::startGlut(&reason))
            ADD_FAILURE() << reason;
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = true;
    }
    void TearDown() override
    {
        manipulatorEditMode = false;
        URChangeGeometry::checkRegions = false;
    }

    SceneState now() const
    {
        return SceneState::of(objects, selection, controller.commandManager().selectionHistory());
    }
    SceneState recordedNow() const
    {
        return SceneState::of(
            objects, selection, controller.commandManager().selectionHistory(), SceneState::Scope::Recorded);
    }

    void runUnderTest(int id)
    {
        controller.runCommand(id, String(), 0, window.width / 2, window.height / 2);
        // A tool the command started ends as choosing another tool ends it,
        // keeping what it did so far.
        controller.toolManager().endTemporaryTools();
    }
    // A tool may have recorded its start beside its edit.
    void undoAll()
    {
        while (edits.undoCount() > 0)
            run(Command::Undo);
    }
    void redoAll()
    {
        while (edits.redoCount() > 0)
            run(Command::Redo);
    }

    // A cube and a torus shown at level 2 with displacement on both levels,
    // so that a step that loses the levels or their vectors shows; the
    // selection is of the mode's kind: both objects, or three vertices,
    // edges or faces of the torus spread round it.
    void buildScene(int mode)
    {
        objects.clearScene();
        Shape* box = cube();
        run(Command::Torus);
        Shape* torus = shapes()[shapes().count - 1];
        selectIn(kObjectMode, { torus });
        run(Command::Subdivide);
        run(Command::Subdivide);
        for (int level = 1; level <= torus->topLevel(); ++level)
            for (int i = 0; i < torus->levelView(level).vertexCount(); i += 7)
                torus->setLevelDisplacement(level, i, Point3D(0.01f * float(level), 0.02f, -0.01f));
        torus->updateLevels();
        switch (mode) {
        case kObjectMode:
            selectInOrder({ torus, box });
            break;
        case kVertexMode:
            selectIn(kVertexMode, { torus->vertices[0], torus->vertices[5], torus->vertices[11] });
            break;
        case kEdgeMode:
            selectIn(kEdgeMode, { torus->edges[0], torus->edges[9], torus->edges[20] });
            break;
        default:
            selectIn(kFaceMode, { torus->faces[0], torus->faces[6], torus->faces[13] });
            break;
        }
        edits.clear();
        controller.commandManager().selectionHistory().clear();
    }
};

TEST_P(CommandUndoEveryCommand, UndoBringsBackTheSceneBeforeAndRedoTheSceneAfter)
{
    const int id = GetParam();
    for (int mode : kModes) {
        SCOPED_TRACE("command " + std::to_string(id) + " in selection mode " + std::to_string(mode));
        buildScene(mode);
        const SceneState before = now();
        const int violationsBefore = URChangeGeometry::regionViolations;
        runUnderTest(id);
        EXPECT_EQ(URChangeGeometry::regionViolations, violationsBefore) << "the command changed more than its region";
        const SceneState after = now();
        // Undo and Redo step the edit history alone: a command that left
        // the selection as it found it must find it so after either.
        const bool leftSelection = after.selected == before.selected;
        if (edits.undoCount() == 0) {
            EXPECT_TRUE(after.sameScene(before) || random_commands::listed(random_commands::kUnrecordedByDesign, id))
                << "the scene changed without an undo step: " << after.differenceFrom(before);
            continue;
        }
        undoAll();
        const SceneState undone = now();
        EXPECT_TRUE(undone.sameScene(before) && (!leftSelection || undone == before))
            << "undo: " << undone.differenceFrom(before);
        redoAll();
        const SceneState redone = now();
        EXPECT_TRUE(redone.sameScene(after) && (!leftSelection || redone == after))
            << "redo: " << redone.differenceFrom(after);
    }
}

// The user steps the shown level between the command and its undo (Page Up,
// then Ctrl+Z): undo brings back the geometry before the command and redo
// the geometry after it, and neither changes the level any object shows
// from the one the step left, unless the command itself changed it.
TEST_P(CommandUndoEveryCommand, UndoAfterALevelStepKeepsTheShownLevel)
{
    const int id = GetParam();
    for (int mode : kModes)
        for (Command levelStep : kLevelSteps) {
            SCOPED_TRACE("command " + std::to_string(id) + " in selection mode " + std::to_string(mode)
                + ", then level step " + std::to_string(commandNumber(levelStep)));
            buildScene(mode);
            const SceneState before = recordedNow();
            const ObjectViews viewsBefore = ObjectViews::of(objects);
            runUnderTest(id);
            if (edits.undoCount() == 0)
                continue;
            const SceneState after = recordedNow();
            const std::set<const Shape*> changedByCommand = ObjectViews::of(objects).changedFrom(viewsBefore);
            run(levelStep);
            const ObjectViews stepped = ObjectViews::of(objects);
            auto keptAsStepped = [&] {
                for (const Shape* shape : ObjectViews::of(objects).changedFrom(stepped))
                    if (!changedByCommand.count(shape))
                        return ::testing::AssertionFailure() << "an object's shown level or axis changed";
                return ::testing::AssertionSuccess();
            };
            undoAll();
            const SceneState undone = recordedNow();
            EXPECT_TRUE(undone.sameScene(before)) << "undo: " << undone.differenceFrom(before);
            EXPECT_TRUE(keptAsStepped()) << "undo";
            redoAll();
            const SceneState redone = recordedNow();
            EXPECT_TRUE(redone.sameScene(after)) << "redo: " << redone.differenceFrom(after);
            EXPECT_TRUE(keptAsStepped()) << "redo";
        }
}

INSTANTIATE_TEST_SUITE_P(
    TableCommands, CommandUndoEveryCommand, ::testing::ValuesIn(random_commands::everyUnattendedCommand()));

} // namespace
