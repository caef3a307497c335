// Small steps shared by the mirror pairing files.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"

template <class T>
void pairMirrorPartners(T* a, T* b)
{
    a->mirrorPartner = b;
    b->mirrorPartner = a;
}

// The vertex of the corner after corner i of the outer loop: the far end of
// corner i's side. Walks compare these vertex pointers of the corner array
// instead of loading every side: on large shuffled meshes each load is a
// cache miss.
inline Vertex* nextCornerVertex(const Face* face, int i)
{
    return face->corners[i + 1 < face->corners.count ? i + 1 : 0].vertex;
}

// The first side of the face's outer loop joining a and b either way.
inline Edge* sideJoining(const Face* face, const Vertex* a, const Vertex* b)
{
    if (!a || !b)
        return nullptr;
    for (int i = 0; i < face->corners.count; ++i) {
        const Vertex* from = face->corners[i].vertex;
        const Vertex* to = nextCornerVertex(face, i);
        if ((from == a && to == b) || (from == b && to == a))
            return face->corners[i].edge;
    }
    return nullptr;
}
