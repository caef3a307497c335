// Re-deriving a level's positions from its rows after the level below
// moved, and its normals after that.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "shapes/LevelRegionNormals.h"
#include "shapes/Shape.h"

void SubdivisionLevels::evaluateLevelVertices(int level, const Array<Vertex*>& vertices)
{
    LevelRecord* levelRecord = level >= 1 ? storedRecord(level) : nullptr;
    if (!levelRecord || !levelRecord->mesh)
        return;
    const InnerShape& mesh = *levelRecord->mesh;
    storedRecord(level - 1)->evaluation.writePendingPositions();
    const Vertex* const* below = storedMesh(level - 1)->vertices.items;
    for (Vertex* vertex : vertices) {
        float sum[3];
        levelRecord->rows.sum(vertexSlotOf(mesh, vertex), below, sum);
        if (const float* d = vertex->displacement) {
            sum[0] += d[0];
            sum[1] += d[1];
            sum[2] += d[2];
        }
        vertex->setCoordinates(sum[0], sum[1], sum[2]);
    }
}

void SubdivisionLevels::stencilOf(int level, int slot, Array<StencilTerm>& out) const
{
    const LevelRecord* levelRecord = level >= 1 ? storedRecord(level) : nullptr;
    if (levelRecord && slot >= 0 && slot < levelRecord->rows.count())
        levelRecord->rows.stencilOf(slot, out);
}

int SubdivisionLevels::vertexSlotOf(const InnerShape& mesh, const Vertex* vertex)
{
    if (!mesh.vertices.isValidIndex(vertex->index) || mesh.vertices[vertex->index] != vertex)
        for (int i = 0; i < mesh.vertices.count; ++i)
            mesh.vertices[i]->index = i;
    return vertex->index;
}

void SubdivisionLevels::reevaluatePositions(int level)
{
    reevaluateLevel(level, nullptr);
}

void SubdivisionLevels::reevaluateLevels(int top)
{
    const LevelEvaluation* lower = nullptr;
    for (int level = 1; level <= top; ++level)
        lower = reevaluateLevel(level, lower, level < top && level < shownLevel);
}

const LevelEvaluation* SubdivisionLevels::reevaluateLevel(int level, const LevelEvaluation* lower, bool deferWrite)
{
    LevelRecord* levelRecord = storedRecord(level);
    if (level < 1 || !levelRecord || !levelRecord->mesh)
        return nullptr;
    InnerShape& mesh = *levelRecord->mesh;
    const InnerShape& below = *storedMesh(level - 1);
    LevelEvaluation& evaluation = levelRecord->evaluation;
    // The pass writes or sums every vertex afresh.
    evaluation.dropPendingPositions();
    evaluation.bind(mesh, below);
    writePendingBelow(level, evaluation, lower);
    if (deferWrite && evaluation.knowsNoDisplacement())
        evaluation.evaluateDeferred(mesh, lower);
    else
        evaluation.evaluate(mesh, lower);
    return &evaluation;
}

void SubdivisionLevels::writePendingBelow(
    int level, const LevelEvaluation& evaluation, const LevelEvaluation* lower) const
{
    if (!evaluation.readsSumsOf(lower))
        storedRecord(level - 1)->evaluation.writePendingPositions();
}

void SubdivisionLevels::writePendingPositions() const
{
    for (const LevelRecord* levelRecord : records)
        levelRecord->evaluation.writePendingPositions();
}

InnerShape* SubdivisionLevels::storedMesh(int level) const
{
    const LevelRecord* levelRecord = storedRecord(level);
    return levelRecord && levelRecord->mesh ? levelRecord->mesh : shape;
}

void SubdivisionLevels::reevaluateLevelsWithShownNormals(int mode)
{
    const LevelEvaluation* lower = nullptr;
    for (int level = 1; level < shownLevel; ++level) {
        lower = reevaluateLevel(level, lower, true);
        markNormalsStale(level, mode);
    }
    reevaluateLevelWithNormals(shownLevel, lower, mode);
}

void SubdivisionLevels::updateShownLevelNormals(int mode)
{
    for (int level = 1; level < shownLevel; ++level)
        markNormalsStale(level, mode);
    updateLevelNormals(shownLevel, mode);
}

void SubdivisionLevels::markNormalsStale(int level, int mode)
{
    if (level >= 1 && storedRecord(level))
        records[level]->staleNormalsMode = mode;
}

bool SubdivisionLevels::hasStaleNormals(int level) const
{
    const LevelRecord* levelRecord = level >= 1 ? storedRecord(level) : nullptr;
    return levelRecord && levelRecord->staleNormalsMode != -1;
}

void SubdivisionLevels::updateStaleNormals(int level)
{
    if (hasStaleNormals(level))
        updateLevelNormals(level, records[level]->staleNormalsMode);
}

// A level that held displacement last time goes the two-pass way, which
// reads the displacement before the normals need the positions.
const LevelEvaluation* SubdivisionLevels::reevaluateLevelWithNormals(int level, const LevelEvaluation* lower, int mode)
{
    LevelRecord* levelRecord = storedRecord(level);
    if (level < 1 || !levelRecord || !levelRecord->mesh)
        return nullptr;
    levelRecord->staleNormalsMode = -1;
    InnerShape& mesh = *levelRecord->mesh;
    LevelEvaluation& evaluation = levelRecord->evaluation;
    const LevelNormals& normals = levelRecord->normals;
    if (!evaluation.fits(mesh, *storedMesh(level - 1)) || !normals.fits(mesh) || evaluation.wasDisplaced()) {
        const LevelEvaluation* used = reevaluateLevel(level, lower);
        updateLevelNormals(level, mode);
        return used;
    }
    evaluation.bind(mesh, *storedMesh(level - 1));
    writePendingBelow(level, evaluation, lower);
    const bool smooth = InnerShape::isSmoothMode(mode);
    if (!normals.updateWithPositions(mesh, evaluation.evaluateSums(lower), smooth)) {
        evaluation.noteDisplaced();
        normals.update(mesh, smooth);
    }
    return &evaluation;
}

void SubdivisionLevels::updateLevelNormals(int level, int mode)
{
    LevelRecord* levelRecord = record(level);
    if (level < 1 || !levelRecord || !levelRecord->mesh)
        return;
    levelRecord->staleNormalsMode = -1;
    InnerShape& mesh = *levelRecord->mesh;
    LevelNormals& normals = levelRecord->normals;
    if (!normals.fits(mesh) && (!normals.shouldBuild() || !normals.build(mesh))) {
        mesh.updateNormals(true, false, mode);
        return;
    }
    normals.update(mesh, InnerShape::isSmoothMode(mode));
}

bool SubdivisionLevels::updateLevelNormalsAround(
    int level, const Array<Face*>& faces, int mode, Array<Vertex*>& renormalised)
{
    const int before = renormalised.count;
    // Summing around a region reads the normals just outside it.
    if (!hasStaleNormals(level) && updateNormalsAround(faces, InnerShape::isSmoothMode(mode), renormalised))
        return true;
    renormalised.resize(before);
    updateLevelNormals(level, mode);
    return false;
}

void SubdivisionLevels::markLevelNormalsCurrent(int mode)
{
    normalsCurrentLevel = shownLevel;
    normalsCurrentMode = mode;
}

bool SubdivisionLevels::takeLevelNormalsCurrent(int mode)
{
    const bool current = normalsCurrentLevel == shownLevel && normalsCurrentMode == mode;
    normalsCurrentLevel = -1;
    return current;
}
