// The local patch of array levels after a base edit: only the children of
// the base faces that changed, appeared or vanished are made again, on
// every level, and spliced in among the children that stay.
#pragma once

#include "shapes/LevelArrays.h"

#include <vector>

class Face;
class PatchClassification;
struct PatchBaseOrder;

// Which base elements of order were on no face's outer loop, read from
// level 1: a base edge whose halves have no faces, a base vertex whose
// point ends no half that has. Answers false when the level's maps do not
// hold one entry per element of order.
bool readLooseElements(const LevelArrays& level1, PatchBaseOrder& order);

// Patches levels (levels[0] is level 1), built from the base as the
// classification's snapshot and base order hold it, after an edit of the
// base: the children of changed and removed faces are freed, those of
// changed and new faces refined as a part and spliced in, the maps follow
// the new base order (the base is renumbered), the children of the
// affected faces take new rows by the smooth and border rules, their
// border bits follow their faces, and the region's positions and normals
// are computed again. The classification runs first. Answers false, the
// levels unchanged, when only a rebuild can follow the edit. Afterwards
// the maps follow the base as it stands, which the caller's snapshot and
// base order are to be taken from again. smooth: the region's vertex
// normals are summed, otherwise zero as a flat level holds them.
bool patchLevelArrays(std::vector<LevelArrays>& levels, PatchClassification& classification, bool smooth = true);

// New rows for the children of the affected base faces on every level,
// with the region's border bits (LevelArraysRestencil.cpp): what
// patchLevelArrays does once the levels are spliced and the base
// renumbered.
void restencilLevelArrays(std::vector<LevelArrays>& levels, const PatchClassification& classification);

// Positions from the rows of the corners of the children of the listed
// base faces on every level, the level below first, then the face and
// vertex normals those positions change, the vertex normals zero unless
// smooth (LevelArraysPatchRegion.cpp). facesAt, when given, tells the base
// faces at each corner (PatchClassification::appendFacesAt).
void evaluateLevelArraysRegion(std::vector<LevelArrays>& levels, const InnerShape& base, const Array<Face*>& faces,
    bool smooth, const PatchClassification* facesAt = nullptr);

// The children of the listed base faces on level levelIndex, run by run.
void appendChildFaces(const LevelArrays& level, int levelIndex, const Array<Face*>& baseFaces, Array<int>& out);
