// Classifying a base edit against the snapshot the levels follow, and the
// checks that tell whether a local patch can follow it.
#include "shapes/PatchClassification.h"

#include "core/InnerShape.h"
#include "shapes/FaceFans.h"
#include "shapes/FaceSnapshot.h"
#include "shapes/VertexFaceRuns.h"

#include <algorithm>
#include <cstring>

namespace {

// The corners of the listed faces that other faces use, read from the faces
// at each corner; false when the classification cannot tell them.
bool collectSharedCornersAround(
    const PatchClassification& around, const Array<Face*>& faces, Array<Vertex*>& sharedCorners)
{
    Array<const Face*> listed;
    for (const Face* face : faces)
        listed.append(face);
    std::sort(listed.begin(), listed.end());
    const int seen = takeFreshMarks();
    Array<Face*> found;
    for (const Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == seen)
                continue;
            corner.vertex->number = seen;
            found.resize(0);
            if (!around.appendFacesAt(corner.vertex, found))
                return false;
            for (const Face* other : found) {
                if (!std::binary_search(listed.begin(), listed.end(), other)) {
                    sharedCorners.append(corner.vertex);
                    break;
                }
            }
        }
    }
    return true;
}

void collectSharedCorners(const InnerShape& base, const Array<Face*>& faces, Array<Vertex*>& sharedCorners)
{
    const int inList = takeFreshMarks(2);
    const int found = inList + 1;
    for (Face* face : faces) {
        if (isListed(base.faces, face))
            face->number = inList;
        for (const FaceCorner& corner : face->corners)
            corner.vertex->number = inList;
    }
    for (const Face* face : base.faces) {
        if (face->number == inList)
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number != inList)
                continue;
            corner.vertex->number = found;
            sharedCorners.append(corner.vertex);
        }
    }
}

} // namespace

void collectRegionRim(const InnerShape& base, const Array<Face*>& faces, Array<Edge*>& rimEdges,
    Array<Vertex*>& sharedCorners, const PatchClassification* around)
{
    if (!around || !collectSharedCornersAround(*around, faces, sharedCorners)) {
        sharedCorners.resize(0);
        collectSharedCorners(base, faces, sharedCorners);
    }
    const int counted = takeFreshMarks();
    Array<Edge*> cornerEdges;
    for (const Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            if (edge->key != counted) {
                edge->key = counted;
                edge->number = 0;
                cornerEdges.append(edge);
            }
            ++edge->number;
        }
    }
    for (Edge* edge : cornerEdges)
        if (edge->number < edge->faces.count)
            rimEdges.append(edge);
}

PatchClassification::PatchClassification(InnerShape& base, const FaceSnapshot& snapshot, const PatchBaseOrder& order,
    const Array<Face*>* mayDiffer, const VertexFaceRuns* facesBefore)
    : base(base)
    , snapshot(snapshot)
    , order(order)
    , mayDiffer(mayDiffer)
    , facesBefore(facesBefore)
    , edgesKeptSlots(keptSlots(order.edges, base.edges))
    , verticesKeptSlots(keptSlots(order.vertices, base.vertices))
{
    // Where the slots were kept, whether an element is listed is read from
    // its index: the elements the edit appended past them may not have one yet.
    if (edgesKeptSlots)
        numberFrom(base.edges, order.edges.count);
    if (verticesKeptSlots)
        numberFrom(base.vertices, order.vertices.count);
    nothingLoose = nothingWasLoose();
}

template <class Element>
bool PatchClassification::keptSlots(const Array<Element*>& before, const Array<Element*>& now)
{
    const int kept = std::min(before.count, now.count);
    return std::equal(before.begin(), before.begin() + kept, now.begin());
}

// Reads no face: the lookup's flags, and the vertex lists compared whole
// (a plain comparison of pointers).
bool PatchClassification::nothingWasLoose() const
{
    if (!mayDiffer || !facesBefore || snapshot.mayHoldHoles())
        return false;
    const Array<Vertex*>& before = order.vertices;
    if (!verticesKeptSlots || facesBefore->owner.count != before.count || facesBefore->count.count != before.count
        || !std::equal(before.begin(), before.end(), facesBefore->owner.begin()))
        return false;
    const Array<char>& loose = facesBefore->loose;
    return loose.count == before.count && !std::memchr(loose.items, 1, size_t(loose.count));
}

