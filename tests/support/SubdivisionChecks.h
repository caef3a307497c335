// Checks over subdivision levels: effective stencil weights, finite
// positions, finding level vertices by position, and a level's surface
// whatever order its vertices are listed in.
#pragma once

#include "core/InnerShape.h"
#include "shapes/SubdivisionLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace subdivision_checks {

// The stencil of a vertex of a level above 0, as the level's row lists it.
inline Array<StencilTerm> stencilOf(const SubdivisionLevels& levels, int level, const Vertex* vertex)
{
    Array<StencilTerm> terms;
    levels.stencilOf(level, SubdivisionLevels::vertexSlotOf(*levels.meshAt(level), vertex), terms);
    return terms;
}

// Calls add(source vertex of the level below, weight) for every term of the
// vertex's stencil, face points expanded into their own terms.
template <class Add> void forEachExpandedTerm(const SubdivisionLevels& levels, int level, const Vertex* vertex, Add add)
{
    const InnerShape& mesh = *levels.meshAt(level);
    const InnerShape& below = *levels.meshAt(level - 1);
    for (const StencilTerm& term : stencilOf(levels, level, vertex)) {
        if (!(term.flags & kStencilExpandSource)) {
            add(below.vertices[term.source], double(term.weight));
            continue;
        }
        for (const StencilTerm& inner : stencilOf(levels, level, mesh.vertices[term.source]))
            add(below.vertices[inner.source], double(term.weight) * inner.weight);
    }
}

// The total weight of a level vertex's stencil with face points expanded.
inline double effectiveWeightSum(const SubdivisionLevels& levels, int level, const Vertex* vertex)
{
    double sum = 0;
    forEachExpandedTerm(levels, level, vertex, [&sum](const Vertex*, double weight) { sum += weight; });
    return sum;
}

// Where a level vertex's stencil and displacement put it, summed afresh
// from its sources with face points expanded.
inline Point3D stencilPosition(const SubdivisionLevels& levels, int level, const Vertex* vertex)
{
    double sum[3] = { 0, 0, 0 };
    forEachExpandedTerm(levels, level, vertex, [&sum](const Vertex* source, double weight) {
        sum[0] += weight * source->x;
        sum[1] += weight * source->y;
        sum[2] += weight * source->z;
    });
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
