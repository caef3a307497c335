// The face pass every selection mode starts with: faces by the effective
// shading mode under a polygon offset, and the wire and cage predicates the
// overlays share.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"

#include <GL/gl.h>

bool Shape::cageShown() const
{
    return currentLevel() == 0 || coreSettings().showSubdivisionCages;
}

bool Shape::wireShown() const
{
    return effectiveShadingMode() == kShadeWireframe || hasDisplayFlag(kWireOverlay);
}

void Shape::drawFacePass(SelectionDraw mode) const
{
    const CoreSettings& settings = coreSettings();
    glLineWidth(settings.edgeWidth);
    glDepthFunc(GL_LEQUAL);
    const int level = currentLevel();
    if (levels.levelFaceCount(level) == 0 && mode != SelectionDraw::Object) {
        glDisable(GL_LIGHTING);
        glColor3fv(mode == SelectionDraw::Multi ? settings.multiModeWireframe : settings.shapeWireframe);
        levels.drawLevelEdges(level);
        glEnable(GL_LIGHTING);
    }
    // The overlays draw edges on the faces; the offset keeps them in front.
    if (isSelected() || hasDisplayFlag(kWireOverlay)) {
        glPolygonOffset(1.0f, 0.75f);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    drawShadedFaces(effectiveShadingMode(), fastDraw);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (mode != SelectionDraw::Multi)
        glDisable(GL_LIGHTING);
}

void Shape::drawShadedFaces(int mode, bool grouped) const
{
    const int level = currentLevel();
    switch (mode) {
    case kShadeFlat:
        levels.drawLevelFaces(level, false, grouped);
        break;
    case kShadeSmooth:
        levels.drawLevelFaces(level, true, grouped);
        break;
    case kShadeFastSmooth:
        levels.drawLevelFastSmooth(level);
        break;
    case kShadeGhosted:
        glEnable(GL_POLYGON_STIPPLE);
        levels.drawLevelFaces(level, true, grouped);
        glDisable(GL_POLYGON_STIPPLE);
        break;
    default:
        break;
    }
}
