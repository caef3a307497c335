// Checks over subdivision levels: effective stencil weights, finite
// positions, and finding level vertices by position.
#pragma once

#include "core/InnerShape.h"

#include <cmath>

namespace subdivision_checks {

// The total weight of a level vertex's stencil with face points expanded.
inline double effectiveWeightSum(const Vertex* vertex)
{
    double sum = 0;
    for (const StencilEntry& entry : vertex->stencil) {
        if (!(entry.flags & kStencilExpandSource)) {
            sum += entry.weight;
            continue;
        }
        for (const StencilEntry& inner : entry.source->stencil)
            sum += double(entry.weight) * inner.weight;
    }
    return sum;
}

inline bool isFinite(const Vertex* vertex)
{
    return std::isfinite(vertex->x) && std::isfinite(vertex->y) && std::isfinite(vertex->z);
}

// The vertex of the mesh nearest to the point, or null for an empty mesh.
inline Vertex* nearestVertex(const InnerShape& mesh, const Point3D& point)
{
    Vertex* best = nullptr;
    float bestDistance = 0;
    for (Vertex* vertex : mesh.vertices) {
        const float distance = vertex->distanceTo(point);
        if (!best || distance < bestDistance) {
            best = vertex;
            bestDistance = distance;
        }
    }
    return best;
}

// The edge point of a refined edge: the far end of its first child.
inline Vertex* edgePointOf(const Edge* firstChild)
{
    return firstChild->vertex2;
}

} // namespace subdivision_checks
