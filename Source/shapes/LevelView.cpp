// The level view over a level's mesh objects: a slot is a position in the
// mesh's vertex, edge or face list.
#include "shapes/LevelView.h"

#include "core/Edge.h"
#include "core/InnerShape.h"
#include "core/Vertex.h"
#include "shapes/SubdivisionLevels.h"

namespace {

// The element's position in the list; the list is renumbered once when an
// edit left the element's index stale. -1 for null or an element not listed.
template <class Element> int slotIn(const Array<Element*>& list, const Element* element)
{
    if (!element)
        return -1;
    if (!list.isValidIndex(element->index) || list[element->index] != element)
        for (int i = 0; i < list.count; ++i)
            list[i]->index = i;
    return list.isValidIndex(element->index) && list[element->index] == element ? element->index : -1;
}

} // namespace

LevelView::LevelView(const SubdivisionLevels& levels, int level)
    : levels(&levels)
    , viewed(level)
{
}

LevelView SubdivisionLevels::view(int level) const
{
    return LevelView(*this, level);
}

const InnerShape* LevelView::mesh() const
{
    const LevelRecord* record = viewed >= 1 ? levels->record(viewed) : nullptr;
    return record ? record->mesh : nullptr;
}

int LevelView::vertexCount() const
{
    const InnerShape* m = mesh();
    return m ? m->vertices.count : 0;
}

int LevelView::edgeCount() const
{
    const InnerShape* m = mesh();
    return m ? m->edges.count : 0;
}

int LevelView::faceCount() const
{
    const InnerShape* m = mesh();
    return m ? m->faces.count : 0;
}

int LevelView::shadingMode() const
{
    return mesh()->shadingMode();
}

Point3D LevelView::position(int v) const
{
    const Vertex& vertex = *mesh()->vertices[v];
    return Point3D(vertex.x, vertex.y, vertex.z);
}

Point3D LevelView::normal(int v) const
{
    return mesh()->vertices[v]->normalVector();
}

bool LevelView::holdsDisplacement(int v) const
{
    Point3D vector;
    return levels->displacementAt(viewed, v, vector);
}

Point3D LevelView::displacement(int v) const
{
    Point3D vector;
    levels->displacementAt(viewed, v, vector);
    return vector;
}

int LevelView::vertexMirror(int v) const
{
    const InnerShape& m = *mesh();
    return slotIn(m.vertices, m.vertices[v]->mirrorPartner);
}

bool LevelView::isBorderVertex(int v) const
{
    return mesh()->vertices[v]->hasFlag(kBorder);
}

bool LevelView::isCreaseVertex(int v) const
{
    return mesh()->vertices[v]->hasFlag(kCrease);
}

bool LevelView::isVertexPoint(int v) const
{
    return mesh()->vertices[v]->hasFlag(kLevelMark);
}

bool LevelView::isHiddenVertex(int v) const
{
    return mesh()->vertices[v]->isHidden();
}

void LevelView::stencilOf(int v, Array<StencilTerm>& out) const
{
    levels->stencilOf(viewed, v, out);
}

int LevelView::faceVertex(int f, int k) const
{
    const InnerShape& m = *mesh();
    return slotIn(m.vertices, m.faces[f]->corners[k].vertex);
}

int LevelView::faceEdge(int f, int k) const
{
    const InnerShape& m = *mesh();
    return slotIn(m.edges, m.faces[f]->corners[k].edge);
}

Point3D LevelView::faceNormal(int f) const
{
    return mesh()->faces[f]->normal;
}

int LevelView::faceBase(int f) const
{
    const LevelRecord& record = *levels->record(viewed);
    for (int i = 0; i < record.faceMap.count; ++i) {
        const LevelRun run = faceRunOf(i);
        if (f >= run.first && f < run.first + run.count)
            return i;
    }
    return -1;
}

Point3D LevelView::cornerUv(int f, int k) const
{
    const FaceCorner& corner = mesh()->faces[f]->corners[k];
    return Point3D(corner.u, corner.v, corner.w);
}

int LevelView::faceMirror(int f) const
{
    const InnerShape& m = *mesh();
    return slotIn(m.faces, m.faces[f]->mirrorPartner);
}

const Material* LevelView::faceMaterial(int f) const
{
    return mesh()->faces[f]->material;
}

bool LevelView::isHiddenFace(int f) const
{
    return mesh()->faces[f]->isHidden();
}

int LevelView::edgeVertex(int e, int k) const
{
    const InnerShape& m = *mesh();
    const Edge& edge = *m.edges[e];
    return slotIn(m.vertices, k == 0 ? edge.vertex1 : edge.vertex2);
}

int LevelView::edgeFaceCount(int e) const
{
    return mesh()->edges[e]->faces.count;
}

int LevelView::edgeFace(int e, int k) const
{
    const InnerShape& m = *mesh();
    return slotIn(m.faces, m.edges[e]->faces[k]);
}

bool LevelView::isCreaseEdge(int e) const
{
    return mesh()->edges[e]->hasFlag(kCrease);
}

bool LevelView::isBorderEdge(int e) const
{
    return mesh()->edges[e]->hasFlag(kBorder);
}

bool LevelView::isHiddenEdge(int e) const
{
    return mesh()->edges[e]->isHidden();
}

namespace {

// The run that starts at the first child, when the level holds all of it.
template <class Element> LevelRun runFrom(const Array<Element*>& list, const Element* first, int count)
{
    const int start = slotIn(list, first);
    if (start < 0 || count <= 0 || start + count > list.count)
        return LevelRun();
    return LevelRun { start, count };
}

} // namespace

LevelRun LevelView::faceRunOf(int baseFace) const
{
    const InnerShape* m = mesh();
    const LevelRecord* record = m ? levels->record(viewed) : nullptr;
    if (!record || !record->faceMap.isValidIndex(baseFace))
        return LevelRun();
    return runFrom(m->faces, record->faceMap[baseFace].firstChild, levels->childFaceCountAt(baseFace, viewed));
}

LevelRun LevelView::edgeRunOf(int baseEdge) const
{
    const InnerShape* m = mesh();
    const LevelRecord* record = m ? levels->record(viewed) : nullptr;
    if (!record || !record->edgeMap.isValidIndex(baseEdge))
        return LevelRun();
    return runFrom(m->edges, record->edgeMap[baseEdge].second, SubdivisionLevels::childEdgeCountAt(viewed));
}

int LevelView::vertexCounterpart(int baseVertex) const
{
    const InnerShape* m = mesh();
    const LevelRecord* record = m ? levels->record(viewed) : nullptr;
    if (!record || !record->vertexMap.isValidIndex(baseVertex))
        return -1;
    return slotIn(m->vertices, record->vertexMap[baseVertex].second);
}
