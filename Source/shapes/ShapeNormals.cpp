// Normals of a shape and its shown levels, and the texture coordinates that
// level faces take from their parents.
#include "shapes/Shape.h"

#include <utility>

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

void Shape::updateLevelUvs()
{
    for (int i = 0; i < faces.count; ++i)
        updateLevelUvsOf(i);
}

void Shape::updateLevelUvsOf(int baseFace)
{
    for (int level = 1; level <= currentLevel(); ++level) {
        int parentCount = 0;
        int childCount = 0;
        Face** parents = levels.childFacesAt(baseFace, level - 1, parentCount);
        Face** children = levels.childFacesAt(baseFace, level, childCount);
        int first = 0;
        for (int k = 0; k < parentCount; ++k) {
            const int n = parents[k]->corners.count;
            if (first + n > childCount)
                break;
            interpolateChildUvs(parents[k], children + first);
            first += n;
        }
    }
}

void Shape::interpolateChildUvs(const Face* face, Face* const* children)
{
    const int n = face->corners.count;
    if (n == 0)
        return;
    float centre[3] = {0, 0, 0};
    for (const FaceCorner& corner : face->corners) {
        centre[0] += corner.u;
        centre[1] += corner.v;
        centre[2] += corner.w;
    }
    for (float& c : centre)
        c /= float(n);
    auto set = [](FaceCorner& target, float u, float v, float w) {
        target.u = u;
        target.v = v;
        target.w = w;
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
        child->material = face->material;
        set(child->corners[0], centre[0], centre[1], centre[2]);
        setMidpoint(child->corners[1], previous, corner);
        set(child->corners[2], corner.u, corner.v, corner.w);
        setMidpoint(child->corners[3], corner, next);
    }
}
