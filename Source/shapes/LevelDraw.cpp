// Drawing, picking and highlighting a level, whole or as the children of
// one base element, for the shape's draw and pick passes.
#include "shapes/SubdivisionLevels.h"

#include "core/ElementHighlight.h"
#include "core/InnerShape.h"

#include <GL/gl.h>

namespace {

// A base vertex stands for itself where the level has no counterpart.
const Vertex& shownVertexOf(const SubdivisionLevels& levels, const Vertex* baseVertex, int level)
{
    const Vertex* counterpart = levels.levelVertexOf(baseVertex, level);
    return counterpart ? *counterpart : *baseVertex;
}

void sendCornerPositions(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        glVertex3fv(&corner.vertex->x);
}

} // namespace

int SubdivisionLevels::levelFaceCount(int level) const
{
    return meshAt(level)->faces.count;
}

void SubdivisionLevels::drawLevelFaces(int level, bool smooth, bool grouped) const
{
    const InnerShape& mesh = *meshAt(level);
    if (!mesh.isAllQuads())
        smooth ? mesh.drawFacesSmooth() : mesh.drawFacesFlatMaterial();
    else
        smooth ? mesh.drawQuadsSmooth(grouped) : mesh.drawQuadsFlat(grouped);
}

bool SubdivisionLevels::levelShowsTexture(int level) const
{
    return meshAt(level)->showsTexture();
}

void SubdivisionLevels::setLevelShowsTexture(int level, bool on)
{
    meshAt(level)->setShowsTexture(on);
}

void SubdivisionLevels::drawLevelInColor(int level, const unsigned char* rgb) const
{
    const InnerShape& mesh = *meshAt(level);
    if (level > 0 && mesh.isAllQuads())
        mesh.drawQuadsInColor(rgb);
    else
        mesh.drawFacesInColor(rgb);
}

void SubdivisionLevels::drawLevelEdges(int level) const
{
    meshAt(level)->drawEdges();
}

void SubdivisionLevels::drawLevelEdgesInColor(int level, const unsigned char* rgb) const
{
    meshAt(level)->drawEdgesForPicking(rgb);
}

void SubdivisionLevels::drawLevelPoints(int level) const
{
    meshAt(level)->drawVertices();
}

void SubdivisionLevels::drawFaceChildrenFlat(int baseFaceIndex, int level) const
{
    int count = 0;
    Face* const* children = childFacesAt(baseFaceIndex, level, count);
    for (int k = 0; k < count; ++k)
        children[k]->drawFlat();
}

bool SubdivisionLevels::drawFaceChildrenPositions(int baseFaceIndex, int level) const
{
    int count = 0;
    Face* const* children = childFacesAt(baseFaceIndex, level, count);
    if (count == 0)
        return false;
    glBegin(GL_QUADS);
    for (int k = 0; k < count; ++k)
        sendCornerPositions(*children[k]);
    glEnd();
    return true;
}

void SubdivisionLevels::drawLevelFacePositions(int level, int i) const
{
    const InnerShape& mesh = *meshAt(level);
    if (mesh.faces.isValidIndex(i))
        mesh.faces[i]->drawPositionsOnly();
}

void SubdivisionLevels::sendEdgeChildren(int baseEdgeIndex, int level, bool visibleOnly) const
{
    int count = 0;
    Edge* const* children = childEdgesAt(baseEdgeIndex, level, count);
    for (int k = 0; k < count; ++k) {
        if (visibleOnly && children[k]->isHidden())
            continue;
        glVertex3fv(&children[k]->vertex1->x);
        glVertex3fv(&children[k]->vertex2->x);
    }
}

const float* SubdivisionLevels::shownPosition(const Vertex* baseVertex, int level) const
{
    return &shownVertexOf(*this, baseVertex, level).x;
}

void SubdivisionLevels::sendVertexHighlight(const Vertex* baseVertex, int level, bool symmetry) const
{
    sendPointWithPartner(shownVertexOf(*this, baseVertex, level), symmetry);
}

void SubdivisionLevels::sendEdgeChildrenHighlight(int baseEdgeIndex, int level, bool symmetry) const
{
    int count = 0;
    Edge* const* children = childEdgesAt(baseEdgeIndex, level, count);
    for (int k = 0; k < count; ++k)
        sendLineWithPartner(*children[k], symmetry);
}

void SubdivisionLevels::drawFaceChildrenHighlight(int baseFaceIndex, int level, bool symmetry) const
{
    int count = 0;
    Face* const* children = childFacesAt(baseFaceIndex, level, count);
    for (int k = 0; k < count; ++k)
        drawFaceWithPartner(*children[k], symmetry);
}