bool PatchClassification::run()
{
    classifyFaces();
    if (!everyEdgeHasAFace() || !patchInputIsSound() || !holesStayApart() || !verticesKeepTheirFaces())
        return false;
    collectAffected();
    return collectSeamEdges() && looseElementsStayLoose() && sharedCornersEndSeams();
}

bool PatchClassification::changesMostFaces() const
{
    const int unchangedEntries = snapshot.count() - removedEntries.count;
    return changed.count + removedEntries.count > 2 * unchangedEntries;
}

bool PatchClassification::isLiveVertex(const Vertex* vertex) const
{
    return vertex && base.vertices.isValidIndex(slotOf(vertex)) && base.vertices[slotOf(vertex)] == vertex;
}

void PatchClassification::countCorners(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        if (isLiveVertex(corner.vertex))
            ++cornerUses[slotOf(corner.vertex)];
    if (face.holes.count > 0)
        facesWithHoles.append(&face);
}

void PatchClassification::touchCorners(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        if (isLiveVertex(corner.vertex))
            corner.vertex->number = touched;
}

void PatchClassification::touchCorners(int entry)
{
    for (const SeenCorner& corner : snapshot.corners(entry))
        if (isLiveVertex(corner.vertex))
            corner.vertex->number = touched;
}

// Unchanged faces, changed and new faces (the changed list), and the
// snapshot entries whose children leave the levels (changed and
// deleted). Touched vertices are the corners of changed, new and deleted
// faces, the corners a changed face had before included: the faces that
// still use such a corner hold stencils that read the old children.
void PatchClassification::classifyFaces()
{
    for (int k = 0; k < snapshot.count(); ++k)
        snapshot.face(k)->key = k;
    // Where nothing was loose, the vertices the base kept stand at their
    // indices, and those it made carry theirs.
    if (!nothingLoose)
        for (int i = 0; i < base.vertices.count; ++i)
            base.vertices[i]->key = i;
    touched = takeFreshMarks(4);
    unchangedFace = touched + 1;
    changedFace = touched + 2;
    // Each face of the region until the pass below gives it its class.
    const int toCompare = touched + 3;

    entryState.growTo(size_t(snapshot.count()));
    entryOfFace.reserveUninitialized(base.faces.count);
    entryOfFace.resize(base.faces.count);
    if (mayDiffer)
        for (Face* face : *mayDiffer)
            if (isListed(base.faces, face))
                face->number = toCompare;
    // Counted from zero below, or written whole by countCornersAroundRegion.
    if (nothingLoose)
        cornerUses.reserveUninitialized(base.vertices.count);
    else
        cornerUses.reserve(base.vertices.count);
    cornerUses.resize(base.vertices.count);
    Array<Face*> added;
    int latestEntry = -1;
    for (int f = 0; f < base.faces.count; ++f) {
        Face* face = base.faces[f];
        if (!nothingLoose)
            countCorners(*face);
        const int k = face->key;
        if (snapshot.isValidIndex(k) && snapshot.face(k) == face) {
            entryState[size_t(k)] = kEntryKept;
            entryOfFace[f] = k;
            // Refinement sums a vertex's faces in face order: a face now
            // listed after one that used to follow it sums elsewhere.
            const bool keptItsPlace = k > latestEntry;
            latestEntry = std::max(latestEntry, k);
            const bool compare = !mayDiffer || face->number == toCompare;
            if (keptItsPlace && (!compare || snapshot.sameLoops(k, *face))) {
                face->number = unchangedFace;
                if (compare && !snapshot.sameTexture(k, *face))
                    retextured.append(face);
                continue;
            }
            face->number = changedFace;
            entryState[size_t(k)] = kEntryChanged;
            changed.append(face);
            removedEntries.append(k);
            touchCorners(*face);
            touchCorners(k);
            continue;
        }
        entryOfFace[f] = -1;
        face->number = changedFace;
        added.append(face);
        touchCorners(*face);
    }
    for (Face* face : added)
        changed.append(face);
    for (int k = 0; k < snapshot.count(); ++k) {
        if (entryState[size_t(k)] != kEntryGone)
            continue;
        removedEntries.append(k);
        touchCorners(k);
    }
    if (nothingLoose) {
        countCornersAroundRegion();
        for (Face* face : changed)
            for (const FaceCorner& corner : face->corners)
                changedFacesAt[corner.vertex].append(face);
    }
}

