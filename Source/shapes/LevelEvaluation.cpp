// Flattening a level's stencils into rows, and re-evaluating the level from them.
#include "shapes/LevelEvaluation.h"

#include "core/InnerShape.h"

namespace {

// Writing a row's vertex waits on its memory unless fetched this many rows ahead.
constexpr int kPrefetchRows = 32;

bool isListedAt(const Array<Vertex*>& list, const Vertex* vertex)
{
    return list.isValidIndex(vertex->index) && list[vertex->index] == vertex;
}

// A face point whose sum a row can read: its stencil refers to the level
// below only, which is what expanding it would sum.
bool hasPlainStencil(const Vertex* vertex)
{
    for (const StencilEntry& entry : vertex->stencil)
        if (entry.flags & kStencilExpandSource)
            return false;
    return true;
}

} // namespace

bool LevelEvaluation::build(const InnerShape& level, const InnerShape& below)
{
    clear();
    belowVertices.reserve(below.vertices.count);
    for (const Vertex* vertex : below.vertices)
        belowVertices.append(vertex);
    const int count = level.vertices.count;
    rowStart.resize(size_t(count) + 1);
    termCount = 0;
    rowStart[0] = 0;
    for (int row = 0; row < count; ++row) {
        if (!appendRow(level.vertices[row], row, level)) {
            rowCount = 0;
            return false;
        }
        rowStart[size_t(row) + 1] = int(termCount);
    }
    positions.resize(3 * (size_t(below.vertices.count) + size_t(count)));
    rowCount = count;
    return count > 0;
}

bool LevelEvaluation::fits(const InnerShape& level, const InnerShape& below) const
{
    return isBuilt() && rowCount == level.vertices.count && belowVertices.count == below.vertices.count;
}

bool LevelEvaluation::appendRow(const Vertex* vertex, int row, const InnerShape& level)
{
    if (!vertex->isLevelVertex())
        return false;
    for (const StencilEntry& entry : vertex->stencil) {
        const Vertex* source = entry.source;
        if (!(entry.flags & kStencilExpandSource)) {
            if (!appendTerm(source, entry.weight))
                return false;
            continue;
        }
        if (source->index < row && isListedAt(level.vertices, source) && hasPlainStencil(source)) {
            terms.resize(termCount + 1, termCount);
            terms[termCount++] = Term { belowVertices.count + source->index, entry.weight };
            continue;
        }
        if (!appendExpanded(source, entry.weight))
            return false;
    }
    return true;
}

bool LevelEvaluation::appendExpanded(const Vertex* facePoint, float weight)
{
    for (const StencilEntry& inner : facePoint->stencil)
        if (!appendTerm(inner.source, weight * inner.weight))
            return false;
    return true;
}

bool LevelEvaluation::appendTerm(const Vertex* source, float weight)
{
    if (!belowVertices.isValidIndex(source->index) || belowVertices[source->index] != source)
        return false;
    if (termCount == terms.size())
        terms.resize(termCount < 1024 ? 1024 : 2 * termCount, termCount);
    terms[termCount++] = Term { source->index, weight };
    return true;
}

// Each row sums into the stencil-sum slots, where later rows of face-point
// neighbours read it.
template <class AtRow> void LevelEvaluation::sumRows(const LevelEvaluation* lower, AtRow atRow) const
{
    float* below = positions.data();
    if (lower && lower->rowCount == belowVertices.count && !lower->displaced) {
        std::copy(lower->sums(), lower->sums() + 3 * size_t(belowVertices.count), below);
    } else {
        for (int i = 0; i < belowVertices.count; ++i) {
            if (i + kPrefetchRows < belowVertices.count)
                __builtin_prefetch(&belowVertices[i + kPrefetchRows]->x);
            const Vertex* vertex = belowVertices[i];
            below[3 * i] = vertex->x;
            below[3 * i + 1] = vertex->y;
            below[3 * i + 2] = vertex->z;
        }
    }
    float* sums = below + 3 * size_t(belowVertices.count);
    displaced = false;
    const int* start = rowStart.data();
    const Term* term = terms.data();
    for (int row = 0; row < rowCount; ++row) {
        float x = 0, y = 0, z = 0;
        for (const Term* last = terms.data() + start[row + 1]; term < last; ++term) {
            const float* p = below + 3 * size_t(term->source);
            x += term->weight * p[0];
            y += term->weight * p[1];
            z += term->weight * p[2];
        }
        sums[3 * row] = x;
        sums[3 * row + 1] = y;
        sums[3 * row + 2] = z;
        atRow(row, x, y, z);
    }
}

// Each row's vertex is written as its sum is made, while the row is at hand.
void LevelEvaluation::evaluate(InnerShape& level, const LevelEvaluation* lower) const
{
    Vertex* const* vertices = level.vertices.items;
    const int count = rowCount;
    sumRows(lower, [this, vertices, count](int row, float x, float y, float z) {
        if (row + kPrefetchRows < count)
            __builtin_prefetch(&vertices[row + kPrefetchRows]->x, 1);
        Vertex* vertex = vertices[row];
        if (const float* d = vertex->displacement) {
            x += d[0];
            y += d[1];
            z += d[2];
            displaced = true;
        }
        vertex->setCoordinates(x, y, z);
    });
}

const float* LevelEvaluation::evaluateSums(const LevelEvaluation* lower) const
{
    sumRows(lower, [](int, float, float, float) {});
    return sums();
}
