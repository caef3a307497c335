// Drawing and picking an instance: its source's shown level under the
// instance's transform.
#include "shapes/ShapeInstance.h"

#include "core/CoreSettings.h"
#include "shapes/ShapeDrawGL.h"

#include <GL/gl.h>

using shape_draw::colourWithAlpha;
using shape_draw::enableBlending;

namespace {

// A hidden source still shows through its instances: its hidden flag is
// cleared while one of them draws it, and restored afterwards.
class SourceShown {
public:
    // wasHidden is read in the initialiser list, before the body clears the flag. Scopes may nest:
    // the one in drawNormals, inside drawInstance, finds the flag already cleared and leaves it
    // so, and the outer one restores the real value.
    explicit SourceShown(Shape& source) : shape(source), wasHidden(source.isHidden()) { shape.clearFlag(kHidden); }
    ~SourceShown() { shape.setFlag(kHidden, wasHidden); }
    SourceShown(const SourceShown&) = delete;
    SourceShown& operator=(const SourceShown&) = delete;

private:
    Shape& shape;
    bool wasHidden;
};

// The model-view matrix of the instance, with front faces turned clockwise
// for a mirrored one (its reflection reverses every face's winding).
class InstanceTransform {
public:
    // Front faces go back to GL_CCW rather than to a saved value, so callers must be drawing with
    // counter-clockwise fronts.
    explicit InstanceTransform(bool mirrored) : flipped(mirrored)
    {
        glPushMatrix();
        if (flipped)
            glFrontFace(GL_CW);
    }
    ~InstanceTransform()
    {
        if (flipped)
            glFrontFace(GL_CCW);
        glPopMatrix();
    }
    InstanceTransform(const InstanceTransform&) = delete;
    InstanceTransform& operator=(const InstanceTransform&) = delete;

private:
    bool flipped;
};

} // namespace

// GL applies the last matrix call to a vertex first, so the calls run opposite to the chain. The
// row-major, row-vector arrays go in untransposed, because GL reads the same 16 floats as
// column-major for column vectors. Needs a source and synced matrices.
void ShapeInstance::applyTransform() const
{
    const Vertex& ownOrigin = axisOrigin();
    const Vertex& sourceOrigin = source->axisOrigin();
    glTranslatef(ownOrigin.x, ownOrigin.y, ownOrigin.z);
    glMultMatrixf(ownAxes);
    glMultMatrixf(matrix);
    glMultMatrixf(sourceInverse);
    glTranslatef(-sourceOrigin.x, -sourceOrigin.y, -sourceOrigin.z);
}

void ShapeInstance::drawInstance() const
{
    if (isHidden() || !source)
        return;
    // The frame caches follow the source lazily, at the next draw or query.
    const_cast<ShapeInstance*>(this)->syncWithSource(false);
    Shape& shown = *source;
    const CoreSettings& settings = coreSettings();
    SourceShown visible(shown);
    const int level = shown.currentLevel();
    const bool sourceShowedTexture = shown.showsTexture();
    // The source is drawn with the instance's texture setting, and its own is put back on the last
    // line; a return added in between would leave the source changed.
    shown.setShowsTexture(showsTexture());
    const bool onLevel = level > 0;
    const bool noFaces = shown.faces.isEmpty();

    InstanceTransform transform(isMirrored());
    applyTransform();
    // Scaled normals would light the faces wrongly.
    const bool normalize = isScaled();
    if (normalize)
        glEnable(GL_NORMALIZE);
    // Pushes the filled faces slightly back in depth, so that lines drawn afterwards on the same
    // surface are not lost in it.
    if ((!onLevel && isSelected()) || hasDisplayFlag(kWireOverlay)) {
        glPolygonOffset(0.75f, 1.0f);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    shown.drawShadedFaces(shadingMode(), false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Lines and points take their plain colour without lighting. It is switched on again at the
    // end, whatever its state was before the call.
    glDisable(GL_LIGHTING);

    if (isSelected()) {
        glLineWidth(settings.selectedEdgeWidth);
        colourWithAlpha(settings.selectedInstanceWireframe, 1.0f);
        shown.drawEdges();
        if (noFaces)
            shown.drawVertices();
    }
    // On the base level a selected instance already has its outline from above, so the wire lines
    // are left out. On a higher level both are drawn: selected in wireframe mode gives one pass at
    // level 0 and two at level 2.
    if ((shadingMode() == kShadeWireframe || hasDisplayFlag(kWireOverlay) || noFaces) && (onLevel || !isSelected())) {
        enableBlending();
        colourWithAlpha(settings.shapeWireframe, settings.edgeAlpha);
        glLineWidth(settings.edgeWidth);
        shown.drawBaseEdgesOnLevel();
        glDisable(GL_BLEND);
        // A base without edges gives the wire pass nothing to draw, so the level's points stand in
        // for it.
        if (shown.edges.isEmpty())
            shown.levels.drawLevelPoints(level);
    }
    if (hasDisplayFlag(kShowNormals))
        drawNormals();
    if (normalize)
        glDisable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    shown.setShowsTexture(sourceShowedTexture);
}

void ShapeInstance::drawNormals() const
{
    if (isHidden() || !source)
        return;
    // Finds nothing to rebuild when called from drawInstance, which has just synced.
    const_cast<ShapeInstance*>(this)->syncWithSource(false);
    SourceShown visible(*source);
    source->drawNormals();
}

void ShapeInstance::drawForPicking(const unsigned char* rgb) const
{
    if (isHidden() || !source)
        return;
    const_cast<ShapeInstance*>(this)->syncWithSource(false);
    SourceShown visible(*source);
    InstanceTransform transform(isMirrored());
    applyTransform();
    // Uses the source's current level, so that what can be picked matches what is on screen.
    source->levels.drawLevelInColor(source->currentLevel(), rgb);
}

void ShapeInstance::drawEdgesForPicking(const unsigned char* rgb) const
{
    if (isHidden() || !source)
        return;
    const_cast<ShapeInstance*>(this)->syncWithSource(false);
    SourceShown visible(*source);
    InstanceTransform transform(isMirrored());
    applyTransform();
    source->levels.drawLevelEdgesInColor(source->currentLevel(), rgb);
}

void ShapeInstance::drawForSelectBuffer() const
{
    if (isHidden() || !source)
        return;
    static const unsigned char kObjectColour[3] = { 1, 1, 1 };
    // The test counts faces on the shown level; without any, a face pass would leave nothing to
    // hit. Syncing and the transform are left to the two picking methods.
    if (shadingMode() == kShadeWireframe || source->levels.levelFaceCount(source->currentLevel()) == 0)
        drawEdgesForPicking(kObjectColour);
    else
        drawForPicking(kObjectColour);
}
