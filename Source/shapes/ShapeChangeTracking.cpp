// Partial normal updates: the faces around moved vertices, and their
// children on the shown levels, instead of the whole shape.
#include "shapes/Shape.h"

#include "core/Edge.h"
#include "core/EditRegion.h"
#include "shapes/PatchClassification.h"

#include <algorithm>

namespace {

bool hasMovedCorner(const Face* face)
{
    for (const FaceCorner& corner : face->corners)
        if (corner.vertex->hasFlag(kChanged))
            return true;
    return false;
}

// Whether a marked vertex has no face or ends an edge without faces: the
// level vertices it feeds lie on no child face. Corners of faces carry the
// cornered mark; no element index is read, which an edit may have left stale.
bool hasLooseMovedVertex(const InnerShape& mesh, int cornered)
{
    for (const Edge* edge : mesh.edges)
        if (edge->faces.count == 0 && (edge->vertex1->hasFlag(kChanged) || edge->vertex2->hasFlag(kChanged)))
            return true;
    for (const Vertex* vertex : mesh.vertices)
        if (vertex->hasFlag(kChanged) && vertex->number != cornered)
            return true;
    return false;
}

} // namespace

// The ring of faces around the moved ones is taken too: vertex normals on
// the border of the moved region sum faces on both sides of it.
void Shape::collectChangedFaces()
{
    everyFaceChanged = false;
    if (tracksMovedVertices()) {
        collectAroundMovedVertices();
        return;
    }
    // The marks found here and those set below are listed nowhere.
    movedStamp = -1;
    if (isSymmetryOn())
        for (Vertex* vertex : vertices)
            if (vertex->hasFlag(kChanged) && vertex->mirrorPartner)
                vertex->mirrorPartner->setFlag(kChanged);
    changedFaces.clear();
    const int listed = takeFreshMarks(2);
    const int cornered = listed + 1;
    for (Face* face : faces) {
        for (const FaceCorner& corner : face->corners)
            corner.vertex->number = cornered;
        if (hasMovedCorner(face)) {
            face->number = listed;
            changedFaces.append(face);
        }
    }
    // Before the ring's vertices are marked too: only moved vertices count.
    const bool looseMoved = hasLooseMovedVertex(*this, cornered);
    const int moved = changedFaces.count;
    for (int i = 0; i < moved; ++i)
        changedFaces[i]->markVerticesChanged();
    for (Face* face : faces) {
        if (face->number != listed && hasMovedCorner(face)) {
            face->number = listed;
            changedFaces.append(face);
        }
    }
    if (looseMoved)
        markEveryFaceChanged();
}

void Shape::markMoved(Vertex* vertex)
{
    if (!listsEveryMark()) {
        movedVertices.resize(0);
        movedStamp = changeCounter;
    }
    if (vertex->hasFlag(kChanged))
        return;
    vertex->setFlag(kChanged);
    movedVertices.append(vertex);
}

void Shape::clearMovedMarks()
{
    if (listsEveryMark())
        for (Vertex* vertex : movedVertices)
            vertex->clearFlag(kChanged);
    else
        InnerShape::clearMovedMarks();
    movedVertices.resize(0);
    movedStamp = changeCounter;
}

// A topology edit may have recycled listed vertices, or brought in marked
// ones: their marks are then cleared by a whole pass instead.
bool Shape::listsEveryMark() const
{
    return movedStamp == changeCounter;
}

// Marks set directly, without markMoved, are found by the pass over every face.
bool Shape::tracksMovedVertices() const
{
    return !movedVertices.isEmpty() && listsEveryMark();
}

