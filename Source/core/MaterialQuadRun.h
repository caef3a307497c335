// One GL_QUADS run over faces drawn under their materials, broken only
// where the material changes (textures cannot be bound between glBegin and
// glEnd). A mesh that shows its textures draws the run textured.
#pragma once

#include "core/DrawMaterial.h"

#include <GL/gl.h>

class MaterialQuadRun {
public:
    explicit MaterialQuadRun(bool textured)
        : textured(textured)
    {
        reapplyCurrentDrawMaterial();
        if (textured)
            glEnable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
    }
    ~MaterialQuadRun()
    {
        glEnd();
        if (textured)
            glDisable(GL_TEXTURE_2D);
    }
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

private:
    const bool textured;
};
