// The hover highlight of one base vertex, edge or face, drawn where the
// shown level puts it, and at its base position where the cage shows.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"
#include "shapes/ShapeDrawGL.h"

#include <GL/gl.h>

namespace {

// The element's position in its base array: searched for with a negative
// index; otherwise the given index must hold this very element. -1 when not found.
template <class T> int baseIndexOf(const Array<T*>& list, const T* element, int index)
{
    if (index < 0)
        return list.indexOf(const_cast<T*>(element));
    return list.isValidIndex(index) && list[index] == element ? index : -1;
}

void pointWithPartner(const Vertex* vertex, bool symmetry)
{
    glVertex3fv(&vertex->x);
    if (symmetry && vertex->mirrorPartner)
        glVertex3fv(&vertex->mirrorPartner->x);
}

void lineWithPartner(const Edge* edge, bool symmetry)
{
    glVertex3fv(&edge->vertex1->x);
    glVertex3fv(&edge->vertex2->x);
    const Vertex* partner1 = edge->vertex1->mirrorPartner;
    const Vertex* partner2 = edge->vertex2->mirrorPartner;
    if (symmetry && partner1 && partner2) {
        glVertex3fv(&partner1->x);
        glVertex3fv(&partner2->x);
    }
}

void faceWithPartner(const Face* face, bool symmetry)
{
    if (symmetry && face->mirrorPartner)
        face->mirrorPartner->drawFlat();
    face->drawFlat();
}

} // namespace

bool Shape::drawElementHighlight(const Geometry* element, int index) const
{
    if (isHidden() || !element)
        return false;
    const CoreSettings& settings = coreSettings();
    const int level = currentLevel();
    const bool onLevel = level > 0;
    const bool baseShown = !onLevel || settings.showSubdivisionCages || settings.showSelectionSubdivisionCages;
    const bool symmetry = isSymmetryOn();
    switch (element->elementType()) {
    case ElementType::Vertex: {
        const Vertex* vertex = static_cast<const Vertex*>(element);
        if (baseIndexOf(vertices, vertex, index) < 0)
            return false;
        glPointSize(settings.selectedVertexSize);
        glColor3fv(settings.selectionHighlighting);
        glBegin(GL_POINTS);
        if (onLevel)
            pointWithPartner(shownVertex(vertex), symmetry);
        if (baseShown)
            pointWithPartner(vertex, symmetry);
        glEnd();
        return true;
    }
    case ElementType::Edge: {
        const Edge* edge = static_cast<const Edge*>(element);
        const int at = baseIndexOf(edges, edge, index);
        if (at < 0)
            return false;
        shape_draw::enableBlending();
        glLineWidth(settings.selectedEdgeWidth);
        shape_draw::colourWithAlpha(settings.selectionHighlighting, 0.6f);
        glBegin(GL_LINES);
        if (onLevel) {
            int count = 0;
            Edge* const* children = levels.childEdgesAt(at, level, count);
            for (int k = 0; k < count; ++k)
                lineWithPartner(children[k], symmetry);
        }
        if (baseShown)
            lineWithPartner(edge, symmetry);
        glEnd();
        glDisable(GL_BLEND);
        return true;
    }
    case ElementType::Face: {
        const Face* face = static_cast<const Face*>(element);
        const int at = baseIndexOf(faces, face, index);
        if (at < 0)
            return false;
        shape_draw::enableBlending();
        shape_draw::colourWithAlpha(settings.selectionHighlighting, settings.faceAlpha);
        glShadeModel(GL_FLAT);
        useFlatTessellatorCallbacks();
        if (onLevel) {
            int count = 0;
            Face* const* children = levels.childFacesAt(at, level, count);
            for (int k = 0; k < count; ++k)
                faceWithPartner(children[k], symmetry);
        }
        if (baseShown)
            faceWithPartner(face, symmetry);
        glDisable(GL_BLEND);
        return true;
    }
    default:
        return false;
    }
}