bool PatchClassification::appendFacesAt(const Vertex* vertex, Array<Face*>& out) const
{
    if (!nothingLoose || !isListed(base.vertices, vertex))
        return false;
    const int at = vertex->index;
    if (at < facesBefore->count.count) {
        Face* const* run = facesBefore->run(at);
        for (int i = 0; i < facesBefore->count[at]; ++i) {
            Face* face = run[i];
            const int k = face->key;
            if (snapshot.isValidIndex(k) && snapshot.face(k) == face && entryState[size_t(k)] == kEntryKept)
                out.append(face);
        }
    }
    const auto made = changedFacesAt.find(vertex);
    if (made != changedFacesAt.end())
        out.appendAll(made->second);
    return true;
}

// The vertices the base kept stand where the lookup has them; those it
// made have only the corners of changed and new faces.
void PatchClassification::countCornersAroundRegion()
{
    const int kept = std::min(facesBefore->count.count, cornerUses.count);
    std::copy_n(facesBefore->count.begin(), kept, cornerUses.begin());
    std::fill(cornerUses.begin() + kept, cornerUses.end(), 0);
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            if (isLiveVertex(corner.vertex))
                --cornerUses[slotOf(corner.vertex)];
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            if (isLiveVertex(corner.vertex))
                ++cornerUses[slotOf(corner.vertex)];
}

// What refinement needs of its input: three corners or more, no holes
// (refinement ignores holes, a rebuild handles them), and corners whose
// vertices and edges are listed in the base. Faces that go must not have
// had holes either: the children of a hole's edges border none of the
// face's children, and nothing would take them away.
bool PatchClassification::patchInputIsSound() const
{
    for (int k : removedEntries)
        if (snapshot.hadHoles(k))
            return false;
    const int listed = takeFreshMarks();
    if (!edgesKeptSlots)
        for (Edge* edge : base.edges)
            edge->number = listed;
    auto isBaseEdge = [&](const Edge* edge) {
        return edgesKeptSlots ? isListed(base.edges, edge) : edge->number == listed;
    };
    for (const Face* face : changed) {
        if (face->corners.count < 3 || face->holes.count > 0)
            return false;
        for (const FaceCorner& corner : face->corners)
            if (!isLiveVertex(corner.vertex) || !corner.edge || !isBaseEdge(corner.edge))
                return false;
    }
    return true;
}

// Refinement ignores holes, so the children of an edge some face holds on
// a hole border only the children of the faces on its other side: when
// those are patched away, the children would go with them (or stay
// when they come back), while the base keeps the edge.
bool PatchClassification::holesStayApart() const
{
    if (facesWithHoles.isEmpty())
        return true;
    const int onHole = takeFreshMarks();
    for (const Face* face : facesWithHoles)
        for (const Face& hole : face->holes)
            for (const FaceCorner& corner : hole.corners)
                if (corner.edge)
                    corner.edge->number = onHole;
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            if (corner.edge->number == onHole)
                return false;
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            if (isListed(base.edges, corner.edge) && corner.edge->number == onHole)
                return false;
    return true;
}

