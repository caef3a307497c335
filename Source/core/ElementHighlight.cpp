// The hover highlight's walk over the element kinds.
#include "core/ElementHighlight.h"

#include "core/CoreSettings.h"
#include "core/InnerShape.h"

#include <GL/gl.h>

namespace {

// Where a highlighted element sits: its array position, kAbsent when the
// search finds it nowhere, kMismatch when the given index holds another one.
enum : int { kAbsent = -1, kMismatch = -2 };

// A negative index costs a linear search, whose result is passed on as it is; a given index is
// checked at that one position only, so a stale one gives kMismatch even when the element sits
// elsewhere in the list.
template <class T> int elementIndex(const Array<T*>& list, const T* element, int index)
{
    if (index < 0)
        return list.indexOf(const_cast<T*>(element));
    // The range test comes first, since an index past the end must not be read.
    return list.isValidIndex(index) && list[index] == element ? index : kMismatch;
}

// Leaves blending on, so the caller has to switch it off after drawing. At alpha 0.6 a pixel ends
// up as 0.6 of the highlight colour and 0.4 of what was there.
void beginTranslucent(const float* rgb, float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
}

bool highlightVertex(const InnerShape& mesh, const Vertex* vertex, int index, const HighlightParts& parts)
{
    const CoreSettings& settings = coreSettings();
    const int at = elementIndex(mesh.vertices, vertex, index);
    if (at == kMismatch)
        return false;
    glPointSize(settings.selectedVertexSize);
    if (at == kAbsent)
        return false;
    glColor3fv(settings.selectionHighlighting);
    glBegin(GL_POINTS);
    parts.sendVertex(*vertex, at);
    glEnd();
    return true;
}

bool highlightEdge(const InnerShape& mesh, const Edge* edge, int index, const HighlightParts& parts)
{
    const CoreSettings& settings = coreSettings();
    const int at = elementIndex(mesh.edges, edge, index);
    // Both failure values are negative, so one test catches them before any GL state changes.
    if (at < 0)
        return false;
    beginTranslucent(settings.selectionHighlighting, 0.6f);
    // GL rejects a width change between glBegin and glEnd, so it has to come before the run opens.
    glLineWidth(settings.selectedEdgeWidth);
    glBegin(GL_LINES);
    parts.sendEdge(*edge, at);
    glEnd();
    glDisable(GL_BLEND);
    return true;
}

bool highlightFace(const InnerShape& mesh, const Face* face, int index, const HighlightParts& parts)
{
    const CoreSettings& settings = coreSettings();
    const int at = elementIndex(mesh.faces, face, index);
    if (at < 0)
        return false;
    beginTranslucent(settings.selectionHighlighting, settings.faceAlpha);
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    parts.drawFace(*face, at);
    glDisable(GL_BLEND);
    return true;
}

} // namespace

bool drawHighlight(const InnerShape& mesh, const Geometry* element, int index, const HighlightParts& parts)
{
    if (mesh.isHidden() || !element)
        return false;
    // The casts below are unchecked and rely on this tag matching the element's real class.
    switch (element->elementType()) {
    case ElementType::Vertex:
        return highlightVertex(mesh, static_cast<const Vertex*>(element), index, parts);
    case ElementType::Edge:
        return highlightEdge(mesh, static_cast<const Edge*>(element), index, parts);
    case ElementType::Face:
        return highlightFace(mesh, static_cast<const Face*>(element), index, parts);
    default:
        return false;
    }
}

void sendPointWithPartner(const Vertex& vertex, bool symmetry)
{
    glVertex3fv(&vertex.x);
    if (symmetry && vertex.mirrorPartner)
        glVertex3fv(&vertex.mirrorPartner->x);
}

void sendLineWithPartner(const Edge& edge, bool symmetry)
{
    glVertex3fv(&edge.vertex1->x);
    glVertex3fv(&edge.vertex2->x);
    const Vertex* partner1 = edge.vertex1->mirrorPartner;
    const Vertex* partner2 = edge.vertex2->mirrorPartner;
    // GL_LINES pairs vertices as they arrive: a lone partner would make three here, and the third
    // would join up with the next segment's first end.
    if (symmetry && partner1 && partner2) {
        glVertex3fv(&partner1->x);
        glVertex3fv(&partner2->x);
    }
}

void drawFaceWithPartner(const Face& face, bool symmetry)
{
    // Blending depends on drawing order, so swapping these two can change the colour where both
    // faces cover a pixel.
    if (symmetry && face.mirrorPartner)
        face.mirrorPartner->drawFlat();
    face.drawFlat();
}
