// Corner texture coordinates and materials that level faces take from their
// parents on the level below.
#include "shapes/SubdivisionLevels.h"

#include "shapes/Shape.h"

#include <cstring>
#include <utility>

namespace {

// Children of an n-corner face in refinement order. Only what changes is
// written: a level whose coordinates are current costs reads alone, and the
// answer tells whether it was.
bool interpolateChildUvs(const Face* face, Face* const* children)
{
    const int n = face->corners.count;
    if (n == 0)
        return false;
    float centre[3] = { 0, 0, 0 };
    for (const FaceCorner& corner : face->corners) {
        centre[0] += corner.u;
        centre[1] += corner.v;
        centre[2] += corner.w;
    }
    for (float& c : centre)
        c /= float(n);
    bool changed = false;
    auto set = [&changed](FaceCorner& target, float u, float v, float w) {
        for (auto [slot, value] : { std::pair<float*, float> { &target.u, u }, { &target.v, v }, { &target.w, w } }) {
            if (std::memcmp(slot, &value, sizeof value) == 0)
                continue;
            *slot = value;
            changed = true;
        }
    };
    auto setMidpoint = [&set](FaceCorner& target, const FaceCorner& a, const FaceCorner& b) {
        set(target, 0.5f * (a.u + b.u), 0.5f * (a.v + b.v), 0.5f * (a.w + b.w));
    };
    for (int i = 0; i < n; ++i) {
        Face* child = children[(n + i - 1) % n];
        if (child->corners.count < 4)
            continue;
        const FaceCorner& previous = face->corners[(n + i - 1) % n];
        const FaceCorner& corner = face->corners[i];
        const FaceCorner& next = face->corners[(i + 1) % n];
        if (child->material != face->material) {
            child->material = face->material;
            changed = true;
        }
        set(child->corners[0], centre[0], centre[1], centre[2]);
        setMidpoint(child->corners[1], previous, corner);
        set(child->corners[2], corner.u, corner.v, corner.w);
        setMidpoint(child->corners[3], corner, next);
    }
    return changed;
}

// The children of consecutive parents follow each other, one per corner.
bool interpolateChildRuns(Face* const* parents, int parentCount, Face* const* children, int childCount)
{
    bool changed = false;
    int first = 0;
    for (int k = 0; k < parentCount; ++k) {
        const int n = parents[k]->corners.count;
        if (first + n > childCount)
            break;
        changed = interpolateChildUvs(parents[k], children + first) || changed;
        first += n;
    }
    return changed;
}

} // namespace

bool SubdivisionLevels::interpolateLevelUvsOf(int baseFace, int level)
{
    int parentCount = 0;
    int childCount = 0;
    Face** parents = childFacesAt(baseFace, level - 1, parentCount);
    Face** children = childFacesAt(baseFace, level, childCount);
    return interpolateChildRuns(parents, parentCount, children, childCount);
}

// The children of different base faces never overlap, so the order of the
// base faces does not change what is written.
bool SubdivisionLevels::interpolateLevelUvs(int level)
{
    bool changed = false;
    const int baseFaces = shape ? shape->faces.count : 0;
    for (int i = 0; i < baseFaces; ++i)
        changed = interpolateLevelUvsOf(i, level) || changed;
    return changed;
}

// Refinement makes the children of each face of the level below in that
// face's order, one per corner, so they follow each other without lookups.
void SubdivisionLevels::interpolateBuiltLevelUvs(int level)
{
    const Array<Face*>& parents = meshAt(level - 1)->faces;
    const Array<Face*>& children = meshAt(level)->faces;
    interpolateChildRuns(parents.items, parents.count, children.items, children.count);
}
