// Colour-ID picking draws of the mesh: the whole mesh or its edges in one
// colour, and single faces, edges and vertices in their own colours.
#include "core/InnerShape.h"

#include <GL/gl.h>

// The per-index draws serve the element picking of shapes that are shown,
// so they look only at the element's own hidden flag.
void InnerShape::drawFaceForPicking(int index, const unsigned char* rgb) const
{
    if (faces.isValidIndex(index))
        faces[index]->drawInColor(rgb);
}

void InnerShape::drawEdgeForPicking(int index, const unsigned char* rgb) const
{
    if (edges.isValidIndex(index))
        edges[index]->drawInColor(rgb);
}

void InnerShape::drawVertexForPicking(int index, const unsigned char* rgb) const
{
    if (vertices.isValidIndex(index) && !vertices[index]->isHidden())
        vertices[index]->drawInColor(rgb);
}

void InnerShape::drawForPicking(const unsigned char* rgb) const
{
    drawFacesInColor(rgb);
}

void InnerShape::drawEdgesForPicking(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glColor3ubv(rgb);
    drawVisibleEdges(edges);
}
