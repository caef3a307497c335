// Adds a face through listed vertices, or an open chain of face-less edges,
// on one side of the mirror plane or on both.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"

namespace {

// The listed vertices' mirror partners in order; a vertex without one gets
// a new partner at its mirror image, linked both ways, unless it lies on the
// plane: it is then its own partner, rather than the twin of a coincident
// copy. Answers false, and creates nothing, when every vertex is its own
// partner or another listed vertex's: the list is then its own mirror
// image. Needs the listed vertices keyed mark.
bool mirrorList(const MirrorPlane& plane, const Array<Vertex*>& list, int mark, Array<Vertex*>& mirrored)
{
    for (Vertex* vertex : list)
        if (!vertex->mirrorPartner && plane.reflectPoint(*vertex).distanceTo(*vertex) < InnerShape::kMirrorTolerance)
            vertex->mirrorPartner = vertex;
    bool selfMirrored = true;
    for (const Vertex* vertex : list)
        selfMirrored = selfMirrored && vertex->mirrorPartner && vertex->mirrorPartner->key == mark;
    if (selfMirrored)
        return false;
    for (Vertex* vertex : list) {
        if (!vertex->mirrorPartner) {
            Vertex* partner = ObjectPool<Vertex>::create(plane.reflectPoint(*vertex));
            partner->mirrorPartner = vertex;
            vertex->mirrorPartner = partner;
        }
        mirrored.append(vertex->mirrorPartner);
    }
    return true;
}

// The passes of an append: the list itself, then, with symmetry on, its
// mirror image unless the list is its own.
Array<Array<Vertex*>> appendPasses(InnerShape& mesh, const Array<Vertex*>& list)
{
    const int mark = takeFreshMarks();
    for (Vertex* vertex : list)
        vertex->key = mark;
    Array<Array<Vertex*>> passes;
    passes.append(list);
    Array<Vertex*> mirrored;
    if (mesh.isSymmetryOn() && mirrorList(mesh.mirrorPlane(), list, mark, mirrored))
        passes.append(mirrored);
    return passes;
}

} // namespace

bool InnerShape::canAppendPolygon(const Array<Vertex*>& list)
{
    if (list.count < 3)
        return false;
    for (int k = 0; k < list.count; ++k)
        if (!list[k] || list[k] == list[(k + 1) % list.count])
            return false;
    const int listed = takeFreshMarks();
    for (Vertex* vertex : vertices)
        vertex->number = -1;
    for (Vertex* vertex : list)
        vertex->number = listed;
    for (const Face* face : faces) {
        bool covered = face->corners.count > 0;
        for (int i = 0; i < face->corners.count && covered; ++i)
            covered = face->corners[i].vertex->number == listed;
        if (covered)
            return false;
    }
    return true;
}

void InnerShape::appendPolygon(const Array<Vertex*>& list, DroppedElements* dropped)
{
    markChanged();
    if (!canAppendPolygon(list))
        return;
    Array<Face*> made;
    for (const Array<Vertex*>& polygon : appendPasses(*this, list)) {
        appendMissingVertices(polygon, 0, polygon.count - 1);
        Face* face = ObjectPool<Face>::create(polygon);
        faces.append(face);
        made.append(face);
    }
    // Sides that repeat existing edges take those edges, so the new faces
    // join their neighbours.
    buildEdgesFromFaces(dropped);
    for (Face* face : made) {
        Array<Face*> alone;
        alone.append(face);
        unifyNormals(alone);
        face->updateNormal();
    }
    repairCornerUvs(made);
    refreshMirrorPairs();
}

void InnerShape::appendEdges(const Array<Vertex*>& list)
{
    markChanged();
    if (list.count < 2 || list.contains(nullptr))
        return;
    for (const Array<Vertex*>& chain : appendPasses(*this, list)) {
        appendMissingVertices(chain, 0, chain.count - 1);
        for (int k = 0; k + 1 < chain.count; ++k)
            if (chain[k] != chain[k + 1])
                edges.append(ObjectPool<Edge>::create(chain[k], chain[k + 1]));
    }
    // Duplicates of existing edges collapse into them.
    buildEdgesFromFaces();
    refreshMirrorPairs();
}
