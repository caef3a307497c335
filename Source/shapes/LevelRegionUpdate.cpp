// Positions and normals of the children of a region of base faces on the
// shown levels, after their corners moved: the hot path of a drag. Every
// step of a drag moves the same corners, so what the levels' topology
// decides of the region (its corner slots, its fans) is found on the first
// step and kept for the next.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"

const RegionPlan& SubdivisionLevels::planRegion(const Array<Face*>& baseFaces)
{
    Array<int> slots(baseFaces.count);
    for (const Face* face : baseFaces)
        slots.append(baseFaceSlotOf(face));
    Array<uint64_t> stamps(shownLevel);
    for (int level = 1; level <= shownLevel; ++level)
        stamps.append(records[level]->arrays.topologyStamp());
    RegionPlan& plan = upkeep.plan();
    if (upkeep.planHolds(slots, shownLevel, stamps))
        return plan;
    plan.baseFaces = slots;
    plan.level = shownLevel;
    plan.stamps = stamps;
    plan.corners.resize(size_t(shownLevel));
    Array<int> children;
    for (int level = 1; level <= shownLevel; ++level) {
        children.resize(0);
        for (int slot : slots) {
            const LevelRun run = faceRunOf(slot, level);
            for (int c = 0; c < run.count; ++c)
                children.append(run.first + c);
        }
        records[level]->arrays.cornersOf(children, plan.corners[size_t(level - 1)]);
    }
    // The fans are walked even for a level shaded flat: its plan then
    // names the normals to zero.
    records[shownLevel]->arrays.planNormalsAround(children, plan.normals);
    return plan;
}

void SubdivisionLevels::followRegion(const Array<Face*>& baseFaces, const LevelChange& change)
{
    if (!record(shownLevel))
        return;
    const RegionPlan& plan = planRegion(baseFaces);
    if (change.positions)
        for (int level = 1; level <= shownLevel; ++level)
            reevaluatePositions(level, &plan.corners[size_t(level - 1)]);
    if (!change.normals)
        return;
    // Summing around a region reads the normals just outside it, so stale
    // ones are renewed whole.
    const bool around
        = plan.normals.walkable && !hasStaleNormals(shownLevel) && !(change.patched && !change.fansWalkable);
    renewShownNormals(change.mode, around ? &plan.normals : nullptr);
}
