// What the levels keep between passes so that an edit renews only what it
// changed, each with the rule that renews or forgets it. The levels hold one
// of these; SubdivisionLevels::follow reads it to decide what an edit renews.
#pragma once

#include "core/Array.h"
#include "shapes/LevelArrays.h"

#include <cstdint>
#include <vector>

class Face;

// What an edit of the base changed, as the levels follow it.
struct LevelChange {
    // The base faces whose corners moved (with the ring around them, whose
    // normals those corners change); null: every face.
    const Array<Face*>* faces = nullptr;
    // The base vertices moved: the levels' positions follow.
    bool positions = false;
    // The normals follow, in mode (a shading mode).
    bool normals = false;
    int mode = 0;
    // A local patch after a topology edit has just made the levels; the
    // shown level's normals are then renewed once, here, and kept for the
    // edit's own whole normal update, which follows.
    bool patched = false;
    // With patched and faces: every base vertex around the faces has its
    // faces in one fan, so the shown level's normals may be summed around
    // the region; otherwise they are renewed whole.
    bool fansWalkable = true;
};

// What the steps of a drag share: for one list of base faces, the corner
// slots each level re-derives and the shown level's normal plan.
struct RegionPlan {
    Array<int> baseFaces; // by map position
    int level = 0;
    Array<uint64_t> stamps; // topologyStamp of levels 1 .. level
    std::vector<Array<int>> corners; // levels 1 .. level at 0 .. level - 1
    RegionNormals normals;
};

class LevelUpkeep {
public:
    // --- Normals of the levels below the shown one. Only the shown level is
    // drawn, so a normal update renews it alone and marks the levels below
    // stale in its mode; a stale level is renewed when it is shown or read.
    // A level just built or renewed whole holds current normals.
    void markCurrent(int level);
    void markStale(int level, int mode);
    // The mode a level missed; -1 while its normals follow its positions.
    int staleMode(int level) const { return staleModes.isValidIndex(level) ? staleModes[level] : -1; }

    // --- The shown level's normals a patch renewed. Kept for the edit's own
    // whole update without positions, which then skips the levels; forgotten
    // by that update, by any other update and by every change of the shown
    // level or of displacement.
    void markShownCurrent(int level, int mode);
    // Whether marked for the level and mode; forgets the mark.
    bool takeShownCurrent(int level, int mode);
    void forgetShownCurrent() { shownCurrentLevel = -1; }

    // --- The base's positions as level 1's rows read them: gathered whole
    // by a whole pass, only where the region's rows read by a drag step.
    ScratchBuffer<LevelPoint>& basePositions() { return keptBase; }

    // --- The drag's region plan, kept while its base faces, the shown level
    // and every level's topologyStamp stand.
    bool planHolds(const Array<int>& baseFaces, int level, const Array<uint64_t>& stamps) const;
    RegionPlan& plan() { return regionPlan; }

    // Forgets everything, storage included.
    void release();

private:
    Array<int> staleModes; // by level
    int shownCurrentLevel = -1; // -1: no mark
    int shownCurrentMode = 0;
    ScratchBuffer<LevelPoint> keptBase;
    RegionPlan regionPlan;
};
