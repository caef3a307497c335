// Undo taking an object out of the scene while a point tool or the
// manipulator's edit mode holds it: once the next recorded command lets the
// undo record recycle the object, nothing may still draw, write or read it
// (sanitizer builds report any touch of the recycled object; the pick
// buffer's objects show it in any build).
#include "display/SceneDisplayManager.h"
#include "scenecore/CommandIds.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/LiveSelection.h"
#include "tools/SceneToolManager.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

class ShapesLeavingUnderTools : public CommandSceneTest {
protected:
    ~ShapesLeavingUnderTools() override { manipulatorEditMode = false; }

    ManipulationContext& context = controller.toolManager().manipulationContext();

    // As a key or menu runs it, with the pointer in the middle of the view.
    void runAtMiddle(Command command)
    {
        controller.runCommand(commandNumber(command), String(), 0, window.width / 2, window.height / 2);
    }

    ::testing::AssertionResult contextHoldsOnlySceneShapes() const
    {
        for (Shape* shape : context.shapes)
            if (!objects.allShapesList().contains(shape))
                return ::testing::AssertionFailure() << "the context holds an object that left the scene";
        return ::testing::AssertionSuccess();
    }

    // What the hover and a press find: a shape that left would hand out its
    // recycled vertices as points, which only a sanitizer build notices.
    ::testing::AssertionResult pickBufferHoldsOnlySceneShapes() const
    {
        for (Shape* shape : controller.displayManager().pickBufferShapes())
            if (!objects.allShapesList().contains(shape))
                return ::testing::AssertionFailure() << "the pick buffer holds an object that left the scene";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ShapesLeavingUnderTools, NoToolOrEditModeKeepsAnObjectUndoTookOut)
{
    using C = Command;
    const struct {
        const char* what;
        std::vector<Command> replay;
    } cases[] = {
        { "polygon tool redraws its pick buffer", { C::Cube, C::PolygonTool, C::Undo, C::Cube } },
        { "edge tool redraws its pick buffer", { C::Cube, C::EdgeTool, C::Undo, C::Cube } },
        { "append polygon starts the polygon tool", { C::Cube, C::AppendPolygon, C::Undo, C::Cube } },
        { "append edges starts the edge tool", { C::Cube, C::AppendEdges, C::Undo, C::Cube } },
        { "leaving edit mode gives the frame away",
            { C::Cube, C::ManipulatorEditModeToggle, C::Undo, C::Cube, C::ManipulatorEditModeToggle } },
        { "orienting to the object reads its axes",
            { C::Arc, C::ManipulatorEditModeToggle, C::Undo, C::Cube, C::OrientManipulatorToObject } },
        { "the soft radius reads the manipulated vertices",
            { C::Cube, C::ManipulatorEditModeToggle, C::Undo, C::Cube, C::AssignSoftSelectionRadius } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Command command : c.replay) {
            runAtMiddle(command);
            ASSERT_TRUE(contextHoldsOnlySceneShapes()) << "after command " << commandNumber(command);
            ASSERT_TRUE(pickBufferHoldsOnlySceneShapes()) << "after command " << commandNumber(command);
        }
        controller.toolManager().endTemporaryTools();
        manipulatorEditMode = false;
        objects.clearScene();
    }
}

// A mode chosen under the tool leaves the lists of the kinds it does not
// show as they were: an undo taking their object out must empty them too.
TEST_F(ShapesLeavingUnderTools, NoSelectionListKeepsAnElementOfAnObjectUndoTookOut)
{
    runAtMiddle(Command::Cube);
    Shape* cube = shapes().last();
    selectIn<Face>(kFaceMode, { cube->faces[0] });
    runAtMiddle(Command::Bevel);
    runAtMiddle(Command::EdgeSelectionMode);
    runAtMiddle(Command::Undo);
    runAtMiddle(Command::Undo);
    ASSERT_FALSE(objects.allShapesList().contains(cube));
    EXPECT_TRUE(selectionIsLive(selection, objects));
}

TEST_F(ShapesLeavingUnderTools, EditModeEndsWhenUndoTakesOutWhatItHeldAndTheNextObjectIsManipulated)
{
    runAtMiddle(Command::Cube);
    runAtMiddle(Command::ManipulatorEditModeToggle);
    ASSERT_TRUE(manipulatorEditMode);
    runAtMiddle(Command::Undo);
    EXPECT_FALSE(manipulatorEditMode) << "nothing is left to place the frame on";
    EXPECT_TRUE(context.shapes.isEmpty());
    Shape* next = cube();
    ASSERT_EQ(context.objects.count, 1);
    EXPECT_EQ(context.objects[0], next);
}

} // namespace
