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

void Shape::drawWireLines() const
{
    if (currentLevel() == 0)
        drawEdges();
    else
        drawBaseEdgesOnLevel();
}

const Vertex* Shape::shownVertex(const Vertex* baseVertex) const
{
    const Vertex* level = levels.levelVertexOf(baseVertex, currentLevel());
    return level ? level : baseVertex;
}

void Shape::drawFacePass(SelectionDraw mode) const
{
    const CoreSettings& settings = coreSettings();
    glLineWidth(settings.edgeWidth);
    glDepthFunc(GL_LEQUAL);
    const InnerShape& level = *currentLevelMesh();
    if (level.faces.isEmpty() && mode != SelectionDraw::Object) {
        glDisable(GL_LIGHTING);
        glColor3fv(mode == SelectionDraw::Multi ? settings.multiModeWireframe : settings.shapeWireframe);
        level.drawEdges();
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
    const InnerShape& level = *currentLevelMesh();
    const bool quads = level.isAllQuads();
    switch (mode) {
    case kShadeFlat:
        quads ? level.drawQuadsFlat(grouped) : level.drawFacesFlatMaterial();
        break;
    case kShadeSmooth:
        quads ? level.drawQuadsSmooth(grouped) : level.drawFacesSmooth();
        break;
    case kShadeFastSmooth:
        drawVertexArrays();
        break;
    case kShadeGhosted:
        glEnable(GL_POLYGON_STIPPLE);
        quads ? level.drawQuadsSmooth(grouped) : level.drawFacesSmooth();
        glDisable(GL_POLYGON_STIPPLE);
        break;
    default:
        break;
    }
}
