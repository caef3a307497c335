// Face and vertex normals of a level computed over its quads' corner indices.
#include "shapes/LevelNormals.h"

#include "core/InnerShape.h"
#include "shapes/FourLaneNormals.h"

#include <algorithm>

namespace {

using namespace four_lane_normals;

// Faces and vertices are written this many elements ahead of their fetch.
constexpr int kPrefetchAhead = 32;

// Three packed floats, so that a plain float array can be read as positions: vertex i starts at
// float 3 * i.
struct Position {
    float x, y, z;
};

void addToSum(float* sum, float x, float y, float z)
{
    sum[0] += x;
    sum[1] += y;
    sum[2] += z;
}

} // namespace

// faceCount is set only after every face has passed, so a build that stops halfway leaves it at
// the 0 from clear() and fits answers false. A level without faces fails too.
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
            // The index counts only if the level lists this very vertex there; otherwise the sums
            // would land in another vertex's slot.
            if (!level.vertices.isValidIndex(vertex->index) || level.vertices[vertex->index] != vertex)
                return false;
            // Corner 2 of face 5 goes to 4 * 5 + 2 = 22.
            quadCorners[4 * size_t(f) + size_t(k)] = vertex->index;
        }
    }
    vertexCount = level.vertices.count;
    vertexNormals.resize(3 * size_t(vertexCount));
    faceCount = count;
    return count > 0;
}

// Only counts are compared, so a change of topology that keeps both of them needs clear() and a
// new build.
bool LevelNormals::fits(const InnerShape& level) const
{
    return faceCount > 0 && faceCount == level.faces.count && vertexCount == level.vertices.count;
}

// The sums run in face order and corner order, as the mesh's own pass adds
// each face's normal to its corners, so every float comes out the same.
void LevelNormals::sumFaceNormals(InnerShape& level, const float* points, bool smooth) const
{
    const Position* at = reinterpret_cast<const Position*>(points);
    float* sums = vertexNormals.data();
    // Cleared even when not smooth, because writeVertices reads these slots either way and must
    // then find zeros.
    std::fill(sums, sums + 3 * size_t(vertexCount), 0.0f);
    Face* const* faces = level.faces.items;
    const int* quads = quadCorners.data();
    auto write = [faces, sums, quads, smooth](int f, float x, float y, float z) {
        faces[f]->normal.setCoordinates(x, y, z);
        if (smooth)
            for (int k = 0; k < 4; ++k)
                addToSum(sums + 3 * size_t(quads[4 * f + k]), x, y, z);
    };
    int f = 0;
#if defined(__SSE2__)
    // Whole groups take the four-lane path; the loop after it goes on from the same f with the
    // faces left over, or with all of them where SSE2 is missing.
    for (; f + kLanes <= faceCount; f += kLanes) {
        // The bound keeps the read of the face pointer itself inside the list.
        for (int j = 0; j < kLanes && f + kPrefetchAhead + j < faceCount; ++j)
            __builtin_prefetch(&faces[f + kPrefetchAhead + j]->normal.x, 1);
        float normals[3][kLanes];
        quadNormalsFour(at, quads + 4 * size_t(f), normals);
        // Lanes are written one by one, since faces of a group may share a vertex and their
        // additions must keep face order.
        for (int j = 0; j < kLanes; ++j)
            write(f + j, normals[0][j], normals[1][j], normals[2][j]);
    }
#endif
    for (; f < faceCount; ++f) {
        const Point3D normal = quadNormal(at, quads + 4 * size_t(f));
        write(f, normal.x, normal.y, normal.z);
    }
}

// With points null the coordinates stay untouched and the answer is true; the normals are written
// in both cases.
bool LevelNormals::writeVertices(InnerShape& level, const float* points) const
{
    Vertex* const* vertices = level.vertices.items;
    const float* sums = vertexNormals.data();
    bool undisplaced = true;
    auto write = [vertices, points, &undisplaced](int i, float x, float y, float z) {
        Vertex* vertex = vertices[i];
        if (points) {
            const float* p = points + 3 * size_t(i);
            if (const float* d = vertex->displacement) {
                vertex->setCoordinates(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
                undisplaced = false;
            } else {
                vertex->setCoordinates(p[0], p[1], p[2]);
            }
        }
        vertex->normal[0] = x;
        vertex->normal[1] = y;
        vertex->normal[2] = z;
    };
    four_lane_normals::normalizeEach(
        sums, vertexCount,
        [vertices, this](int i) {
            if (i + kPrefetchAhead < vertexCount)
                __builtin_prefetch(&vertices[i + kPrefetchAhead]->x, 1);
        },
        write);
    return undisplaced;
}

// Reads the coordinates the vertices hold now, displacement included, so the normals fit the
// stored surface and the answer of writeVertices can be ignored.
void LevelNormals::update(InnerShape& level, bool smooth) const
{
    Vertex* const* vertices = level.vertices.items;
    positions.resize(3 * size_t(vertexCount));
    Position* points = reinterpret_cast<Position*>(positions.data());
    for (int i = 0; i < vertexCount; ++i) {
        if (i + kPrefetchAhead < vertexCount)
            __builtin_prefetch(&vertices[i + kPrefetchAhead]->x);
        points[i] = Position { vertices[i]->x, vertices[i]->y, vertices[i]->z };
    }
    sumFaceNormals(level, positions.data(), smooth);
    writeVertices(level, nullptr);
}

// A level is far larger than the caches: writing each vertex's position with
// its normal fetches the vertex once instead of twice.
bool LevelNormals::updateWithPositions(InnerShape& level, const float* points, bool smooth) const
{
    // Face normals come from points alone, so the vertices may still hold old coordinates at this
    // step.
    sumFaceNormals(level, points, smooth);
    return writeVertices(level, points);
}
