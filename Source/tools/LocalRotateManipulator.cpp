// Starting the local rotate on whatever the context holds.
#include "tools/LocalRotateManipulator.h"

#include "tools/ManipulationContext.h"

namespace {

constexpr int kLocalRotate = 100118;

} // namespace

LocalRotateManipulator::LocalRotateManipulator(ManipulationContext* shared)
    : ValueManipulator(shared, kLocalRotate, true)
{
}

bool LocalRotateManipulator::start()
{
    // The frame stays on the selection, but no vertex is registered: the
    // motion changes the amount alone.
    context->clearVertices();
    return beginValue();
}
