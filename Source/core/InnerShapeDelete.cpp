// Deletes faces, edges and vertices, and leaves every survivor referring
// only to survivors.
#include "core/InnerShape.h"

#include "core/ElementMembers.h"
#include "core/FaceLoops.h"
#include "core/VertexEdgeLists.h"

#include <algorithm>

namespace {

// Takes the elements numbered mark out of the list; each survivor is
// renumbered and tidied as the same pass reaches it.
template <class T, class Tidy> void takeOutMarked(Array<T*>& list, int mark, Array<Geometry*>& removed, Tidy tidy)
{
    int kept = 0;
    for (T* item : list) {
        if (item->number == mark) {
            removed.append(item);
            continue;
        }
        tidy(item);
        item->index = kept;
        list[kept++] = item;
    }
    list.resize(kept);
}

template <class FaceList> void removeMarkedFaces(FaceList& faces, int mark)
{
    int kept = 0;
    for (Face* face : faces)
        if (face->number != mark)
            faces[kept++] = face;
    faces.resize(kept);
}

template <class T> void forgetRemovedPartner(T* element, int mark)
{
    if (element->mirrorPartner && element->mirrorPartner->number == mark)
        element->mirrorPartner = nullptr;
}

// Takes every element whose number is mark out of the mesh, clears the
// survivors' references to them, sets the border flags, renumbers and
// drops the removed elements.
void sweepMarked(InnerShape& mesh, int mark, DroppedElements* dropped)
{
    Array<Geometry*> removed;
    takeOutMarked(mesh.faces, mark, removed, [mark](Face* face) {
        for (int h = face->holes.count - 1; h >= 0; --h)
            if (face->holes[h].corners.count == 0)
                face->holes.removeAt(h);
        forgetRemovedPartner(face, mark);
    });
    takeOutMarked(mesh.edges, mark, removed, [mark](Edge* edge) {
        removeMarkedFaces(edge->faces, mark);
        edge->setFlag(kBorder, edge->faces.count < 2);
    });
    takeOutMarked(mesh.vertices, mark, removed, [mark](Vertex* vertex) {
        removeMarkedFaces(vertex->faces, mark);
        forgetRemovedPartner(vertex, mark);
    });
    for (Geometry* element : removed)
        dropElement(element, dropped);
}

// Vertices whose number is keep survive; the others get mark.
void markVerticesOffEdges(InnerShape& mesh, int keep, int mark)
{
    for (Edge* edge : mesh.edges) {
        if (edge->number == mark)
            continue;
        edge->vertex1->number = keep;
        edge->vertex2->number = keep;
    }
    for (Vertex* vertex : mesh.vertices)
        if (vertex->number != keep)
            vertex->number = mark;
}

// Vertices that are no end of any edge before a deletion were loose before
// it and stay: numbered keep, all others 0. The pass over the edges also
// runs the caller's work on each.
template <class EdgeWork> void keepVerticesOffEdges(InnerShape& mesh, int keep, EdgeWork work)
{
    for (Vertex* vertex : mesh.vertices)
        vertex->number = keep;
    for (Edge* edge : mesh.edges) {
        edge->vertex1->number = 0;
        edge->vertex2->number = 0;
        work(edge);
    }
}

// Vertices off the remaining edges go too, unless numbered keep; the pairs
// are derived anew, since partners may have gone.
void finishDeletion(InnerShape& mesh, int keep, int mark, DroppedElements* dropped)
{
    markVerticesOffEdges(mesh, keep, mark);
    sweepMarked(mesh, mark, dropped);
    if (mesh.isSymmetryOn())
        mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
}

// Merging can leave a loop of fewer than three corners (a spur run out and
// back, a face folded onto itself): such a hole leaves its face and such a
// face goes, with the edges left without a face, so that no undo step is
// left owning a face the levels would have to throw away.
void markShortLoops(InnerShape& mesh, int mark)
{
    auto release = [mark](Face* face, const Face& loop) {
        for (const FaceCorner& corner : loop.corners) {
            if (!corner.edge)
                continue;
            corner.edge->faces.removeFirst(face);
            if (corner.edge->faces.count == 0)
                corner.edge->number = mark;
        }
    };
    for (Face* face : mesh.faces) {
        if (face->number == mark)
            continue;
        if (face->corners.count < 3) {
            release(face, *face);
            for (const Face& hole : face->holes)
                release(face, hole);
            face->number = mark;
            continue;
        }
        for (int h = face->holes.count - 1; h >= 0; --h) {
            if (face->holes[h].corners.count < 3) {
                release(face, face->holes[h]);
                face->holes.removeAt(h);
            }
        }
    }
}

// Whether a walk round the vertex from the doomed face, through doomed
// faces only, meets a face that stays (and keeps the vertex).
bool keepsAFace(const Vertex* vertex, Face* from, int doomedMark)
{
    Array<Face*> walked;
    walked.append(from);
    bool kept = false;
    for (int i = 0; i < walked.count && !kept; ++i) {
        forEachEdgeAtVertex(*walked[i], vertex, [&](Edge* edge) {
            if (!edge)
                return;
            for (Face* face : edge->faces) {
                if (face->number != doomedMark)
                    kept = true;
                else if (walked.indexOf(face) < 0)
                    walked.append(face);
            }
        });
    }
    return kept;
}

template <class T> void sortByIndex(Array<T*>& list)
{
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->index < b->index; });
}

