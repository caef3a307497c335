// Taking, following and comparing the packed copies of the base faces.
#include "shapes/FaceSnapshot.h"

#include "core/Face.h"
#include "shapes/ScratchBuffer.h"

#include <algorithm>
#include <cstdint>

SeenCorners FaceSnapshot::corners(int k) const
{
    const Entry& entry = entries[k];
    return SeenCorners { seenCorners.items + entry.first, seenCorners.items + entry.first + entry.outer };
}

bool FaceSnapshot::sameLoops(int k, const Face& face) const
{
    const Entry& entry = entries[k];
    const int holes = entry.holeSizes < 0 ? 0 : holeSizes[entry.holeSizes];
    if (face.corners.count != entry.outer || face.holes.count != holes)
        return false;
    const SeenCorner* seen = seenCorners.items + entry.first;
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
    if (list.count + n > list.capacity)
        list.reserve(std::max(list.count + n, list.capacity + list.capacity / 8));
}

void FaceSnapshot::copyFace(Face* face, Entry& entry)
{
    entry.face = face;
    entry.material = face->material;
    entry.first = seenCorners.count;
    entry.outer = face->corners.count;
    entry.holeSizes = -1;
    int total = face->corners.count;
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
    entries.resize(faces.count);
    for (int f = 0; f < faces.count; ++f)
        copyFace(faces[f], entries[f]);
    heldCorners = seenCorners.count;
}

void FaceSnapshot::follow(const Array<Face*>& faces, const Array<int>& entryOfFace, const Array<Face*>& recopied)
{
    // The faces before the first that moved keep their entries where they
    // stand, those copied again aside: only the rest is read.
    int first = 0;
    while (first < faces.count && first < entries.count && entryOfFace[first] == first)
        ++first;
    Array<char> again(faces.count - first);
    again.resize(faces.count - first);
    std::fill_n(again.items, again.count, char(0));
    int liveCorners = heldCorners;
    for (const Face* face : recopied) {
        if (face->index >= first)
            again[face->index - first] = 1;
        else
            liveCorners -= entries[face->index].end - entries[face->index].first;
    }
    Array<char> kept(entries.count - first);
    kept.resize(entries.count - first);
    std::fill_n(kept.items, kept.count, char(0));
    // Each entry is read before its slot is written when entries move one
    // way alone: towards the front walking forwards, towards the back
    // walking backwards (a face put back where it was).
    bool towardsFront = false, towardsBack = false;
    for (int f = first; f < faces.count; ++f) {
        const int source = entryOfFace[f];
        if (source >= 0 && source < first) {
            take(faces);
            return;
        }
        towardsFront = towardsFront || source > f;
        towardsBack = towardsBack || (source >= 0 && source < f);
        if (source >= 0 && !again[f - first])
            kept[source - first] = 1;
    }
    for (int k = first; k < entries.count; ++k)
        if (!kept[k - first])
            liveCorners -= entries[k].end - entries[k].first;
    if ((towardsFront && towardsBack) || 2 * liveCorners < seenCorners.count) {
        take(faces);
        return;
    }
    makeRoom(entries, faces.count - entries.count);
    entries.resize(std::max(entries.count, faces.count));
    const int copiedFrom = seenCorners.count;
    auto follow = [&](int f) {
        const int source = entryOfFace[f];
        if (source < 0 || again[f - first])
            copyFace(faces[f], entries[f]);
        else if (source != f)
            entries[f] = entries[source];
    };
    if (towardsBack)
        for (int f = faces.count - 1; f >= first; --f)
            follow(f);
    else
        for (int f = first; f < faces.count; ++f)
            follow(f);
    for (Face* face : recopied)
        if (face->index < first)
            copyFace(face, entries[face->index]);
    entries.resize(faces.count);
    heldCorners = liveCorners + seenCorners.count - copiedFrom;
}

void FaceSnapshot::clear()
{
    heldCorners = 0;
    entries.clear();
    seenCorners.clear();
    holeSizes.clear();
}
