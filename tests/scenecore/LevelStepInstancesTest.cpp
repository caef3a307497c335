// Subdivide and Unsubdivide on a source selected together with its
// instance: the instance steps its source's levels, and one press is one
// level, however many of the selected objects share the source.
#include "shapes/ShapeInstance.h"
#include "support/CommandSceneTest.h"

#include <gtest/gtest.h>

namespace {

class LevelStepInstances : public CommandSceneTest {};

TEST_F(LevelStepInstances, OnePressStepsASharedSourceOneLevel)
{
    struct Case {
        const char* name;
        int levelBefore;
        Command command;
        int levelAfter;
    };
    const Case cases[] = {
        { "Subdivide", 0, Command::Subdivide, 1 },
        { "Unsubdivide", 2, Command::Unsubdivide, 1 },
    };
    for (const Case& c : cases) {
        run(Command::NewScene);
        Shape* source = scene.addCube();
        source->setLevel(c.levelBefore);
        selectIn(kObjectMode, { source });
        run(Command::Instance);
        ASSERT_EQ(selection.selectedObjects().count, 1) << c.name;
        Shape* instance = selection.selectedObjects()[0];
        ASSERT_EQ(instance->shapeKind(), kInstanceKind) << c.name;
        run(Command::Instance);
        Shape* instanceOfInstance = selection.selectedObjects()[0];
        selectIn(kObjectMode, { source, instance, instanceOfInstance });
        run(c.command);
        EXPECT_EQ(source->currentLevel(), c.levelAfter) << c.name;
    }
}

} // namespace
