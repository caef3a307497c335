// Merges vertices (a collapse into one, a pair, or a weld within a
// tolerance) and repairs the faces the merge made degenerate.
#include "core/InnerShape.h"

#include "core/ElementMembers.h"
#include "core/ObjectPool.h"
#include "core/VertexMerges.h"

namespace {

Point3D averageOf(const Array<Vertex*>& list)
{
    double x = 0, y = 0, z = 0;
    for (const Vertex* vertex : list) {
        x += vertex->x;
        y += vertex->y;
        z += vertex->z;
    }
    const double n = list.count;
    return Point3D(float(x / n), float(y / n), float(z / n));
}

void placeAt(Vertex* vertex, const Point3D& point)
{
    vertex->setCoordinates(point.x, point.y, point.z);
}

// Each listed vertex into the next; the last one, at the average of all,
// survives and is answered.
Vertex* collapseChain(const Array<Vertex*>& list, VertexMerges& merges)
{
    const Point3D average = averageOf(list);
    for (int i = 0; i + 1 < list.count; ++i)
        merges.merge(list[i], list[i + 1]);
    Vertex* survivor = list.last();
    placeAt(survivor, average);
    return survivor;
}

// Tolerance 0. With symmetry on, a list that meets its own mirror image (a
// vertex on the plane, a listed pair of partners, any listed partner)
// collapses together with it onto the plane; otherwise the partners
// collapse among themselves, apart from the list.
void collapse(InnerShape& mesh, Array<Vertex*>& work, VertexMerges& merges)
{
    bool central = false;
    Array<Vertex*> partners;
    if (mesh.isSymmetryOn()) {
        const int listed = takeFreshMarks(2);
        const int gathered = listed + 1;
        for (Vertex* vertex : work)
            vertex->number = listed;
        for (Vertex* vertex : work) {
            Vertex* partner = vertex->mirrorPartner;
            if (!partner)
                continue;
            // A partner that is itself listed would otherwise be collapsed
            // twice, into the list's survivor and into the partners'.
            if (partner->number == listed || vertex->hasFlag(kOnMirrorPlane))
                central = true;
            else if (partner->number != gathered) {
                partner->number = gathered;
                partners.append(partner);
            }
        }
    }
    if (central)
        mesh.addMirrorVertices(work);
    else if (partners.count > 1)
        collapseChain(partners, merges);
    Vertex* survivor = collapseChain(work, merges);
    survivor->clearFlag(kSelected);
    if (central)
        placeAt(survivor, mesh.mirrorPlane().projectOntoPlane(*survivor));
}

// A tolerance other than 0 and exactly two vertices: the first goes into the
// second whatever their distance (the merge tool drops one vertex on another).
void mergePair(InnerShape& mesh, Array<Vertex*>& work, VertexMerges& merges)
{
    Vertex* first = work[0];
    Vertex* second = work[1];
    const bool partners = mesh.isSymmetryOn() && first->mirrorPartner == second;
    Array<Vertex*> mirrored(work);
    if (mesh.isSymmetryOn() && !partners)
        mesh.addMirrorVertices(mirrored);
    const Point3D midpoint = first->plus(*second).scaled(0.5f);
    merges.merge(first, second);
    second->clearFlag(kSelected);
    if (partners)
        placeAt(second, midpoint);
    else if (mirrored.count == 4)
        merges.merge(mirrored[2], mirrored[3]);
    // Three: one of the two has no partner of its own. Only the first's
    // partner follows it into the second; merging the second's partner into
    // the second would join two vertices nobody asked to merge.
    else if (mirrored.count == 3 && mirrored[2] == first->mirrorPartner)
        merges.merge(mirrored[2], second);
}

// Corners on the same vertex as the next corner go (the last one against
// the first too), leaving one corner per run.
void dropRepeatedCorners(Face& loop)
{
    Array<FaceCorner>& corners = loop.corners;
    const int n = corners.count;
    if (n == 0)
        return;
    const Vertex* first = corners[0].vertex;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex* next = i + 1 < n ? corners[i + 1].vertex : first;
        if (corners[i].vertex != next)
            corners[kept++] = corners[i];
    }
    corners.resize(kept);
}

