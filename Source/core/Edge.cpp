// Edge construction, copying and recycling.
#include "core/Edge.h"

#include "core/ObjectPool.h"

// Empties an edge's links before its return to the pool, where the early return keeps a second
// recycle from releasing it twice, and copies, rewires and compares edges by pointer alone.
void Edge::recycle()
{
    if (ObjectPool<Edge>::isResting(this))
        return;
    dropLinks();
    ObjectPool<Edge>::release(this);
}

void Edge::dropLinks()
{
    faces.clear();
    vertex1 = nullptr;
    vertex2 = nullptr;
}

void Edge::copyFrom(const Geometry& other)
{
    const Edge& edge = static_cast<const Edge&>(other);
    vertex1 = edge.vertex1;
    vertex2 = edge.vertex2;
    faces.assign(edge.faces);
    number = edge.number;
    const uint16_t carried = kRefineMark | kDiagonal | kCrease | kHidden;
    // Bits outside the carried set keep this edge's own value instead of taking the other's.
    flags = static_cast<uint16_t>((flags & ~carried) | (edge.flags & carried));
}

void Edge::replaceVertex(const Vertex* from, Vertex* to)
{
    if (vertex1 == from)
        vertex1 = to;
    // Tested separately, not as an else, so an edge with both ends at from has both moved.
    if (vertex2 == from)
        vertex2 = to;
}

bool Edge::equals(const Edge& other) const
{
    // Number and flags do not count, but order does: A-B differs from B-A.
    if (vertex1 != other.vertex1 || vertex2 != other.vertex2 || faces.count != other.faces.count)
        return false;
    for (int i = 0; i < faces.count; ++i)
        if (faces[i] != other.faces[i])
            return false;
    return true;
}
