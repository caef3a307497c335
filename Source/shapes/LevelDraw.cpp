// Drawing, picking and highlighting a level, whole or as the children of
// one base element, for the shape's draw and pick passes: the base as the
// mesh draws itself, a level above 0 from its arrays.
#include "shapes/SubdivisionLevels.h"

#include "core/ElementHighlight.h"
#include "shapes/LevelArraysDraw.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

LevelArraysDraw SubdivisionLevels::drawOf(int level) const
{
    return LevelArraysDraw(records[level]->arrays, *shape, level);
}

int SubdivisionLevels::levelFaceCount(int level) const
{
    const LevelRecord* levelRecord = record(level);
    return levelRecord ? levelRecord->arrays.faceCount : shape->faces.count;
}

void SubdivisionLevels::drawLevelFaces(int level, bool smooth, bool grouped) const
{
    if (record(level)) {
        drawOf(level).drawFaces(smooth, grouped);
        return;
    }
        smooth ? shape->drawFacesSmooth() : shape->drawFacesFlatMaterial();
}

void SubdivisionLevels::drawLevelFastSmooth(int level) const
{
    if (record(level))
        drawOf(level).drawFastSmooth();
}

void SubdivisionLevels::drawLevelInColor(int level, const unsigned char* rgb) const
{
    if (record(level))
        drawOf(level).drawInColor(rgb);
    else
        shape->drawFacesInColor(rgb);
}

void SubdivisionLevels::drawLevelEdges(int level) const
{
    if (record(level))
        drawOf(level).drawEdges();
    else
        shape->drawEdges();
}

void SubdivisionLevels::drawLevelEdgesInColor(int level, const unsigned char* rgb) const
{
    if (record(level))
        drawOf(level).drawEdgesInColor(rgb);
    else
        shape->drawEdgesForPicking(rgb);
}

void SubdivisionLevels::drawLevelPoints(int level) const
{
    if (record(level))
        drawOf(level).drawPoints();
    else
        shape->drawVertices();
}

void SubdivisionLevels::drawFaceChildrenFlat(int baseFaceIndex, int level) const
{
    if (record(level))
        drawOf(level).drawFaceChildrenFlat(baseFaceIndex);
    else if (shape->faces.isValidIndex(baseFaceIndex))
        shape->faces[baseFaceIndex]->drawFlat();
}

bool SubdivisionLevels::drawFaceChildrenPositions(int baseFaceIndex, int level) const
{
    if (record(level))
        return drawOf(level).drawFaceChildrenPositions(baseFaceIndex);
    if (!shape->faces.isValidIndex(baseFaceIndex))
        return false;
    glBegin(GL_QUADS);
    for (const FaceCorner& corner : shape->faces[baseFaceIndex]->corners)
        glVertex3fv(&corner.vertex->x);
    glEnd();
    return true;
}

void SubdivisionLevels::drawLevelFacePositions(int level, int i) const
{
    if (record(level))
        drawOf(level).drawFacePositions(i);
    else if (shape->faces.isValidIndex(i))
        shape->faces[i]->drawPositionsOnly();
}

void SubdivisionLevels::sendEdgeChildren(int baseEdgeIndex, int level, bool visibleOnly) const
{
    if (record(level)) {
        drawOf(level).sendEdgeChildren(baseEdgeIndex, visibleOnly);
        return;
    }
    if (!shape->edges.isValidIndex(baseEdgeIndex))
        return;
    const Edge& edge = *shape->edges[baseEdgeIndex];
    if (visibleOnly && edge.isHidden())
        return;
    glVertex3fv(&edge.vertex1->x);
    glVertex3fv(&edge.vertex2->x);
}

const float* SubdivisionLevels::shownPosition(const Vertex* baseVertex, int level) const
{
    const int slot = record(level) ? baseVertexSlotOf(baseVertex) : -1;
    return slot < 0 ? &baseVertex->x : drawOf(level).shownPosition(slot);
}

void SubdivisionLevels::sendVertexHighlight(const Vertex* baseVertex, int level, bool symmetry) const
{
    const int slot = record(level) ? baseVertexSlotOf(baseVertex) : -1;
    if (slot < 0)
        sendPointWithPartner(*baseVertex, symmetry);
    else
        drawOf(level).sendVertexHighlight(slot, symmetry);
}

void SubdivisionLevels::sendEdgeChildrenHighlight(int baseEdgeIndex, int level, bool symmetry) const
{
    if (record(level))
        drawOf(level).sendEdgeChildrenHighlight(baseEdgeIndex, symmetry);
    else if (shape->edges.isValidIndex(baseEdgeIndex))
        sendLineWithPartner(*shape->edges[baseEdgeIndex], symmetry);
}

void SubdivisionLevels::drawFaceChildrenHighlight(int baseFaceIndex, int level, bool symmetry) const
{
    if (record(level))
        drawOf(level).drawFaceChildrenHighlight(baseFaceIndex, symmetry);
    else if (shape->faces.isValidIndex(baseFaceIndex))
        drawFaceWithPartner(*shape->faces[baseFaceIndex], symmetry);
}
