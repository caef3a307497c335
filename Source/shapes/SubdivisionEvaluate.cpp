// Re-deriving a level's positions from its stencils after the level below
// moved, and its normals after that.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "shapes/LevelRegionNormals.h"
#include "shapes/Shape.h"

namespace {

constexpr int kPrefetchDistance = 4;
constexpr int kEntriesPerLine = 64 / sizeof(StencilEntry);

} // namespace

// A face point's stencil sum is its position when it carries no
// displacement. Face points come first in a level's vertex array, so by the
// time an edge or vertex point expands one, its sum has been computed this
// pass and is read instead of summed again, which halves the reads.
// Anything else (a source of another mesh, one not yet passed, one with
// displacement) is expanded entry by entry, so the result never depends on
// the order of the vertices.
void SubdivisionLevels::evaluateLevelVertex(Vertex* const* vertices, int i)
{
    Vertex* vertex = vertices[i];
    if (!vertex->isLevelVertex())
        return;
    float x = 0, y = 0, z = 0;
    for (const StencilEntry& entry : vertex->stencil) {
        const Vertex* source = entry.source;
        const float w = entry.weight;
        if (!(entry.flags & kStencilExpandSource)) {
            x += w * source->x;
            y += w * source->y;
            z += w * source->z;
            continue;
        }
        const int at = source->index;
        if (at < i && at >= 0 && vertices[at] == source && !source->displacement) {
            x += w * source->x;
            y += w * source->y;
            z += w * source->z;
            continue;
        }
        for (const StencilEntry& inner : source->stencil) {
            const float innerWeight = w * inner.weight;
            x += innerWeight * inner.source->x;
            y += innerWeight * inner.source->y;
            z += innerWeight * inner.source->z;
        }
    }
    if (const float* d = vertex->displacement) {
        x += d[0];
        y += d[1];
        z += d[2];
    }
    vertex->setCoordinates(x, y, z);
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
    // Whichever way it goes, the pass writes or sums every vertex afresh.
    evaluation.dropPendingPositions();
    if (!evaluation.fits(mesh, below) && (!evaluation.shouldBuild() || !evaluation.build(mesh, below))) {
        writePendingBelow(level, evaluation, nullptr);
        reevaluateVertexByVertex(mesh);
        return nullptr;
    }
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
    const LevelEvaluation& evaluation = levelRecord->evaluation;
    const LevelNormals& normals = levelRecord->normals;
    if (!evaluation.fits(mesh, *storedMesh(level - 1)) || !normals.fits(mesh) || evaluation.wasDisplaced()) {
        const LevelEvaluation* used = reevaluateLevel(level, lower);
        updateLevelNormals(level, mode);
        return used;
    }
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

void SubdivisionLevels::reevaluateVertexByVertex(InnerShape& level)
{
    Vertex** vertices = level.vertices.items;
    const int count = level.vertices.count;
    for (int i = 0; i < count; ++i) {
        // A level is far larger than the caches, and the vertex, its stencil
        // and the stencil's sources are separate blocks: fetching them in
        // stages ahead of the sum keeps the pass from waiting on each in turn.
        if (i + 3 * kPrefetchDistance < count)
            __builtin_prefetch(&vertices[i + 3 * kPrefetchDistance]->stencil);
        if (i + 2 * kPrefetchDistance < count) {
            const Array<StencilEntry>& ahead = vertices[i + 2 * kPrefetchDistance]->stencil;
            for (int k = 0; k < ahead.count; k += kEntriesPerLine)
                __builtin_prefetch(&ahead.items[k]);
        }
        if (i + kPrefetchDistance < count)
            for (const StencilEntry& entry : vertices[i + kPrefetchDistance]->stencil)
                __builtin_prefetch(&entry.source->x);
        evaluateLevelVertex(vertices, i);
    }
}
