// The handle solids, drawn through GLUT's solids.
#include "tools/HandleShapes.h"

#include <GL/freeglut.h>

// Draws the handle solids along local +z under the current OpenGL matrix. The solids that shift
// along z save and restore the matrix themselves, but the turn does not, so its caller must do so
// around the turn and the drawing.
void turnToAxis(int axis)
{
    if (axis == 0)
        glRotatef(90, 0, 1, 0);
    else if (axis == 1)
        glRotatef(-90, 1, 0, 0);
    else
        glRotatef(-90, 0, 0, 1);
}

void drawHandleSphere(float radius, int slices, int stacks)
{
    glutSolidSphere(radius, slices, stacks);
}

namespace {

void drawScaledCube(float side, float at, float sx, float sy)
{
    glPushMatrix();
    glTranslatef(0, 0, at);
    // Scaling comes after the shift, so the distance stays unscaled. A plate is 0.13 * 0.15 =
    // 0.0195 thick.
    glScalef(sx, sy, 1);
    glutSolidCube(side);
    glPopMatrix();
}

} // namespace

void drawHandleCube(float side, float at)
{
    drawScaledCube(side, at, 1, 1);
}

void drawHandleCone(float radius, float height, float at)
{
    glPushMatrix();
    glTranslatef(0, 0, at);
    glutSolidCone(radius, height, 8, 1);
    glPopMatrix();
}

void drawHandleLine(float from, float to)
{
    glBegin(GL_LINES);
    glVertex3f(0, 0, from);
    glVertex3f(0, 0, to);
    glEnd();
}

void drawHandlePlate(float at)
{
    drawScaledCube(0.13f, at, 0.15f, 1);
}

void drawHandleBar(float at)
{
    drawScaledCube(0.07f, at, 0.4f, 5);
}
