// One face corner sent to GL inside glBegin / glEnd: texture coordinates and
// position, with the corner vertex's own normal in between for smooth shading.
#pragma once

#include "core/Face.h"
#include "core/Vertex.h"

#include <GL/gl.h>

inline void sendFlatCorner(const FaceCorner& corner)
{
    glTexCoord2fv(&corner.u);
    glVertex3fv(&corner.vertex->x);
}

inline void sendSmoothCorner(const FaceCorner& corner)
{
    glTexCoord2fv(&corner.u);
    glNormal3fv(corner.vertex->normal);
    glVertex3fv(&corner.vertex->x);
}
