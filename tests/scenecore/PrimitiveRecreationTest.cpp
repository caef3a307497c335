// Live re-creation of the newest primitive as the options window runs it
// after each change: the primitive is replaced, the history keeps one step
// for it, and anything done since its creation turns the change into a
// plain option change.
#include "core/Vertex.h"
#include "prefs/InputBindings.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Extent along y. The bounds start at opposite extremes so that the first vertex replaces both; a
// shape without vertices would give -2e9, so callers need a mesh that has some.
float heightOf(const Shape& shape)
{
    float low = 1e9f;
    float high = -1e9f;
    for (const Vertex* vertex : shape.vertices) {
        low = std::min(low, vertex->y);
        high = std::max(high, vertex->y);
    }
    return high - low;
}

class PrimitiveRecreation : public CommandSceneTest {
protected:
    // Only stores the option, by writing through the item's address. No cube changes until
    // ApplyCube or a creation command runs.
    void setCubeHeight(float height)
    {
        *application.preferences().prefFloatAddress(SettingsGroup::Cube, "Height") = height;
    }
};

} // namespace

TEST_F(PrimitiveRecreation, TheNewestCubeIsReplacedAndOneUndoRemovesIt)
{
    Shape* earlier = cube();
    cube();
    // Taken after both creations, so it already includes the one step of the cube that is about to
    // be replaced.
    const int steps = edits.undoCount();
    // The second round replaces a cube that is itself a replacement, which shows that a
    // re-creation leaves its result open to the next one.
    for (float height : { 3.0f, 4.0f }) {
        setCubeHeight(height);
        run(Command::ApplyCube);
        ASSERT_EQ(shapes().count, 2);
        EXPECT_EQ(shapes()[0], earlier);
        EXPECT_FLOAT_EQ(heightOf(*shapes()[1]), height);
        EXPECT_TRUE(shapes()[1]->isSelected());
        EXPECT_EQ(edits.undoCount(), steps) << "one step per primitive";
        EXPECT_EQ(edits.redoCount(), 0) << "no step of a replaced cube is left";
    }
    // A single undo removes the cube altogether instead of stepping back through height 3, and
    // redo brings back the last replacement, at height 4.
    run(Command::Undo);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0], earlier);
    run(Command::Redo);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_FLOAT_EQ(heightOf(*shapes()[1]), 4.0f);
}

