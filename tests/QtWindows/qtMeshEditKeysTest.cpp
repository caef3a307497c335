// The mesh edit keys through the real main window: faces of a cube clicked
// in the perspective pane, the key pressed, the mesh checked, Ctrl+Z.
#include "ShippedBindings.h"
#include "qtVantoApplicationWindow.h"

#include "core/Edge.h"
#include "core/Vertex.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UndoHistory.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <cmath>

namespace {

// Runs mesh edit keys on a cube's selected faces or on the whole cube and checks both the edit and
// its undo. The fixture's helper makes the cube, enters face mode and clicks two faces, so the key
// under test starts from that selection. Topology changes are judged by face and edge counts,
// while moved corners are judged against coordinates copied before the edit. The undo presses
// reach back only as far as the edits, so the cube reference stays in use throughout.
struct Position {
    float x, y, z;
    bool operator==(const Position& other) const { return x == other.x && y == other.y && z == other.z; }
};

// Copies values rather than vertex pointers, so the result keeps the old coordinates after an edit
// moves the corners. The order follows the shape's vertex array, so two results match only if that
// order is unchanged too.
std::vector<Position> positionsOf(const Shape& shape)
{
    std::vector<Position> out;
    for (const Vertex* vertex : shape.vertices)
        out.push_back({ vertex->x, vertex->y, vertex->z });
    return out;
}

class MeshEditKeys : public ShippedBindings {
protected:
    // A cube, in face mode with two of its faces (neighbours, as any two
    // faces that both turn toward the camera are) clicked.
    Shape& cubeWithTwoClickedFaces()
    {
        key(Qt::Key_C, Qt::ShiftModifier);
        Shape& cube = *shapes()[0];
        key(Qt::Key_3);
        const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
        EXPECT_GE(seen.size(), 2u);
        // No manipulator handle over the face centres.
        EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::NoManipulatorTool), String(), 0, 0, 0), 1);
        // EXPECT_GE does not leave the helper when it fails, and a fatal assertion cannot be used
        // in a function that returns a value, so this guard keeps both indexes in range.
        if (seen.size() >= 2) {
            click(seen[0].centre);
            click(seen[1].centre, Qt::ShiftModifier);
        }
        EXPECT_EQ(selectedFaces().count, 2);
        return cube;
    }
};

} // namespace

TEST_F(MeshEditKeys, LSplitsALoopThroughTheClickedFacesAndKCutsTheSame)
{
    Shape& cube = cubeWithTwoClickedFaces();
    key(Qt::Key_L);
    EXPECT_EQ(cube.faces.count, 8) << "both clicked faces are cut across";
    EXPECT_EQ(mode(), kEdgeMode);
    EXPECT_FALSE(controller().toolManager().hasTemporaryTool()) << "a tapped key ends the slide of the new loop";
    EXPECT_TRUE(controller().selectionManager().selectedEdges().isEmpty()) << "and the slide's end clears the loop";
    // The slide's start is a step of its own.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.faces.count, 6);
    EXPECT_EQ(cube.edges.count, 12);

    // L left the shape in edge mode, so face mode has to come back before the clicks can pick
    // faces for K.
    key(Qt::Key_3);
    const std::vector<VisibleFace> seen = facesSeenInPerspective(cube);
    ASSERT_GE(seen.size(), 2u);
    click(seen[0].centre);
    click(seen[1].centre, Qt::ShiftModifier);
    key(Qt::Key_K);
    EXPECT_EQ(cube.faces.count, 8);
    EXPECT_EQ(mode(), kFaceMode) << "Cut keeps the faces";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cube.faces.count, 6);
}

TEST_F(MeshEditKeys, AltSSmoothsAndAltFFlattensTheSelectionAndCtrlZUndoesEach)
{
    Shape& cube = cubeWithTwoClickedFaces();
    const std::vector<Position> start = positionsOf(cube);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(positionsOf(cube) == start) << "the faces' corners moved";
    key(Qt::Key_Z, Qt::ControlModifier);
    // The comparison is exact, without a tolerance, so undo has to bring back the very same
    // floats.
    EXPECT_TRUE(positionsOf(cube) == start);

    key(Qt::Key_4);
    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(controller().selectionManager().selectedObjects().count, 1);
    const Vertex& xAxis = *controller().toolManager().manipulationContext().xAxis();
    // Copied before the flatten, so the check measures along the axis as it stood when the key was
    // pressed.
    const Point3D across(xAxis.x, xAxis.y, xAxis.z);
    key(Qt::Key_F, Qt::AltModifier);
    const Vertex& first = *cube.vertices[0];
    for (const Vertex* vertex : cube.vertices) {
        // The dot product gives the corner's offset from the first corner along the axis. With an
        // axis of (1, 0, 0) it is just the difference in x, which is 0 for corners sharing that
        // plane.
        const float along
            = (vertex->x - first.x) * across.x + (vertex->y - first.y) * across.y + (vertex->z - first.z) * across.z;
        EXPECT_NEAR(along, 0, 1e-4f) << "every corner on one plane across the manipulator's X";
    }
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(positionsOf(cube) == start);
}
