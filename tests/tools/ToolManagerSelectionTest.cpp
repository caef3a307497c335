// The tool manager between the selection and the manipulation context: the
// selection loaded by mode, manipulator edit mode, the manipulator kind and
// the navigation pivot.
#include "core/PointTransforms.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/PointExpect.h"
#include "support/RecordingTool.h"
#include "support/SceneFixture.h"
#include "tools/SceneToolManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the selections handed to it.
class SelectionListener : public RecordingTool {
public:
    using RecordingTool::RecordingTool;
    void onSelectionChanged() override { ++selections; }
    int selections = 0;
};

Point3D at(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

class ToolManagerSelection : public ::testing::Test {
protected:
    ToolManagerSelection()
    {
        cube = scene.addCube();
        for (Vertex* vertex : cube->vertices)
            vertex->setCoordinates(vertex->x + 5, vertex->y, vertex->z);
        cube->axisFrame.origin.setCoordinates(5, 0, 0);
    }
    ~ToolManagerSelection() override { manipulatorEditMode = false; }

    Array<Geometry*> entries(std::initializer_list<Geometry*> list)
    {
        Array<Geometry*> out;
        for (Geometry* entry : list)
            out.append(entry);
        return out;
    }
    // The cube's faces at z = 1 and y = -1.
    void selectTwoFaces()
    {
        ASSERT_EQ(selection.setSelectionMode(kFaceMode), kFaceMode);
        selection.selectElements(entries({ cube->faces[1], cube->faces[2] }));
    }

    std::vector<std::string> log;
    SelectionListener listener { log, "L" };
    SceneFixture scene;
    SceneController& controller = *scene.controller;
    SceneToolManager& tools = controller.toolManager();
    SceneSelectionManager& selection = controller.selectionManager();
    ManipulationContext& context = tools.manipulationContext();
    Shape* cube = nullptr;
};

TEST_F(ToolManagerSelection, SelectingTwoFacesLoadsThemTheirCornersAndShapeRecentred)
{
    tools.endAllTools();
    tools.appendActiveTool(listener);
    selectTwoFaces();
    ASSERT_EQ(context.faces.count, 2);
    EXPECT_EQ(context.faces[0], cube->faces[1]);
    EXPECT_EQ(context.faces[1], cube->faces[2]);
    Array<Vertex*> corners;
    cube->faces[1]->collectVertices(corners, false);
    cube->faces[2]->collectVertices(corners, false);
    EXPECT_EQ(context.vertices.count, 6);
    for (Vertex* corner : corners)
        EXPECT_TRUE(context.vertices.contains(corner));
    ASSERT_EQ(context.shapes.count, 1);
    EXPECT_EQ(context.shapes[0], cube);
    EXPECT_TRUE(context.objects.isEmpty());
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(5, 0, 0));
    EXPECT_POINT_NEAR(at(context.xAxis()), Point3D(1, 0, 0));
    EXPECT_GE(listener.selections, 1);
    EXPECT_POINT_NEAR(tools.navigationPivot(), Point3D(5, 0, 0));

    // Object mode loads the object whole, centred on its axis origin.
    ASSERT_EQ(selection.setSelectionMode(kObjectMode), kObjectMode);
    selection.selectElements(entries({ cube }));
    ASSERT_EQ(context.objects.count, 1);
    EXPECT_EQ(context.objects[0], cube);
    EXPECT_TRUE(context.vertices.contains(cube->vertices[0]));
    EXPECT_TRUE(context.vertices.contains(&cube->axisFrame.origin));
    EXPECT_POINT_NEAR(at(context.origin()), Point3D(5, 0, 0));
}

TEST_F(ToolManagerSelection, InEditModeAPressOnAnElementPlacesTheFrame)
{
    selectTwoFaces();
    context.toggleManipulatorEditMode(true);
    ASSERT_TRUE(manipulatorEditMode);
    tools.endAllTools();
    tools.appendActiveTool(listener);
    listener.selectionChange = false;
    EXPECT_EQ(tools.selectionChangeAllowed(), 2) << "edit mode answers 2 whatever a tool says";

    selection.hover().set(cube, cube->vertices[6]);
    log.clear();
    EXPECT_TRUE(tools.mousePress(10, 10, 0, 0, -1, false));
    EXPECT_TRUE(log.empty()) << "the press went to the frame, not to a tool";
    EXPECT_POINT_NEAR(at(context.origin()), at(cube->vertices[6]));
    EXPECT_EQ(context.faces.count, 2) << "only the frame moved";

    // Without a hovered element the tools have the press.
    selection.hover().clear();
    tools.mousePress(10, 10, 0, 0, -1, false);
    EXPECT_FALSE(log.empty());

    // The selection is held still meanwhile.
    selection.selectElements(entries({ cube->faces[0] }));
    EXPECT_EQ(selection.selectedFaces().count, 2);
}

TEST_F(ToolManagerSelection, TheManipulatorKindIsTheFirstActiveInTheSearchOrder)
{
    Tool* move = &tools.moveManipulator();
    Tool* hidden = &tools.hiddenMoveManipulator();
    Tool* scale = &tools.scaleManipulator();
    Tool* rotate = &tools.rotateManipulator();
    Tool* snap = &tools.snapManipulator();
    Tool* universal = &tools.universalManipulator();
    EXPECT_EQ(tools.transformManipulators().count, 6);
    struct Case {
        std::vector<Tool*> active;
        int kind;
    };
    const Case cases[] = {
        { {}, kNoManipulator },
        { { move }, kMoveManipulator },
        { { hidden }, kNoManipulator },
        { { scale }, kScaleManipulator },
        { { rotate }, kRotateManipulator },
        { { snap }, kSnapManipulator },
        { { universal }, kUniversalManipulator },
        { { universal, scale, rotate }, kRotateManipulator },
        { { scale, snap }, kSnapManipulator },
        { { scale, universal }, kScaleManipulator },
    };
    for (const Case& c : cases) {
        tools.endAllTools();
        for (Tool* tool : c.active)
            tools.appendActiveTool(*tool);
        tools.updateManipulatorKind();
        EXPECT_EQ(tools.manipulatorKind(), c.kind);
    }
    tools.endAllTools();
}

TEST_F(ToolManagerSelection, ClearingTheSceneEmptiesTheContextAndEndsEditMode)
{
    selectTwoFaces();
    context.toggleManipulatorEditMode(true);
    ASSERT_TRUE(manipulatorEditMode);
    controller.objectManager().clearScene();
    EXPECT_TRUE(context.shapes.isEmpty());
    EXPECT_TRUE(context.vertices.isEmpty());
    EXPECT_FALSE(manipulatorEditMode);
    EXPECT_EQ(tools.selectionChangeAllowed(), 1) << "the new scene can be selected";
}

} // namespace
