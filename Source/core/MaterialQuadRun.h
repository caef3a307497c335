// One GL_QUADS run over faces drawn under their materials, broken only
// where the material changes (textures cannot be bound between glBegin and
// glEnd).
#pragma once

#include "core/DrawMaterial.h"

#include <GL/gl.h>

class MaterialQuadRun {
public:
    MaterialQuadRun()
    {
        reapplyCurrentDrawMaterial();
        glBegin(GL_QUADS);
    }
    ~MaterialQuadRun() { glEnd(); }
    MaterialQuadRun(const MaterialQuadRun&) = delete;
    MaterialQuadRun& operator=(const MaterialQuadRun&) = delete;

    void useMaterialOf(Face& face)
    {
        if (!needsMaterialSwitch(face))
            return;
        glEnd();
        switchToFaceMaterial(face);
        glBegin(GL_QUADS);
    }
};
