// Projection through GLU and bitmap text through GLUT.
#include "core/ScreenProjection.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace {

struct CurrentTransform {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];

    CurrentTransform()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

} // namespace

bool projectToScreen(const Point3D& point, Point3D& window)
{
    const CurrentTransform current;
    GLdouble x, y, z;
    if (gluProject(point.x, point.y, point.z, current.modelview, current.projection, current.viewport, &x, &y, &z)
        != GL_TRUE)
        return false;
    window.setCoordinates(float(x), float(y), float(z));
    return true;
}

bool unprojectFromScreen(const Point3D& window, Point3D& world)
{
    const CurrentTransform current;
    GLdouble x, y, z;
    if (gluUnProject(window.x, window.y, window.z, current.modelview, current.projection, current.viewport, &x, &y, &z)
        != GL_TRUE)
        return false;
    world.setCoordinates(float(x), float(y), float(z));
    return true;
}

void drawBitmapText(int x, int y, const char* text)
{
    if (!text)
        return;
    glRasterPos2f(float(x), float(y));
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_10, static_cast<unsigned char>(*c));
}
