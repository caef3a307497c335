// The GLUT window the drawing benches draw into: created once, made current
// on every call, with an orthographic view of [0, extent] in x and y, depth
// test GL_LEQUAL and one light, as the renderer sets them up.
#pragma once

#include "core/Face.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

// glutInit ends the process when no display can be opened.
inline void makeBenchWindow(const char* title, double extent)
{
    static int window = 0;
    if (window == 0) {
        int argc = 1;
        char name[] = "vanto-bench";
        char* argv[] = { name, nullptr };
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(512, 512);
        window = glutCreateWindow(title);
        createTessellator();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, extent, 0, extent, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }
    glutSetWindow(window);
}
