// Mirror Geometry through the dispatcher: the half it keeps by the options,
// the symmetry it switches on, its refusal, and an undo step that gives
// back exactly the shape it started from, frame and symmetry plane included.
#include "core/Vertex.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MeshInvariants.h"
#include "support/ShapeDescription.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using shape_description::describe;

namespace {

class MirrorGeometryCommand : public CommandSceneTest {
protected:
    // A unit cube moved a quarter along x, so that the plane x = 0 cuts it.
    Shape* offCentreCube()
    {
        Shape* made = cube();
        for (Vertex* vertex : made->vertices)
            vertex->setCoordinates(vertex->x + 0.25f, vertex->y, vertex->z);
        made->centerAxisOnBounds();
        made->renewNormals();
        return made;
    }
    void setOptions(int axis, bool symmetry)
    {
        *application.preferences().prefIntAddress(SettingsGroup::MirrorGeometry, "Mirror From Axis") = axis;
        *application.preferences().prefBoolAddress(SettingsGroup::MirrorGeometry, "Enable Symmetry") = symmetry;
    }
    // The description with its axis line left out.
    static std::string meshAndSymmetry(const Shape& shape)
    {
        std::string text = describe(shape);
        const size_t axis = text.find("\naxis ") + 1;
        return text.erase(axis, text.find('\n', axis) - axis + 1);
    }
    static float highestX(const Shape& shape)
    {
        float high = -1e9f;
        for (const Vertex* vertex : shape.vertices)
            high = std::max(high, vertex->x);
        return high;
    }
};

} // namespace

TEST_F(MirrorGeometryCommand, TheOptionsChooseTheKeptHalfAndTheSymmetry)
{
    const struct {
        int axis;
        bool symmetry;
        float extent;
    } cases[] = { { 0, true, 0.75f }, { 3, true, 0.25f }, { 0, false, 0.75f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        setOptions(c.axis, c.symmetry);
        Shape* box = offCentreCube();
        run(Command::MirrorGeometry);
        EXPECT_EQ(box->vertices.count, 8);
        EXPECT_EQ(box->faces.count, 6);
        EXPECT_FLOAT_EQ(highestX(*box), c.extent);
        EXPECT_EQ(box->isSymmetryOn(), c.symmetry);
        for (const Vertex* vertex : box->vertices)
            EXPECT_TRUE(vertex->mirrorPartner && vertex->mirrorPartner->mirrorPartner == vertex);
        EXPECT_TRUE(mesh_invariants::holds(*box));
    }
}

TEST_F(MirrorGeometryCommand, UndoGivesBackTheShapeExactlyAndRedoTheMirroredOne)
{
    Shape* box = offCentreCube();
    const std::string before = describe(*box);
    const int stepsBefore = edits.undoCount();
    run(Command::MirrorGeometry);
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    const std::string mirrored = describe(*box);
    ASSERT_NE(mirrored, before);
    run(Command::Undo);
    EXPECT_EQ(describe(*box), before);
    EXPECT_FALSE(box->isSymmetryOn());
    run(Command::Redo);
    EXPECT_EQ(describe(*box), mirrored);
    run(Command::Undo);
    EXPECT_EQ(describe(*box), before);
}

// Setting the axis records no step, so undoing the mirror after it must not
// throw away the axis the user set, nor redoing the mirror.
TEST_F(MirrorGeometryCommand, UndoAndRedoKeepTheAxisSetAfterTheMirror)
{
    Shape* box = offCentreCube();
    const std::string before = meshAndSymmetry(*box);
    run(Command::MirrorGeometry);
    const std::string mirrored = meshAndSymmetry(*box);
    const Point3D setOrigin(0.5f, 2, -1);
    controller.toolManager().manipulationContext().origin()->setCoordinates(setOrigin.x, setOrigin.y, setOrigin.z);
    run(Command::SetObjectAxis);
    auto originIsSet = [&] {
        const Vertex& origin = box->axisFrame.origin;
        return origin.x == setOrigin.x && origin.y == setOrigin.y && origin.z == setOrigin.z;
    };
    ASSERT_TRUE(originIsSet());
    run(Command::Undo);
    EXPECT_EQ(meshAndSymmetry(*box), before);
    EXPECT_TRUE(originIsSet());
    run(Command::Redo);
    EXPECT_EQ(meshAndSymmetry(*box), mirrored);
    EXPECT_TRUE(originIsSet());
}

TEST_F(MirrorGeometryCommand, WithoutAnObjectItIsRefusedWithoutAStep)
{
    cube();
    run(Command::AddLight);
    selectInOrder({ objects.lights()[0] });
    const int stepsBefore = edits.undoCount();
    for (bool withLight : { true, false }) {
        SCOPED_TRACE(withLight);
        if (!withLight)
            selectInOrder({});
        run(Command::MirrorGeometry);
        EXPECT_EQ(lastMessage(), "You must select at least one object to perform the mirror command");
    }
    EXPECT_EQ(edits.undoCount(), stepsBefore);
}
