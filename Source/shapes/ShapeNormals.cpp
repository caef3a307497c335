// Normals of a shape and its shown levels, and the texture coordinates that
// level faces take from their parents.
#include "shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The children of consecutive parents follow each other, one per corner.
bool interpolateChildRuns(Face* const* parents, int parentCount, Face* const* children, int childCount)
{
    bool changed = false;
    int first = 0;
    for (int k = 0; k < parentCount; ++k) {
        const int n = parents[k]->corners.count;
        if (first + n > childCount)
            break;
        changed = Shape::interpolateChildUvs(parents[k], children + first) || changed;
        first += n;
    }
    return changed;
}

} // namespace

void Shape::updateNormals(bool normals, bool positions, int mode)
{
    if (mode == -1)
        mode = effectiveShadingMode();
    const bool levelNormalsCurrent = levels.takeLevelNormalsCurrent(mode) && !positions;
    const bool arraysCurrent = std::exchange(arraysFollowPatch, false) && levelNormalsCurrent;
    InnerShape::updateNormals(normals, false, mode);
    // A level's positions depend on the level below alone, never on normals.
    if (positions && normals)
        levels.reevaluateLevelsWithShownNormals(mode);
    else if (positions)
        levels.reevaluateLevels(currentLevel());
    else if (normals && !levelNormalsCurrent)
        levels.updateShownLevelNormals(mode);
    if (!arraysCurrent)
        updateVertexArrays();
}

void Shape::updateNormalsAfterStep(int currentThrough, bool shownCurrent)
{
    const int mode = effectiveShadingMode();
    arraysFollowPatch = false;
    if (currentThrough < 0)
        InnerShape::updateNormals(true, false, mode);
    for (int level = std::max(1, currentThrough + 1); level <= currentLevel(); ++level)
        if (level < currentLevel() || !shownCurrent)
            levels.updateLevelNormals(level, mode);
    updateVertexArrays();
}

// Level by level, so that each reads parents the pass has just brought up
// to date; the children of different base faces never overlap.
void Shape::updateLevelUvs()
{
    for (int level = 1; level <= currentLevel(); ++level)
        for (int i = 0; i < faces.count; ++i)
            updateLevelUvsOf(i, level);
}

bool Shape::updateLevelUvsOf(int baseFace, int level)
{
    int parentCount = 0;
    int childCount = 0;
    Face** parents = levels.childFacesAt(baseFace, level - 1, parentCount);
    Face** children = levels.childFacesAt(baseFace, level, childCount);
    return interpolateChildRuns(parents, parentCount, children, childCount);
}

// A level built from a parent whose coordinates and materials were current
// (the refresh found nothing to change there), over a base without
// coordinates, has its materials and only zeros to take.
void Shape::updateLevelUvsAfterStep(int from, int known, bool built)
{
    bool parentWasCurrent = from == 0 || known >= from;
    for (int level = std::max(1, known + 1); level <= currentLevel(); ++level) {
        if (level == currentLevel() && built) {
            if (!parentWasCurrent || baseHoldsUvs())
                updateBuiltLevelUvs(level);
            continue;
        }
        bool changed = false;
        for (int i = 0; i < faces.count; ++i)
            changed = updateLevelUvsOf(i, level) || changed;
        if (level == from)
            parentWasCurrent = !changed;
    }
}

// Refinement makes the children of each face of the level below in that
// face's order, one per corner, so they follow each other without lookups.
void Shape::updateBuiltLevelUvs(int level)
{
    const Array<Face*>& parents = levelMesh(level - 1)->faces;
    const Array<Face*>& children = levelMesh(level)->faces;
    interpolateChildRuns(parents.items, parents.count, children.items, children.count);
}

// -0 counts as a coordinate: a child built with +0 would not take it.
bool Shape::baseHoldsUvs() const
{
    auto isPlusZero = [](float c) { return c == 0 && !std::signbit(c); };
    for (const Face* face : faces)
        for (const FaceCorner& corner : face->corners)
            if (!isPlusZero(corner.u) || !isPlusZero(corner.v) || !isPlusZero(corner.w))
                return true;
    return false;
}

// Only what changes is written: a level whose coordinates are current
// costs reads alone, and the answer tells whether it was.
bool Shape::interpolateChildUvs(const Face* face, Face* const* children)
{
    const int n = face->corners.count;
    if (n == 0)
        return false;
    float centre[3] = {0, 0, 0};
    for (const FaceCorner& corner : face->corners) {
        centre[0] += corner.u;
        centre[1] += corner.v;
        centre[2] += corner.w;
    }
    for (float& c : centre)
        c /= float(n);
    bool changed = false;
    auto set = [&changed](FaceCorner& target, float u, float v, float w) {
        for (auto [slot, value] : {std::pair<float*, float>{&target.u, u}, {&target.v, v}, {&target.w, w}}) {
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
