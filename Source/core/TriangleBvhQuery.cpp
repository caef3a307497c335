// The nearest hit along a ray through the triangle hierarchy: children
// nearest first, and every child the ray enters beyond the best hit so far
// skipped.
#include "core/TriangleBvh.h"

#include "core/Intersections.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The box tests allow this fraction of the larger of the coordinates' and
// the ray's magnitudes: a ray along a box side, through a vertex or a box
// corner must not be lost to rounding, while the triangle test may still
// find a hit there. A wider box only costs extra triangle tests.
constexpr float kBoxMargin = 1e-6f;

struct Ray {
    float origin[3];
    float direction[3];
    // A zero direction component stands in as a tiny one, so that a slab
    // the ray runs parallel to gives infinite bounds rather than 0 * inf.
    float inverse[3];
    float margin;

    bool setUp(const float from[3], const float along[3], float length, float boxMagnitude)
    {
        float magnitude = std::max(boxMagnitude, length);
        for (int axis = 0; axis < 3; ++axis) {
            origin[axis] = from[axis];
            direction[axis] = along[axis];
            if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis]))
                return false;
            const float component = std::fabs(direction[axis]) < 1e-30f ? 1e-30f : direction[axis];
            inverse[axis] = 1 / component;
            magnitude = std::max(magnitude, std::fabs(origin[axis]));
        }
        margin = kBoxMargin * magnitude + 1e-30f;
        return true;
    }

    // Where the ray enters each of the node's four boxes (0 when it starts
    // inside), all lanes at once so that the compiler tests them side by
    // side; a lane the ray misses, or an unused one, gets infinity.
    void entersChildren(const TriangleBvh::Node& node, float entry[4]) const
    {
        float nearest[4] = { 0, 0, 0, 0 };
        float farthest[4] = { INFINITY, INFINITY, INFINITY, INFINITY };
        for (int axis = 0; axis < 3; ++axis) {
            const float low = -margin - origin[axis];
            const float high = margin - origin[axis];
            const float scale = inverse[axis];
            for (int c = 0; c < 4; ++c) {
                const float a = (node.minimum[axis][c] + low) * scale;
                const float b = (node.maximum[axis][c] + high) * scale;
                nearest[c] = std::max(nearest[c], std::min(a, b));
                farthest[c] = std::min(farthest[c], std::max(a, b));
            }
        }
        for (int c = 0; c < 4; ++c)
            entry[c] = nearest[c] <= farthest[c] ? nearest[c] : INFINITY;
    }
};

// A child waiting on the walk's stack, with where the ray enters it.
struct Pending {
    int first;
    int count;
    float entry;
};

void prefetch(const void* at, size_t bytes)
{
    for (size_t line = 0; line < bytes; line += 64)
        __builtin_prefetch(static_cast<const char*>(at) + line);
}

} // namespace

bool TriangleBvh::nearestHit(const float origin[3], const float direction[3], float& best, Hit& hit) const
{
    Ray ray;
    if (nodeCount == 0 || !ray.setUp(origin, direction, best, magnitude))
        return false;

    // The first corner of the piece hit, and which of its fan triangles.
    int taken = -1;
    int takenFan = 0;
    float takenU = 0;
    float takenV = 0;
    // Each level down leaves at most three siblings waiting.
    Pending pending[3 * kMaxDepth + 4];
    int pendingCount = 0;
    pending[pendingCount++] = { 0, 0, 0 };
    while (pendingCount > 0) {
        const Pending next = pending[--pendingCount];
        if (next.entry > best)
            continue;
        if (next.count > 0) {
            const Corner* piece = &corners[size_t(next.first)];
            // A hit behind the origin is no surface along the ray; a NaN distance fails the test too.
            auto testFan = [&](int fan) {
                float t = 0;
                float u = 0;
                float v = 0;
                if (intersectRayTriangle(ray.origin, ray.direction, piece[0].position, piece[fan].position,
                        piece[fan + 1].position, t, u, v)
                    && t >= 0 && t < best) {
                    taken = int(piece - corners.get());
                    takenFan = fan;
                    takenU = u;
                    takenV = v;
                    best = t;
                    // Read at the end, if no nearer hit comes first.
                    prefetch(&sources[size_t(taken)], sizeof(SourceUnit) * size_t(fan + 2));
                }
            };
            unsigned quads = leafQuads(next.count);
            for (int left = leafPieces(next.count); left > 0; --left, quads >>= 1) {
                testFan(1);
                if (quads & 1)
                    testFan(2);
                piece += 3 + (quads & 1);
            }
            continue;
        }
        const Node& node = nodes[size_t(next.first)];
        float entries[4];
        ray.entersChildren(node, entries);
        // Children go on the stack farthest first, so the nearest is searched next.
        const int firstPushed = pendingCount;
        for (int c = 0; c < 4; ++c) {
            const float entry = entries[c];
            if (node.count[c] < 0 || entry > best)
                continue;
            // The child's record, fetched while its siblings are tested.
            if (node.count[c] > 0)
                prefetch(&corners[size_t(node.first[c])], sizeof(Corner) * size_t(leafCorners(node.count[c])));
            else
                prefetch(&nodes[size_t(node.first[c])], sizeof(Node));
            int at = pendingCount++;
            while (at > firstPushed && pending[at - 1].entry < entry) {
                pending[at] = pending[at - 1];
                --at;
            }
            pending[at] = { node.first[c], node.count[c], entry };
        }
    }
    if (taken < 0)
        return false;
    const unsigned char* source = sources[size_t(taken)].bytes;
    std::memcpy(&hit.face, source, sizeof(Face*));
    const int fan[3] = { 0, takenFan, takenFan + 1 };
    for (int corner = 0; corner < 3; ++corner)
        std::memcpy(hit.normals[corner], source + sourceNormalAt(fan[corner]), sizeof(float[3]));
    hit.u = takenU;
    hit.v = takenV;
    return true;
}
