// Normals of a shape and its shown levels, and the texture coordinates that
// level faces take from their parents.
#include "shapes/Shape.h"

#include "core/EditRegion.h"

#include <algorithm>
#include <cmath>
#include <utility>

void Shape::renewPositionsAndNormals(int mode)
{
    if (mode == -1)
        mode = effectiveShadingMode();
    InnerShape::renewNormals(mode);
    followBaseNormals(true, true, mode);
}

void Shape::renewNormals(int mode)
{
    if (mode == -1)
        mode = effectiveShadingMode();
    InnerShape::renewNormals(mode);
    followBaseNormals(true, false, mode);
}

void Shape::renewPositions()
{
    followBaseNormals(false, true, effectiveShadingMode());
}

void Shape::updateNormalsAround(const EditRegion& region, int mode)
{
    if (mode == -1)
        mode = effectiveShadingMode();
    InnerShape::updateNormalsAround(region, mode);
    followBaseNormals(true, false, mode);
}

void Shape::followBaseNormals(bool normals, bool positions, int mode)
{
    readyForLocalUpdates();
    LevelChange change;
    change.positions = positions;
    change.normals = normals;
    change.mode = mode;
    levels.follow(change);
}

void Shape::updateNormalsAfterStep(int currentThrough, bool shownCurrent)
{
    const int mode = effectiveShadingMode();
    if (currentThrough < 0)
        InnerShape::renewNormals(mode);
    for (int level = std::max(1, currentThrough + 1); level <= currentLevel(); ++level)
        if (level < currentLevel() || !shownCurrent)
            levels.updateLevelNormals(level, mode);
}

// Level by level, so that each reads parents the pass has just brought up
// to date.
void Shape::updateLevelUvs()
{
    for (int level = 1; level <= currentLevel(); ++level)
        levels.interpolateLevelUvs(level);
}

bool Shape::updateLevelUvsOf(int baseFace, int level)
{
    return levels.interpolateLevelUvsOf(baseFace, level);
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
                levels.interpolateLevelUvs(level);
            continue;
        }
        const bool changed = levels.interpolateLevelUvs(level);
        if (level == from)
            parentWasCurrent = !changed;
    }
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
