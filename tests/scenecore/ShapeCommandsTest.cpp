// Primitive creation, subdivision level and display commands through the
// dispatcher, as a key or menu runs them.
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"

#include "core/CoreSettings.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"
#include "support/PointExpect.h"
#include "support/SceneFixture.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends commands by number or name through the scene controller and checks what they did to
// shapes, selection, subdivision levels, display flags, light options and views. A fresh
// SceneFixture backs each test, and shapes() and selected() return the controller's own lists by
// reference, so a read after run() shows the state that command left. Tests that set kSelected or
// kHidden by hand call selectionChanged(true) before the next command, so that the selection lists
// catch up with the flags. Commands that record an edit are checked against the undo history, and
// those that merely change the view are checked to leave it unmodified.
class ShapeCommands : public ::testing::Test {
protected:
    SceneFixture scene;
    // Bound from scene, so scene has to stay declared above it: members are initialised in the
    // order they are declared.
    SceneController& controller = *scene.controller;
    ControllerWindow& window = scene.window;

    // Phase 0 is the plain call that most tests use. The held-key test passes 1 for the press and
    // 3 for the release.
    void run(int id, int phase = 0) { controller.runCommand(id, String(), phase, 0, 0); }
    void run(Command command, int phase = 0) { run(commandNumber(command), phase); }
    const Array<Shape*>& shapes() const { return controller.objectManager().shapes3D(); }
    const Array<Shape*>& selected() const { return controller.selectionManager().selectedObjects(); }
};

// The six commands run in one scene without clearing it, so from the second on each also has to
// drop the previous shape from the selection.
TEST_F(ShapeCommands, EachPrimitiveCommandAddsItsShapeSelectedAloneWithOneUndoStep)
{
    const struct {
        int command;
        const char* name;
    } primitives[] = { { 103, "Cone" }, { 104, "Torus" }, { 105, "Sphere" }, { 107, "Grid" }, { 108, "Cube" },
        { 109, "Cylinder" } };
    for (const auto& p : primitives) {
        run(p.command);
        // Stops the test before last() would read an empty list.
        ASSERT_GT(shapes().count, 0) << p.name;
        // Relies on a new shape being appended at the end of the list.
        Shape* made = shapes().last();
        EXPECT_STREQ(made->name.c_str(), p.name);
        EXPECT_GT(made->faces.count, 0) << p.name;
        ASSERT_EQ(selected().count, 1) << p.name;
        EXPECT_EQ(selected()[0], made) << p.name;
    }
    EXPECT_EQ(shapes().count, 6);
    // Six shapes were made by six commands, so a single Undo has to leave five. A command that
    // recorded two steps would still show six or a half-undone shape here.
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 5) << "one Undo takes back the last primitive";
}

TEST_F(ShapeCommands, CreatingWhileFacesAreSelectedLeavesOnlyTheNewObjectInObjectMode)
{
    Shape* cube = scene.addCube();
    run(Command::FaceSelectionMode);
    // Setting the flag alone does not fill the face list. The selectionChanged call below brings
    // the list in step, and the count of 1 proves the precondition before the sphere is made.
    cube->faces[0]->setFlag(kSelected);
    controller.selectionManager().selectionChanged(true);
    ASSERT_EQ(controller.selectionManager().selectedFaces().count, 1);
    run(Command::Sphere);
    // The command has to leave face mode by itself, otherwise the new sphere could not be the
    // selected object while a face of the cube stays selected.
    EXPECT_EQ(controller.selectionManager().selectionMode(), kObjectMode);
    ASSERT_EQ(selected().count, 1);
    EXPECT_STREQ(selected()[0]->name.c_str(), "Sphere");
}

