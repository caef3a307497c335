// Checks over subdivision levels: effective stencil weights, finite
// positions, finding level vertices by position, and a level's surface
// whatever order its vertices are listed in.
#pragma once

#include "core/InnerShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// Where a level vertex's stencil and displacement put it, summed afresh
// from its sources with face points expanded.
inline Point3D stencilPosition(const Vertex* vertex)
{
    double sum[3] = { 0, 0, 0 };
    auto add = [&sum](const Vertex* source, double weight) {
        sum[0] += weight * source->x;
        sum[1] += weight * source->y;
        sum[2] += weight * source->z;
    };
    for (const StencilEntry& entry : vertex->stencil) {
        if (!(entry.flags & kStencilExpandSource)) {
            add(entry.source, entry.weight);
            continue;
        }
        for (const StencilEntry& inner : entry.source->stencil)
            add(inner.source, double(entry.weight) * inner.weight);
    }
    if (const float* d = vertex->displacement)
        for (int k = 0; k < 3; ++k)
            sum[k] += d[k];
    return Point3D(float(sum[0]), float(sum[1]), float(sum[2]));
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

// Every vertex position of a mesh on a grid of 1e-4, sorted: equal lists
// mean the same surface whatever order the level lists its vertices in (a
// patched level and a fresh build list them differently, and sum their
// stencils in another order, a few ulps apart).
inline std::vector<std::array<long, 3>> sortedPositions(const InnerShape& mesh)
{
    std::vector<std::array<long, 3>> positions;
    for (const Vertex* vertex : mesh.vertices)
        positions.push_back(
            { std::lround(vertex->x * 1e4f), std::lround(vertex->y * 1e4f), std::lround(vertex->z * 1e4f) });
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace subdivision_checks
