// Values typed into the numeric entry window, as it applies them through the
// tool manager: each manipulation is one undo step that puts back exactly
// what it moved, mirror partners included.
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "tools/SceneToolManager.h"

#include <vector>

namespace {

// Doubles the distance between two vertices of a symmetric cube through the numeric entry and
// expects a single undo step. Flat lists of all vertex coordinates, taken before and after, are
// compared whole, so a mirror partner left behind by undo or redo would show up too.
std::vector<float> positionsOf(const Shape& shape)
{
    std::vector<float> list;
    for (const Vertex* vertex : shape.vertices)
        list.insert(list.end(), { vertex->x, vertex->y, vertex->z });
    return list;
}

} // namespace

TEST_F(CommandSceneTest, ATypedDistanceIsOneExactUndoStepWithTheMirrorPartners)
{
    Shape* shape = cube();
    shape->setSymmetry(true);
    shape->refreshMirrorPairs();
    Vertex* first = nullptr;
    Vertex* second = nullptr;
    // Both picks have x of at least 0.5, so they lie on the same side of the x = 0 mirror plane
    // and neither is the other's partner.
    for (Vertex* vertex : shape->vertices) {
        if (vertex->x < 0.5f)
            continue;
        (first ? second : first) = vertex;
        if (second)
            break;
    }
    ASSERT_TRUE(second && second->mirrorPartner);
    selectIn(kVertexMode, { first, second });
    SceneToolManager& tools = controller.toolManager();
    const float measured = tools.numericEntry().measuredDistance();
    ASSERT_GT(measured, 0);

    const std::vector<float> before = positionsOf(*shape);
    const int depth = edits.undoCount();
    tools.recordMoveUndoAndUpdate(true);
    tools.numericEntry().setNumericDistance(measured * 2);
    // The typed value is an absolute distance: entering it again leaves the distance at measured *
    // 2 and adds no second step.
    tools.numericEntry().setNumericDistance(measured * 2);
    EXPECT_FLOAT_EQ(tools.numericEntry().measuredDistance(), measured * 2);
    EXPECT_FLOAT_EQ(second->mirrorPartner->x, -second->x) << "the partner followed";
    const std::vector<float> after = positionsOf(*shape);
    EXPECT_EQ(edits.undoCount(), depth + 1);

    run(Command::Undo);
    EXPECT_EQ(positionsOf(*shape), before);
    run(Command::Redo);
    EXPECT_EQ(positionsOf(*shape), after);
}
