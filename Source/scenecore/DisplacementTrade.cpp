// Displacement kept by an undo step and traded with the shape's own.
#include "scenecore/DisplacementTrade.h"

#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

#include <utility>

DisplacementTrade::DisplacementTrade(Shape& target, Keep keep)
    : shape(target)
{
    if (keep == Keep::Always || shape.hasDisplacement())
        kept = new DisplacementSnapshot(shape);
}

DisplacementTrade::~DisplacementTrade()
{
    delete kept;
    delete live;
}

void DisplacementTrade::readLive()
{
    // A shape that held none when the step was made took no snapshot, and
    // its undo and redo leave the displacement to the step itself.
    if (!kept)
        return;
    delete live;
    live = new DisplacementSnapshot(shape);
}

bool DisplacementTrade::giveBack()
{
    if (!kept)
        return false;
    const bool restored = kept->restoreExactly();
    delete kept;
    kept = live;
    live = nullptr;
    return restored;
}
