// Projection through GLU and bitmap text through GLUT.
#include "core/ScreenProjection.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace {

// gluProject and gluUnProject share one signature.
using GluMapping = decltype(&gluProject);

bool mapThroughCurrentMatrices(GluMapping mapping, const Point3D& from, Point3D& to)
{
    // With no current context the reads below leave the arrays as they
    // were: zeros then make the mapping fail instead of reading stack garbage.
    GLdouble modelview[16] = {};
    GLdouble projection[16] = {};
    GLint viewport[4] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    GLdouble x, y, z;
    if (mapping(from.x, from.y, from.z, modelview, projection, viewport, &x, &y, &z) != GL_TRUE)
        return false;
    to.setCoordinates(float(x), float(y), float(z));
    return true;
}

} // namespace

bool projectToScreen(const Point3D& point, Point3D& window)
{
    return mapThroughCurrentMatrices(gluProject, point, window);
}

bool unprojectFromScreen(const Point3D& window, Point3D& world)
{
    return mapThroughCurrentMatrices(gluUnProject, window, world);
}

void drawBitmapText(int x, int y, const char* text)
{
    if (!text)
        return;
    glRasterPos2f(float(x), float(y));
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_10, static_cast<unsigned char>(*c));
}
