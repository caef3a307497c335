// Deletes faces, edges and vertices, and leaves every survivor referring
// only to survivors.
#include "core/InnerShape.h"

#include "core/ElementMembers.h"
#include "core/FaceLoops.h"
#include "core/VertexEdgeLists.h"
#include "core/VertexFaceLookup.h"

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

// Takes the elements (in mesh order, each at its index) out of the list;
// only those after the first shift, so only they are renumbered.
template <class T> void takeOutInOrder(Array<T*>& list, const Array<T*>& gone)
{
    if (gone.isEmpty())
        return;
    const int count = list.count;
    // Each stretch between two gone elements moves down past those before it.
    for (int k = 0; k < gone.count; ++k) {
        const int from = gone[k]->index + 1;
        const int to = k + 1 < gone.count ? gone[k + 1]->index : count;
        std::copy(list.items + from, list.items + to, list.items + gone[k]->index - k);
    }
    const int kept = count - gone.count;
    for (int i = gone[0]->index; i < kept; ++i)
        list[i]->index = i;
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

// The vertices deleteVertices takes out in place, each inside a closed fan:
// the faces round them and the edges between those (the spokes), each
// vertex's spokes in mesh order, as the pass over the whole mesh merges them.
struct VertexFans {
    Array<Vertex*> vertices;
    Array<Face*> faces;
    Array<Edge*> spokes;
};

// The corner of the face at the vertex when it meets it exactly once, else -1.
int onlyCornerAt(const Face& face, const Vertex* vertex)
{
    int at = -1;
    for (int k = 0; k < face.corners.count; ++k) {
        if (face.corners[k].vertex != vertex)
            continue;
        if (at >= 0)
            return -1;
        at = k;
    }
    return at;
}

// The spoke leaving the face's corner at the vertex, and the one arriving.
Edge* spokeOut(const Face& face, int at)
{
    return face.corners[at].edge;
}

Edge* spokeIn(const Face& face, int at)
{
    return face.corners[(at + face.corners.count - 1) % face.corners.count].edge;
}

// Whether the fan's faces (from first on), crossed spoke by spoke, make one
// cycle through them all rather than several round the vertex.
bool oneCycle(const Array<Face*>& faces, int first, const Vertex* vertex)
{
    const int count = faces.count - first;
    Face* face = faces[first];
    Edge* crossed = spokeIn(*face, onlyCornerAt(*face, vertex));
    for (int step = 0; step < count; ++step) {
        const int at = onlyCornerAt(*face, vertex);
        Edge* next = spokeOut(*face, at) == crossed ? spokeIn(*face, at) : spokeOut(*face, at);
        face = next->faces[0] == face ? next->faces[1] : next->faces[0];
        crossed = next;
        if (face == faces[first])
            return step == count - 1;
    }
    return false;
}

// Adds the vertex's fan, or answers false where it is not one closed fan
// of its own (see canDeleteVerticesInPlace); faces of any fan so far
// carry the number fanned.
bool gatherFan(const InnerShape& mesh, Vertex* vertex, VertexFaceLookup& around, int fanned, VertexFans& fans)
{
    Array<Face*> found;
    if (vertex->mirrorPartner || around.mayEndLooseEdge(vertex) || !around.appendFacesAt(vertex, found))
        return false;
    const int first = fans.faces.count;
    const int own = takeFreshMarks();
    for (Face* face : found) {
        if (face->key == own)
            continue;
        if (face->number == fanned || !isAtItsIndex(mesh.faces, face) || face->mirrorPartner
            || !face->holes.isEmpty() || onlyCornerAt(*face, vertex) < 0)
            return false;
        face->number = fanned;
        face->key = own;
        fans.faces.append(face);
    }
    const int firstSpoke = fans.spokes.count;
    const int spoked = takeFreshMarks();
    const int ringMark = takeFreshMarks();
    int ringCorners = 0;
    int ringVertices = 0;
    for (int f = first; f < fans.faces.count; ++f) {
        const Face& face = *fans.faces[f];
        const int at = onlyCornerAt(face, vertex);
        for (Edge* spoke : { spokeOut(face, at), spokeIn(face, at) }) {
            if (!spoke || !isAtItsIndex(mesh.edges, spoke) || spoke->faces.count != 2
                || spoke->faces[0]->key != own || spoke->faces[1]->key != own
                || spoke->faces[0] == spoke->faces[1])
                return false;
            if (spoke->number != spoked) {
                spoke->number = spoked;
                fans.spokes.append(spoke);
            }
        }
        if (spokeOut(face, at) == spokeIn(face, at))
            return false;
        ringCorners += face.corners.count - 2;
        for (const FaceCorner& corner : face.corners) {
            if (!corner.edge)
                return false;
            if (corner.vertex != vertex && corner.vertex->number != ringMark) {
                corner.vertex->number = ringMark;
                ++ringVertices;
            }
        }
    }
    const int count = fans.faces.count - first;
    if (count < 3 || fans.spokes.count - firstSpoke != count || ringVertices != ringCorners
        || !oneCycle(fans.faces, first, vertex))
        return false;
    std::sort(fans.spokes.begin() + firstSpoke, fans.spokes.end(),
        [](const Edge* a, const Edge* b) { return a->index < b->index; });
    fans.vertices.append(vertex);
    return true;
}

bool gatherFans(InnerShape& mesh, const Array<Vertex*>& list, VertexFaceLookup& around, VertexFans& fans)
{
    if (mesh.isSymmetryOn() || !allAtTheirIndex(mesh.vertices, list) || !endsNumbered(mesh.faces)
        || !endsNumbered(mesh.edges) || !endsNumbered(mesh.vertices))
        return false;
    const int listed = takeFreshMarks();
    Array<Vertex*> doomed(list.count);
    for (Vertex* vertex : list) {
        if (vertex->number != listed) {
            vertex->number = listed;
            doomed.append(vertex);
        }
    }
    const int fanned = takeFreshMarks();
    for (Vertex* vertex : doomed)
        if (!gatherFan(mesh, vertex, around, fanned, fans))
            return false;
    return true;
}

// Each fan merges into one face through its ring, its vertex and spokes
// going: what the pass over the whole mesh leaves, at the cost of the fans.
void deleteFansInPlace(InnerShape& mesh, VertexFans& fans, DroppedElements* dropped)
{
    Array<Edge*> unmerged;
    Array<Edge*> removed;
    Array<Face*> absorbed;
    // A closed fan leaves no spoke unmerged, and every spoke goes.
    mesh.mergeFacesAcrossEdges(fans.spokes, unmerged, removed, absorbed);
    const int gone = takeFreshMarks();
    for (Face* face : absorbed)
        face->number = gone;
    for (Face* face : fans.faces) {
        if (face->number == gone)
            continue;
        for (const FaceCorner& corner : face->corners) {
            removeMarkedFaces(corner.vertex->faces, gone);
            corner.edge->setFlag(kBorder, corner.edge->faces.count < 2);
        }
    }
    sortByIndex(absorbed);
    sortByIndex(fans.spokes);
    sortByIndex(fans.vertices);
    takeOutInOrder(mesh.faces, absorbed);
    takeOutInOrder(mesh.edges, fans.spokes);
    takeOutInOrder(mesh.vertices, fans.vertices);
    for (Face* face : absorbed)
        dropElement(face, dropped);
    for (Edge* edge : fans.spokes)
        dropElement(edge, dropped);
    for (Vertex* vertex : fans.vertices)
        dropElement(vertex, dropped);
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

bool InnerShape::canDeleteVerticesInPlace(const Array<Vertex*>& list, VertexFaceLookup& around, Array<Face*>& fanFaces)
{
    VertexFans fans;
    if (!gatherFans(*this, list, around, fans))
        return false;
    fanFaces.appendAll(fans.faces);
    return true;
}

void InnerShape::deleteVertices(const Array<Vertex*>& list, DroppedElements* dropped, VertexFaceLookup* facesAround)
{
    markChanged();
    VertexFans fans;
    if (facesAround && gatherFans(*this, list, *facesAround, fans)) {
        deleteFansInPlace(*this, fans, dropped);
        return;
    }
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
