// How a base's faces moved against the entries of a list kept by face
// (the snapshot, the levels' maps), so that the list follows them where it
// lies: an entry is read before its place is written when entries move one
// way alone.
#pragma once

#include "core/Array.h"

#include <algorithm>
#include <climits>

struct EntryMoves {
    int firstMoved = 0; // the faces before it kept their entries' places
    bool towardsFront = false; // some face took an entry from further on
    bool towardsBack = false; // some face took an entry from before its place
    int lowestEntry = INT_MAX; // of those the faces from firstMoved on took

    // Whether the list can follow the faces in place.
    bool oneWay() const { return !(towardsFront && towardsBack); }
};

// entryOfFace holds per face its entry, -1 for a new face; the list held
// entryCount entries.
inline EntryMoves entryMovesOf(const Array<int>& entryOfFace, int entryCount)
{
    EntryMoves moves;
    int& first = moves.firstMoved;
    while (first < entryOfFace.count && first < entryCount && entryOfFace[first] == first)
        ++first;
    for (int f = first; f < entryOfFace.count; ++f) {
        const int entry = entryOfFace[f];
        moves.towardsFront = moves.towardsFront || entry > f;
        moves.towardsBack = moves.towardsBack || (entry >= 0 && entry < f);
        if (entry >= 0)
            moves.lowestEntry = std::min(moves.lowestEntry, entry);
    }
    return moves;
}

// Visits the faces from firstMoved on, walking forwards, or backwards where
// entries move towards the back alone (a face put back where it was).
template <class Visit> void forEachMovedFace(const EntryMoves& moves, int faceCount, Visit visit)
{
    if (moves.towardsBack && !moves.towardsFront)
        for (int f = faceCount - 1; f >= moves.firstMoved; --f)
            visit(f);
    else
        for (int f = moves.firstMoved; f < faceCount; ++f)
            visit(f);
}
