// Displacement that outlives the levels: the per-face snapshot taken before
// levels are rebuilt, and baking a higher level's shape into the levels
// below when the user steps down.
#include "shapes/DisplacementSnapshot.h"

#include "core/CoreSettings.h"
#include "core/InnerShape.h"
#include "shapes/Shape.h"
#include "shapes/SubdivisionLevels.h"

#include <utility>

DisplacementSnapshot::DisplacementSnapshot(Shape& source)
{
    levelCount = source.topLevel();
    if (levelCount == 0)
        return;
    shape = &source;
    // Without a vector there is nothing to give back: restoring only builds
    // the missing levels, and an exact one takes away what was given since.
    if (!source.levels.mayHoldVectors())
        return;
    faceRecords.reserve(source.faces.count);
    faceRecords.resize(source.faces.count);
    const FaceSnapshot& seen = source.levels.snapshot();
    Array<int> slots;
    Point3D vector;
    for (int i = 0; i < source.faces.count; ++i) {
        Record& record = faceRecords[i];
        record.face = source.faces[i];
        // The corners the levels were made over: taken after an edit the
        // levels have not followed yet (a rebuild's own snapshot), a face
        // whose corners changed must lose its vectors, not hand them to
        // children laid out anew.
        const int seenSlot = source.levels.baseFaceSlotOf(record.face);
        if (seenSlot >= 0)
            seen.appendCornerVertices(seenSlot, record.cornerVertices);
        else
            record.face->appendCornerVertices(record.cornerVertices);
        // A face none of whose level vertices holds a vector keeps an empty
        // list: restoring it only takes away what they hold by then.
        bool faceDisplaced = false;
        for (int level = 1; level <= levelCount; ++level) {
            slots.resize(0);
            source.levels.levelVertexSlotsOfBaseFace(record.face, level, slots);
            for (int slot : slots) {
                const bool held = source.levels.displacementAt(level, slot, vector);
                faceDisplaced = faceDisplaced || held;
                record.displacements.append(held ? vector : Point3D(kNoDisplacement, 0, 0));
            }
        }
        if (!faceDisplaced)
            record.displacements.clear();
    }
}

void DisplacementSnapshot::clear()
{
    faceRecords.clear();
    shape = nullptr;
    levelCount = 0;
}

bool DisplacementSnapshot::restoreExactly()
{
    exact = true;
    const bool restored = restore();
    exact = false;
    return restored;
}

void DisplacementSnapshot::restoreTo(Shape& target)
{
    if (!shape)
        return;
    shape = &target;
    restore();
}

void DisplacementSnapshot::restoreToCopiedCorners(Shape& target)
{
    matchCornerVertices = false;
    restoreTo(target);
    matchCornerVertices = true;
}

// Records hold plain pointers: a face may have been recycled, or recycled and
// handed out again as another face, since the snapshot was taken. Only the
// position number in the header is read until the face is known to be live,
// and a live face must still have the recorded corners in order, so a reused
// face object never receives another face's displacement.
bool DisplacementSnapshot::faceStillMatches(const Record& record, int excludedMark) const
{
    const Face* face = record.face;
    const int slot = face->index;
    if (!shape->faces.isValidIndex(slot) || shape->faces[slot] != face || face->number == excludedMark)
        return false;
    if (face->corners.count != record.cornerVertices.count)
        return false;
    if (!matchCornerVertices)
        return true;
    for (int k = 0; k < face->corners.count; ++k)
        if (face->corners[k].vertex != record.cornerVertices[k])
            return false;
    return true;
}

bool DisplacementSnapshot::restore(const Array<Face*>* excluded)
{
    if (!shape)
        return false;
    if (shape->topLevel() < levelCount)
        shape->buildLevelsUpTo(levelCount);
    shape->InnerShape::renumberElements();
    if (faceRecords.isEmpty()) {
        if (!exact || !shape->levels.mayHoldVectors())
            return false;
        shape->levels.forgetEveryVector();
        renewRestoredLevels();
        return true;
    }
    const int excludedMark = takeFreshMarks();
    if (excluded)
        for (Face* face : *excluded)
            face->number = excludedMark;
    const int levels = levelCount < shape->topLevel() ? levelCount : shape->topLevel();
    bool restored = false;
    Array<int> slots;
    const Point3D none(kNoDisplacement, 0, 0);
    Point3D held;
    for (const Record& record : faceRecords) {
        if (!faceStillMatches(record, excludedMark) || (record.displacements.isEmpty() && !exact))
            continue;
        int next = 0;
        for (int level = 1; level <= levels; ++level) {
            slots.resize(0);
            shape->levels.levelVertexSlotsOfBaseFace(record.face, level, slots);
            LevelArrays& arrays = shape->levels.record(level)->arrays;
            for (int slot : slots) {
                const Point3D& saved = next < record.displacements.count ? record.displacements[next++] : none;
                if (saved.x == kNoDisplacement) {
                    if (exact && arrays.displacementAt(slot, held)) {
                        arrays.forgetDisplacement(slot);
                        restored = true;
                    }
                    continue;
                }
                // A zero vector goes back only where nothing else may have
                // been given to the vertex since.
                if (!exact && saved.x == 0 && saved.y == 0 && saved.z == 0)
                    continue;
                // Every level is evaluated again below.
                arrays.setDisplacementAt(slot, saved, LevelArrays::Below());
                restored = true;
            }
        }
    }
    // Vertices whose rows read restored ones move with them; where nothing
    // was given back, every level is already where its rows put it.
    if (restored)
        renewRestoredLevels();
    return restored;
}

// A renewal evaluates the levels up to the shown one; undo hands a reader
// of any level what the step took away, so the levels above follow too.
void DisplacementSnapshot::renewRestoredLevels()
{
    shape->renewPositionsAndNormals();
    if (exact)
        for (int level = shape->currentLevel() + 1; level <= shape->topLevel(); ++level)
            shape->levels.reevaluatePositions(level);
}

void SubdivisionLevels::propagateDisplacementDown(int from, int to)
{
    upkeep.forgetShownCurrent();
    const CoreSettings& settings = coreSettings();
    if (!settings.propagateDisplacementToLowerSubdivisions)
        return;
    if (to == 0 && !settings.propagateDisplacementToBase)
        to = 1;
    const int top = topLevel();
    if (from < 1 || from > top)
        from = top;
    if (from < to)
        std::swap(from, to);
    if (from > top)
        from = top;
    if (to < 0)
        to = 0;
    if (to == 0 && !settings.propagateDisplacementToBase)
        return;
    // Each vertex point hands its normal to its parent, and a parent under a
    // fixed vertex point keeps its own: both are read here.
    for (int level = to < 1 ? 1 : to; level <= from; ++level)
        updateStaleNormals(level);
    Array<LevelArrays*> levels;
    levels.append(nullptr);
    for (int level = 1; level <= top; ++level)
        levels.append(&records[level]->arrays);
    LevelArrays::propagateDisplacementDown(*shape, levels.items, from, to);
}

bool SubdivisionLevels::holdsDisplacement() const
{
    for (int level = 1; level < records.count; ++level)
        if (records[level]->arrays.holdsDisplacement())
            return true;
    return false;
}

bool SubdivisionLevels::mayHoldVectors() const
{
    for (int level = 1; level < records.count; ++level)
        if (records[level]->arrays.displacementVectors())
            return true;
    return false;
}

void SubdivisionLevels::forgetEveryVector()
{
    for (int level = 1; level < records.count; ++level)
        records[level]->arrays.forgetEveryDisplacement();
}
