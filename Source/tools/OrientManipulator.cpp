// Moving faces with the mouse and tilting them from their surroundings.
#include "tools/OrientManipulator.h"

#include "core/Edge.h"
#include "core/Vertex.h"
#include "display/Viewport.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "tools/HandleShapes.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"

#include <GL/gl.h>

namespace {
// Values for Face::key, which serves here as a scratch mark; they hold from start until other code
// writes the key.
constexpr int kUnmarked = -1;
constexpr int kSelectedMark = 1;

} // namespace

OrientManipulator::OrientManipulator(ManipulationContext* shared)
    : Manipulator(shared)
{
}

bool OrientManipulator::start()
{
    if (!manipulatorManagers)
        return false;
    const SceneSelectionManager& selection = selectionManagerOf(*manipulatorManagers);
    faces = selection.effectiveFaces();
    if (faces.isEmpty()) {
        applicationManagerOf(*manipulatorManagers)
            .showMessage(String("You must select at least one face to use the orient tool"), 0);
        return false;
    }
    const Array<Shape*> shapes = selection.effectiveShapes();
    // The context has to be loaded before findOutline, which falls back on its origin.
    context->setFaces(faces, selection.effectiveVertices(true), shapes, true);
    // Whole shapes are unmarked first, since a key may still hold an older value; a stale 1 would
    // make findOutline take a neighbour for a selected face.
    for (Shape* shape : shapes)
        for (Face* face : shape->faces)
            face->key = kUnmarked;
    for (Face* face : faces)
        face->key = kSelectedMark;
    findOutline();
    // The undo step waits for the first drag event, so starting the tool and leaving it without a
    // movement records none.
    recordPending = true;
    setupPending = true;
    selectDefaultHandle();
    return true;
}

void OrientManipulator::findOutline()
{
    Array<Vertex*> ring;
    for (Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            const Edge* shared = corner.edge;
            // An open edge has no face on the other side, and with three or more faces there is no
            // single one to choose, so both are passed over.
            if (!shared || shared->faces.count != 2)
                continue;
            Face* other = shared->faces[0] == face ? shared->faces[1] : shared->faces[0];
            // A selected neighbour lies inside the selection, and an edge directly opposite the
            // shared one exists in a quad but not in a triangle or larger polygon.
            if (other->key == kSelectedMark || other->corners.count != 4)
                continue;
            const int at = other->cornerIndexOfEdge(shared);
            if (at < 0)
                continue;
            // Two corners further round the quad is the opposite edge; the remainder wraps it, so
            // from corner 3 it is corner 1.
            const Edge* across = other->corners[(at + 2) % 4].edge;
            if (!across)
                continue;
            // Adjoining quads share end vertices, so duplicates are dropped. For the top face of a
            // cube the four side quads give the four bottom edges, eight ends in all, and the ring
            // keeps four vertices.
            ring.appendUnique(across->vertex1);
            ring.appendUnique(across->vertex2);
        }
    }
    outline = Face(ring);
    outline.updateNormal();
    // Without a ring the pivot stands in, and the faces' own normal gives
    // the direction they tilt from.
    outlineCentre = ring.isEmpty() ? Point3D(*context->origin()) : outline.centroid();
}

void OrientManipulator::end()
{
    recordPending = true;
    sceneChanged = true;
}

bool OrientManipulator::mousePress(int, int, int button, int, int, Viewport*)
{
    if (button == viewportCode(ViewportButton::Right)) {
        if (manipulatorManagers)
            toolManagerOf(*manipulatorManagers).endTemporaryTools();
        return true;
    }
    // The next drag event takes a new start point and direction. recordPending is left alone, so a
    // second drag under the same start adds no undo step of its own.
    setupPending = true;
    dragging = currentHandle != -1;
    return dragging;
}

bool OrientManipulator::mouseDrag(int x, int y, Viewport* viewport)
{
    if (!dragging || !viewport || !manipulatorManagers)
        return false;
    // Recorded ahead of any movement, so that the step can bring back the positions from before
    // the drag.
    if (recordPending) {
        commandManagerOf(*manipulatorManagers).recordContextMove(*context);
        recordPending = false;
    }
    if (setupPending) {
        // startPoint first lends the pivot's depth and then becomes the point under the pointer.
        // The first translation is therefore measured from where the pointer already is, and the
        // faces do not jump to it.
        startPoint = *context->origin();
        viewport->unprojectAtPointDepth(startPoint, float(x), float(y), startPoint);
        context->captureStart();
        beginOrient();
        setupPending = false;
    }
    dragTo(x, y, viewport);
    needsRedraw = true;
    return true;
}

bool OrientManipulator::mouseRelease(int, int, Viewport*)
{
    dragging = false;
    return false;
}

void OrientManipulator::onSelectionChanged()
{
    // A successful start ends in selectDefaultHandle, which turns dragging on, so it has to be
    // cleared after the call; otherwise plain mouse motion would move the newly selected faces.
    start();
    dragging = false;
}

void OrientManipulator::selectDefaultHandle()
{
    currentHandle = 0;
    dragging = true;
}

void OrientManipulator::beginOrient()
{
    // The tilt is measured from the line between the outline's centre and the pivot. Where the two
    // coincide, the normal of the middle face stands in: of three faces, the one at index 1.
    Point3D away = Point3D(*context->origin()).minus(outlineCentre);
    if (away.length() == 0)
        away = faces.isEmpty() ? Point3D(0, 1, 0) : Point3D(faces[faces.count / 2]->normal);
    startDirection = away.normalized();
    currentDirection = startDirection;
}

void OrientManipulator::dragTo(int x, int y, Viewport* viewport)
{
    const Point3D origin = *context->origin();
    Point3D under;
    if (!viewport->unprojectAtPointDepth(origin, float(x), float(y), under))
        return;
    // The tilt follows the movement one event behind.
    const Point3D away = origin.minus(outlineCentre);
    // With the pivot exactly on the outline's centre there is no direction, and the last one found
    // stays in force.
    if (away.length() > 0)
        currentDirection = away.normalized();
    // The translation is the whole way from the captured start, not a step from the last event, so
    // rounding does not add up. The origin is read again for the tilt because the move has shifted
    // it.
    context->translateFromStart(under.minus(startPoint));
    context->orientAlign(*context->origin(), startDirection, currentDirection);
}

void OrientManipulator::drawOverlay()
{
    Manipulator::drawOverlay();
    if (currentHandle == 0 && context->hasVertices())
        drawLabelAtPivot("Orient");
}

void OrientManipulator::drawHandles()
{
    if (!context->hasVertices())
        return;
    resetHandleMaterial();
    setHandleColour(currentHandle == 0 ? settings.selectedColour : settings.centreColour);
    drawHandleSphere(0.065f, 9, 5);
}

void OrientManipulator::drawHandlesForPicking()
{
    glPushMatrix();
    applyHandleTransform();
    // glLoadName replaces the top name and needs one on the stack already; MultiManipulator pushes
    // one before it calls this.
    glLoadName(0);
    // The same sphere as in drawHandles: change both together, or the handle is picked where it is
    // not seen.
    drawHandleSphere(0.065f, 9, 5);
    glPopMatrix();
}