// The same faces, in the same order, as the pass over every base face finds
// when the listed vertices carry the only marks.
void Shape::collectAroundMovedVertices()
{
    ensureVertexFaces();
    if (isSymmetryOn()) {
        const int marked = movedVertices.count;
        for (int i = 0; i < marked; ++i) {
            Vertex* partner = movedVertices[i]->mirrorPartner;
            if (partner && !partner->hasFlag(kChanged)) {
                partner->setFlag(kChanged);
                movedVertices.append(partner);
            }
        }
    }
    changedFaces.clear();
    int listed = takeFreshMarks();
    if (!appendFacesAround(0, listed)) {
        // Another pass numbered the base its own way since the runs were
        // made: making them again numbers it back.
        buildVertexFaces();
        changedFaces.clear();
        listed = takeFreshMarks();
        appendFacesAround(0, listed);
    }
    for (const Vertex* vertex : movedVertices) {
        if (isLooseVertex(vertex)) {
            markEveryFaceChanged();
            return;
        }
    }
    const int moved = changedFaces.count;
    const int firstRingVertex = movedVertices.count;
    for (int i = 0; i < moved; ++i) {
        Face* face = changedFaces[i];
        auto record = [this](const Array<FaceCorner>& corners) {
            for (const FaceCorner& corner : corners)
                if (!corner.vertex->hasFlag(kChanged))
                    movedVertices.append(corner.vertex);
        };
        record(face->corners);
        for (const Face& hole : face->holes)
            record(hole.corners);
        face->markVerticesChanged();
    }
    if (!appendFacesAround(firstRingVertex, listed)) {
        buildVertexFaces();
        markEveryFaceChanged();
    }
}

// Appends, in base order, every face not yet listed around movedVertices
// from firstVertex on. False when a vertex stands off its index and is no
// foreign corner: the base was numbered anew, and faces may be missing.
bool Shape::appendFacesAround(int firstVertex, int mark)
{
    const int first = changedFaces.count;
    for (int i = firstVertex; i < movedVertices.count; ++i) {
        if (!isListed(vertices, movedVertices[i])) {
            if (isForeignCorner(movedVertices[i]))
                continue;
            return false;
        }
        const int at = movedVertices[i]->index;
        Face* const* run = vertexFaces.run(at);
        for (int k = 0; k < vertexFaces.count[at]; ++k) {
            Face* face = run[k];
            if (face->number != mark) {
                face->number = mark;
                changedFaces.append(face);
            }
        }
    }
    std::sort(changedFaces.items + first, changedFaces.items + changedFaces.count,
        [](const Face* a, const Face* b) { return a->index < b->index; });
    return true;
}

bool Shape::isForeignCorner(const Vertex* vertex) const
{
    const Array<const Vertex*>& foreign = vertexFaces.foreignCorners;
    return std::binary_search(foreign.begin(), foreign.end(), vertex);
}

// Faces and vertices are numbered here, edges are not: the lookup reads
// no edge index. Answers whether a vertex carries the moved mark.
bool Shape::buildVertexFaces()
{
    Array<int>& first = vertexFaces.first;
    Array<int>& count = vertexFaces.count;
    // Room for the vertices edits append, which patches take in: growing
    // would copy every entry.
    const int room = vertices.count + vertices.count / 8 + 16;
    first.reserve(room);
    first.resize(vertices.count);
    count.reserve(room);
    count.resize(vertices.count);
    vertexFaces.owner.reserve(room);
    vertexFaces.owner.resize(0);
    vertexFaces.owner.appendAll(vertices);
    bool marked = false;
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* vertex = vertices[i];
        vertex->index = i;
        marked = marked || vertex->hasFlag(kChanged);
        count[i] = 0;
    }
    // A damaged file may leave a corner on a vertex the base does not hold:
    // no drag of the base reaches it.
    auto held = [this](const FaceCorner& corner) { return isListed(vertices, corner.vertex); };
    Array<const Vertex*>& foreign = vertexFaces.foreignCorners;
    foreign.resize(0);
    for (int f = 0; f < faces.count; ++f) {
        Face* face = faces[f];
        face->index = f;
        for (const FaceCorner& corner : face->corners) {
            if (held(corner))
                ++count[corner.vertex->index];
            else
                foreign.append(corner.vertex);
        }
    }
    std::sort(foreign.begin(), foreign.end());
    foreign.resize(int(std::unique(foreign.begin(), foreign.end()) - foreign.begin()));
    int entries = 0;
    for (int i = 0; i < vertices.count; ++i) {
        first[i] = entries;
        entries += count[i];
    }
    vertexFaces.faces.reserve(entries);
    vertexFaces.faces.resize(entries);
    vertexFaces.patchedFaces.clear();
    vertexFaces.unused = 0;
    Array<int> filled(first);
    for (Face* face : faces)
        for (const FaceCorner& corner : face->corners)
            if (held(corner))
                vertexFaces.faces[filled[corner.vertex->index]++] = face;
    Array<char>& loose = vertexFaces.loose;
    loose.reserve(room);
    loose.resize(vertices.count);
    for (int i = 0; i < vertices.count; ++i)
        loose[i] = count[i] == 0;
    for (const Edge* edge : edges) {
        if (edge->faces.count > 0)
            continue;
        for (const Vertex* end : { edge->vertex1, edge->vertex2 })
            if (loose.isValidIndex(end->index))
                loose[end->index] = 1;
    }
    vertexFaces.stamp = changeCounter;
    return marked;
}

