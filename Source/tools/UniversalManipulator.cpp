// The combined manipulator's handles and the routing of its drags.
#include "tools/UniversalManipulator.h"

#include "tools/HandleShapes.h"

#include <GL/gl.h>

namespace {

// Joins three manipulators under one set of handle numbers. A press translates the number under
// the pointer into a member and that member's own number, arms the member, and remembers the
// combined number for the drag that follows. The drawing methods put the same combined numbers on
// the shapes, so the numbers here, in memberOf and in both drawing loops must change together.
constexpr int kMoveCentre = 3;
constexpr int kScaleCentre = 10;
constexpr int kUniversalScreenRing = 11;
constexpr int kRotateRing = 7;

} // namespace

UniversalManipulator::UniversalManipulator(ManipulationContext* shared)
    : CompositeManipulator(shared)
    , scale(shared)
{
}

// Ranges are shifted down to the member's own numbers: 5 becomes rotate's 1, and 8 becomes scale's
// 1. A number outside the table, such as -1 for no handle, gives null and leaves member untouched.
TransformManipulator* UniversalManipulator::memberOf(int handle, int& member)
{
    if (handle >= 0 && handle <= kMoveCentre) {
        member = handle;
        return &translate;
    }
    if (handle >= 4 && handle <= 6) {
        member = handle - 4;
        return &rotate;
    }
    if (handle == kUniversalScreenRing) {
        member = kRotateRing;
        return &rotate;
    }
    if (handle >= 7 && handle <= 9) {
        member = handle - 7;
        return &scale;
    }
    if (handle == kScaleCentre) {
        member = kMoveCentre;
        return &scale;
    }
    return nullptr;
}

bool UniversalManipulator::mousePress(int, int, int, int, int, Viewport*)
{
    int handle = -1;
    TransformManipulator* member = memberOf(currentHandle, handle);
    if (member && manipulatorsShown()) {
        member->activateHandle(handle);
        // Arming can be refused: the move member, for one, stays idle when the context has no
        // vertices. The press counts only if the member really started.
        if (member->isDragging()) {
            // This is the combined number, not the member's, so it can go through memberOf again.
            memberHandle = currentHandle;
            dragging = true;
            return true;
        }
    }
    dragging = false;
    return false;
}

void UniversalManipulator::activateHandle(int handle)
{
    // Only the move handles can be armed without a press. Their numbers are the same in both
    // schemes, so no mapping is needed; other numbers change nothing.
    if (handle < 0 || handle > kMoveCentre)
        return;
    translate.activateHandle(handle);
    memberHandle = handle;
    dragging = true;
}

void UniversalManipulator::drawHandles()
{
    const float offset = settings.handleOffset;
    resetHandleMaterial();
    setHandleColour(centreHandleColour(kScaleCentre));
    drawHandleCube(0.1f, 0);
    if (settings.planarHandles) {
        // The ring is drawn in its plain colour; lighting has to be back on before the cones, bars
        // and cubes that follow.
        glDisable(GL_LIGHTING);
        setHandleColour(centreHandleColour(kUniversalScreenRing));
        drawScreenRing(0.35f);
        glEnable(GL_LIGHTING);
    }
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        // Edit mode lights the centre and the ring only.
        const auto colour
            = [&](int handle) { return handle == currentHandle ? settings.selectedColour : settings.axisColour(axis); };
        setHandleColour(colour(axis));
        drawHandleLine(0, offset + kPlaneInset - 0.02f);
        drawHandleCone(0.06f, 0.2f, offset - kPlaneInset - 0.08f);
        setHandleColour(colour(axis + 4));
        drawHandleBar(offset);
        setHandleColour(colour(axis + 7));
        drawHandleCube(0.1f, offset + kPlaneInset - 0.02f);
        glPopMatrix();
    }
}

void UniversalManipulator::drawHandlesForPicking()
{
    const float offset = settings.handleOffset;
    glPushMatrix();
    applyHandleTransform();
    glLoadName(kScaleCentre);
    drawHandleCube(0.08f, 0);
    if (settings.planarHandles) {
        glLoadName(kUniversalScreenRing);
        drawScreenRing(0.35f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        glPushMatrix();
        turnToAxis(axis);
        // For the Y axis the names are 1, 5 and 8: cone, bar and cube. The axis line is left out,
        // so it cannot be picked.
        glLoadName(GLuint(axis));
        drawHandleCone(0.06f, 0.2f, offset - kPlaneInset - 0.08f);
        glLoadName(GLuint(axis + 4));
        drawHandleBar(offset);
        glLoadName(GLuint(axis + 7));
        drawHandleCube(0.1f, offset + kPlaneInset - 0.02f);
        glPopMatrix();
    }
    glPopMatrix();
}
