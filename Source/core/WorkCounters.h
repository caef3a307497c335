// Work the mesh algorithms count as they go, over every mesh, so that tests
// can hold an algorithm to the work its result needs instead of timing it.
#pragma once

#include <cstdint>

struct WorkCounters {
    // Whole-mesh edge derivations (buildEdgesFromFaces, rebuildEdges). Each
    // passes every edge, so an edit that adds many faces must not run one
    // per face.
    int edgeDerivations = 0;
    // Elements the selection walks (edge loops and rings, face loops,
    // connected marks) have taken in turn.
    int64_t walkSteps = 0;
    // Faces that cuts given no face have examined to find it.
    int64_t cutFaceSearches = 0;
    // Vertices and faces that mirror-pair rebuilds have passed.
    int64_t mirrorPairingVisits = 0;
    // Passes over a whole mesh's edges or faces that hole fills and appends
    // made to list the border edges or the faces that could cover a new one.
    int64_t holeSearchWholePasses = 0;
    // Times a shape's subdivision levels were brought after its base
    // (SubdivisionLevels::follow), whatever part of them each renewed: an
    // edit over many shapes must renew each a bounded number of times.
    int64_t levelFollows = 0;
};

// The program's one set of counters; nothing but tests reads it.
inline WorkCounters& workCounters()
{
    static WorkCounters counters;
    return counters;
}