bool Shape::hasCurrentVertexFaces() const
{
    return vertexFaces.stamp == changeCounter && vertexFaces.first.count == vertices.count;
}

void Shape::ensureVertexFaces()
{
    if (!hasCurrentVertexFaces() && !buildVertexFaces())
        listNoMarks();
}

// A base found without marks lists every mark (none), so that the next
// clear passes over nothing.
void Shape::listNoMarks()
{
    movedVertices.resize(0);
    movedStamp = changeCounter;
}

// The edit's promise (EditRegion.h) bounds what changed: only the centres
// gained or lost faces, every face that gained a corner is one it made or
// reshaped (in the region), and the vertices it kept hold their indices
// or moved down in order past those it took out. The last is checked where
// it can fail, the rest is taken on trust as the normals' update takes it. A centre's faces are those it kept and those of
// the region at it; it stays loose where it was, and becomes so without
// faces or at an edge without faces the edit appended.
void Shape::patchLookupsAround(const EditRegion& region, int changeCountAtOpening, int edgeCountAtOpening)
{
    VertexFaces& lookup = vertexFaces;
    if (lookup.stamp != changeCountAtOpening || lookup.owner.count != lookup.first.count)
        return;
    int kept = std::min(lookup.owner.count, vertices.count);
    if (kept > 0 && vertices[kept - 1] != lookup.owner[kept - 1])
        kept = closeOverVerticesTakenOut();
    if (kept < 0 || !keptVerticesHoldTheirIndices(region, kept))
        return;
    lookup.first.resize(vertices.count);
    lookup.count.resize(vertices.count);
    lookup.loose.resize(vertices.count);
    lookup.owner.resize(vertices.count);
    for (int i = kept; i < vertices.count; ++i) {
        lookup.first[i] = 0;
        lookup.count[i] = 0;
        lookup.loose[i] = 1;
        lookup.owner[i] = vertices[i];
        vertices[i]->index = i;
    }
    const Array<Vertex*>& centres = region.vertices();
    const int centreMark = takeFreshMarks(2);
    const int regionFace = centreMark + 1;
    for (int c = 0; c < centres.count; ++c) {
        centres[c]->number = centreMark;
        centres[c]->key = c;
    }
    for (Face* face : region.faces())
        face->number = regionFace;
    // A run holds a face once per corner at its vertex, as a build lists
    // it: the faces outside the region keep their entries, those of the
    // region are listed again by their corners.
    Array<Array<Face*>> runs(centres.count);
    runs.resize(centres.count);
    for (int c = 0; c < centres.count; ++c) {
        const int at = centres[c]->index;
        if (at >= kept)
            continue;
        Face* const* run = lookup.run(at);
        for (int k = 0; k < lookup.count[at]; ++k) {
            Face* face = run[k];
            if (isListed(faces, face) && face->number != regionFace)
                runs[c].append(face);
        }
    }
    for (Face* face : region.faces())
        for (const FaceCorner& corner : face->corners)
            if (corner.vertex->number == centreMark)
                runs[corner.vertex->key].append(face);
    for (int c = 0; c < centres.count; ++c) {
        Array<Face*>& run = runs[c];
        std::stable_sort(run.begin(), run.end(), [](const Face* a, const Face* b) { return a->index < b->index; });
        const int at = centres[c]->index;
        lookup.unused += lookup.count[at];
        lookup.first[at] = -lookup.patchedFaces.count - 1;
        lookup.count[at] = run.count;
        lookup.patchedFaces.appendAll(run);
        lookup.loose[at] = run.isEmpty() || (at < kept && lookup.loose[at]);
    }
    for (int i = std::min(edgeCountAtOpening, edges.count); i < edges.count; ++i) {
        const Edge* edge = edges[i];
        if (edge->faces.count > 0)
            continue;
        for (const Vertex* end : { edge->vertex1, edge->vertex2 })
            if (isListed(vertices, end))
                lookup.loose[end->index] = 1;
    }
    // Runs given up pile up: past half the entries, the next drag builds
    // the lookup anew.
    if (lookup.unused * 2 <= lookup.faces.count + lookup.patchedFaces.count)
        lookup.stamp = changeCounter;
    listMarksAround(region, changeCountAtOpening, kept);
}