TEST_F(ShapeCommands, LevelCommandsActOnTheSelectionOrOnEveryVisibleUnlockedShape)
{
    Shape* a = scene.addCube();
    Shape* b = scene.addCube();
    Shape* hidden = scene.addCube();
    // Hidden but not selected: this shape shows that the fallback to unselected shapes skips what
    // is not visible.
    hidden->setFlag(kHidden);
    controller.selectionManager().selectionChanged(true);
    // With nothing selected a and b both go from level 0 to 1.
    run(Command::Subdivide);
    EXPECT_EQ(a->currentLevel(), 1);
    EXPECT_EQ(b->currentLevel(), 1);
    EXPECT_EQ(hidden->currentLevel(), 0) << "nothing selected: only what the user sees";

    a->setFlag(kSelected);
    controller.selectionManager().selectionChanged(true);
    // Now a alone is selected, so it goes from 1 to 2 while b stays at 1.
    run(Command::Subdivide);
    EXPECT_EQ(a->currentLevel(), 2);
    EXPECT_EQ(b->currentLevel(), 1);
    // The toggle drops from level 2 straight to 0, and the second one returns to 2 rather than 1,
    // so the level left behind has to be remembered.
    run(Command::ToggleCurrentSubdivision);
    EXPECT_EQ(a->currentLevel(), 0);
    run(Command::ToggleCurrentSubdivision);
    EXPECT_EQ(a->currentLevel(), 2);
    // Stepping down hides level 2 but does not delete it. That leaves a level above the shown one
    // for the clear command further down.
    run(Command::Unsubdivide);
    EXPECT_EQ(a->currentLevel(), 1);
    // Checked before ClearHigherSubdivision, because that command does record an undo step when it
    // removes a level.
    EXPECT_FALSE(controller.commandManager().editHistory().isModified()) << "level steps record no undo";
    run(Command::ClearHigherSubdivision);
    EXPECT_EQ(levelsOf(*a).topLevel(), 1) << "the level above the shown one is gone";
}

// What was painted on a cleared level is work a rebuild cannot bring back:
// one undo step gives the level back with it, and redo clears it again.
// Shapes without a level above the shown one record nothing and keep what
// there is to redo.
TEST_F(ShapeCommands, ClearHigherSubdivisionIsOneUndoStepThatGivesThePaintedLevelsBack)
{
    Shape* cube = scene.addCube();
    controller.selectionManager().selectionChanged(true);
    UndoHistory& edits = controller.commandManager().editHistory();
    // The cube has just its base level here, so the command must not leave an empty step in the
    // history.
    run(Command::ClearHigherSubdivision);
    EXPECT_EQ(edits.undoCount(), 0) << "nothing to clear";
    run(Command::Subdivide);
    run(Command::Subdivide);
    // Painted while level 2 is shown. The step down that follows puts that level above the shown
    // one, where the clear command can take it.
    cube->setLevelDisplacement(2, 3, Point3D(0, 0.25f, 0));
    run(Command::Unsubdivide);
    // Copied as a point, since the level it is read from is about to be deleted and the view could
    // not be read afterwards.
    const Point3D painted = cube->levelView(2).displacement(3);
    ASSERT_TRUE(cube->levelView(2).holdsDisplacement(3));
    run(Command::ClearHigherSubdivision);
    ASSERT_EQ(cube->topLevel(), 1);
    EXPECT_EQ(edits.undoCount(), 1);
    run(Command::Undo);
    // Asserted before levelView(2) is taken again, because that level exists only if the undo
    // rebuilt it.
    ASSERT_EQ(cube->topLevel(), 2);
    EXPECT_EQ(cube->currentLevel(), 1) << "the shown level stays";
    const LevelView level = cube->levelView(2);
    EXPECT_TRUE(level.holdsDisplacement(3));
    EXPECT_POINT_NEAR(level.displacement(3), painted, 1e-6f);
    run(Command::Redo);
    EXPECT_EQ(cube->topLevel(), 1);
    EXPECT_EQ(cube->currentLevel(), 1);
    // Undo leaves one step to redo and level 2 back in place. Subdivide then shows level 2, so the
    // shown level is the top one and the clear that follows has nothing to remove. Had it recorded
    // a step anyway, redoCount would drop from 1 to 0.
    run(Command::Undo);
    run(Command::Subdivide);
    ASSERT_EQ(cube->currentLevel(), cube->topLevel());
    run(Command::ClearHigherSubdivision);
    EXPECT_EQ(edits.redoCount(), 1) << "with nothing to clear the step undone stays to redo";
}

