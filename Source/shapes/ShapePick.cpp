// Picking on the shown level: base elements drawn in identification colours
// where the level puts them, and under their own names for OpenGL
// selection mode.
#include "shapes/ShapeInstance.h"

#include "core/CoreSettings.h"

#include <GL/gl.h>

namespace {

void sendLine(const Edge* edge)
{
    glVertex3fv(&edge->vertex1->x);
    glVertex3fv(&edge->vertex2->x);
}

// The base element at index when it can be picked: a shown shape's visible
// element; null otherwise.
template <class T> const T* pickableElement(const Shape& shape, const Array<T*>& elements, int index)
{
    if (shape.isHidden() || !elements.isValidIndex(index) || elements[index]->isHidden())
        return nullptr;
    return elements[index];
}

// Loads each visible base element's index as the name of what send draws for it.
template <class T, class Send> void drawWithNames(const Array<T*>& elements, const Send& send)
{
    for (int i = 0; i < elements.count; ++i) {
        if (elements[i]->isHidden())
            continue;
        glLoadName(static_cast<GLuint>(i));
        send(*elements[i], i);
    }
}

} // namespace

void Shape::drawFaceForPicking(int index, const unsigned char* rgb) const
{
    if (!pickableElement(*this, faces, index))
        return;
    // Name and colour picking need positions only.
    glColor3ubv(rgb);
    levels.drawFaceChildrenPositions(index, currentLevel());
}

void Shape::drawEdgeForPicking(int index, const unsigned char* rgb) const
{
    if (!pickableElement(*this, edges, index))
        return;
    glColor3ubv(rgb);
    glBegin(GL_LINES);
    levels.sendEdgeChildren(index, currentLevel(), false);
    glEnd();
}

void Shape::drawVertexForPicking(int index, const unsigned char* rgb) const
{
    const Vertex* vertex = pickableElement(*this, vertices, index);
    if (!vertex)
        return;
    glColor3ubv(rgb);
    glBegin(GL_POINTS);
    glVertex3fv(shownPosition(vertex));
    glEnd();
}

void Shape::drawForPicking(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    levels.drawLevelInColor(currentLevel(), rgb);
    // Picking the mirror picks the shape.
    if (mirrorInstance)
        mirrorInstance->drawForPicking(rgb);
}

void Shape::drawEdgesForPicking(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    const int level = currentLevel();
    glColor3ubv(rgb);
    glBegin(GL_LINES);
    for (int i = 0; i < edges.count; ++i)
        levels.sendEdgeChildren(i, level, true);
    glEnd();
}

void Shape::drawEdgesWithNames() const
{
    if (isHidden())
        return;
    const int level = currentLevel();
    const bool cage = cageShown();
    // With the cage shown and no wire overlay, the level's edges are not
    // drawn, so they are not offered for picking either.
    const bool children = level > 0 && !(coreSettings().showSubdivisionCages && !hasDisplayFlag(kWireOverlay));
    glDisable(GL_LIGHTING);
    drawWithNames(edges, [&](const Edge& edge, int i) {
        glBegin(GL_LINES);
        if (cage)
            sendLine(&edge);
        if (children)
            levels.sendEdgeChildren(i, level, true);
        glEnd();
    });
    glEnable(GL_LIGHTING);
}

void Shape::drawVerticesWithNames() const
{
    if (isHidden())
        return;
    const bool onLevel = currentLevel() > 0;
    const bool base = cageShown();
    const bool level = onLevel && (!coreSettings().showSubdivisionCages || hasDisplayFlag(kWireOverlay));
    glDisable(GL_LIGHTING);
    drawWithNames(vertices, [&](const Vertex& vertex, int) {
        glBegin(GL_POINTS);
        if (base)
            glVertex3fv(&vertex.x);
        if (level)
            glVertex3fv(shownPosition(&vertex));
        glEnd();
    });
    glEnable(GL_LIGHTING);
}

void Shape::drawFacesWithNames(bool centres) const
{
    if (isHidden())
        return;
    const int level = currentLevel();
    const bool cage = cageShown();
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    drawWithNames(faces, [&](const Face& face, int i) {
        if (centres) {
            const Point3D centre = face.centroid();
            glBegin(GL_POINTS);
            glVertex3fv(&centre.x);
            glEnd();
            return;
        }
        if (cage)
            face.drawFlat();
        if (level == 0)
            return;
        if (!levels.drawFaceChildrenPositions(i, level))
            levels.drawLevelFacePositions(level, i);
    });
}

void Shape::drawForSelectBuffer() const
{
    if (isHidden())
        return;
    if (cageShown()) {
        drawEdges();
        drawVertices();
    }
    if (currentLevel() > 0) {
        glLineWidth(coreSettings().edgeWidth);
        drawBaseEdgesOnLevel();
        drawLevelVertices();
    }
    static const unsigned char kObjectColour[3] = { 1, 1, 1 };
    if (effectiveShadingMode() != kShadeWireframe && levels.levelFaceCount(currentLevel()) > 0)
        drawForPicking(kObjectColour);
}