// An edit that took vertices out moved the survivors after them down in
// order (its promise): their entries move down with them, and those of
// the vertices taken out go. Past each vertex taken out, every survivor
// stands one place further down than its entry, so each is found by a
// binary search. Answers how many vertices the lookup holds then, or -1,
// changing nothing, where an entry the search lands on is of a vertex
// still in the mesh.
int Shape::closeOverVerticesTakenOut()
{
    VertexFaces& lookup = vertexFaces;
    const int before = lookup.owner.count;
    auto inPlace = [&](int entry, int shift) {
        const int at = entry - shift;
        return at < vertices.count && vertices[at] == lookup.owner[entry];
    };
    Array<int> gone;
    for (int from = 0; from < before && !inPlace(before - 1, gone.count);) {
        int low = from;
        int high = before - 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (inPlace(middle, gone.count))
                low = middle + 1;
            else
                high = middle;
        }
        if (isListed(vertices, lookup.owner[low]))
            return -1;
        gone.append(low);
        from = low + 1;
    }
    for (int k = 0; k < gone.count; ++k) {
        lookup.unused += lookup.count[gone[k]];
        const int from = gone[k] + 1;
        const int to = k + 1 < gone.count ? gone[k + 1] : before;
        const int at = gone[k] - k;
        std::copy(lookup.first.items + from, lookup.first.items + to, lookup.first.items + at);
        std::copy(lookup.count.items + from, lookup.count.items + to, lookup.count.items + at);
        std::copy(lookup.loose.items + from, lookup.loose.items + to, lookup.loose.items + at);
        std::copy(lookup.owner.items + from, lookup.owner.items + to, lookup.owner.items + at);
    }
    const int kept = before - gone.count;
    lookup.first.resize(kept);
    lookup.count.resize(kept);
    lookup.loose.resize(kept);
    lookup.owner.resize(kept);
    return kept;
}

// Kept in order with those the edit made after them (its promise), the
// vertices it kept hold their indices unless it took one out, which moves
// the last survivor down; the region's own vertices are checked as well.
bool Shape::keptVerticesHoldTheirIndices(const EditRegion& region, int kept) const
{
    if (kept > 0 && vertices[kept - 1] != vertexFaces.owner[kept - 1])
        return false;
    for (const Vertex* centre : region.vertices())
        if (!isListed(vertices, centre) || (centre->index < kept && vertexFaces.owner[centre->index] != centre))
            return false;
    return true;
}

