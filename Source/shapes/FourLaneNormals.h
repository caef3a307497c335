// Quad and vertex normals four at a time, one per SSE lane: the same
// operations as Face::newellNormal and Point3D::normalized, lane by lane, so
// every lane's result has the same bits while the square roots and divisions
// of four run as one. Level building and level normal updates share it.
#pragma once

#include "core/Face.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace four_lane_normals {

// Face::newellNormal of a quad whose corners are at[quad[0]] .. at[quad[3]].
template <class Point> Point3D quadNormal(const Point* at, const int* quad)
{
    return Face::newellNormal(4, [at, quad](int k) -> const Point& { return at[quad[k]]; });
}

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

// quadNormal of four quads, one per lane: quads holds their corners, four
// after four.
template <class Point> void quadNormalsFour(const Point* at, const int* quads, float (&normals)[3][kLanes])
{
    FourVectors corner[4];
    for (int k = 0; k < 4; ++k) {
        const Point& p0 = at[quads[k]];
        const Point& p1 = at[quads[4 + k]];
        const Point& p2 = at[quads[8 + k]];
        const Point& p3 = at[quads[12 + k]];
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

// The count packed 3-float sums from sums on, each normalised as
// Point3D::normalized does and handed to write(i, x, y, z) in order;
// ahead(i) runs for each element just before its group is computed, for
// the caller's fetches.
template <class Ahead, class Write> void normalizeEach(const float* sums, int count, Ahead ahead, Write write)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + kLanes <= count; i += kLanes) {
        for (int j = 0; j < kLanes; ++j)
            ahead(i + j);
        FourVectors normal = FourVectors::load(sums + 3 * size_t(i));
        normal.normalize();
        float normals[3][kLanes];
        normal.store(normals);
        for (int j = 0; j < kLanes; ++j)
            write(i + j, normals[0][j], normals[1][j], normals[2][j]);
    }
#endif
    for (; i < count; ++i) {
        const float* sum = sums + 3 * size_t(i);
        const Point3D normal = Point3D(sum[0], sum[1], sum[2]).normalized();
        write(i, normal.x, normal.y, normal.z);
    }
}

} // namespace four_lane_normals
