// Remake Subdivided Line through the dispatcher: a reduced copy of each
// selected curve beside it, held by its undo step.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

TEST(RemakeSubdividedLine, AddsAReducedCopyOfTheSelectedCurveAsOneUndoStep)
{
    SettingsGuard guard;
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    auto run = [&](Command command) { scene.controller->runCommand(commandNumber(command), String(), 0, 0, 0); };
    const Array<Shape*>& shapes = controller.objectManager().shapes3D();
    SceneApplicationManager& application = controller.applicationManager();
    UndoHistory& edits = controller.commandManager().editHistory();

    *application.preferences().prefIntAddress(SettingsGroup::Circle, "Sections") = 8;
    run(Command::Circle);
    const int steps = edits.undoCount();
    edits.markSaved();
    run(Command::RemakeSubdividedLine); // every corner turns 45 degrees, more than the default 7
    ASSERT_EQ(shapes.count, 2);
    Shape* line = shapes[1];
    EXPECT_EQ(line->vertices.count, 8);
    EXPECT_EQ(edits.undoCount(), steps + 1);
    EXPECT_TRUE(edits.isModified()) << "closing asks to save the new object";
    run(Command::Undo);
    EXPECT_EQ(shapes.count, 1);
    EXPECT_FALSE(edits.isModified());
    run(Command::Redo);
    ASSERT_EQ(shapes.count, 2);
    EXPECT_EQ(shapes[1], line);

    Array<Geometry*> circle;
    circle.append(shapes[0]);
    controller.selectionManager().clearSelection();
    controller.selectionManager().selectElements(circle);
    *application.preferences().prefFloatAddress(SettingsGroup::GolfHole, "Degree Tolerance") = 60;
    run(Command::RemakeSubdividedLine);
    ASSERT_EQ(shapes.count, 3);
    EXPECT_LT(shapes[2]->vertices.count, 8);
    EXPECT_EQ(shapes[0]->vertices.count, 8);
    // Undone, then dropped by a new step: the step recycles the copy it holds.
    run(Command::Undo);
    EXPECT_EQ(shapes.count, 2);
    run(Command::Circle);
    EXPECT_EQ(edits.redoCount(), 0);
}
