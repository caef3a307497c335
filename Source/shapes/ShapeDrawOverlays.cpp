// Soft-selection weights as coloured points and the texture seams of a
// shape, drawn over its faces.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"

#include <GL/gl.h>

// Draws only the vertices whose number equals mark, so the caller must have set those numbers, and
// nothing may renumber them in between. Point size is taken as it stands.
void Shape::drawSoftSelection(int mark) const
{
    const CoreSettings& settings = coreSettings();
    const float* near = settings.softSelectionNear;
    const float* far = settings.softSelectionFar;
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices) {
        // The index is checked because it is used for the lookup in vertices below.
        if (vertex->isHidden() || vertex->number != mark || !vertices.isValidIndex(vertex->index))
            continue;
        const float w = vertex->weight;
        // Linear mix by weight: w = 0.25 gives three quarters far colour and one quarter near
        // colour.
        glColor3f(far[0] * (1 - w) + near[0] * w, far[1] * (1 - w) + near[1] * w, far[2] * (1 - w) + near[2] * w);
        glVertex3fv(shownPosition(vertices[vertex->index]));
    }
    glEnd();
}

void Shape::drawUvSeams(bool skipSelected) const
{
    // The shape's own flag gates the scan, so seam flags on edges show only if the shape carries
    // kSeam too. The lines use base positions, hence level 0 only.
    if (!hasFlag(kSeam) || currentLevel() != 0)
        return;
    const CoreSettings& settings = coreSettings();
    glDisable(GL_LIGHTING);
    glLineWidth(settings.edgeWidth);
    glColor4fv(settings.uvSeamEdges);
    glBegin(GL_LINES);
    for (const Edge* edge : edges) {
        if (!edge->hasFlag(kSeam) || (skipSelected && edge->isSelected()))
            continue;
        glVertex3fv(&edge->vertex1->x);
        glVertex3fv(&edge->vertex2->x);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
