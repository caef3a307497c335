// A level's face and vertex normals over its arrays: one pass, over every
// face or over the region a drag moved.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"

#include "core/Point3D.h"
#include "shapes/FourLaneNormals.h"

#include <algorithm>
#include <cstdint>

namespace {

#if defined(__SSE2__)
using four_lane_normals::FourVectors;
using four_lane_normals::kLanes;

// A point as x, y, z and a fourth float, never used: with whole vector
// loads, the next point's x, so only where the array goes on past it.
__m128 wholePointAt(const LevelPoint* at, int slot)
{
    return _mm_loadu_ps(&at[slot].x);
}

__m128 pointAt(const LevelPoint* at, int slot)
{
    return _mm_setr_ps(at[slot].x, at[slot].y, at[slot].z, 0);
}

// Whether one of the 16 corner slots from quads on is the array's last.
bool namesLastSlot(const int* quads, int lastSlot)
{
    const __m128i beforeLast = _mm_set1_epi32(lastSlot - 1);
    __m128i past = _mm_setzero_si128();
    for (int i = 0; i < 16; i += 4)
        past = _mm_or_si128(
            past, _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(quads + i)), beforeLast));
    return _mm_movemask_epi8(past) != 0;
}

// The unit normals of four quads, one per lane, quad j's corner slots at
// corners[j], each point loaded by load(at, slot): each quad's area vector
// is half the cross product of its diagonals, six products in float where
// Newell's sum takes twelve in double. Every normal of a level comes from
// here, one face or four, so a face's normal has the same bits whichever
// pass computes it.
template <class Load> FourVectors diagonalNormals(const LevelPoint* at, const int* const (&corners)[kLanes], Load load)
{
    FourVectors p[4];
    for (int k = 0; k < 4; ++k) {
        __m128 a = load(at, corners[0][k]);
        __m128 b = load(at, corners[1][k]);
        __m128 c = load(at, corners[2][k]);
        __m128 d = load(at, corners[3][k]);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        p[k] = FourVectors { a, b, c };
    }
    const FourVectors u { _mm_sub_ps(p[2].x, p[0].x), _mm_sub_ps(p[2].y, p[0].y), _mm_sub_ps(p[2].z, p[0].z) };
    const FourVectors v { _mm_sub_ps(p[3].x, p[1].x), _mm_sub_ps(p[3].y, p[1].y), _mm_sub_ps(p[3].z, p[1].z) };
    FourVectors normal { _mm_sub_ps(_mm_mul_ps(u.y, v.z), _mm_mul_ps(u.z, v.y)),
        _mm_sub_ps(_mm_mul_ps(u.z, v.x), _mm_mul_ps(u.x, v.z)),
        _mm_sub_ps(_mm_mul_ps(u.x, v.y), _mm_mul_ps(u.y, v.x)) };
    normal.normalize();
    return normal;
}

// The three packed normals-in-lanes as four consecutive LevelPoints.
void storeFour(const FourVectors& normal, LevelPoint* out)
{
    const __m128 xy01 = _mm_unpacklo_ps(normal.x, normal.y); // x0 y0 x1 y1
    const __m128 xy23 = _mm_unpackhi_ps(normal.x, normal.y); // x2 y2 x3 y3
    const __m128 first = _mm_shuffle_ps(xy01, _mm_unpacklo_ps(normal.z, normal.x), _MM_SHUFFLE(3, 0, 1, 0));
    const __m128 middle
        = _mm_shuffle_ps(_mm_shuffle_ps(xy01, normal.z, _MM_SHUFFLE(1, 1, 3, 3)), xy23, _MM_SHUFFLE(1, 0, 2, 0));
    const __m128 z2x3 = _mm_shuffle_ps(normal.z, xy23, _MM_SHUFFLE(2, 2, 2, 2)); // z2 z2 x3 x3
    const __m128 y3z3 = _mm_shuffle_ps(xy23, normal.z, _MM_SHUFFLE(3, 3, 3, 3)); // y3 y3 z3 z3
    const __m128 last = _mm_shuffle_ps(z2x3, y3z3, _MM_SHUFFLE(2, 0, 2, 0));
    float* floats = &out->x;
    _mm_storeu_ps(floats, first);
    _mm_storeu_ps(floats + 4, middle);
    _mm_storeu_ps(floats + 8, last);
}

// The four faces from q on, whose normals are in normal: stored where live
// (all four at once when none is dead) and handed to atFace.
template <class AtFace>
void takeFour(int q, const FourVectors& normal, const int* base, LevelPoint* out, AtFace& atFace)
{
    const __m128i bases = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + q));
    const int dead = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(bases, _mm_setzero_si128())));
    float lanes[3][kLanes];
    normal.store(lanes);
    if (dead == 0)
        storeFour(normal, out + q);
    for (int j = 0; j < kLanes; ++j) {
        if (dead & (1 << j))
            continue;
        if (dead)
            out[q + j] = LevelPoint { lanes[0][j], lanes[1][j], lanes[2][j] };
        atFace(q + j, lanes[0][j], lanes[1][j], lanes[2][j]);
    }
}
#endif

// Every face of a level by slot, or the live faces of a list.
struct EveryFace {
    static constexpr bool kEvery = true;
    int count;
    int operator[](int i) const { return i; }
};

struct ListedFaces {
    static constexpr bool kEvery = false;
    const Array<int>& list;
    int count;
    int operator[](int i) const { return list[i]; }
};