// A vertex without faces still has a vertex point of its own after a
// rebuild; the patch only makes vertex points for corners. A vertex that
// is new, or that an edit touched, must therefore still have a face.
// classifyFaces counted the outer-loop corners at each base vertex.
bool PatchClassification::verticesKeepTheirFaces() const
{
    if (nothingLoose)
        return regionVerticesKeepFaces();
    SparseTable<char> used, mapped;
    used.growTo(size_t(base.vertices.count));
    mapped.growTo(size_t(base.vertices.count));
    for (const Face* face : facesWithHoles)
        for (const Face& hole : face->holes)
            for (const FaceCorner& corner : hole.corners)
                if (isLiveVertex(corner.vertex))
                    used[size_t(slotOf(corner.vertex))] = 1;
    for (const Vertex* vertex : order.vertices)
        if (isLiveVertex(vertex))
            mapped[size_t(slotOf(vertex))] = 1;
    for (int i = 0; i < base.vertices.count; ++i)
        if (cornerUses[i] == 0 && !used[size_t(i)] && (!mapped[size_t(i)] || base.vertices[i]->number == touched))
            return false;
    return true;
}

bool PatchClassification::regionVerticesKeepFaces() const
{
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            if (cornerUses[slotOf(corner.vertex)] == 0)
                return false;
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            if (isLiveVertex(corner.vertex) && cornerUses[slotOf(corner.vertex)] == 0)
                return false;
    for (int i = order.vertices.count; i < cornerUses.count; ++i)
        if (cornerUses[i] == 0)
            return false;
    return true;
}

// A vertex or edge on no face's outer loop still has children of its own
// on every level, which no face's children lead the patch to: they stay
// right only while their base element stays in the base on no outer
// loop, and one that joins a loop, or leaves the last, needs a rebuild.
// The base order tells which elements were on a loop. Runs once
// collectSeamEdges has left each edge's map slot in its key and the
// corners at each vertex are counted.
bool PatchClassification::looseElementsStayLoose()
{
    // Then no vertex is loose now either (regionVerticesKeepFaces), and
    // without holes an edge is loose only without faces, which
    // everyEdgeHasAFace leaves to a rebuild.
    if (nothingLoose) {
        everyEdgeOnLoop = true;
        return true;
    }
    if (order.looseEdges.count != order.edges.count || order.looseVertices.count != order.vertices.count)
        return false;
    int looseBefore = 0;
    for (char loose : order.looseEdges)
        looseBefore += loose != 0;
    for (char loose : order.looseVertices)
        looseBefore += loose != 0;

    looseVerticesNow.reserve(cornerUses.count);
    looseVerticesNow.resize(cornerUses.count);
    for (int i = 0; i < cornerUses.count; ++i)
        looseVerticesNow[i] = cornerUses[i] == 0;
    int stillLoose = 0;
    for (int j = 0; j < order.vertices.count; ++j) {
        const Vertex* vertex = order.vertices[j];
        if (!isLiveVertex(vertex))
            continue;
        const bool loose = cornerUses[slotOf(vertex)] == 0;
        if (loose != (order.looseVertices[j] != 0))
            return false;
        stillLoose += loose;
    }
    // Every vertex on no loop now must be one of those.
    if (stillLoose != std::count(cornerUses.begin(), cornerUses.end(), 0))
        return false;
    const int looseVertices = stillLoose;

    // Without holes, an edge with a face is on that face's outer loop.
    const int onLoop = takeFreshMarks();
    if (!facesWithHoles.isEmpty())
        for (const Face* face : base.faces)
            for (const FaceCorner& corner : face->corners)
                if (corner.edge)
                    corner.edge->number = onLoop;
    looseEdgesNow.reserve(base.edges.count);
    looseEdgesNow.resize(0);
    for (const Edge* edge : base.edges) {
        const bool loose = facesWithHoles.isEmpty() ? edge->faces.count == 0 : edge->number != onLoop;
        looseEdgesNow.append(loose);
        if (!order.edges.isValidIndex(edge->key) || order.edges[edge->key] != edge) {
            if (loose)
                return false;
            continue;
        }
        if (loose != (order.looseEdges[edge->key] != 0))
            return false;
        stillLoose += loose;
    }
    everyEdgeOnLoop = stillLoose == looseVertices;
    return stillLoose == looseBefore;
}