// With every mark listed when the edit opened, a mark now lies only on a
// listed vertex the edit kept or on one it reached or made: listing those
// keeps the next clear from passing over the whole base.
void Shape::listMarksAround(const EditRegion& region, int changeCountAtOpening, int kept)
{
    if (movedStamp != changeCountAtOpening)
        return;
    const int listed = takeFreshMarks();
    int held = 0;
    for (Vertex* vertex : movedVertices) {
        if (isListed(vertices, vertex)) {
            vertex->number = listed;
            movedVertices[held++] = vertex;
        }
    }
    movedVertices.resize(held);
    auto list = [&](Vertex* vertex) {
        if (vertex->hasFlag(kChanged) && vertex->number != listed) {
            vertex->number = listed;
            movedVertices.append(vertex);
        }
    };
    for (Vertex* centre : region.vertices())
        list(centre);
    for (int i = kept; i < vertices.count; ++i)
        list(vertices[i]);
    movedStamp = changeCounter;
}

// The first whole normal update of a new mesh passes over it anyway, and
// also builds what a drag's first step reads, so that the first drag on a
// new mesh costs what it moves. After a topology edit the lookup is patched
// round the region the edit named, or else left for the drag that reads it:
// building it there would make every one-face edit of a big mesh cost a
// pass over the whole base.
void Shape::readyForLocalUpdates()
{
    if (vertexFaces.stamp == -1 && !buildVertexFaces())
        listNoMarks();
}

bool Shape::isLooseVertex(const Vertex* vertex) const
{
    const int at = vertex->index;
    return vertexFaces.loose.isValidIndex(at) && vertices[at] == vertex && vertexFaces.loose[at];
}

// Refreshing the children of faces misses the level vertices of loose base
// vertices, which therefore make every face count as changed too.
void Shape::markEveryFaceChanged()
{
    changedFaces.resize(0);
    everyFaceChanged = true;
}

void Shape::updateAfterPaint(const Array<int>& slots, const Array<Face*>& baseFaces)
{
    if (currentLevel() == 0) {
        clearMovedMarks();
        for (int slot : slots)
            markMoved(vertices[slot]);
        collectChangedFaces();
        updateChangedNormals(true, true, -1);
        clearMovedMarks();
        return;
    }
    // The base did not move: only the shown level's normals follow.
    LevelChange change;
    change.faces = &baseFaces;
    change.normals = true;
    change.mode = effectiveShadingMode();
    levels.follow(change);
}

void Shape::updateChangedNormals(bool normals, bool positions, int mode)
{
    if (everyFaceChanged)
        renewEveryFace(normals, positions, mode == -1 ? effectiveShadingMode() : mode);
    else
        updateFaceListNormals(changedFaces, normals, positions, mode);
}

void Shape::renewEveryFace(bool normals, bool positions, int mode)
{
    if (normals)
        InnerShape::renewNormals(mode);
    followBaseNormals(normals, positions, mode);
}

// Nothing listed moved nothing: a record whose vertices all lie outside the
// shape (a manipulator's frame) must not cost a pass over a big mesh.
void Shape::updateFaceListNormals(const Array<Face*>& list, bool normals, bool positions, int mode)
{
    if (list.isEmpty())
        return;
    if (mode == -1)
        mode = effectiveShadingMode();
    if (list.count == faces.count) {
        renewEveryFace(normals, positions, mode);
        return;
    }
    InnerShape::updateFaceNormals(list, normals, false, mode);
    LevelChange change;
    change.faces = &list;
    change.positions = positions;
    change.normals = normals;
    change.mode = mode;
    levels.follow(change);
}

void Shape::updatePatchedNormals(const Array<Face*>& list, bool fansWalkable)
{
    if (list.isEmpty())
        return;
    if (list.count == faces.count) {
        renewAfterPatch();
        return;
    }
    LevelChange change;
    change.faces = &list;
    change.positions = true;
    change.normals = true;
    change.mode = effectiveShadingMode();
    change.patched = true;
    change.fansWalkable = fansWalkable;
    InnerShape::updateFaceNormals(list, true, false, change.mode);
    levels.follow(change);
}

void Shape::renewAfterPatch()
{
    LevelChange change;
    change.positions = true;
    change.normals = true;
    change.mode = effectiveShadingMode();
    change.patched = true;
    InnerShape::renewNormals(change.mode);
    levels.follow(change);
}

void Shape::putLevelSlotsInCreationOrder()
{
    if (!levels.slotsInCreationOrder())
        rebuildLevels();
}
