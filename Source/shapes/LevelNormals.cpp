// Face and vertex normals of a level computed over its quads' corner indices.
#include "shapes/LevelNormals.h"

#include "core/InnerShape.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Faces and vertices are written this many elements ahead of their fetch.
constexpr int kPrefetchAhead = 32;

struct Position {
    float x, y, z;
};

Point3D quadNormal(const Position* at, const int* quad)
{
    return Face::newellNormal(4, [at, quad](int k) -> const Position& { return at[quad[k]]; });
}

// Four faces or vertices side by side, one per lane: the same operations as
// the one-at-a-time code, lane by lane, so every lane's result has the same
// bits while the square roots and divisions of four run as one.
#if defined(__SSE2__)
constexpr int kLanes = 4;

struct FourVectors {
    __m128 x, y, z;

    void normalize()
    {
        const __m128 size = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
        const __m128 zero = _mm_cmpeq_ps(size, _mm_setzero_ps());
        const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), size);
        x = _mm_andnot_ps(zero, _mm_mul_ps(x, inverse));
        y = _mm_andnot_ps(zero, _mm_mul_ps(y, inverse));
        z = _mm_andnot_ps(zero, _mm_mul_ps(z, inverse));
    }
    // The four packed 3-float vectors from xyz on, one per lane.
    static FourVectors load(const float* xyz)
    {
        return FourVectors { _mm_setr_ps(xyz[0], xyz[3], xyz[6], xyz[9]), _mm_setr_ps(xyz[1], xyz[4], xyz[7], xyz[10]),
            _mm_setr_ps(xyz[2], xyz[5], xyz[8], xyz[11]) };
    }
    void store(float (&out)[3][kLanes]) const
    {
        _mm_storeu_ps(out[0], x);
        _mm_storeu_ps(out[1], y);
        _mm_storeu_ps(out[2], z);
    }
};

// Four floats widened to doubles, low and high pairs.
struct FourDoubles {
    __m128d low, high;

    static FourDoubles widen(__m128 v) { return FourDoubles { _mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v)) }; }
    void addProduct(__m128 a, __m128 b)
    {
        const FourDoubles wa = widen(a), wb = widen(b);
        low = _mm_add_pd(low, _mm_mul_pd(wa.low, wb.low));
        high = _mm_add_pd(high, _mm_mul_pd(wa.high, wb.high));
    }
    __m128 narrow() const { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
};

// Face::newellNormal of four quads, one per lane.
void quadNormalsFour(const Position* at, const int* quads, float (&normals)[3][kLanes])
{
    FourVectors corner[4];
    for (int k = 0; k < 4; ++k) {
        const Position& p0 = at[quads[k]];
        const Position& p1 = at[quads[4 + k]];
        const Position& p2 = at[quads[8 + k]];
        const Position& p3 = at[quads[12 + k]];
        corner[k] = FourVectors { _mm_setr_ps(p0.x, p1.x, p2.x, p3.x), _mm_setr_ps(p0.y, p1.y, p2.y, p3.y),
            _mm_setr_ps(p0.z, p1.z, p2.z, p3.z) };
    }
    const FourVectors origin = corner[0];
    for (FourVectors& c : corner)
        c = FourVectors { _mm_sub_ps(c.x, origin.x), _mm_sub_ps(c.y, origin.y), _mm_sub_ps(c.z, origin.z) };
    const __m128d zero = _mm_setzero_pd();
    FourDoubles nx { zero, zero }, ny { zero, zero }, nz { zero, zero };
    for (int i = 0; i < 4; ++i) {
        const FourVectors& a = corner[i];
        const FourVectors& b = corner[(i + 1) % 4];
        nx.addProduct(_mm_sub_ps(a.y, b.y), _mm_add_ps(a.z, b.z));
        ny.addProduct(_mm_sub_ps(a.z, b.z), _mm_add_ps(a.x, b.x));
        nz.addProduct(_mm_sub_ps(a.x, b.x), _mm_add_ps(a.y, b.y));
    }
    FourVectors normal { nx.narrow(), ny.narrow(), nz.narrow() };
    normal.normalize();
    normal.store(normals);
}
#endif

void addToSum(float* sum, float x, float y, float z)
{
    sum[0] += x;
    sum[1] += y;
    sum[2] += z;
}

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
void LevelNormals::sumFaceNormals(InnerShape& level, const float* points, bool smooth) const
{
    const Position* at = reinterpret_cast<const Position*>(points);
    float* sums = vertexNormals.data();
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
    for (; f + kLanes <= faceCount; f += kLanes) {
        for (int j = 0; j < kLanes && f + kPrefetchAhead + j < faceCount; ++j)
            __builtin_prefetch(&faces[f + kPrefetchAhead + j]->normal.x, 1);
        float normals[3][kLanes];
        quadNormalsFour(at, quads + 4 * size_t(f), normals);
        for (int j = 0; j < kLanes; ++j)
            write(f + j, normals[0][j], normals[1][j], normals[2][j]);
    }
#endif
    for (; f < faceCount; ++f) {
        const Point3D normal = quadNormal(at, quads + 4 * size_t(f));
        write(f, normal.x, normal.y, normal.z);
    }
}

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
    int i = 0;
#if defined(__SSE2__)
    for (; i + kLanes <= vertexCount; i += kLanes) {
        for (int j = 0; j < kLanes && i + kPrefetchAhead + j < vertexCount; ++j)
            __builtin_prefetch(&vertices[i + kPrefetchAhead + j]->x, 1);
        FourVectors normal = FourVectors::load(sums + 3 * size_t(i));
        normal.normalize();
        float normals[3][kLanes];
        normal.store(normals);
        for (int j = 0; j < kLanes; ++j)
            write(i + j, normals[0][j], normals[1][j], normals[2][j]);
    }
#endif
    for (; i < vertexCount; ++i) {
        const float* sum = sums + 3 * size_t(i);
        const Point3D normal = Point3D(sum[0], sum[1], sum[2]).normalized();
        write(i, normal.x, normal.y, normal.z);
    }
    return undisplaced;
}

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
    sumFaceNormals(level, points, smooth);
    return writeVertices(level, points);
}
