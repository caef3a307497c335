// Circle, Arc, Extrusion Object, Path Extrusion Object and Lathe Object
// through the dispatcher: the options they read, the selection they leave,
// their refusals and their undo steps.
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/PointExpect.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scripted checks of commands that build new shapes: a test writes option values into the
// preference store, selects source shapes, runs a command by number, then counts what landed in
// the object list. Values have to be written before the run that should see them, and they stay in
// force for later runs in the same test. Sources are selected explicitly because a creating
// command moves the selection to what it made. New shapes are found by list position, so the order
// of commands in a test matters.
class SweepCommands : public CommandSceneTest {
protected:
    // A shape of bare vertices, as a curve of points without edges is.
    Shape* addPoints(std::initializer_list<Point3D> points)
    {
        Shape* shape = ObjectPool<Shape>::create();
        for (const Point3D& point : points)
            shape->addVertex(ObjectPool<Vertex>::create(point));
        // Goes straight to the object manager instead of through a command, so callers select the
        // shape themselves before a sweep.
        objects.addShape(shape);
        return shape;
    }
};

} // namespace

TEST_F(SweepCommands, CircleAndArcReadTheirOptionsAndAreOneUndoStepEach)
{
    PreferenceStore& preferences = application.preferences();
    *preferences.prefIntAddress(SettingsGroup::Circle, "Sections") = 7;
    run(Command::Circle);
    ASSERT_EQ(shapes().count, 1);
    EXPECT_EQ(shapes()[0]->name, String("Line Segment"));
    // The ring closes on itself, so seven sections need just seven vertices.
    EXPECT_EQ(shapes()[0]->vertices.count, 7);
    EXPECT_TRUE(shapes()[0]->isSelected());

    *preferences.prefBoolAddress(SettingsGroup::Circle, "Fill") = true;
    run(Command::Circle);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_EQ(shapes()[1]->name, String("Polygon"));
    EXPECT_EQ(shapes()[1]->faces.count, 1);

    *preferences.prefIntAddress(SettingsGroup::Arc, "Sections") = 4;
    run(Command::Arc);
    ASSERT_EQ(shapes().count, 3);
    // An arc is open, so it needs one vertex more than its sections: 4 + 1 = 5.
    EXPECT_EQ(shapes()[2]->vertices.count, 5);
    EXPECT_EQ(selection.selectedObjects().count, 1);
    EXPECT_EQ(edits.undoCount(), 3);
    run(Command::Undo);
    // Undo takes back the arc alone; both circles, from earlier steps, remain.
    EXPECT_EQ(shapes().count, 2);
}

TEST_F(SweepCommands, ExtrusionsOfEverySelectedObjectAreSelectedAndOneUndoStep)
{
    run(Command::Circle);
    run(Command::Circle);
    // The second Circle left only its own shape selected, so both are picked again here.
    selectInOrder({ shapes()[0], shapes()[1] });
    *application.preferences().prefIntAddress(SettingsGroup::Extrusion, "Sections") = 3;
    run(Command::ExtrusionObject);
    ASSERT_EQ(shapes().count, 4);
    ASSERT_EQ(selection.selectedObjects().count, 2) << "both extrusions stay selected";
    for (const Shape* made : selection.selectedObjects()) {
        EXPECT_EQ(made->name, String("Extrusion"));
        // Circle Sections is left at its default of five, giving 5 * 3 = 15 walls. The circles are
        // unfilled and have no faces, so no caps are added.
        EXPECT_EQ(made->faces.count, 5 * 3) << "walls of a five-sided ring in three sections";
    }
    // Two circles plus one step for the pair of extrusions.
    EXPECT_EQ(edits.undoCount(), 3);
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 2) << "one Undo takes both back";
}

TEST_F(SweepCommands, PathExtrusionSweepsTheFirstObjectAlongTheSecond)
{
    run(Command::Circle);
    Shape* profile = shapes()[0];
    run(Command::Arc);
    Shape* path = shapes()[1];
    // Order decides the roles: the first shape is the profile, the second the path.
    selectInOrder({ profile, path });
    run(Command::PathExtrusionObject);
    ASSERT_EQ(shapes().count, 3);
    const Shape* made = shapes()[2];
    EXPECT_EQ(made->name, String("Path Extrusion"));
    // The default arc has 20 edges and is open, hence 21 vertices and 5 * 21 = 105 in the result.
    EXPECT_EQ(made->vertices.count, 5 * 21) << "a ring of the circle at each of the arc's vertices";
    ASSERT_EQ(selection.selectedObjects().count, 1);
    EXPECT_EQ(selection.selectedObjects()[0], made);
    EXPECT_EQ(path->edges.count, 20) << "the path is read, never changed";
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 2);
}

