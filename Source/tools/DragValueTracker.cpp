// The drag-to-number conversion and the two process-wide trackers.
#include "tools/DragValueTracker.h"

#include <cstdlib>

// Converts mouse travel since begin() into whole units along the axis that has travelled furthest,
// so begin() must be called for each new drag.
DragValueTracker brushSizeTracker(1, 0);
DragValueTracker numberFieldTracker(2, 5);

DragValueTracker::DragValueTracker(float pixelsPerUnit, float deadZone)
    : pixelsPerUnit(pixelsPerUnit)
    , deadZone(static_cast<int>(deadZone))
{
}

void DragValueTracker::begin(int x, int y)
{
    startX = x;
    startY = y;
    largestDisplacement = 0;
    horizontal = true;
}

int DragValueTracker::valueAt(int x, int y)
{
    const int dx = x - startX;
    const int dy = y - startY;
    const bool xDominates = std::abs(dx) > std::abs(dy);
    const int candidate = xDominates ? dx : -dy;
    if (std::abs(candidate) > largestDisplacement) {
        largestDisplacement = std::abs(candidate);
        horizontal = xDominates;
    }
    const int travel = horizontal ? dx : -dy;
    if (std::abs(travel) <= deadZone)
        return 0;
    // The dead zone is taken off, so the value grows from zero without a jump: for
    // numberFieldTracker, 12 pixels to the right give (12 - 5) / 2 = 3.5, truncated to 3.
    const int beyond = travel > 0 ? travel - deadZone : travel + deadZone;
    return static_cast<int>(static_cast<float>(beyond) / pixelsPerUnit);
}
