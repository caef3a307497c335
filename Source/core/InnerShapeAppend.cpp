// Adds a face through listed vertices, or an open chain of face-less edges,
// on one side of the mirror plane or on both.
#include "core/InnerShape.h"

#include "core/EdgeLookup.h"
#include "core/ObjectPool.h"
#include "core/VertexFaceLookup.h"
#include "core/WorkCounters.h"

#include <memory>
#include <unordered_map>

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
    if (mesh.isSymmetryOn())
        mesh.noteMirrorPartners();
    if (mesh.isSymmetryOn() && mirrorList(mesh.mirrorPlane(), list, mark, mirrored))
        passes.append(mirrored);
    return passes;
}

// Three or more vertices, none null, none next to itself.
bool outlinesPolygon(const Array<Vertex*>& list)
{
    if (list.count < 3)
        return false;
    for (int k = 0; k < list.count; ++k)
        if (!list[k] || list[k] == list[(k + 1) % list.count])
            return false;
    return true;
}

bool allCornersMarked(const Face* face, int mark)
{
    bool marked = face->corners.count > 0;
    for (int i = 0; i < face->corners.count && marked; ++i)
        marked = face->corners[i].vertex->number == mark;
    return marked;
}

// The faces that could cover a polygon of the lists (every corner among its
// vertices): those with every outer corner among the lists' vertices, filed
// under each corner, so that a polygon looks only at the faces around its
// own vertices. Uses the vertices' numbers.
class CoveringFaces {
public:
    CoveringFaces(const InnerShape& mesh, const Array<Array<Vertex*>>& lists)
    {
        ++workCounters().holeSearchWholePasses;
        const int listed = takeFreshMarks();
        for (const Array<Vertex*>& list : lists)
            for (Vertex* vertex : list)
                if (vertex) {
                    vertex->number = listed;
                    facesAt.emplace(vertex, Array<Face*>());
                }
        for (Face* face : mesh.faces)
            if (allCornersMarked(face, listed))
                file(face);
    }

    // A face made since, when its corners are all listed vertices.
    void add(Face* face)
    {
        for (const FaceCorner& corner : face->corners)
            if (facesAt.find(corner.vertex) == facesAt.end())
                return;
        file(face);
    }

    bool covers(const Array<Vertex*>& polygon)
    {
        const int own = takeFreshMarks();
        for (Vertex* vertex : polygon)
            vertex->number = own;
        for (const Vertex* vertex : polygon) {
            const auto at = facesAt.find(vertex);
            if (at == facesAt.end())
                continue;
            for (const Face* face : at->second)
                if (allCornersMarked(face, own))
                    return true;
        }
        return false;
    }

private:
    void file(Face* face)
    {
        for (const FaceCorner& corner : face->corners)
            facesAt[corner.vertex].append(face);
    }

    std::unordered_map<const Vertex*, Array<Face*>> facesAt;
};

// Whether a face of the mesh has every corner among the polygon's vertices
// (three or more, none null). Such a face has a corner at one of them, so
// a lookup of the faces round each vertex answers from those alone; without
// one, or where it cannot tell, the whole mesh's faces are filed.
bool isCovered(const InnerShape& mesh, const Array<Vertex*>& polygon, VertexFaceLookup* around)
{
    Array<Face*> near;
    bool known = around != nullptr;
    for (int k = 0; k < polygon.count && known; ++k)
        known = around->appendFacesAt(polygon[k], near);
    if (!known) {
        Array<Array<Vertex*>> lists;
        lists.append(polygon);
        return CoveringFaces(mesh, lists).covers(polygon);
    }
    const int own = takeFreshMarks();
    for (Vertex* vertex : polygon)
        vertex->number = own;
    for (const Face* face : near)
        if (allCornersMarked(face, own))
            return true;
    return false;
}

// A new face at the end of the mesh's faces, with its index, marked 0.
Face* appendedFace(InnerShape& mesh, const Array<Vertex*>& polygon)
{
    Face* face = ObjectPool<Face>::create(polygon);
    face->index = mesh.faces.count;
    face->number = 0;
    mesh.faces.append(face);
    return face;
}

