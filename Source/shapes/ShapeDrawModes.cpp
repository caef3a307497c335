// The shape in each selection mode: the face pass, then what that mode
// overlays (selected elements, cages, wire lines, normals), then the
// mirror instance in the same mode.
#include "shapes/ShapeInstance.h"

#include "core/CoreSettings.h"
#include "shapes/ShapeDrawGL.h"

#include <GL/gl.h>

using shape_draw::colourWithAlpha;
using shape_draw::enableBlending;

namespace {

// Fixed colours of face-centre mode.
const float kCentreModeEdges[3] = { 0.2f, 0.4f, 0.8f };
const float kCentreModeFaces[3] = { 0.6f, 0.7f, 1.0f };
const float kCentreModePoints[3] = { 0.1f, 0.25f, 0.6f };

} // namespace

// drawFacePass returns with lighting off for this mode, so the plain colours set below reach the
// screen as given. Lighting goes back on near the end, before the mirror instance runs its own
// pass.
void Shape::drawVertexMode() const
{
    // Returning here also skips the mirror instance, so a hidden shape shows neither half.
    if (isHidden())
        return;
    const CoreSettings& settings = coreSettings();
    drawFacePass(SelectionDraw::Vertex);
    const bool onLevel = currentLevel() > 0;
    if (isSelected()) {
        // At level 0 cageShown is always true, so a selected shape's base edges are drawn here
        // whatever the cage setting says.
        if (cageShown()) {
            enableBlending();
            colourWithAlpha(settings.vertexModeWireframe, settings.edgeAlpha);
            drawEdges();
            glDisable(GL_BLEND);
        }
        drawVertexSelection();
        // On a subdivision level with cages off, drawVertexSelection marks at most the selected
        // vertices, at their base positions. This call adds every visible vertex at its shown
        // position; with cages on it happens only under the wire overlay.
        if (onLevel && (!settings.showSubdivisionCages || hasDisplayFlag(kWireOverlay)))
            drawLevelVertexSelection();
    }
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    enableBlending();
    // An unselected shape gets its wire at any level. A selected one gets it only above level 0,
    // because at level 0 the cage block has already drawn the same edges.
    if (wireShown()) {
        if (!isSelected()) {
            colourWithAlpha(settings.shapeWireframe, settings.edgeAlpha);
            drawBaseEdgesOnLevel();
        } else if (onLevel) {
            colourWithAlpha(settings.vertexModeWireframe, settings.edgeAlpha);
            drawBaseEdgesOnLevel();
        }
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    if (mirrorInstance)
        mirrorInstance->drawVertexMode();
}

void Shape::drawEdgeMode() const
{
    if (isHidden())
        return;
    const CoreSettings& settings = coreSettings();
    drawFacePass(SelectionDraw::Edge);
    // Blending must be on before drawEdgeSelection: its edge batch reads the blend state at entry
    // and blends unselected edges only if it was enabled then.
    enableBlending();
    if (isSelected()) {
        drawEdgeSelection();
        if (currentLevel() > 0 && (!settings.showSubdivisionCages || hasDisplayFlag(kWireOverlay)))
            drawEdgeSelectionOnLevel();
    }
    // A selected shape is left out because drawEdgeSelection and drawEdgeSelectionOnLevel colour
    // its edges by state, and a uniform wire on top would cover those colours.
    if (wireShown() && !isSelected()) {
        colourWithAlpha(settings.shapeWireframe, settings.edgeAlpha);
        drawBaseEdgesOnLevel();
    }
    glDisable(GL_BLEND);
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    glEnable(GL_LIGHTING);
    if (mirrorInstance)
        mirrorInstance->drawEdgeMode();
}

void Shape::drawFaceMode() const
{
    if (isHidden())
        return;
    const CoreSettings& settings = coreSettings();
    drawFacePass(SelectionDraw::Face);
    if (isSelected()) {
        enableBlending();
        if (cageShown()) {
            colourWithAlpha(settings.faceModeWireframe, settings.edgeAlpha);
            drawEdges();
        }
        // Ghosted faces let the ones behind show through; so do their selections.
        if (effectiveShadingMode() == kShadeGhosted)
            glDepthFunc(GL_ALWAYS);
        // At level 0 only the first call draws, as the second returns at once. On a higher level
        // the first may tint the base faces and the second tints their children on the shown
        // surface.
        drawSelectedFaces();
        drawSelectedFacesOnLevel();
        // Puts back the comparison drawFacePass chose; with GL_ALWAYS still set, the normals and
        // wire below would show through nearer surfaces.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glColor3f(0.01f, 0.1f, 0.1f);
    }
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    // The level test avoids drawing a selected shape's edges twice: at level 0 cageShown holds, so
    // drawEdges has already drawn them above.
    if (wireShown() && (!isSelected() || currentLevel() > 0)) {
        enableBlending();
        colourWithAlpha(isSelected() ? settings.faceModeWireframe : settings.shapeWireframe, settings.edgeAlpha);
        drawBaseEdgesOnLevel();
        glDisable(GL_BLEND);
    }
    glEnable(GL_LIGHTING);
    if (mirrorInstance)
        mirrorInstance->drawFaceMode();
}

// Unlike the other element modes, this one draws without blending, and a selected shape shows its
// base edges without asking cageShown.
void Shape::drawFaceCentreMode() const
{
    if (isHidden())
        return;
    drawFacePass(SelectionDraw::FaceCentre);
    if (isSelected()) {
        glColor3fv(kCentreModeEdges);
        drawEdges();
        const bool ghosted = effectiveShadingMode() == kShadeGhosted;
        glEnable(GL_POLYGON_STIPPLE);
        // Switching the depth test off also stops depth writes, so these faces leave the depth
        // buffer as the face pass made it. The GL_ALWAYS used in drawFaceMode passes every
        // fragment but does not stop those writes.
        if (ghosted)
            glDisable(GL_DEPTH_TEST);
        glColor3fv(kCentreModeFaces);
        for (const Face* face : faces)
            if (face->isSelected())
                face->drawFlat();
        if (ghosted)
            glEnable(GL_DEPTH_TEST);
        glDisable(GL_POLYGON_STIPPLE);
        glColor3fv(kCentreModePoints);
        glBegin(GL_POINTS);
        for (const Face* face : faces) {
            // Hidden faces get no centre point, while visible ones get one whether selected or
            // not.
            if (face->isHidden())
                continue;
            const Point3D centre = face->centroid();
            glVertex3fv(&centre.x);
        }
        glEnd();
    }
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    if (wireShown() && (!isSelected() || currentLevel() > 0)) {
        glColor3fv(coreSettings().shapeWireframe);
        drawBaseEdgesOnLevel();
    }
    glEnable(GL_LIGHTING);
    if (mirrorInstance)
        mirrorInstance->drawFaceCentreMode();
}

void Shape::drawObjectMode() const
{
    if (isHidden())
        return;
    const CoreSettings& settings = coreSettings();
    // For a level without faces, drawFacePass draws the edges in every mode but this one, so the
    // wire step below has to cover that case.
    drawFacePass(SelectionDraw::Object);
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    enableBlending();
    // The faces.isEmpty() test keeps a mesh made only of edges or points visible when the wire is
    // off.
    if ((wireShown() || faces.isEmpty()) && !isSelected()) {
        colourWithAlpha(settings.shapeWireframe, settings.edgeAlpha);
        drawBaseEdgesOnLevel();
        // A point cloud has nothing else to show.
        if (edges.isEmpty())
            levels.drawLevelPoints(currentLevel());
    }
    // The selected outline shows whatever the wire state.
    if (isSelected()) {
        // Alpha 1 makes the outline opaque although blending is on: the source counts fully and
        // the background not at all.
        colourWithAlpha(settings.selectedShapeWireframe, 1.0f);
        glLineWidth(settings.selectedEdgeWidth);
        // Points are one unit larger than the lines are wide, so they cover the joints where lines
        // meet: a width of 2 gives points of size 3.
        glPointSize(settings.selectedEdgeWidth + 1);
        drawBaseEdgesOnLevel();
        drawLevelVertices();
        // Only the point size is put back here; drawFacePass sets the line width itself at the
        // start of each call.
        glPointSize(settings.vertexSize);
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    if (mirrorInstance)
        mirrorInstance->drawObjectMode();
}

// This is the one mode for which drawFacePass leaves lighting on. Each overlay therefore turns it
// off for its plain colours and on again afterwards, and the mirror instance also starts with it
// on.
void Shape::drawMultiMode() const
{
    if (isHidden())
        return;
    const CoreSettings& settings = coreSettings();
    drawFacePass(SelectionDraw::Multi);
    if (hasDisplayFlag(kShowNormals)) {
        glDisable(GL_LIGHTING);
        drawNormals();
        glEnable(GL_LIGHTING);
    }
    enableBlending();
    if (wireShown()) {
        glDisable(GL_LIGHTING);
        colourWithAlpha(isSelected() ? settings.multiModeWireframe : settings.shapeWireframe, settings.edgeAlpha);
        drawBaseEdgesOnLevel();
        glEnable(GL_LIGHTING);
    }
    glDisable(GL_BLEND);
    if (mirrorInstance)
        mirrorInstance->drawMultiMode();
}
