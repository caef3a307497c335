// Checks over subdivision levels: effective stencil weights, finite
// positions, and a level's surface whatever order its vertices are listed in.
#pragma once

#include "core/InnerShape.h"
#include "shapes/LevelSurface.h"
#include "shapes/SubdivisionLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace subdivision_checks {

// The stencil of vertex slot v of a level above 0, as the level's row lists it.
inline Array<StencilTerm> stencilOf(const SubdivisionLevels& levels, int level, int v)
{
    Array<StencilTerm> terms;
    levels.view(level).stencilOf(v, terms);
    return terms;
}

// Where vertex slot v of a level stands; level 0 is the owner's mesh.
inline Point3D positionOn(const SubdivisionLevels& levels, int level, int v)
{
    if (level == 0)
        return *LevelSurface(levels, 0).mesh().vertices[v];
    return levels.view(level).position(v);
}

// Calls add(source slot on the level below, weight) for every term of the
// stencil of vertex slot v, face points expanded into their own terms.
template <class Add> void forEachExpandedTerm(const SubdivisionLevels& levels, int level, int v, Add add)
{
    for (const StencilTerm& term : stencilOf(levels, level, v)) {
        if (!(term.flags & kStencilExpandSource)) {
            add(term.source, double(term.weight));
            continue;
        }
        for (const StencilTerm& inner : stencilOf(levels, level, term.source))
            add(inner.source, double(term.weight) * inner.weight);
    }
}

// The total weight of a level vertex's stencil with face points expanded.
inline double effectiveWeightSum(const SubdivisionLevels& levels, int level, int v)
{
    double sum = 0;
    forEachExpandedTerm(levels, level, v, [&sum](int, double weight) { sum += weight; });
    return sum;
}

// Where a level vertex's stencil and displacement put it, summed afresh
// from its sources with face points expanded.
inline Point3D stencilPosition(const SubdivisionLevels& levels, int level, int v)
{
    double sum[3] = { 0, 0, 0 };
    forEachExpandedTerm(levels, level, v, [&](int source, double weight) {
        const Point3D p = positionOn(levels, level - 1, source);
        sum[0] += weight * p.x;
        sum[1] += weight * p.y;
        sum[2] += weight * p.z;
    });
    const Point3D d = levels.view(level).displacement(v);
    return Point3D(float(sum[0] + d.x), float(sum[1] + d.y), float(sum[2] + d.z));
}

inline bool isFinite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The edge point of a refined edge: the far end of its first child.
inline int edgePointOf(const LevelView& level, int firstChild)
{
    return level.edgeVertex(firstChild, 1);
}

inline bool sameBits(const Point3D& a, const Point3D& b)
{
    const float first[3] = { a.x, a.y, a.z }, second[3] = { b.x, b.y, b.z };
    return std::memcmp(first, second, sizeof first) == 0;
}

// Whether two normals agree to their rounding: a level takes a quad's normal
// from its diagonals, a mesh from its edges, the same vector rounded apart.
inline bool sameNormal(const Point3D& a, const Point3D& b)
{
    constexpr float kRounding = 1e-5f;
    return std::fabs(a.x - b.x) <= kRounding && std::fabs(a.y - b.y) <= kRounding && std::fabs(a.z - b.z) <= kRounding;
}

// Where the level's face normals, and in a smooth mode its vertex normals,
// differ beyond rounding from what a mesh's own whole pass in mode gives at
// the level's positions; empty when nowhere.
inline std::string normalsUnlikeTheMeshPass(const SubdivisionLevels& levels, int level, int mode)
{
    const LevelView view = levels.view(level);
    InnerShape mesh(LevelSurface(levels, level).mesh());
    mesh.renewNormals(mode);
    if (mesh.faces.count != view.faceCount() || mesh.vertices.count != view.vertexCount())
        return "counts";
    for (int i = 0; i < mesh.faces.count; ++i)
        if (!sameNormal(view.faceNormal(i), mesh.faces[i]->normal))
            return "face " + std::to_string(i);
    if (InnerShape::isSmoothMode(mode))
        for (int i = 0; i < mesh.vertices.count; ++i)
            if (!sameNormal(view.normal(i), mesh.vertices[i]->normalVector()))
                return "vertex " + std::to_string(i);
    return "";
}

// Every live vertex position of a level on a grid of 1e-4, sorted: equal lists
// mean the same surface whatever order the level lists its vertices in (a
// patched level and a fresh build list them differently, and sum their
// stencils in another order, a few ulps apart).
inline std::vector<std::array<long, 3>> sortedPositions(const LevelView& level)
{
    std::vector<std::array<long, 3>> positions;
    for (int v = 0; v < level.vertexCount(); ++v) {
        if (level.isDeadVertex(v))
            continue;
        const Point3D p = level.position(v);
        positions.push_back({ std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f) });
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace subdivision_checks