TEST_F(SweepCommands, LatheAxesFromTheWorldTheObjectOrItsEnds)
{
    PreferenceStore& preferences = application.preferences();
    *preferences.prefIntAddress(SettingsGroup::Lathe, "Sections") = 1;
    *preferences.prefFloatAddress(SettingsGroup::Lathe, "Degrees") = 90;
    *preferences.prefFloatAddress(SettingsGroup::Lathe, "Merge Tolerance") = 0;
    Shape* single = addPoints({ Point3D(1, 0, 0) });
    // The ends share x = 2 and y = 0, so the line through them runs parallel to Z; the middle
    // vertex stands one unit off it.
    Shape* line = addPoints({ Point3D(2, 0, 0), Point3D(3, 0, 0.5f), Point3D(2, 0, 1) });
    *preferences.prefIntAddress(SettingsGroup::Lathe, "Axis") = 6;
    selectInOrder({ single, line });
    run(Command::LatheObject);
    ASSERT_EQ(shapes().count, 4);
    // One section over 90 degrees gives two columns, the original vertex and its turned copy. The
    // turn takes +X to +Z, so (1, 0, 0) lands on (0, 0, 1).
    ASSERT_EQ(shapes()[2]->vertices.count, 2);
    EXPECT_POINT_NEAR(*shapes()[2]->vertices[1], Point3D(0, 0, 1)) << "one vertex: the Y axis stands in";
    // Two columns of three would be six, but the two ends do not move and appear once: 6 - 2 = 4.
    // This holds even with a merge tolerance of 0. The last vertex is then the turned middle one.
    ASSERT_EQ(shapes()[3]->vertices.count, 4) << "the ends lie on the axis and are shared";
    EXPECT_POINT_NEAR(*shapes()[3]->vertices[3], Point3D(2, -1, 0.5f)) << "about the line through the ends";
    EXPECT_EQ(selection.selectedObjects().count, 2);

    *preferences.prefIntAddress(SettingsGroup::Lathe, "Axis") = 0;
    // Sections, Degrees and Merge Tolerance carry over from above; just the axis changes.
    selectInOrder({ single });
    run(Command::LatheObject);
    ASSERT_EQ(shapes().count, 5);
    EXPECT_EQ(shapes()[4]->vertices.count, 1) << "a vertex on the X axis is shared by every column";

    Shape* moved = addPoints({ Point3D(1, 0, 0) });
    moved->setAxisOrigin(Point3D(1, 0, 1));
    *preferences.prefIntAddress(SettingsGroup::Lathe, "Axis") = 4;
    selectInOrder({ moved });
    run(Command::LatheObject);
    // From the origin (1, 0, 1) the vertex is offset by (0, 0, -1), which the quarter turn takes
    // to (1, 0, 0), giving (2, 0, 1). The world Y axis would give (0, 0, 1) instead.
    EXPECT_POINT_NEAR(*shapes().last()->vertices[1], Point3D(2, 0, 1)) << "about its own Y axis";
}

TEST_F(SweepCommands, SweepsTakeTheLevelTheObjectShows)
{
    PreferenceStore& preferences = application.preferences();
    *preferences.prefIntAddress(SettingsGroup::Circle, "Sections") = 4;
    *preferences.prefBoolAddress(SettingsGroup::Circle, "Fill") = true;
    run(Command::Circle);
    Shape* square = shapes()[0];
    square->setLevel(1);
    // One quad subdivided once becomes four quads with nine vertices and eight border edges; the
    // counts below rest on this.
    ASSERT_EQ(square->levelView(1).faceCount(), 4);
    *preferences.prefIntAddress(SettingsGroup::Extrusion, "Sections") = 1;
    selectInOrder({ square });
    run(Command::ExtrusionObject);
    ASSERT_EQ(shapes().count, 2);
    // Here the source has faces, so caps are added: 8 walls and 2 * 4 caps make 16. Sweeping the
    // base quad would give only 4 + 2 = 6.
    EXPECT_EQ(shapes()[1]->faces.count, 8 + 2 * 4) << "walls along the level's eight border edges, a cap pair per quad";

    *preferences.prefFloatAddress(SettingsGroup::Lathe, "Degrees") = 90;
    *preferences.prefFloatAddress(SettingsGroup::Lathe, "Merge Tolerance") = 0;
    *preferences.prefIntAddress(SettingsGroup::Lathe, "Sections") = 2;
    *preferences.prefIntAddress(SettingsGroup::Lathe, "Axis") = 0;
    selectInOrder({ square });
    run(Command::LatheObject);
    ASSERT_EQ(shapes().count, 3);
    // A 90 degree turn stays open, so two sections need three columns, 27 vertices in total.
    EXPECT_EQ(shapes()[2]->vertices.count, 3 * 9) << "three columns of the level's nine vertices";
    // The base still has its single face: sweeping a level does not write that level into the
    // source.
    EXPECT_EQ(square->faces.count, 1);
}

TEST_F(SweepCommands, RefusalsShowTheirMessageAndRecordNothing)
{
    Shape* cube = scene.addCube();
    run(Command::Circle);
    // The cube was added first, so the circle is at index 1.
    Shape* circle = shapes()[1];
    const struct {
        int command;
        std::initializer_list<Shape*> chosen;
        const char* message;
    } cases[] = {
        { 110, {}, "You must select at least one object to lathe" },
        { 111, {}, "You must select at least one object to extrude" },
        { 112, { circle }, "You must select exactly two objects to create a path extrusion" },
        { 112, { cube, circle },
            "Invalid geometry for path extrusion. Make sure the source object is not a closed surface and that "
            "the path object contains no faces." },
    };
    // Taken after the setup, so the steps recorded while building the scene do not count against
    // the refusals.
    const int steps = edits.undoCount();
    for (const auto& c : cases) {
        // The empty lists matter: Circle left its shape selected, and lathe or extrude would
        // accept it. In the last case the cube comes first and so is the profile, a closed
        // surface.
        selectInOrder(c.chosen);
        run(c.command);
        EXPECT_EQ(lastMessage(), c.message);
        // The cases share one scene, so a shape left behind by one refusal would also upset the
        // counts of those after it.
        EXPECT_EQ(shapes().count, 2) << c.command;
        EXPECT_EQ(edits.undoCount(), steps) << c.command;
    }
}