// Every re-creation id rebuilds its own primitive from the changed section
// count: the replacement has the vertices a fresh creation with that count
// has, and an earlier primitive of the kind is left alone.
TEST_F(PrimitiveRecreation, EachRecreationIdRebuildsItsOwnPrimitiveFromTheChangedOption)
{
    // The numbers are the re-creation command, the creation command and the preference group that
    // holds the section count. The grid has two rows because 100065 and 100067 both rebuild the
    // primitive of command 107, each tried with a different option.
    const struct {
        const char* name;
        int recreate;
        int create;
        int group;
        const char* sections;
    } cases[] = {
        { "cube", 100051, 108, 164, "Width Sections" },
        { "circle", 100060, 102, 174, "Sections" },
        { "cone", 100061, 103, 167, "Sections" },
        { "torus", 100062, 104, 168, "Radial Sections" },
        { "sphere", 100063, 105, 166, "Sections" },
        { "arc", 100064, 106, 175, "Sections" },
        { "grid", 100065, 107, 176, "Width Sections" },
        { "cylinder", 100066, 109, 165, "Sections" },
        { "grid, second id", 100067, 107, 176, "Depth Sections" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refers to the stored item itself, so each assignment below changes what the commands
        // read. The names in the table have to exist in their group, since a missing item has a
        // null address.
        int& sections = *application.preferences().prefIntAddress(c.group, c.sections);
        sections = 4;
        run(c.create);
        // The primitive is created twice so that one of the same kind stands before the newest;
        // this pointer shows later that it was neither replaced nor moved.
        const Shape* earlier = shapes().last();
        run(c.create);
        const int before = shapes().last()->vertices.count;
        const int count = shapes().count;
        const int steps = edits.undoCount();

        // The count goes from 4 to 7 without a new creation, so the rebuilt mesh can differ only
        // if the re-creation command reads the option again.
        sections = 7;
        run(c.recreate);
        ASSERT_EQ(shapes().count, count);
        EXPECT_EQ(shapes()[count - 2], earlier);
        const int after = shapes().last()->vertices.count;
        EXPECT_NE(after, before) << "the changed option was read";
        EXPECT_TRUE(shapes().last()->isSelected());
        EXPECT_EQ(edits.undoCount(), steps);
        EXPECT_EQ(edits.redoCount(), 0);

        // A fresh primitive with 7 sections supplies the expected vertex count, which spares the
        // test a formula for each kind.
        run(c.create);
        EXPECT_EQ(shapes().last()->vertices.count, after) << "the same primitive as a fresh creation";
        // The first undo removes the fresh primitive and the second the re-created one. In the
        // first case the count is 2, rises to 3 and ends at 1, with the earlier cube last.
        run(Command::Undo);
        run(Command::Undo);
        EXPECT_EQ(shapes().count, count - 1);
        EXPECT_EQ(shapes().last(), earlier);
    }
}

TEST_F(PrimitiveRecreation, AfterAnythingElseTheChangeOnlySetsTheOption)
{
    const struct {
        const char* name;
        std::function<void()> since;
    } cases[] = {
        { "another command", [&] { run(Command::ShowWireframe); } },
        { "undo and redo",
            [&] {
                // The same cube is back after this pair, yet it no longer counts as freshly
                // created, so ApplyCube must leave it alone.
                run(Command::Undo);
                run(Command::Redo);
            } },
        { "another primitive", [&] { run(Command::Sphere); } },
        { "two objects selected",
            [&] {
                cube();
                selectInOrder({ shapes()[0], shapes()[1] });
            } },
        { "a repeated creation undone",
            [&] {
                // Undoing the second cube makes the first one the last in the list again; being
                // last is not enough to be re-created.
                cube();
                run(Command::Undo);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preceding case leaves the option at 2, so it goes back to 1 before the cube is made.
        setCubeHeight(1);
        cube();
        c.since();
        // The baseline is read after the intervening action, because some of the actions add
        // shapes or steps of their own.
        const int count = shapes().count;
        const Shape* newest = shapes().last();
        const int steps = edits.undoCount();
        setCubeHeight(2);
        run(Command::ApplyCube);
        EXPECT_EQ(shapes().count, count);
        EXPECT_EQ(shapes().last(), newest);
        EXPECT_EQ(edits.undoCount(), steps);
        EXPECT_EQ(application.preferences().prefFloat(SettingsGroup::Cube, "Height"), 2.0f);
        // The refused re-creation still leaves the new height stored, and an ordinary creation
        // picks it up.
        run(Command::Cube);
        EXPECT_FLOAT_EQ(heightOf(*shapes().last()), 2.0f) << "the next cube takes the option";
    }
}

// Neither a view change nor a selection mode is an edit: after a turn of
// the wheel (bound as the shipped settings bind it), a framing, another view
// or layout, or another selection mode and back, a change in the cylinder's
// form still re-makes the newest cylinder.
TEST_F(PrimitiveRecreation, AViewOrSelectionModeChangeLeavesTheNewestPrimitiveLive)
{
    // The wheel entries are bound here so that mouseWheel reaches the zoom commands. Each entry is
    // found from the same viewport code and 0 that the wheel cases pass in.
    InputBindings& bindings = application.bindings();
    bindings.mouse[InputBindings::mouseEntry(viewportCode(ViewportButton::WheelAway), 0)]
        = commandNumber(Command::ZoomViewIn);
    bindings.mouse[InputBindings::mouseEntry(viewportCode(ViewportButton::WheelTowards), 0)]
        = commandNumber(Command::ZoomViewOut);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "wheel away", [&] { controller.mouseWheel(40, 40, viewportCode(ViewportButton::WheelAway), 0); } },
        { "wheel towards", [&] { controller.mouseWheel(40, 40, viewportCode(ViewportButton::WheelTowards), 0); } },
        { "frame", [&] { run(Command::FrameSelection); } },
        { "focus", [&] { run(Command::FocusSelection); } },
        { "front view", [&] { run(Command::FrontOrthographicView); } },
        { "four views", [&] { run(Command::FourViewLayout); } },
        { "object mode again", [&] { run(Command::ObjectSelectionMode); } },
        { "face mode and back",
            [&] {
                run(Command::FaceSelectionMode);
                run(Command::ObjectSelectionMode);
            } },
        { "vertex, edge, multi mode and back",
            [&] {
                run(Command::VertexSelectionMode);
                run(Command::EdgeSelectionMode);
                run(Command::MultiSelectionMode);
                run(Command::ObjectSelectionMode);
            } },
    };
    // Fetched once for all cases, so the test relies on the item staying in place while the
    // commands run.
    int& heightSections = *application.preferences().prefIntAddress(SettingsGroup::Cylinder, "Height Sections");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heightSections = 4;
        run(Command::Cylinder);
        const int count = shapes().count;
        const int vertices = shapes().last()->vertices.count;
        // Read before the view or mode change, unlike in the test above, so the final check proves
        // that neither that change nor the re-creation adds a step.
        const int steps = edits.undoCount();
        c.change();
        // Going from 4 to 5 height sections has to add vertices. If the change in between had
        // ended re-creation, the last shape would keep its old count.
        heightSections = 5;
        run(Command::ApplyCylinder);
        ASSERT_EQ(shapes().count, count);
        EXPECT_GT(shapes().last()->vertices.count, vertices) << "the mesh follows the form";
        EXPECT_EQ(edits.undoCount(), steps);
    }
}