// The patch follows faces alone: an edge without faces needs a rebuild.
// Where nothing was loose and the edges kept their slots, only an edge of
// a face the edit changed or removed, or one it appended, can lack faces.
bool PatchClassification::everyEdgeHasAFace() const
{
    if (!nothingLoose || !edgesKeptSlots)
        return !base.hasEdgeWithoutFaces();
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            if (isListed(base.edges, corner.edge) && corner.edge->faces.isEmpty())
                return false;
    for (int i = order.edges.count; i < base.edges.count; ++i)
        if (base.edges[i]->faces.isEmpty())
            return false;
    return true;
}

// Two fans of faces that touch only at a base vertex stay two fans at
// its counterpart on every level, where the walk of the region's normals
// would find one. Checked for every base vertex whose counterparts that
// walk sums: the corners of the affected faces and of the faces around
// them. Runs once the base is renumbered (its order never changed, so
// each vertex's index is the slot it had when the corners were counted).
bool PatchClassification::fansAreWhole() const
{
    Array<Face*> around;
    Array<Face*> fan;
    const int seen = takeFreshMarks(2);
    const int aroundListed = seen + 1;
    auto whole = [&](Vertex* vertex, Face* from) {
        if (vertex->number == seen)
            return true;
        vertex->number = seen;
        return cornerUses.isValidIndex(vertex->index) && collectFacesAround(vertex, from, fan)
            && fan.count == cornerUses[vertex->index];
    };
    for (Face* face : affected) {
        for (const FaceCorner& corner : face->corners) {
            if (!whole(corner.vertex, face))
                return false;
            for (Face* neighbour : fan) {
                if (neighbour->number != aroundListed) {
                    neighbour->number = aroundListed;
                    around.append(neighbour);
                }
            }
        }
    }
    for (Face* face : around)
        for (const FaceCorner& corner : face->corners)
            if (!whole(corner.vertex, face))
                return false;
    return true;
}

void PatchClassification::collectAffected()
{
    affected = changed;
    if (nothingLoose) {
        collectAffectedAround();
        return;
    }
    for (int i = 0; i < base.faces.count; ++i) {
        Face* face = base.faces[i];
        if (face->number != unchangedFace)
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == touched) {
                affected.append(face);
                keptNeighbourEntries.append(entryOfFace[i]);
                break;
            }
        }
    }
}

// The unchanged faces at the touched corners, from the faces at each: an
// unchanged face kept its place, so its entry gives its base order.
void PatchClassification::collectAffectedAround()
{
    Array<Face*> around;
    auto gather = [&](const Vertex* vertex) {
        if (vertex->number == touched)
            appendFacesAt(vertex, around);
    };
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            gather(corner.vertex);
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            if (isLiveVertex(corner.vertex))
                gather(corner.vertex);
    // A new face's key is no entry: pointers break ties, so that copies
    // of one face stand together.
    std::sort(around.begin(), around.end(),
        [](const Face* a, const Face* b) { return a->key != b->key ? a->key < b->key : a < b; });
    for (int i = 0; i < around.count; ++i) {
        Face* face = around[i];
        if (face->number != unchangedFace || (i > 0 && around[i - 1] == face))
            continue;
        affected.append(face);
        keptNeighbourEntries.append(face->key);
    }
}

// Base edges between an unchanged face and a changed or new one, with
// their slots in the maps the levels were built with.
bool PatchClassification::collectSeamEdges()
{
    const int seen = takeFreshMarks();
    for (const Face* face : changed) {
        for (const FaceCorner& corner : face->corners) {
            Edge* edge = corner.edge;
            if (edge->number == seen)
                continue;
            edge->number = seen;
            for (const Face* neighbour : edge->faces) {
                if (neighbour->number == unchangedFace) {
                    seamEdges.append(edge);
                    break;
                }
            }
        }
    }
    // The full check of loose elements reads each edge's slot from its key.
    const bool slotAtIndex = edgesKeptSlots && nothingLoose;
    if (!slotAtIndex)
        for (int j = 0; j < order.edges.count; ++j)
            order.edges[j]->key = j;
    for (const Edge* edge : seamEdges) {
        const int slot = slotAtIndex ? edge->index : edge->key;
        if (!order.edges.isValidIndex(slot) || order.edges[slot] != edge)
            return false;
        seamSlots.append(slot);
    }
    return true;
}