// Each step up evaluates the level it shows, yet a reader of the hidden
// levels (a save, a bake) takes them as they stand: undo must give every
// level back its positions, the displaced ones below the top included.
TEST_F(ShapeCommands, UndoOfClearHigherSubdivisionGivesEveryLevelItsPositionsBack)
{
    Shape* cube = scene.addCube();
    controller.selectionManager().selectionChanged(true);
    // Gives levels 0 to 3, with level 3 shown.
    for (int i = 0; i < 3; ++i)
        run(Command::Subdivide);
    // One displacement on the top level and one on the level below it, so the undo is tested on a
    // level that other levels are built upon as well as on the last one.
    cube->setLevelDisplacement(2, 5, Point3D(0.02f, -0.02f, -0.05f));
    cube->setLevelDisplacement(3, 9, Point3D(0, 0.1f, 0.25f));
    // Brings the positions in step with the new displacements before they are hidden by the two
    // steps down.
    cube->renewPositionsAndNormals();
    run(Command::Unsubdivide);
    run(Command::Unsubdivide);
    // Copies the positions of levels 0 to topLevel() by value. The shape pointer is captured, not
    // the levels, so a later call reads whatever levels exist then: four before the clear, two
    // after it.
    auto positions = [cube] {
        std::vector<std::vector<Point3D>> levels;
        for (int level = 0; level <= cube->topLevel(); ++level) {
            const LevelView view = cube->levelView(level);
            levels.emplace_back();
            for (int v = 0; v < view.vertexCount(); ++v)
                levels.back().push_back(view.position(v));
        }
        return levels;
    };
    // An ASSERT in a lambda leaves the lambda and not the test. Here it keeps the loops from
    // indexing past the end when the level or vertex counts differ, while the test goes on to the
    // next round.
    auto expectSame = [](const std::vector<std::vector<Point3D>>& now,
                          const std::vector<std::vector<Point3D>>& expected, const char* when) {
        ASSERT_EQ(now.size(), expected.size()) << when;
        for (size_t level = 0; level < now.size(); ++level) {
            ASSERT_EQ(now[level].size(), expected[level].size()) << when << ", level " << level;
            for (size_t v = 0; v < now[level].size(); ++v)
                EXPECT_POINT_NEAR(now[level][v], expected[level][v], 1e-6f)
                    << when << ", level " << level << " vertex " << v;
        }
    };
    const auto before = positions();
    run(Command::ClearHigherSubdivision);
    const auto cleared = positions();
    // The shown level is 1, so levels 0 and 1 remain and levels 2 and 3 are gone.
    ASSERT_EQ(cleared.size(), 2u);
    // The second round shows that redo stores enough again for another undo, which one pass would
    // not tell.
    for (int round = 0; round < 2; ++round) {
        run(Command::Undo);
        expectSame(positions(), before, "undone");
        run(Command::Redo);
        expectSame(positions(), cleared, "redone");
    }
}

// Press and release are sent as two runs of the same command. The release has to bring back the
// level that was shown before the press.
TEST_F(ShapeCommands, AHeldLevelKeyShowsTheOtherLevelOnlyWhileHeld)
{
    Shape* cube = scene.addCube();
    controller.selectionManager().selectionChanged(true);
    run(Command::Subdivide);
    const struct {
        int command;
        int whileHeld;
    } keys[] = { { 47, 2 }, { 50, 0 }, { 100, 0 } };
    for (const auto& k : keys) {
        // Each row starts from level 1, which the release of the row before has restored. While
        // held, the first command shows level 2 and the other two show level 0.
        run(k.command, 1);
        EXPECT_EQ(cube->currentLevel(), k.whileHeld) << k.command;
        run(k.command, 3);
        EXPECT_EQ(cube->currentLevel(), 1) << k.command;
    }
    // A press that could not step takes nothing back at its release.
    run(Command::Unsubdivide);
    // The plain run above has already reached level 0, so this press cannot go lower. If the
    // release undid a step anyway, the cube would end at level 1.
    run(Command::Unsubdivide, 1);
    run(Command::Unsubdivide, 3);
    EXPECT_EQ(cube->currentLevel(), 0);
}

