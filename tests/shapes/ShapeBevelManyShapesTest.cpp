// One bevel over many shapes through one manipulation context, as the
// object-mode Bevel runs it: each shape's opening move renews that shape
// alone, and every shape ends as if it had been bevelled by itself.
#include "core/WorkCounters.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/MeshFixtures.h"
#include "support/ShapeDescription.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kShownLevel = 2;

std::unique_ptr<Shape> shownCube(int index)
{
    auto cube = std::make_unique<Shape>();
    mesh_fixtures::buildCube(*cube);
    for (Vertex* vertex : cube->vertices)
        vertex->setCoordinates(vertex->x + 3.0f * float(index), vertex->y, vertex->z);
    cube->setLevel(kShownLevel);
    return cube;
}

Array<Edge*> everyEdge(const Shape& shape)
{
    Array<Edge*> all;
    for (Edge* edge : shape.edges)
        all.append(edge);
    return all;
}

void bevelEveryEdge(Shape& shape, ManipulationContext& context)
{
    DroppedElements dropped;
    ASSERT_TRUE(shape.bevel(everyEdge(shape), &context, &dropped));
    for (Geometry* element : dropped)
        element->recycle();
}

} // namespace

TEST(ShapeBevelManyShapes, EachShapeIsRenewedABoundedNumberOfTimesAndEndsAsIfBevelledAlone)
{
    for (const int shapeCount : { 6, 21 }) {
        std::vector<std::unique_ptr<Shape>> together;
        for (int i = 0; i < shapeCount; ++i)
            together.push_back(shownCube(i));
        ManipulationContext context;
        const int64_t before = workCounters().levelFollows;
        for (auto& shape : together)
            bevelEveryEdge(*shape, context);
        const int64_t follows = workCounters().levelFollows - before;
        // A bevel renews its shape a few times; renewing the shapes bevelled
        // before it as well makes the count grow with the square.
        EXPECT_LE(follows, 6 * shapeCount) << shapeCount << " shapes";

        for (int i = 0; i < shapeCount; ++i) {
            std::unique_ptr<Shape> alone = shownCube(i);
            ManipulationContext own;
            bevelEveryEdge(*alone, own);
            const Shape& shape = *together[size_t(i)];
            EXPECT_EQ(shape_description::describe(shape), shape_description::describe(*alone)) << "shape " << i;
            EXPECT_EQ(
                level_rebuild_match::levelPositionsBySlot(shape), level_rebuild_match::levelPositionsBySlot(*alone))
                << "shape " << i;
            level_rebuild_match::Distance apart;
            EXPECT_EQ(level_rebuild_match::unlikeARebuild(shape, apart), "") << "shape " << i;
        }
    }
}
