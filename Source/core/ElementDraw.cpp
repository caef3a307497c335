// Single vertices and edges as GL points and lines, and edge lists as one
// batch of lines.
#include "core/Edge.h"
#include "core/Vertex.h"

#include <GL/gl.h>

void Vertex::drawInColor(const unsigned char* rgb) const
{
    glColor3ubv(rgb);
    glBegin(GL_POINTS);
    glVertex3fv(&x);
    glEnd();
}

void Edge::drawInColor(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glColor3ubv(rgb);
    glBegin(GL_LINES);
    glVertex3fv(&vertex1->x);
    glVertex3fv(&vertex2->x);
    glEnd();
}

void drawVisibleEdges(const Array<Edge*>& edges)
{
    glBegin(GL_LINES);
    for (const Edge* edge : edges) {
        if (edge->isHidden())
            continue;
        glVertex3fv(&edge->vertex1->x);
        glVertex3fv(&edge->vertex2->x);
    }
    glEnd();
}