// Takes the elements (in mesh order) out of the list; only those after the
// first shift, so only they are renumbered.
template <class T> void takeOutInOrder(Array<T*>& list, const Array<T*>& gone)
{
    if (gone.isEmpty())
        return;
    int kept = gone[0]->index;
    int next = 0;
    for (int i = kept; i < list.count; ++i) {
        T* item = list[i];
        if (next < gone.count && item == gone[next]) {
            ++next;
            continue;
        }
        item->index = kept;
        list[kept++] = item;
    }
    list.resize(kept);
}

// Whether the list's last element is at its index. Edits renumber what they
// move, and the close of an edit what it appended, so elements appended
// and not yet renumbered are what leaves an index stale, and they leave
// the last one so.
template <class T> bool endsNumbered(const Array<T*>& list)
{
    return list.isEmpty() || list[list.count - 1]->index == list.count - 1;
}

// deleteFaces where it need not pass over the mesh: symmetry off, the
// mesh numbered, every listed face without a mirror partner, and every
// corner of theirs keeping a face, so that no vertex goes and only the
// faces and the edges they leave without one do. Answers false, having
// changed nothing but face marks, where that does not hold.
bool deleteFacesInPlace(InnerShape& mesh, const Array<Face*>& list, DroppedElements* dropped)
{
    if (mesh.isSymmetryOn() || !allAtTheirIndex(mesh.faces, list) || !endsNumbered(mesh.faces)
        || !endsNumbered(mesh.edges) || !endsNumbered(mesh.vertices))
        return false;
    const int mark = takeFreshMarks();
    Array<Face*> doomed(list.count);
    for (Face* face : list) {
        if (face->mirrorPartner)
            return false;
        if (face->number != mark) {
            face->number = mark;
            doomed.append(face);
        }
    }
    for (Face* face : doomed) {
        bool kept = true;
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners)
                kept = kept && keepsAFace(corner.vertex, face, mark);
        });
        if (!kept)
            return false;
    }
    sortByIndex(doomed);
    Array<Edge*> gone;
    const int seen = takeFreshMarks();
    for (Face* face : doomed) {
        forEachLoopOf(*face, [&](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                removeMarkedFaces(corner.vertex->faces, mark);
                Edge* edge = corner.edge;
                if (!edge || edge->number == seen)
                    continue;
                edge->number = seen;
                removeMarkedFaces(edge->faces, mark);
                edge->setFlag(kBorder, edge->faces.count < 2);
                if (edge->faces.isEmpty())
                    gone.append(edge);
            }
        });
    }
    sortByIndex(gone);
    takeOutInOrder(mesh.faces, doomed);
    takeOutInOrder(mesh.edges, gone);
    for (Face* face : doomed)
        dropElement(face, dropped);
    for (Edge* edge : gone)
        dropElement(edge, dropped);
    return true;
}

} // namespace

void InnerShape::deleteFaces(const Array<Face*>& list, DroppedElements* dropped)
{
    markChanged();
    if (deleteFacesInPlace(*this, list, dropped))
        return;
    Array<Face*> doomed = membersOf(faces, list);
    if (isSymmetryOn())
        addMirrorFaces(doomed);
    const int mark = takeFreshMarks(2);
    const int keep = mark + 1;
    for (Face* face : doomed)
        face->number = mark;
    // Loose edges stay; an edge the doomed faces leave without one goes.
    keepVerticesOffEdges(*this, keep, [mark, keep](Edge* edge) {
        const bool loose = edge->faces.count == 0;
        removeMarkedFaces(edge->faces, mark);
        edge->number = loose ? keep : edge->faces.count == 0 ? mark : 0;
    });
    finishDeletion(*this, keep, mark, dropped);
}

