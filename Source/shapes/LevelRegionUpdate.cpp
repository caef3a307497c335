// Positions and normals of the children of a region of base faces on the
// shown levels, after their corners moved: the hot path of a drag.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"

namespace {

void appendChildFaces(const SubdivisionLevels& levels, const Array<Face*>& baseFaces, int level, Array<int>& out)
{
    for (const Face* face : baseFaces) {
        const LevelRun run = levels.faceRunOf(levels.baseFaceSlotOf(face), level);
        for (int c = 0; c < run.count; ++c)
            out.append(run.first + c);
    }
}

} // namespace

void SubdivisionLevels::evaluateCorners(int level, const Array<int>& faces, Array<int>& corners)
{
    records[level]->arrays.cornersOf(faces, corners);
    evaluateLevelVertices(level, corners);
}

bool SubdivisionLevels::updateRegion(
    const Array<Face*>& baseFaces, bool normals, bool positions, int mode, RegionReach reach)
{
    Array<int> children;
    Array<int> corners;
    // Nothing draws the levels below the shown one: their normals are only
    // marked.
    for (int level = 1; level < shownLevel; ++level) {
        children.resize(0);
        appendChildFaces(*this, baseFaces, level, children);
        if (positions)
            evaluateCorners(level, children, corners);
        if (normals)
            markNormalsStale(level, mode);
    }
    if (!record(shownLevel))
        return true;
    children.resize(0);
    appendChildFaces(*this, baseFaces, shownLevel, children);
    if (positions)
        evaluateCorners(shownLevel, children, corners);
    if (!normals)
        return true;
    if (reach == RegionReach::Whole) {
        updateLevelNormals(shownLevel, mode);
        return false;
    }
    Array<int> renormalised;
    return updateLevelNormalsAround(shownLevel, children, mode, renormalised);
}
