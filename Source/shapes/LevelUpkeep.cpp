// The marks and kept passes of the levels, and the rule each follows.
#include "shapes/LevelUpkeep.h"

// A level past the end of the list has no entry, and staleMode already reads that as current, so
// nothing is appended.
void LevelUpkeep::markCurrent(int level)
{
    if (staleModes.isValidIndex(level))
        staleModes[level] = -1;
}

// Grows the list with -1 up to the level, so the levels passed over still count as current:
// marking level 3 on an empty list leaves -1 for 0 to 2.
void LevelUpkeep::markStale(int level, int mode)
{
    while (staleModes.count <= level)
        staleModes.append(-1);
    staleModes[level] = mode;
}

void LevelUpkeep::markShownCurrent(int level, int mode)
{
    shownCurrentLevel = level;
    shownCurrentMode = mode;
}

bool LevelUpkeep::takeShownCurrent(int level, int mode)
{
    const bool current = shownCurrentLevel == level && shownCurrentMode == mode;
    // The mark goes even when level or mode did not match, so one mark answers one query at most.
    shownCurrentLevel = -1;
    return current;
}

bool LevelUpkeep::planHolds(const Array<int>& baseFaces, int level, const Array<uint64_t>& stamps) const
{
    const RegionPlan& plan = regionPlan;
    if (plan.level != level || plan.baseFaces.count != baseFaces.count || plan.stamps.count != stamps.count)
        return false;
    for (int i = 0; i < baseFaces.count; ++i)
        if (plan.baseFaces[i] != baseFaces[i])
            return false;
    // A stamp of 0 matches nothing, not even another 0, so such a plan is made again.
    for (int i = 0; i < stamps.count; ++i)
        if (plan.stamps[i] == 0 || plan.stamps[i] != stamps[i])
            return false;
    return true;
}

void LevelUpkeep::release()
{
    staleModes.clear();
    shownCurrentLevel = -1;
    keptBase.release();
    regionPlan = RegionPlan();
}
