// Walking a face's loops: its outer loop and holes, and the edges at one of
// its corner vertices (what a walk round a vertex crosses from face to face).
#pragma once

#include "core/Face.h"

template <class Visit> void forEachLoopOf(Face& face, Visit visit)
{
    visit(face);
    for (Face& hole : face.holes)
        visit(hole);
}

// For each corner of the face's loops (outer and holes) at the vertex, the
// edge leaving the corner and the edge arriving at it; null where edges are
// not built.
template <class Visit> void forEachEdgeAtVertex(const Face& face, const Vertex* vertex, Visit visit)
{
    auto visitLoop = [&](const Face& loop) {
        const int n = loop.corners.count;
        for (int k = 0; k < n; ++k) {
            if (loop.corners[k].vertex != vertex)
                continue;
            visit(loop.corners[k].edge);
            visit(loop.corners[(k + n - 1) % n].edge);
        }
    };
    visitLoop(face);
    for (const Face& hole : face.holes)
        visitLoop(hole);
}