void InnerShape::deleteEdges(const Array<Edge*>& list, DroppedElements* dropped)
{
    markChanged();
    Array<Edge*> chosen = membersOf(edges, list);
    if (isSymmetryOn()) {
        addMirrorEdges(chosen);
        chosen = membersOf(edges, chosen);
    }
    Array<Edge*> work(chosen.count);
    for (Edge* edge : chosen)
        if (edge->faces.count <= 2)
            work.append(edge);

    const int mark = takeFreshMarks(2);
    const int keep = mark + 1;
    keepVerticesOffEdges(*this, keep, [](Edge*) {});

    Array<Edge*> unmerged;
    Array<Edge*> removedEdges;
    Array<Face*> absorbed;
    mergeFacesAcrossEdges(work, unmerged, removedEdges, absorbed);
    removeBorderEdges(unmerged, removedEdges, absorbed);
    for (Edge* edge : edges)
        edge->number = 0;
    for (Face* face : faces)
        face->number = 0;
    for (Edge* edge : removedEdges)
        edge->number = mark;
    for (Face* face : absorbed)
        face->number = mark;
    markShortLoops(*this, mark);
    finishDeletion(*this, keep, mark, dropped);
}

void InnerShape::deleteVertices(const Array<Vertex*>& list, DroppedElements* dropped)
{
    markChanged();
    Array<Vertex*> doomed = membersOf(vertices, list);
    if (isSymmetryOn())
        extendVerticesByMirror(doomed);

    // Only vertices with at most two edges can dissolve; without any, the
    // dissolve and its rebuild of every edge are spared.
    Array<Vertex*> fewEdged;
    {
        const VertexEdgeLists edgesBefore(vertices, edges);
        for (Vertex* vertex : doomed) {
            const int slot = edgesBefore.slotOf(vertex);
            if (slot < 0 || edgesBefore.countAt(slot) <= 2)
                fewEdged.append(vertex);
        }
    }
    // Dissolved vertices are still looked up below, so they are held until the end.
    DroppedElements dissolved;
    if (fewEdged.count > 0)
        dissolveVertices(fewEdged, &dissolved);

    const VertexEdgeLists edgesAt(vertices, edges);
    const int taken = takeFreshMarks();
    Array<Edge*> around;
    for (Vertex* vertex : doomed) {
        const int slot = edgesAt.slotOf(vertex);
        if (slot < 0 || edgesAt.countAt(slot) == 0 || edgesAt.countAt(slot) == 2)
            continue;
        for (int k = 0; k < edgesAt.countAt(slot); ++k) {
            Edge* edge = edgesAt.edgeAt(slot, k);
            if (edge->number != taken) {
                edge->number = taken;
                around.append(edge);
            }
        }
    }
    if (around.count > 0)
        deleteEdges(around, dropped);
    for (Geometry* element : dissolved)
        dropElement(element, dropped);
}

void InnerShape::dissolveStraightVertices(DroppedElements* dropped)
{
    markChanged();
    const VertexEdgeLists edgesAt(vertices, edges);
    auto twoEdged = [&edgesAt](const Vertex* vertex) {
        const int slot = edgesAt.slotOf(vertex);
        return slot >= 0 && edgesAt.countAt(slot) == 2;
    };
    Array<Vertex*> straight;
    auto collectFrom = [&](const Face& loop) {
        const int n = loop.corners.count;
        for (int i = 0; i < n; ++i) {
            Vertex* vertex = loop.corners[i].vertex;
            if (!twoEdged(vertex))
                continue;
            const Point3D& here = *vertex;
            const Point3D toNext = Point3D(*loop.corners[(i + 1) % n].vertex).minus(here).normalized();
            const Point3D toPrevious = Point3D(*loop.corners[(i + n - 1) % n].vertex).minus(here).normalized();
            const float cosine = toNext.dot(toPrevious);
            if (cosine > 0.999f || cosine < -0.999f)
                straight.append(vertex);
        }
    };
    for (const Face* face : faces) {
        collectFrom(*face);
        for (const Face& hole : face->holes)
            collectFrom(hole);
    }
    if (straight.count > 0)
        deleteVertices(straight, dropped);
}
