// Drawing, picking and highlighting a level, whole or as the children of
// one base element, for the shape's draw and pick passes: the base as the
// mesh draws itself, a level above 0 from its arrays: the one place that
// tells the two apart, so that the shape's passes draw any level alike.
#include "shapes/SubdivisionLevels.h"

#include "core/DrawMaterial.h"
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
    return levelRecord ? levelRecord->arrays.faceSlotCount() : shape->faces.count;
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
    if (record(level)) {
        drawOf(level).drawFastSmooth();
        return;
    }
    if (shape->isHidden())
        return;
    applyMaterial(defaultFaceMaterial());
    glShadeModel(GL_SMOOTH);
    useSmoothTessellatorCallbacks();
    for (const Face* face : shape->faces)
        face->drawSmooth();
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
    // A base face may have any corner count and holes: the flat draw
    // tessellates it, colour and all but the current one being ignored by
    // the picking passes.
    const Face& face = *shape->faces[baseFaceIndex];
    if (face.corners.count == 3 || face.isHidden()) {
        glBegin(GL_POLYGON);
        for (const FaceCorner& corner : face.corners)
            glVertex3fv(&corner.vertex->x);
        glEnd();
    } else {
        face.drawFlat();
    }
    return true;
}

void SubdivisionLevels::drawLevelFacePositions(int level, int i) const
{
    if (record(level))
        drawOf(level).drawFacePositions(i);
    else if (shape->faces.isValidIndex(i))
        shape->faces[i]->drawPositionsOnly();
}

void SubdivisionLevels::drawBaseEdges(int level) const
{
    if (!record(level)) {
        drawVisibleEdges(shape->edges);
        return;
    }
    const LevelArraysDraw draw = drawOf(level);
    glBegin(GL_LINES);
    for (int i = 0; i < shape->edges.count; ++i)
        draw.sendEdgeChildren(i, true);
    glEnd();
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
