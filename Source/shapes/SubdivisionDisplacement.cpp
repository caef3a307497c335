// Displacement that outlives the levels: the per-face snapshot taken before
// levels are rebuilt, and baking a higher level's shape into the levels
// below when the user steps down.
#include "shapes/DisplacementSnapshot.h"

#include "core/CoreSettings.h"
#include "core/InnerShape.h"
#include "shapes/Shape.h"
#include "shapes/SubdivisionLevels.h"

#include <utility>

namespace {

bool hasNonZeroDisplacement(const Vertex* vertex)
{
    const float* d = vertex->displacement;
    return d && (d[0] != 0 || d[1] != 0 || d[2] != 0);
}

// Keeps the vertex where it is, expressed as its row's sum over below plus displacement.
void keepPositionAsDisplacement(Vertex* vertex, const LevelRows& rows, int slot, const Vertex* const* below)
{
    const Point3D position(vertex->x, vertex->y, vertex->z);
    float sum[3];
    rows.sum(slot, below, sum);
    const Point3D offset = position.minus(Point3D(sum[0], sum[1], sum[2]));
    if (offset.x == 0 && offset.y == 0 && offset.z == 0 && !vertex->displacement)
        return;
    vertex->setDisplacementOrPosition(offset);
    vertex->setCoordinates(sum[0] + offset.x, sum[1] + offset.y, sum[2] + offset.z);
}

} // namespace

DisplacementSnapshot::DisplacementSnapshot(Shape& source)
{
    levelCount = source.topLevel();
    if (levelCount == 0)
        return;
    shape = &source;
    // Without displacement there is nothing to give back: restoring only
    // builds the missing levels.
    if (Vertex::displacementCount() == 0)
        return;
    bool anyDisplaced = false;
    for (int level = 1; level <= levelCount; ++level) {
        for (Vertex* vertex : source.levelMesh(level)->vertices) {
            vertex->key = hasNonZeroDisplacement(vertex) ? 1 : 0;
            anyDisplaced = anyDisplaced || vertex->key == 1;
        }
    }
    if (!anyDisplaced)
        return;
    faceRecords.reserve(source.faces.count);
    faceRecords.resize(source.faces.count);
    Array<Vertex*> levelVertices;
    for (int i = 0; i < source.faces.count; ++i) {
        Record& record = faceRecords[i];
        record.face = source.faces[i];
        record.face->appendCornerVertices(record.cornerVertices);
        // A face none of whose level vertices is displaced keeps an empty
        // list: restoring it would give nothing back.
        bool faceDisplaced = false;
        for (int level = 1; level <= levelCount; ++level) {
            levelVertices.resize(0);
            source.levelVerticesOfBaseFace(record.face, level, levelVertices);
            for (const Vertex* vertex : levelVertices) {
                faceDisplaced = faceDisplaced || vertex->key == 1;
                record.displacements.append(vertex->key == 1 ? Point3D(vertex->displacement)
                                                             : Point3D(kNoDisplacement, 0, 0));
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
    if (faceRecords.isEmpty())
        return false;
    const int excludedMark = takeFreshMarks();
    if (excluded)
        for (Face* face : *excluded)
            face->number = excludedMark;
    const int levels = levelCount < shape->topLevel() ? levelCount : shape->topLevel();
    bool restored = false;
    Array<Vertex*> levelVertices;
    for (const Record& record : faceRecords) {
        if (record.displacements.isEmpty() || !faceStillMatches(record, excludedMark))
            continue;
        int next = 0;
        for (int level = 1; level <= levels && next < record.displacements.count; ++level) {
            levelVertices.resize(0);
            shape->levelVerticesOfBaseFace(record.face, level, levelVertices);
            for (Vertex* vertex : levelVertices) {
                if (next >= record.displacements.count)
                    break;
                const Point3D& vector = record.displacements[next++];
                if (vector.x == kNoDisplacement)
                    continue;
                vertex->setDisplacementOrPosition(vector);
                restored = true;
            }
        }
    }
    // Vertices whose rows read restored ones move with them; where nothing
    // was given back, every level is already where its stencils put it.
    if (restored)
        shape->updateNormals(true, true, -1);
    return restored;
}

void SubdivisionLevels::propagateDisplacementDown(int from, int to)
{
    normalsCurrentLevel = -1;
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
    // Parents are reached through the rows of the level above them; a
    // vertex point's row names its parent first, a fixed one names none.
    writePendingPositions();
    // Each vertex point hands its normal to its parent, and a parent under a
    // fixed vertex point keeps its own: both are read here.
    for (int level = to < 1 ? 1 : to; level <= from; ++level)
        updateStaleNormals(level);
    for (int level = from; level > to; --level) {
        const Array<Vertex*>& vertices = meshAt(level)->vertices;
        const Array<Vertex*>& below = meshAt(level - 1)->vertices;
        const LevelRows& rows = records[level]->rows;
        for (int slot = 0; slot < vertices.count; ++slot) {
            const int parent = vertices[slot]->hasFlag(kLevelMark) ? rows.parentOf(slot) : -1;
            if (parent >= 0)
                below[parent]->setPositionAndNormal(*vertices[slot]);
        }
    }
    for (int level = to < 1 ? 1 : to; level <= from; ++level) {
        const Array<Vertex*>& vertices = meshAt(level)->vertices;
        const Vertex* const* below = meshAt(level - 1)->vertices.items;
        for (int slot = 0; slot < vertices.count; ++slot)
            keepPositionAsDisplacement(vertices[slot], records[level]->rows, slot, below);
    }
}

// Vectors do not depend on positions: the stored meshes are asked, and
// pending positions stay pending.
bool SubdivisionLevels::holdsDisplacement() const
{
    for (int level = 1; level < records.count; ++level)
        if (storedMesh(level)->hasDisplacement())
            return true;
    return false;
}
