// Passing the drags of a composite manipulator on to its members.
#include "tools/CompositeManipulator.h"

// Holds the number of the handle being dragged and lets memberOf translate it into a member and
// that member's own handle, so that drags and the release reach the same member.
CompositeManipulator::CompositeManipulator(ManipulationContext* shared)
    : Manipulator(shared)
    , translate(shared, false)
    , rotate(shared)
{
}

bool CompositeManipulator::dragMember(int x, int y, Viewport* viewport, float snap)
{
    int handle = -1;
    TransformManipulator* member = memberOf(memberHandle, handle);
    if (!member)
        return false;
    const bool taken = member->dragWithSnap(x, y, viewport, snap);
    // Redraw requests are raised on the member, so its flag is copied to this manipulator.
    needsRedraw = member->needsRedraw;
    return taken;
}

bool CompositeManipulator::mouseRelease(int x, int y, Viewport* viewport)
{
    int handle = -1;
    if (TransformManipulator* member = memberOf(memberHandle, handle))
        member->mouseRelease(x, y, viewport);
    else
        updateSceneBounds();
    memberHandle = -1;
    dragging = false;
    return false;
}

void CompositeManipulator::selectDefaultHandle()
{
    translate.activateHandle(kCentreHandle);
    memberHandle = kCentreHandle;
    dragging = true;
}

bool CompositeManipulator::snapsHandle()
{
    // -1, meaning no drag, and handles numbered above kCentreHandle both fail this test.
    return memberHandle >= 0 && memberHandle <= kCentreHandle;
}

Point3D CompositeManipulator::handlePosition()
{
    return snapsHandle() ? translate.handlePosition() : Point3D();
}
