// Positions and normals of the children of a region of base faces on the
// shown levels, after their corners moved: the hot path of a drag. Every
// step of a drag moves the same corners, so what the levels' topology
// decides of the region (its corner slots, its fans) is found on the first
// step and kept for the next.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"

bool SubdivisionLevels::planHolds(const Array<int>& baseFaceSlots) const
{
    const RegionPlan& plan = regionPlan;
    if (plan.level != shownLevel || plan.baseFaces.count != baseFaceSlots.count)
        return false;
    for (int i = 0; i < baseFaceSlots.count; ++i)
        if (plan.baseFaces[i] != baseFaceSlots[i])
            return false;
    for (int level = 1; level <= shownLevel; ++level)
        if (plan.stamps[level - 1] == 0 || plan.stamps[level - 1] != records[level]->arrays.topologyStamp)
            return false;
    return true;
}

const SubdivisionLevels::RegionPlan& SubdivisionLevels::planRegion(const Array<Face*>& baseFaces)
{
    Array<int> slots(baseFaces.count);
    for (const Face* face : baseFaces)
        slots.append(baseFaceSlotOf(face));
    if (planHolds(slots))
        return regionPlan;
    RegionPlan& plan = regionPlan;
    plan.baseFaces = slots;
    plan.level = shownLevel;
    plan.stamps.resize(0);
    plan.corners.resize(size_t(shownLevel));
    Array<int> children;
    for (int level = 1; level <= shownLevel; ++level) {
        LevelArrays& arrays = records[level]->arrays;
        children.resize(0);
        for (int slot : slots) {
            const LevelRun run = faceRunOf(slot, level);
            for (int c = 0; c < run.count; ++c)
                children.append(run.first + c);
        }
        arrays.cornersOf(children, plan.corners[size_t(level - 1)]);
        plan.stamps.append(arrays.topologyStamp);
    }
    // The fans are walked even for a level shaded flat: its plan then
    // names the normals to zero.
    records[shownLevel]->arrays.planNormalsAround(children, plan.normals);
    return plan;
}

bool SubdivisionLevels::updateRegion(
    const Array<Face*>& baseFaces, bool normals, bool positions, int mode, RegionReach reach)
{
    if (!record(shownLevel))
        return true;
    const RegionPlan& plan = planRegion(baseFaces);
    for (int level = 1; level <= shownLevel; ++level) {
        if (positions)
            evaluateLevelVertices(level, plan.corners[size_t(level - 1)]);
        // Nothing draws the levels below the shown one: their normals are
        // only marked.
        if (normals && level < shownLevel)
            markNormalsStale(level, mode);
    }
    if (!normals)
        return true;
    // Summing around a region reads the normals just outside it, so stale
    // ones are renewed whole.
    if (reach == RegionReach::Whole || !plan.normals.walkable || hasStaleNormals(shownLevel)) {
        updateLevelNormals(shownLevel, mode);
        return false;
    }
    records[shownLevel]->arrays.renewNormalsAround(plan.normals, InnerShape::isSmoothMode(mode));
    return true;
}
