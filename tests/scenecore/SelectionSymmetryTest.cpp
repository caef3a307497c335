// The symmetry commands: switching symmetry on and off, computing the
// pairs across an axis of the object, and restoring mirrored positions.
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/PointExpect.h"

namespace {

// Drives the symmetry commands on cubes and reads the outcome from the shapes: the switch
// (isSymmetryOn), the pairs (hasMirrorPairs) and each vertex's mirrorPartner. The switch and the
// pairs are checked apart, because pairs outlast switching off, and restoring computes pairs
// without turning the switch on. The toggle test picks its axis with setAxis, which writes
// straight into the preferences, so the axis has to be set before the command runs.
class SelectionSymmetry : public CommandSceneTest {
protected:
    void setAxis(int axis)
    {
        *application.preferences().prefIntAddress(SettingsGroup::Symmetry, "Symmetry Axis") = axis;
    }
};

// The vertex of the shape nearest the point.
Vertex* vertexAt(Shape& shape, const Point3D& point)
{
    // The search starts from the first vertex, so the shape must have at least one. The comparison
    // is strict, so of two equally near vertices the earlier one stays.
    Vertex* nearest = shape.vertices[0];
    for (Vertex* vertex : shape.vertices)
        if (vertex->distanceTo(point) < nearest->distanceTo(point))
            nearest = vertex;
    return nearest;
}

TEST_F(SelectionSymmetry, TheToggleComputesMissingPairsAcrossTheChosenAxisAndKeepsThem)
{
    for (int axis : { 0, 1, 2 }) {
        Shape* shape = cube();
        ASSERT_FALSE(shape->hasMirrorPairs());
        setAxis(axis);
        run(Command::SymmetryModeToggle);
        EXPECT_TRUE(shape->isSymmetryOn()) << "axis " << axis;
        Vertex* corner = shape->vertices[0];
        ASSERT_TRUE(corner->mirrorPartner) << "axis " << axis;
        // Across the plane through the object's origin normal to the axis.
        float expected[3] = { corner->x, corner->y, corner->z };
        const float origin[3] = { shape->axisOrigin().x, shape->axisOrigin().y, shape->axisOrigin().z };
        // Reflection changes only the coordinate along the chosen axis: with the origin at 2 and
        // the corner at 5, the partner is expected at 2 * 2 - 5 = -1.
        expected[axis] = 2 * origin[axis] - expected[axis];
        EXPECT_POINT_NEAR(*corner->mirrorPartner, Point3D(expected)) << "axis " << axis;

        run(Command::SymmetryModeToggle);
        EXPECT_FALSE(shape->isSymmetryOn());
        EXPECT_TRUE(shape->hasMirrorPairs()) << "switching off keeps the pairs";
        // Each axis gets a cube of its own, since pairs kept from the previous axis would leave
        // nothing missing to compute.
        run(Command::Delete);
    }
}

TEST_F(SelectionSymmetry, CommandsWithNothingToActOnSayWhy)
{
    run(Command::SymmetryModeToggle);
    EXPECT_EQ(lastMessage(), "There are no shapes in the scene to toggle symmetry");
    cube();
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    run(Command::CalculateSymmetry);
    EXPECT_EQ(lastMessage(), "You must select at least one object or edge to calculate symmetry");
    EXPECT_FALSE(shapes()[0]->isSymmetryOn());
}

TEST_F(SelectionSymmetry, CalculateTurnsSymmetryOnForEverySelectedObject)
{
    Shape* first = cube();
    Shape* second = cube();
    selectInOrder({ first, second });
    run(Command::CalculateSymmetry);
    for (Shape* shape : { first, second }) {
        EXPECT_TRUE(shape->isSymmetryOn());
        EXPECT_TRUE(shape->hasMirrorPairs());
    }
}

TEST_F(SelectionSymmetry, RestoreWithNothingSelectedMirrorsEveryVisibleShapeAndUndoes)
{
    Shape* shape = cube();
    selection.setSelectionMode(kObjectMode);
    selection.clearSelection();
    Vertex* corner = vertexAt(*shape, Point3D(1, 1, 1));
    Vertex* partner = vertexAt(*shape, Point3D(-1, 1, 1));
    const Point3D before = *corner;
    corner->setCoordinates(before.x + 0.4f, before.y, before.z);
    run(Command::RestoreSymmetry);
    EXPECT_FALSE(shape->isSymmetryOn()) << "restoring leaves the switch as it was";
    ASSERT_EQ(corner->mirrorPartner, partner);
    EXPECT_NEAR(corner->x, -partner->x, 1e-5f) << "the pair meets as mirror images";
    // Both sides give way equally. With before.x = 1 the corner stands at 1.4 and its partner at
    // -1, so they meet at 1.2 and -1.2, half of the 0.4 shift each.
    EXPECT_NEAR(corner->x, before.x + 0.2f, 1e-5f);

    run(Command::Undo);
    EXPECT_NEAR(corner->x, before.x + 0.4f, 1e-5f) << "Undo brings the lopsided corner back";
    EXPECT_NEAR(partner->x, -before.x, 1e-5f);
}

} // namespace
