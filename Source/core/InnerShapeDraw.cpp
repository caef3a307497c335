// Drawing the mesh in OpenGL immediate mode: faces in one colour or under
// their materials, edges, vertices, face normals and the hover highlight.
#include "core/InnerShape.h"

#include "core/CoreSettings.h"
#include "core/DrawMaterial.h"

#include <GL/gl.h>

namespace {

using FaceDrawCall = void (Face::*)() const;

void drawFacesInCurrentColour(const Array<Face*>& faces)
{
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    for (const Face* face : faces)
        face->drawFlat();
}

// The face loop of the shaded draws: a material is applied only where it
// differs from the previous face's.
void drawFacesUnderMaterials(const InnerShape& mesh, bool smooth, FaceDrawCall draw, bool skipHidden)
{
    if (smooth) {
        useSmoothTessellatorCallbacks();
        glShadeModel(GL_SMOOTH);
    } else {
        useFlatTessellatorCallbacks();
        glShadeModel(GL_FLAT);
    }
    reapplyCurrentDrawMaterial();
    const bool textured = mesh.showsTexture();
    if (textured)
        glEnable(GL_TEXTURE_2D);
    for (Face* face : mesh.faces) {
        if (skipHidden && face->isHidden())
            continue;
        if (needsMaterialSwitch(*face))
            switchToFaceMaterial(*face);
        (face->*draw)();
    }
    if (textured)
        glDisable(GL_TEXTURE_2D);
}

// Where a highlighted element sits: its array position, kAbsent when the
// search finds it nowhere, kMismatch when the given index holds another one.
enum : int { kAbsent = -1, kMismatch = -2 };

template <class T> int elementIndex(const Array<T*>& list, const T* element, int index)
{
    if (index < 0)
        return list.indexOf(const_cast<T*>(element));
    return list.isValidIndex(index) && list[index] == element ? index : kMismatch;
}

void beginTranslucent(const float* rgb, float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
}

} // namespace

void InnerShape::drawFacesFlat(float r, float g, float b, float a) const
{
    if (isHidden())
        return;
    glColor4f(r, g, b, a);
    drawFacesInCurrentColour(faces);
}

void InnerShape::drawFacesInColor(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glColor3ubv(rgb);
    drawFacesInCurrentColour(faces);
}

void InnerShape::drawFacesFlatMaterial() const
{
    if (isHidden())
        return;
    drawFacesUnderMaterials(*this, false, &Face::drawFlat, true);
}

void InnerShape::drawFacesSmooth() const
{
    if (isHidden() || faces.isEmpty())
        return;
    drawFacesUnderMaterials(*this, true, &Face::drawSmooth, false);
}

void InnerShape::drawFacesSmoothBlended() const
{
    if (isHidden() || faces.isEmpty())
        return;
    drawFacesUnderMaterials(*this, true, &Face::drawSmoothBlended, false);
}

void InnerShape::drawEdges() const
{
    if (isHidden() || edges.isEmpty())
        return;
    drawVisibleEdges(edges);
}

void InnerShape::drawVertices() const
{
    if (isHidden() || vertices.isEmpty())
        return;
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices)
        if (!vertex->isHidden())
            glVertex3fv(&vertex->x);
    glEnd();
}

void InnerShape::drawNormals() const
{
    if (isHidden())
        return;
    static const float normalColour[3] = { 1.0f, 0.5f, 0.2f };
    glColor3fv(normalColour);
    const float length = coreSettings().normalsLength;
    glBegin(GL_LINES);
    for (const Face* face : faces) {
        if (face->isHidden())
            continue;
        const Point3D centre = face->centroid();
        const Point3D tip = centre.plus(face->normal.scaled(length));
        glVertex3fv(&centre.x);
        glVertex3fv(&tip.x);
    }
    glEnd();
}

bool InnerShape::drawElementHighlight(const Geometry* element, int index) const
{
    if (isHidden() || !element)
        return false;
    const CoreSettings& settings = coreSettings();
    switch (element->elementType()) {
    case ElementType::Vertex: {
        const Vertex* vertex = static_cast<const Vertex*>(element);
        const int at = elementIndex(vertices, vertex, index);
        if (at == kMismatch)
            return false;
        // The point size is set even for a vertex of another mesh.
        glPointSize(settings.selectedVertexSize);
        if (at == kAbsent)
            return false;
        glColor3fv(settings.selectionHighlighting);
        glBegin(GL_POINTS);
        glVertex3fv(&vertex->x);
        if (isSymmetryOn() && vertex->mirrorPartner)
            glVertex3fv(&vertex->mirrorPartner->x);
        glEnd();
        return true;
    }
    case ElementType::Edge: {
        const Edge* edge = static_cast<const Edge*>(element);
        if (elementIndex(edges, edge, index) < 0)
            return false;
        beginTranslucent(settings.selectionHighlighting, 0.6f);
        glLineWidth(settings.selectedEdgeWidth);
        glBegin(GL_LINES);
        glVertex3fv(&edge->vertex1->x);
        glVertex3fv(&edge->vertex2->x);
        const Vertex* partner1 = edge->vertex1->mirrorPartner;
        const Vertex* partner2 = edge->vertex2->mirrorPartner;
        if (isSymmetryOn() && partner1 && partner2) {
            glVertex3fv(&partner1->x);
            glVertex3fv(&partner2->x);
        }
        glEnd();
        glDisable(GL_BLEND);
        return true;
    }
    case ElementType::Face: {
        const Face* face = static_cast<const Face*>(element);
        if (elementIndex(faces, face, index) < 0)
            return false;
        beginTranslucent(settings.selectionHighlighting, settings.faceAlpha);
        if (isSymmetryOn() && face->mirrorPartner)
            face->mirrorPartner->drawFlat();
        face->drawFlat();
        glDisable(GL_BLEND);
        return true;
    }
    default:
        return false;
    }
}
