// Between world points and window coordinates through the current OpenGL
// viewport, modelview and projection matrices, and bitmap text in the
// viewport. A context must be current.
#pragma once

#include "core/Point3D.h"

// Window x, y (counted from the bottom) and depth of the world point.
// Answers false, leaving window unchanged, when GLU cannot project (a
// singular modelview-projection product or a point at infinity).
bool projectToScreen(const Point3D& point, Point3D& window);
// The world point at window x, y and depth (the three coordinates of window).
// Answers false, leaving world unchanged, when the matrices are singular.
bool unprojectFromScreen(const Point3D& window, Point3D& world);

// Draws the text in the 10-point Helvetica bitmap font with its baseline
// starting at raster position (x, y); needs GLUT to be initialised.
void drawBitmapText(int x, int y, const char* text);