// The normal of each live face of faces into faceNormals, and handed to
// atFace(face, x, y, z) in the faces' order. Quads go four at a time through
// the lanes; over every face, a dead face's corners are whatever it held,
// so its lane is computed and dropped, its stored normal left as it was.
template <class Faces, class AtFace> void forEachFaceNormal(LevelArrays& level, const Faces& faces, AtFace atFace)
{
    const int* quads = LevelArraysAccess::faceVertices(level).data();
    const int* base = LevelArraysAccess::faceBase(level).data();
    LevelPoint* out = LevelArraysAccess::faceNormals(level).data();
    int i = 0;
#if defined(__SSE2__)
    const LevelPoint* at = LevelArraysAccess::positions(level).data();
    const int lastSlot = int(LevelArraysAccess::positions(level).size()) - 1;
    for (; i + kLanes <= faces.count; i += kLanes) {
        const int* const corners[kLanes] = { quads + 4 * size_t(faces[i]), quads + 4 * size_t(faces[i + 1]),
            quads + 4 * size_t(faces[i + 2]), quads + 4 * size_t(faces[i + 3]) };
        if constexpr (Faces::kEvery) {
            // Consecutive quads: whole vector loads, but for the array's last point.
            const FourVectors normal = namesLastSlot(corners[0], lastSlot) ? diagonalNormals(at, corners, pointAt)
                                                                           : diagonalNormals(at, corners, wholePointAt);
            takeFour(i, normal, base, out, atFace);
        } else {
            float lanes[3][kLanes];
            diagonalNormals(at, corners, pointAt).store(lanes);
            for (int j = 0; j < kLanes; ++j) {
                out[faces[i + j]] = LevelPoint { lanes[0][j], lanes[1][j], lanes[2][j] };
                atFace(faces[i + j], lanes[0][j], lanes[1][j], lanes[2][j]);
            }
        }
    }
#endif
    for (; i < faces.count; ++i) {
        const int face = faces[i];
        if (base[face] < 0)
            continue;
        out[face] = level.faceNormalOf(face);
        atFace(face, out[face].x, out[face].y, out[face].z);
    }
}

// Each face adds its normal to its corners' sums in corner order, faces in
// face order, from zero; the sums are normalised where they lie.
void renewEveryNormal(LevelArrays& level, bool smooth)
{
    const int vertexCount = level.vertexSlotCount();
    LevelPoint* sums = LevelArraysAccess::normals(level).data();
    std::fill_n(sums, vertexCount, LevelPoint { 0, 0, 0 });
    const EveryFace every { level.faceSlotCount() };
    if (!smooth) {
        forEachFaceNormal(level, every, [](int, float, float, float) {});
        return;
    }
    if (vertexCount == 0)
        return;
    const int* quads = LevelArraysAccess::faceVertices(level).data();
    forEachFaceNormal(level, every, [quads, sums](int q, float x, float y, float z) {
        for (int k = 0; k < 4; ++k) {
            LevelPoint& sum = sums[quads[4 * q + k]];
            sum.x += x;
            sum.y += y;
            sum.z += z;
        }
    });
    four_lane_normals::normalizeEach(
        &sums->x, vertexCount, [](int) {},
        [sums](int i, float x, float y, float z) {
            sums[i] = LevelPoint { x, y, z };
        });
}

// The plan's face normals, then each of its vertices' normals summed over
// its fan, in face order and from zero as the pass over every face adds them.
void renewNormalsAround(LevelArrays& level, const RegionNormals& plan, bool smooth)
{
    level.renewFaceNormals(plan.renewedFaces);
    const int* fanFaces = plan.fanFaces.items;
    for (int i = 0, from = 0; i < plan.vertices.count; from = plan.fanEnds[i++]) {
        LevelPoint& normal = LevelArraysAccess::normals(level)[size_t(plan.vertices[i])];
        if (!smooth) {
            normal = LevelPoint { 0, 0, 0 };
            continue;
        }
        float sum[3] = { 0, 0, 0 };
        for (int k = from; k < plan.fanEnds[i]; ++k) {
            const LevelPoint& faceNormal = level.faceNormal(fanFaces[k]);
            sum[0] += faceNormal.x;
            sum[1] += faceNormal.y;
            sum[2] += faceNormal.z;
        }
        const Point3D unit = Point3D(sum[0], sum[1], sum[2]).normalized();
        normal = LevelPoint { unit.x, unit.y, unit.z };
    }
}

} // namespace

LevelPoint LevelArrays::faceNormalOf(int face) const
{
    const int* quad = faceVertices.data() + 4 * size_t(face);
#if defined(__SSE2__)
    const int* const corners[kLanes] = { quad, quad, quad, quad };
    float out[3][kLanes];
    diagonalNormals(positions.data(), corners, pointAt).store(out);
    return LevelPoint { out[0][0], out[1][0], out[2][0] };
#else
    const LevelPoint* at = positions.data();
    const LevelPoint &a = at[quad[0]], &b = at[quad[1]], &c = at[quad[2]], &d = at[quad[3]];
    const float ux = c.x - a.x, uy = c.y - a.y, uz = c.z - a.z;
    const float vx = d.x - b.x, vy = d.y - b.y, vz = d.z - b.z;
    const Point3D normal = Point3D(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx).normalized();
    return LevelPoint { normal.x, normal.y, normal.z };
#endif
}

void LevelArrays::renewFaceNormals(const Array<int>& faces)
{
    forEachFaceNormal(*this, ListedFaces { faces, faces.count }, [](int, float, float, float) {});
}

void LevelArrays::renewNormals(bool smooth, const RegionNormals* region)
{
    if (region)
        renewNormalsAround(*this, *region, smooth);
    else
        renewEveryNormal(*this, smooth);
}
