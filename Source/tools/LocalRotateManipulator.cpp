// Starting the local rotate on whatever the context holds.
#include "tools/LocalRotateManipulator.h"

#include "scenecore/CommandIds.h"
#include "tools/ManipulationContext.h"

LocalRotateManipulator::LocalRotateManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, commandNumber(Command::LocalRotate), true)
{
}

bool LocalRotateManipulator::start()
{
    // The frame stays on the selection, but no vertex is registered: the
    // motion changes the amount alone.
    context->clearVertices();
    return beginValue();
}
