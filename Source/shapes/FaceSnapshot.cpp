// Taking, following and comparing the packed copies of the base faces.
#include "shapes/FaceSnapshot.h"

#include "core/Face.h"
#include "shapes/EntryMoves.h"
#include "shapes/ScratchBuffer.h"

#include <algorithm>
#include <cstdint>

// The two pointers look straight into the shared list, so the view holds only until take, follow
// or clear changes that list.
SeenCorners FaceSnapshot::corners(int k) const
{
    const Entry& entry = entries[k];
    return SeenCorners { seenCorners.items + entry.first, seenCorners.items + entry.first + entry.outer };
}

bool FaceSnapshot::sameLoops(int k, const Face& face) const
{
    const Entry& entry = entries[k];
    const int holes = entry.holeSizes < 0 ? 0 : holeSizes[entry.holeSizes];
    // The outer size is compared before any corner, and each hole's size before its loop below, so
    // the walk stays inside the entry's own range.
    if (face.corners.count != entry.outer || face.holes.count != holes)
        return false;
    const SeenCorner* seen = seenCorners.items + entry.first;
    // seen is captured by reference and moves on from call to call: the holes' corners lie right
    // behind the outer loop's, in hole order, so each call starts where the last one ended.
    auto sameLoop = [&seen](const Face& loop) {
        for (const FaceCorner& corner : loop.corners) {
            if (corner.vertex != seen->vertex || corner.edge != seen->edge)
                return false;
            ++seen;
        }
        return true;
    };
    if (!sameLoop(face))
        return false;
    for (int h = 0; h < holes; ++h)
        if (face.holes[h].corners.count != holeSizes[entry.holeSizes + 1 + h] || !sameLoop(face.holes[h]))
            return false;
    return true;
}

bool FaceSnapshot::sameTexture(int k, const Face& face) const
{
    const Entry& entry = entries[k];
    if (face.material != entry.material || face.corners.count != entry.outer)
        return false;
    const SeenCorner* seen = seenCorners.items + entry.first;
    for (const FaceCorner& corner : face.corners) {
        if (corner.u != seen->u || corner.v != seen->v || corner.w != seen->w)
            return false;
        ++seen;
    }
    return true;
}

void FaceSnapshot::appendCornerVertices(int k, Array<Vertex*>& out) const
{
    for (const SeenCorner& corner : corners(k))
        out.append(corner.vertex);
}

template <class T> void FaceSnapshot::makeRoom(Array<T>& list, int n)
{
    // With 800 corners filling a capacity of 800, one more reserves 900, while 200 more reserve
    // 1000. A negative n, as when follow gets fewer faces than entries, changes nothing.
    if (list.count + n > list.capacity)
        list.reserve(std::max(list.count + n, list.capacity + list.capacity / 8));
}

// Corners go to the end of the shared list, not over the entry's former range, which stays behind
// unused until the next take.
void FaceSnapshot::copyFace(Face* face, Entry& entry)
{
    entry.face = face;
    entry.material = face->material;
    entry.first = seenCorners.count;
    entry.outer = face->corners.count;
    entry.holeSizes = -1;
    int total = face->corners.count;
    // An outer loop of 4 corners with holes of 3 and 5 adds 2, 3, 5 to holeSizes and makes total
    // 12.
    if (!face->holes.isEmpty()) {
        entry.holeSizes = holeSizes.count;
        holeSizes.append(face->holes.count);
        for (const Face& hole : face->holes) {
            holeSizes.append(hole.corners.count);
            total += hole.corners.count;
        }
    }
    makeRoom(seenCorners, total);
    auto copyLoop = [this](const Face& loop) {
        for (const FaceCorner& corner : loop.corners)
            seenCorners.append(SeenCorner { corner.vertex, corner.edge, corner.u, corner.v, corner.w });
    };
    copyLoop(*face);
    for (const Face& hole : face->holes)
        copyLoop(hole);
    entry.end = seenCorners.count;
}

void FaceSnapshot::take(const Array<Face*>& faces)
{
    // A rebuild of the same faces takes them into the room already held.
    int corners = 0;
    for (const Face* face : faces)
        corners += face->corners.count;
    entries.resize(0);
    seenCorners.resize(0);
    holeSizes.resize(0);
    entries.reserve(int(std::min(withPatchRoom(size_t(faces.count)), size_t(INT32_MAX))));
    seenCorners.reserve(int(std::min(withPatchRoom(size_t(corners)), size_t(INT32_MAX))));
    // Sized before the loop because copyFace fills each entry through a reference into this list.
    entries.resize(faces.count);
    for (int f = 0; f < faces.count; ++f)
        copyFace(faces[f], entries[f]);
    heldCorners = seenCorners.count;
}

void FaceSnapshot::follow(
    const Array<Face*>& faces, const Array<int>& entryOfFace, const Array<Face*>& recopied, const Array<int>& dropped)
{
    // The faces before the first that moved keep their entries where they
    // stand: only the rest is read. A later face naming one of their
    // entries would share it, so every face is taken again then.
    const EntryMoves moves = entryMovesOf(entryOfFace, entries.count);
    int liveCorners = heldCorners;
    // The ranges are read before the moves below overwrite entries. An index listed twice would be
    // subtracted twice.
    for (int k : dropped)
        liveCorners -= entries[k].end - entries[k].first;
    if (moves.lowestEntry < moves.firstMoved || !moves.oneWay() || 2 * liveCorners < seenCorners.count) {
        take(faces);
        return;
    }
    makeRoom(entries, faces.count - entries.count);
    // The list is not shortened until the moves are done: when face 3 of ten goes, face 8 still
    // has to read entry 9.
    entries.resize(std::max(entries.count, faces.count));
    const int copiedFrom = seenCorners.count;
    // A move copies only the entry; its corners stay where they lie. Recopied faces wait until
    // after this walk, as an earlier copy could overwrite an entry still to be read or be
    // overwritten by a move.
    forEachMovedFace(moves, faces.count, [&](int f) {
        const int source = entryOfFace[f];
        if (source < 0)
            copyFace(faces[f], entries[f]);
        else if (source != f)
            entries[f] = entries[source];
    });
    // A new face was copied above.
    for (Face* face : recopied)
        if (entryOfFace[face->index] >= 0)
            copyFace(face, entries[face->index]);
    entries.resize(faces.count);
    // Recopying one quad in a packed list of 400 corners leaves 396 live, then appends 4: the list
    // has 404 and 400 are held.
    heldCorners = liveCorners + seenCorners.count - copiedFrom;
}

void FaceSnapshot::clear()
{
    heldCorners = 0;
    entries.clear();
    seenCorners.clear();
    holeSizes.clear();
}
