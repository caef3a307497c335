// Face and vertex normals of a level computed over its quads' corner indices.
#include "shapes/LevelNormals.h"

#include "core/InnerShape.h"

#include <algorithm>

namespace {

// Faces and vertices are written this many elements ahead of their fetch.
constexpr int kPrefetchAhead = 32;

struct Position {
    float x, y, z;
};

} // namespace

bool LevelNormals::build(const InnerShape& level)
{
    clear();
    const int count = level.faces.count;
    quadCorners.resize(4 * size_t(count));
    for (int f = 0; f < count; ++f) {
        const Face* face = level.faces[f];
        if (face->corners.count != 4)
            return false;
        for (int k = 0; k < 4; ++k) {
            const Vertex* vertex = face->corners[k].vertex;
            if (!level.vertices.isValidIndex(vertex->index) || level.vertices[vertex->index] != vertex)
                return false;
            quadCorners[4 * size_t(f) + size_t(k)] = vertex->index;
        }
    }
    vertexCount = level.vertices.count;
    positions.resize(3 * size_t(vertexCount));
    vertexNormals.resize(3 * size_t(vertexCount));
    faceCount = count;
    return count > 0;
}

bool LevelNormals::fits(const InnerShape& level) const
{
    return faceCount > 0 && faceCount == level.faces.count && vertexCount == level.vertices.count;
}

// The sums run in face order and corner order, as the mesh's own pass adds
// each face's normal to its corners, so every float comes out the same.
void LevelNormals::update(InnerShape& level, bool smooth) const
{
    Vertex* const* vertices = level.vertices.items;
    Position* points = reinterpret_cast<Position*>(positions.data());
    for (int i = 0; i < vertexCount; ++i) {
        if (i + kPrefetchAhead < vertexCount)
            __builtin_prefetch(&vertices[i + kPrefetchAhead]->x);
        points[i] = Position { vertices[i]->x, vertices[i]->y, vertices[i]->z };
    }
    float* sums = vertexNormals.data();
    std::fill(sums, sums + 3 * size_t(vertexCount), 0.0f);
    Face* const* faces = level.faces.items;
    for (int f = 0; f < faceCount; ++f) {
        if (f + kPrefetchAhead < faceCount)
            __builtin_prefetch(&faces[f + kPrefetchAhead]->normal, 1);
        const int* corners = quadCorners.data() + 4 * size_t(f);
        const Point3D normal
            = Face::newellNormal(4, [points, corners](int k) -> const Position& { return points[corners[k]]; });
        faces[f]->normal = normal;
        if (!smooth)
            continue;
        for (int k = 0; k < 4; ++k) {
            float* sum = sums + 3 * size_t(corners[k]);
            sum[0] += normal.x;
            sum[1] += normal.y;
            sum[2] += normal.z;
        }
    }
    for (int i = 0; i < vertexCount; ++i) {
        if (i + kPrefetchAhead < vertexCount)
            __builtin_prefetch(vertices[i + kPrefetchAhead]->normal, 1);
        const float* sum = sums + 3 * size_t(i);
        vertices[i]->setNormal(Point3D(sum[0], sum[1], sum[2]).normalized());
    }
}