// The region's smooth rules can move a level's rim vertices from level
// 2 on, and the level above reads those from outside the region: from
// the third level each one takes a further ring of faces to refresh.
void PatchClassification::collectRefreshedFaces(int top)
{
    Array<Face*>& faces = refreshed;
    faces = affected;
    for (int level = 2; level <= top; ++level) {
        const int inList = takeFreshMarks(2);
        const int cornerMark = inList + 1;
        for (Face* face : faces) {
            face->number = inList;
            for (const FaceCorner& corner : face->corners)
                corner.vertex->number = cornerMark;
        }
        for (Face* face : base.faces) {
            if (face->number == inList)
                continue;
            for (const FaceCorner& corner : face->corners) {
                if (corner.vertex->number == cornerMark) {
                    face->number = inList;
                    faces.append(face);
                    break;
                }
            }
        }
    }
}

// A level keeps one vertex point per base vertex. The patch finds the
// existing one of a corner it shares with unchanged faces through the
// children of a seam edge that ends there; where changed and unchanged
// faces meet at the vertex alone there is none to follow, and only a
// rebuild keeps the point single.
bool PatchClassification::sharedCornersEndSeams() const
{
    const int inPatch = takeFreshMarks(3);
    const int shared = inPatch + 1;
    const int seamEnd = inPatch + 2;
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            corner.vertex->number = inPatch;
    Array<const Vertex*> sharedCorners;
    for (int i = changed.count; i < affected.count; ++i) {
        for (const FaceCorner& corner : affected[i]->corners) {
            if (corner.vertex->number != inPatch)
                continue;
            corner.vertex->number = shared;
            sharedCorners.append(corner.vertex);
        }
    }
    for (const Edge* edge : seamEdges) {
        edge->vertex1->number = seamEnd;
        edge->vertex2->number = seamEnd;
    }
    for (const Vertex* corner : sharedCorners)
        if (corner->number != seamEnd)
            return false;
    return true;
}

// Border bits of the base as refinement would set them: the patch rules
// read them, and the edit may have opened or closed borders.
void PatchClassification::rederiveBaseBorders()
{
    if (nothingLoose) {
        rederiveBordersAround();
        return;
    }
    for (Vertex* vertex : base.vertices)
        vertex->clearFlag(kBorder);
    for (Edge* edge : base.edges) {
        const bool border = edge->faces.count < 2;
        edge->setFlag(kBorder, border);
        if (border) {
            edge->vertex1->setFlag(kBorder);
            edge->vertex2->setFlag(kBorder);
        }
    }
}

// Only the edges of changed, new and removed faces gained or lost faces.
// Every edge at a vertex is then the edge of a face at it, before or
// after a corner there.
void PatchClassification::rederiveBordersAround()
{
    const int reached = takeFreshMarks();
    Array<Vertex*> ends;
    auto rederive = [&](Edge* edge) {
        if (!isListed(base.edges, edge) || edge->number == reached)
            return;
        edge->number = reached;
        edge->setFlag(kBorder, edge->faces.count < 2);
        for (Vertex* end : { edge->vertex1, edge->vertex2 }) {
            if (end->number != reached) {
                end->number = reached;
                ends.append(end);
            }
        }
    };
    for (const Face* face : changed)
        for (const FaceCorner& corner : face->corners)
            rederive(corner.edge);
    for (int k : removedEntries)
        for (const SeenCorner& corner : snapshot.corners(k))
            rederive(corner.edge);
    Array<Face*> around;
    for (Vertex* vertex : ends) {
        around.resize(0);
        appendFacesAt(vertex, around);
        bool border = false;
        for (const Face* face : around) {
            const int n = face->corners.count;
            for (int i = 0; i < n && !border; ++i)
                if (face->corners[i].vertex == vertex)
                    border = face->corners[i].edge->faces.count < 2 || face->corners[(i + n - 1) % n].edge->faces.count < 2;
        }
        vertex->setFlag(kBorder, border);
    }
}
