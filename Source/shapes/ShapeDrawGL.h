// Small GL state steps that the shape's drawing files share.
#pragma once

#include <GL/gl.h>

namespace shape_draw {

// Blending always uses source alpha and one minus source alpha.
inline void enableBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

inline void colourWithAlpha(const float* rgb, float alpha)
{
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
}

} // namespace shape_draw