// A loop that passes one vertex twice gives the stretch from the first of
// those visits up to the second to a new face, appended to the face list;
// the pair with the latest first visit is taken. Answers whether it split.
bool splitOffRepeatedStretch(InnerShape& mesh, Face* face)
{
    Array<FaceCorner>& corners = face->corners;
    const int seen = takeFreshMarks();
    int from = -1;
    int to = -1;
    for (int i = corners.count - 1; i >= 0; --i) {
        Vertex* vertex = corners[i].vertex;
        if (vertex->number == seen) {
            from = i;
            to = vertex->key;
            break;
        }
        vertex->number = seen;
        vertex->key = i;
    }
    if (from < 0)
        return false;
    // The piece keeps the face's material: it is the same surface.
    Face* piece = ObjectPool<Face>::create();
    piece->material = face->material;
    for (int i = from; i < to; ++i)
        piece->corners.append(corners[i]);
    const int length = to - from;
    for (int i = to; i < corners.count; ++i)
        corners[i - length] = corners[i];
    corners.resize(corners.count - length);
    mesh.addFace(piece);
    return true;
}

// Faces, holes and edges that the merge left degenerate go; every face is
// examined in face order, pieces split off included.
void removeCollapsedElements(InnerShape& mesh, DroppedElements* dropped)
{
    const int gone = takeFreshMarks();
    for (int f = 0; f < mesh.faces.count; ++f) {
        Face* face = mesh.faces[f];
        do {
            dropRepeatedCorners(*face);
        } while (face->corners.count > 2 && splitOffRepeatedStretch(mesh, face));
        if (face->corners.count <= 2) {
            face->number = gone;
            continue;
        }
        for (int h = face->holes.count - 1; h >= 0; --h) {
            dropRepeatedCorners(face->holes[h]);
            if (face->holes[h].corners.count < 3)
                face->holes.removeAt(h);
        }
    }
    Array<Geometry*> removed;
    int kept = 0;
    for (Face* face : mesh.faces) {
        if (face->number == gone)
            removed.append(face);
        else
            mesh.faces[kept++] = face;
    }
    mesh.faces.resize(kept);
    for (Face* face : mesh.faces)
        if (face->mirrorPartner && face->mirrorPartner->number == gone)
            face->mirrorPartner = nullptr;
    kept = 0;
    for (Edge* edge : mesh.edges) {
        if (edge->vertex1 == edge->vertex2)
            removed.append(edge);
        else
            mesh.edges[kept++] = edge;
    }
    mesh.edges.resize(kept);
    for (Vertex* vertex : mesh.vertices)
        vertex->faces.clear();
    for (Geometry* element : removed)
        dropElement(element, dropped);
}

// The merges put into the mesh, and the mesh repaired after them.
void applyMerges(InnerShape& mesh, VertexMerges& merges, DroppedElements* dropped)
{
    merges.apply(mesh, dropped);
    removeCollapsedElements(mesh, dropped);
    mesh.buildEdgesFromFaces(dropped);
    if (mesh.isSymmetryOn())
        mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
}

} // namespace

void InnerShape::mergeVertices(const Array<Vertex*>& list, float tolerance, DroppedElements* dropped)
{
    if (list.count < 2)
        return;
    markChanged();
    Array<Vertex*> work = membersOf(vertices, list);
    if (work.count < 2)
        return;
    VertexMerges merges;
    if (tolerance == 0) {
        collapse(*this, work, merges);
    } else if (work.count == 2) {
        mergePair(*this, work, merges);
    } else {
        if (isSymmetryOn())
            addMirrorVertices(work);
        weldNearVertices(work, tolerance, merges);
    }
    if (!merges.isEmpty())
        applyMerges(*this, merges, dropped);
}

void InnerShape::collapseEach(const Array<Array<Vertex*>>& lists, DroppedElements* dropped)
{
    markChanged();
    VertexMerges merges;
    for (const Array<Vertex*>& list : lists) {
        // Marks of this mesh's own would overwrite the merged-away marks of
        // the lists before, so the lists are taken as they come.
        Array<Vertex*> work(list.count);
        for (Vertex* vertex : list)
            if (!merges.isMergedAway(vertex))
                work.append(vertex);
        if (work.count >= 2)
            collapse(*this, work, merges);
    }
    if (!merges.isEmpty())
        applyMerges(*this, merges, dropped);
}
