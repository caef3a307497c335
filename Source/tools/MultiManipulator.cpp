// The local tools' handles stacked beside the pivot, and the press, drag and
// release passed to the member whose handle was taken.
#include "tools/MultiManipulator.h"

#include "core/ScreenProjection.h"
#include "display/GLMatrixStack.h"
#include "display/SceneDisplayManager.h"
#include "tools/ManipulationContext.h"

#include <GL/gl.h>

namespace {

// Member i sits at 0.3 + 0.17 * i along the stack, so the third of them, i = 2, is at 0.64.
constexpr float kFirstPlace = 0.3f;
constexpr float kSpacing = 0.17f;
const float kStackColour[3] = { 247 / 255.0f, 171 / 255.0f, 13 / 255.0f };

// The local point whose window position is the local origin's moved by
// (dx, dy) pixels, through the current matrices.
bool besideOriginOnScreen(int dx, int dy, Point3D& local)
{
    // The pivot goes to window coordinates, is shifted there by whole pixels and comes back at its
    // own depth. local has a meaning only when both steps succeed, hence the bool.
    Point3D window;
    return projectToScreen(Point3D(), window)
        && SceneDisplayManager::unprojectAtPointDepth(local, Point3D(), int(window.x) + dx, int(window.y) + dy);
}

} // namespace

MultiManipulator::MultiManipulator(ManipulationContext* shared)
    : Manipulator(shared)
{
}

void MultiManipulator::addMember(Manipulator& member)
{
    // The pointer is kept without taking ownership, so the member has to outlive the stack. Its
    // index becomes its handle number and its place, which makes the order of the calls matter.
    stack.append(&member);
}

Manipulator* MultiManipulator::currentMember() const
{
    // A handle of -1, for nothing under the pointer, is no valid index and gives null.
    return stack.isValidIndex(currentHandle) ? stack[currentHandle] : nullptr;
}

bool MultiManipulator::mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport)
{
    Manipulator* member = currentMember();
    if (!member)
        return false;
    // The member starts at the press rather than when the stack is chosen, so it reads the
    // selection as it stands now. It must be started before it gets the press, which relies on
    // what start loads.
    member->start();
    const bool consumed = member->mousePress(x, y, button, modifiers, boundCommand, viewport);
    // The press raised the flag on the member; it is copied so that a redraw asked for there shows
    // on this manipulator too.
    needsRedraw = member->needsRedraw;
    return consumed;
}

bool MultiManipulator::mouseDrag(int x, int y, Viewport* viewport)
{
    Manipulator* member = currentMember();
    return member && member->mouseDrag(x, y, viewport);
}

bool MultiManipulator::mouseRelease(int x, int y, Viewport* viewport)
{
    Manipulator* member = currentMember();
    if (!member)
        return false;
    const bool consumed = member->mouseRelease(x, y, viewport);
    // The release needs the member still running, so its end comes after. The frame is recomputed
    // last, from the vertices where the drag left them.
    member->end();
    context->recentre();
    context->reorient();
    needsRedraw = true;
    return consumed;
}

void MultiManipulator::layoutMembers()
{
    Point3D beside;
    // Without a projection, or with a point that falls on the pivot, there is no direction to
    // normalize, so the stack stands along the local y axis.
    if (!besideOriginOnScreen(1, 2, beside) || beside.length() == 0)
        beside = Point3D(0, 1, 0);
    const Point3D along = beside.normalized();
    // The end of the drawn line is the last member's place: with six members 5 * 0.17 + 0.3 =
    // 1.15.
    stackDirection = along.scaled(float(stack.count - 1) * kSpacing + kFirstPlace);
    offsets.resize(0);
    for (int i = 0; i < stack.count; ++i)
        offsets.append(along.scaled(float(i) * kSpacing + kFirstPlace));
}

template <typename Draw> void MultiManipulator::drawMembersAtTheirPlaces(Draw draw)
{
    for (int i = 0; i < stack.count; ++i) {
        Manipulator& member = *stack[i];
        // The override lasts for this one draw. Left on, it would keep the member at its stack
        // place when it is used as a manipulator by itself.
        member.useOverridePosition = true;
        member.overridePosition = offsets[i];
        pushMatrices();
        draw(i, member);
        popMatrices();
        member.useOverridePosition = false;
    }
}

void MultiManipulator::drawHandles()
{
    if (!context->hasVertices())
        return;
    // Handle i of the stack is handle 0 of member i, so the chosen member shows its handle as
    // selected and the others get -1, none.
    for (int i = 0; i < stack.count; ++i)
        stack[i]->currentHandle = i == currentHandle ? 0 : -1;
    layoutMembers();
    glDisable(GL_LIGHTING);
    glColor3fv(kStackColour);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(stackDirection.x, stackDirection.y, stackDirection.z);
    glEnd();
    glEnable(GL_LIGHTING);
    drawMembersAtTheirPlaces([](int, Manipulator& member) { member.drawOverlay(); });
}

void MultiManipulator::drawHandlesForPicking()
{
    updateScreenScale();
    glPushMatrix();
    applyHandleTransform();
    // The pick matrix would bend the stack's direction: the places of the
    // last frame are picked, as drawn.
    if (offsets.count != stack.count)
        layoutMembers();
    drawMembersAtTheirPlaces([](int i, Manipulator& member) {
        // The member loads its own handle names, which replaces the top of the name stack. The
        // second copy is there to be overwritten: for member 2 the stack goes from 2, 2 to 2, 0,
        // and the lower name still tells which member was hit.
        glLoadName(GLuint(i));
        glPushName(GLuint(i));
        member.drawHandlesForPicking();
        glPopName();
    });
    glPopMatrix();
}