// The face listed last on its side, as a derivation lists the faces in
// face order.
void joinSide(Edge* side, Face* face)
{
    side->faces.append(face);
    side->setFlag(kBorder, side->faces.count < 2);
}

// Joins new faces to the mesh's edges as a derivation would: each side takes
// the edge joining its ends, or a new edge appended to the mesh, and lists
// the face last. Needs the edges derived, without duplicates, and the
// lookup that derived them.
class EdgeJoiner {
public:
    EdgeJoiner(InnerShape& mesh, std::unique_ptr<EdgeLookup> derived)
        : mesh(mesh)
        , lookup(std::move(derived))
    {
    }

    void join(Face* face)
    {
        const int n = face->corners.count;
        for (int i = 0; i < n; ++i) {
            FaceCorner& corner = face->corners[i];
            Vertex* next = face->corners[(i + 1) % n].vertex;
            corner.edge = lookup->findOrAdd(corner.vertex, next, [&] {
                Edge* edge = ObjectPool<Edge>::create(corner.vertex, next);
                edge->index = mesh.edges.count;
                mesh.edges.append(edge);
                return edge;
            });
            joinSide(corner.edge, face);
        }
    }

private:
    InnerShape& mesh;
    std::unique_ptr<EdgeLookup> lookup;
};

} // namespace

bool InnerShape::canAppendPolygon(const Array<Vertex*>& list, VertexFaceLookup* around)
{
    return outlinesPolygon(list) && !isCovered(*this, list, around);
}

void InnerShape::appendPolygon(const Array<Vertex*>& list, DroppedElements* dropped)
{
    Array<Array<Vertex*>> lists;
    lists.append(list);
    appendPolygons(lists, dropped);
}

void InnerShape::appendPolygons(const Array<Array<Vertex*>>& lists, DroppedElements* dropped)
{
    markChanged();
    CoveringFaces covering(*this, lists);
    std::unique_ptr<EdgeJoiner> joiner;
    bool oriented = false;
    for (const Array<Vertex*>& list : lists) {
        if (!outlinesPolygon(list) || covering.covers(list))
            continue;
        if (!joiner) {
            // The derivation the first face would run; the faces joined from
            // here on keep the edges derived. Every face is a reference for
            // orienting the new ones (mark 0).
            std::unique_ptr<EdgeLookup> derived = buildEdgesKeepingLookup(dropped);
            setFaceMarks(0);
            joiner = std::make_unique<EdgeJoiner>(*this, std::move(derived));
        }
        Array<Face*> made;
        for (const Array<Vertex*>& polygon : appendPasses(*this, list)) {
            appendMissingVertices(polygon, 0, polygon.count - 1);
            made.append(appendedFace(*this, polygon));
            covering.add(made.last());
        }
        for (Face* face : made)
            joiner->join(face);
        oriented = settleMadeFaces(made) || oriented;
    }
    if (oriented)
        renewNormals();
    if (joiner) {
        refreshMirrorPairs();
        keepDerivedEdges();
    }
}

bool InnerShape::appendPolygonAlong(const Array<Vertex*>& list, const Array<Edge*>& sides, VertexFaceLookup* around)
{
    markChanged();
    if (!canAppendPolygon(list, around)) {
        keepDerivedEdges();
        return false;
    }
    Array<Face*> made;
    made.append(appendedFace(*this, list));
    Face* face = made.last();
    for (int k = 0; k < sides.count; ++k) {
        face->corners[k].edge = sides[k];
        joinSide(sides[k], face);
        // The faces across are the references for turning the new one.
        for (Face* across : sides[k]->faces)
            if (across != face)
                across->number = 0;
    }
    if (settleMadeFaces(made) && !normalsRenewedLater())
        renewNormals();
    keepDerivedEdges();
    return true;
}

bool InnerShape::settleMadeFaces(const Array<Face*>& made)
{
    bool oriented = false;
    for (Face* face : made) {
        if (faces.count >= 2) {
            Array<Face*> alone;
            alone.append(face);
            face->number = 1;
            orientFacesFromNeighbours(alone);
            face->number = 0;
            oriented = true;
        }
        face->updateNormal();
    }
    repairCornerUvs(made);
    for (Face* face : made)
        face->number = 0;
    return oriented;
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