TEST_F(ShapeCommands, DisplaySwitchesChangeOnlyTheirTargets)
{
    Shape* a = scene.addCube();
    Shape* b = scene.addCube();
    controller.selectionManager().selectionChanged(true);
    // Nothing is selected yet, so both cubes take the wireframe and the normals.
    run(Command::ShowWireframe);
    run(Command::ShowNormals);
    EXPECT_TRUE(a->hasDisplayFlag(kWireOverlay) && b->hasDisplayFlag(kWireOverlay));
    EXPECT_TRUE(a->hasDisplayFlag(kShowNormals) && b->hasDisplayFlag(kShowNormals));
    // From here a is the sole target, and b has to keep the flags it was given above.
    a->setFlag(kSelected);
    controller.selectionManager().selectionChanged(true);
    run(Command::HideWireframe);
    run(Command::HideNormals);
    EXPECT_FALSE(a->hasDisplayFlag(kWireOverlay));
    EXPECT_TRUE(b->hasDisplayFlag(kWireOverlay)) << "hiding the selection's wireframe leaves the others";
    EXPECT_FALSE(a->hasDisplayFlag(kShowNormals));
    EXPECT_TRUE(b->hasDisplayFlag(kShowNormals));

    const struct {
        int command;
        int mode;
    } modes[] = { { 80, kShadeWireframe }, { 219, kShadeSmooth }, { 220, kShadeFastSmooth }, { 183, kShadeGhosted },
        { 81, kShadeFlat } };
    // The rows name five different modes and run one after the other, so a command that does
    // nothing is caught by the mode left from the row before.
    for (const auto& m : modes) {
        run(m.command);
        EXPECT_EQ(a->shadingMode(), m.mode) << m.command;
    }
}

TEST_F(ShapeCommands, LightSwitchesFlipTheirOptionWithoutAStep)
{
    SceneApplicationManager& application = controller.applicationManager();
    const struct {
        int command;
        const char* option;
    } switches[] = { { 36, "Lock Lights To Camera" }, { 195, "Use Custom Lights" }, { 196, "Show Lights" } };
    for (const auto& s : switches) {
        // Read first instead of assumed, so the test holds whichever way the option starts.
        const bool before = application.preferences().prefBool(SettingsGroup::LightOptions, s.option);
        run(s.command);
        EXPECT_NE(application.preferences().prefBool(SettingsGroup::LightOptions, s.option), before) << s.option;
        // This option has a second copy in the core settings, which has to follow the preference
        // in the same command.
        if (s.command == 196) {
            EXPECT_EQ(coreSettings().showLights, !before) << "the lights are drawn by that switch";
        }
        // The second run has to bring the starting value back, which shows a switch and not a
        // one-way setting.
        run(s.command);
        EXPECT_EQ(application.preferences().prefBool(SettingsGroup::LightOptions, s.option), before) << s.option;
    }
    EXPECT_FALSE(controller.commandManager().editHistory().isModified());
}

TEST_F(ShapeCommands, ViewAndLayoutCommandsReachTheDisplay)
{
    SceneDisplayManager& display = controller.displayManager();
    const struct {
        int command;
        int layout;
    } layouts[] = { { 91, 1 }, { 92, 0 }, { 93, 3 }, { 94, 2 }, { 255, 4 }, { 256, 5 } };
    // Layout numbers do not follow the command order: 91 gives layout 1 and 92 gives layout 0. The
    // table pins the mapping row by row.
    for (const auto& l : layouts) {
        run(l.command);
        EXPECT_EQ(display.viewLayouts().current()->number(), l.layout) << l.command;
    }
    const struct {
        int command;
        int view;
    } views[] = { { 24, kLeftView }, { 25, kRightView }, { 26, kFrontView }, { 27, kBackView }, { 28, kTopView },
        { 29, kBottomView }, { 31, kFreeOrthoView }, { 30, kPerspectiveView } };
    // The last layout chosen above, number 5, is still current, so the view commands are checked
    // on the camera of its current pane.
    for (const auto& v : views) {
        run(v.command);
        EXPECT_EQ(display.viewLayouts().current()->currentPane()->camera->viewId, v.view) << v.command;
    }
}

} // namespace
