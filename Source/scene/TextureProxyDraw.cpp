// The UV proxy's overlays: its seam edges (the borders of its islands) and
// its pinned vertices, drawn over the shape in every selection mode.
#include "scene/TextureProxy.h"

#include "core/CoreSettings.h"

#include <GL/gl.h>

namespace {

// Goes by the face count, not the kSeam bit: an edge with 0 or 1 faces is drawn, one with 2 is
// skipped.
void drawSeamEdges(const Array<Edge*>& edges, bool skipSelected)
{
    const CoreSettings& settings = coreSettings();
    glLineWidth(settings.edgeWidth);
    glColor4fv(settings.uvSeamEdges);
    glBegin(GL_LINES);
    for (const Edge* edge : edges) {
        if (edge->faces.count >= 2 || edge->isHidden() || (skipSelected && edge->isSelected()))
            continue;
        // Reads three floats starting at x, so the vertex must keep x, y and z next to each other
        // in that order.
        glVertex3fv(&edge->vertex1->x);
        glVertex3fv(&edge->vertex2->x);
    }
    glEnd();
}

void drawPinnedVertices(const Array<Vertex*>& vertices, bool skipSelected)
{
    const CoreSettings& settings = coreSettings();
    glPointSize(settings.selectedVertexSize);
    glColor4fv(settings.uvPinnedVertices);
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices)
        if (vertex->hasFlag(kPinned) && !vertex->isHidden() && !(skipSelected && vertex->isSelected()))
            glVertex3fv(&vertex->x);
    glEnd();
    // Point size is GL state that outlasts this call, so later points would otherwise keep the
    // larger or smaller pin size.
    glPointSize(settings.vertexSize);
}

// True leaves selected elements out, so the overlay does not paint over what Shape has just drawn
// for them.
struct OverlaySkips {
    bool selectedSeams;
    bool selectedPins;
};

void drawOverlays(const TextureProxy& proxy, OverlaySkips skips)
{
    if (proxy.isHidden())
        return;
    // With lighting on, glColor4fv would not set the drawn colour directly. A hidden proxy returns
    // before any GL state changes.
    glDisable(GL_LIGHTING);
    drawSeamEdges(proxy.edges, skips.selectedSeams);
    drawPinnedVertices(proxy.vertices, skips.selectedPins);
    glEnable(GL_LIGHTING);
}

} // namespace

// The overlay comes after Shape's drawing; selected pins are skipped here, while selected seams
// are still drawn.
void TextureProxy::drawVertexMode() const
{
    Shape::drawVertexMode();
    drawOverlays(*this, { false, true });
}

// The reverse of vertex mode: selected seams are skipped and selected pins stay marked.
void TextureProxy::drawEdgeMode() const
{
    Shape::drawEdgeMode();
    drawOverlays(*this, { true, false });
}

void TextureProxy::drawFaceMode() const
{
    Shape::drawFaceMode();
    drawOverlays(*this, { false, false });
}

void TextureProxy::drawFaceCentreMode() const
{
    Shape::drawFaceCentreMode();
    drawOverlays(*this, { false, false });
}

void TextureProxy::drawObjectMode() const
{
    Shape::drawObjectMode();
    // A selected proxy shows its outline instead.
    if (!isSelected())
        drawOverlays(*this, { false, false });
}

void TextureProxy::drawMultiMode() const
{
    Shape::drawMultiMode();
    drawOverlays(*this, { false, false });
}
