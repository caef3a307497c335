// Flattening a level's stencils into rows, and re-evaluating the level from them.
#include "shapes/LevelEvaluation.h"

#include "core/InnerShape.h"

#include <cstring>
#include <utility>

namespace {

// Writing a row's vertex waits on its memory unless fetched this many rows ahead.
constexpr int kPrefetchRows = 32;

// x, y, z and one lane beyond, summed lane by lane as three floats would be.
typedef float Lanes __attribute__((vector_size(16)));

Lanes loadLanes(const float* at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

void storeLanes(float* at, Lanes lanes)
{
    std::memcpy(at, &lanes, sizeof lanes);
}

// A row's vertex at its sum plus its displacement; answers whether it has one.
bool writeRowVertex(Vertex* vertex, float x, float y, float z)
{
    const float* d = vertex->displacement;
    if (d) {
        x += d[0];
        y += d[1];
        z += d[2];
    }
    vertex->setCoordinates(x, y, z);
    return d != nullptr;
}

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
    // One float beyond the last sum, which the rows' four-lane loads and
    // stores reach.
    positions.resize(3 * (size_t(below.vertices.count) + size_t(count)) + 1);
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
            pairedRows = pairedRows && !(row % 2 == 1 && source->index == row - 1);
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
// neighbours read it. Rows run two at a time where neither reads the
// other, so that the additions of one fill the waits of the other; each
// row's sum is still made in its own order.
template <class AtRow> void LevelEvaluation::sumRows(const LevelEvaluation* lower, AtRow atRow) const
{
    float* below = positions.data();
    if (readsSumsOf(lower)) {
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
    sums[3 * size_t(rowCount)] = 0;
    displaced = false;
    const int* start = rowStart.data();
    const Term* term = terms.data();
    auto add = [below](Lanes sum, const Term* t) { return sum + t->weight * loadLanes(below + 3 * size_t(t->source)); };
    auto finish = [sums, &atRow](int row, Lanes sum) {
        storeLanes(sums + 3 * size_t(row), sum);
        atRow(row, sum[0], sum[1], sum[2]);
    };
    int row = 0;
    for (; pairedRows && row + 1 < rowCount; row += 2) {
        const Term* first = term + (start[row + 1] - start[row]);
        const Term* second = first;
        const Term* last = term + (start[row + 2] - start[row]);
        Lanes a = { 0, 0, 0, 0 }, b = { 0, 0, 0, 0 };
        for (; term < first && second < last; ++term, ++second) {
            a = add(a, term);
            b = add(b, second);
        }
        for (; term < first; ++term)
            a = add(a, term);
        for (; second < last; ++second)
            b = add(b, second);
        term = last;
        finish(row, a);
        finish(row + 1, b);
    }
    for (; row < rowCount; ++row) {
        Lanes sum = { 0, 0, 0, 0 };
        for (const Term* last = terms.data() + start[row + 1]; term < last; ++term)
            sum = add(sum, term);
        finish(row, sum);
    }
}

bool LevelEvaluation::readsSumsOf(const LevelEvaluation* lower) const
{
    return lower && lower->rowCount == belowVertices.count && !lower->displaced;
}

bool LevelEvaluation::knowsNoDisplacement() const
{
    return isBuilt() && noDisplacementSince == Vertex::displacementGeneration();
}

// Each row's vertex is written as its sum is made, while the row is at hand.
void LevelEvaluation::evaluate(InnerShape& level, const LevelEvaluation* lower) const
{
    pendingLevel = nullptr;
    const uint64_t generation = Vertex::displacementGeneration();
    Vertex* const* vertices = level.vertices.items;
    const int count = rowCount;
    sumRows(lower, [this, vertices, count](int row, float x, float y, float z) {
        if (row + kPrefetchRows < count)
            __builtin_prefetch(&vertices[row + kPrefetchRows]->x, 1);
        if (writeRowVertex(vertices[row], x, y, z))
            displaced = true;
    });
    noDisplacementSince = displaced ? kUnknownGeneration : generation;
}

void LevelEvaluation::evaluateDeferred(InnerShape& level, const LevelEvaluation* lower) const
{
    sumRows(lower, [](int, float, float, float) {});
    pendingLevel = &level;
}

void LevelEvaluation::writePending() const
{
    Vertex* const* vertices = std::exchange(pendingLevel, nullptr)->vertices.items;
    const float* at = sums();
    for (int row = 0; row < rowCount; ++row, at += 3) {
        if (row + kPrefetchRows < rowCount)
            __builtin_prefetch(&vertices[row + kPrefetchRows]->x, 1);
        if (writeRowVertex(vertices[row], at[0], at[1], at[2]))
            displaced = true;
    }
}

const float* LevelEvaluation::evaluateSums(const LevelEvaluation* lower) const
{
    pendingLevel = nullptr;
    sumRows(lower, [](int, float, float, float) {});
    return sums();
}
