// The manipulator frame on screen: its constant on-screen size, the overlay
// drawn in two depth passes, the screen ring, and picking a handle with the
// GL selection mode.
#include "core/ScreenProjection.h"
#include "core/Vertex.h"
#include "display/GLMatrixStack.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scenecore/ManagerAccess.h"
#include "tools/ManipulationContext.h"
#include "tools/Manipulator.h"

#include <GL/glu.h>

#include <cmath>

namespace {

constexpr int kSelectBufferSize = 200;
constexpr float kRingStep = 0.2617994f; // 24 points around the ring

} // namespace

void Manipulator::resetHandleMaterial()
{
    const float none[4] = { 0, 0, 0, 0 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

void Manipulator::setHandleColour(const float* rgba) const
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
    glColor4fv(rgba);
}

void Manipulator::updateScreenScale()
{
    const Point3D at = pivot();
    Point3D a, b;
    if (SceneDisplayManager::unprojectAtPointDepth(a, at, 0, 0)
        && SceneDisplayManager::unprojectAtPointDepth(b, at, 0, settings.size))
        screenScale = a.distanceTo(b);
}

void Manipulator::applyHandleTransform()
{
    const Point3D at = pivot();
    glTranslatef(at.x, at.y, at.z);
    glScalef(screenScale, screenScale, screenScale);
    if (!context)
        return;
    const Vertex* x = context->xAxis();
    const Vertex* y = context->yAxis();
    const Vertex* z = context->zAxis();
    const float frame[16] = { x->x, x->y, x->z, 0, y->x, y->y, y->z, 0, z->x, z->y, z->z, 0, 0, 0, 0, 1 };
    glMultMatrixf(frame);
}

void Manipulator::drawOverlay()
{
    settings = ManipulatorSettings::current();
    if (isTransformManipulator() && (!context || !context->hasVertices()))
        return;
    // Whatever the handles change goes back as it was found: the grid drawn
    // after the overlay, and the next frame, depend on it.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    updateScreenScale();
    glPushMatrix();
    applyHandleTransform();
    glLineWidth(settings.lineWidth);
    glEnable(GL_NORMALIZE);
    // Parts behind geometry show stippled, the rest plain over them.
    glDepthFunc(GL_GEQUAL);
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_POLYGON_STIPPLE);
    drawHandles();
    glDepthFunc(GL_LESS);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    drawHandles();
    glPopMatrix();
    glPopAttrib();
}

void Manipulator::drawScreenRing(float extra)
{
    if (!settings.planarHandles)
        return;
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glLineWidth(2 * settings.lineWidth);
    Point3D window, up, across;
    if (projectToScreen(Point3D(), window)
        && unprojectFromScreen(Point3D(window.x, window.y + settings.size, window.z), up)
        && unprojectFromScreen(Point3D(window.x + settings.size, window.y, window.z), across)) {
        const float radius = settings.handleOffset + extra;
        const Point3D u = up.normalized().scaled(radius);
        const Point3D v = across.normalized().scaled(radius);
        glBegin(GL_LINE_LOOP);
        for (float t = 0; t <= 2 * float(M_PI); t += kRingStep) {
            const Point3D p = v.scaled(std::cos(t)).plus(u.scaled(std::sin(t)));
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
    glLineWidth(width);
}

void Manipulator::drawLabelAtPivot(const char* text) const
{
    Point3D window;
    if (!manipulatorManagers || !projectToScreen(pivot(), window))
        return;
    pushMatrices();
    displayManagerOf(*manipulatorManagers).setupPixelProjection(true);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3fv(settings.textColour);
    drawBitmapText(int(window.x) + 10, int(window.y) - 5, text);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    popMatrices();
}

int Manipulator::pickHandle(int x, int y, Viewport* viewport)
{
    if (!viewport)
        return -1;
    // What is not drawn cannot be picked.
    if (isTransformManipulator() && (!context || !context->hasVertices() || !manipulatorsShown()))
        return -1;
    settings = ManipulatorSettings::current();
    // The scale of the last frame may be stale (or missing before the first
    // one); the pane gives the same length directly.
    const float length = viewport->pixelsToWorldLength(float(settings.size), pivot());
    if (length > 0)
        screenScale = length;
    const PaneBounds pane = viewport->bounds();
    GLint paneRect[4] = { pane.x0, pane.y0, std::abs(pane.x1 - pane.x0), std::abs(pane.y1 - pane.y0) };
    GLuint buffer[kSelectBufferSize];
    const double box = 1.2 * settings.sensitivity;
    pushIdentityMatrices();
    glSelectBuffer(kSelectBufferSize, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    gluPickMatrix(x, y, box, box, paneRect);
    glMatrixMode(GL_MODELVIEW);
    viewport->apply();
    drawHandlesForPicking();
    popMatrices();
    const int hits = glRenderMode(GL_RENDER);
    // Records are {name count, min depth, max depth, names...}; the first
    // with a name decides, whatever its depth.
    int at = 0;
    for (int hit = 0; hit < hits && at < kSelectBufferSize; ++hit) {
        const GLuint names = buffer[at];
        if (names > 0 && at + 3 < kSelectBufferSize)
            return int(buffer[at + 3]);
        at += 3 + int(names);
    }
    return -1;
}
