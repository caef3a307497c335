// Saving and restoring both GL matrix stacks around a pane's own projection.
#pragma once

#include <GL/gl.h>

inline void loadIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Pushes both stacks; leaves the model-view stack current.
inline void pushMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

inline void pushIdentityMatrices()
{
    pushMatrices();
    loadIdentityMatrices();
}

inline void popMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
