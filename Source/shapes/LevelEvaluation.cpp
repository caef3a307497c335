// Re-evaluating a whole level from its rows.
#include "shapes/LevelEvaluation.h"

#include "core/InnerShape.h"

#include <algorithm>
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

} // namespace

void LevelEvaluation::bind(const InnerShape& level, const InnerShape& below)
{
    belowVertices = &below.vertices;
    belowCount = below.vertices.count;
    rowCount = level.vertices.count;
    // One float beyond the last sum, which the rows' four-lane loads and
    // stores reach.
    positions.resize(3 * (size_t(below.vertices.count) + size_t(rowCount)) + 1);
}

bool LevelEvaluation::fits(const InnerShape& level, const InnerShape& below) const
{
    return isBound() && rowCount == level.vertices.count && belowVertices == &below.vertices
        && belowCount == below.vertices.count;
}

// Each row sums into the stencil-sum slots, where later rows read the face
// points among them. Rows run two at a time, so that the additions of one
// fill the waits of the other: first both rows' terms over the level
// below, then the first row's face points, whose sum is stored before the
// second row's face points may read it. Each row's sum is still made in
// its own order.
template <class AtRow> void LevelEvaluation::sumRows(const LevelEvaluation* lower, AtRow atRow) const
{
    float* below = positions.data();
    const int count = belowCount;
    if (readsSumsOf(lower)) {
        std::copy(lower->sums(), lower->sums() + 3 * size_t(count), below);
    } else {
        Vertex* const* vertices = belowVertices->items;
        for (int i = 0; i < count; ++i) {
            if (i + kPrefetchRows < count)
                __builtin_prefetch(&vertices[i + kPrefetchRows]->x);
            const Vertex* vertex = vertices[i];
            below[3 * i] = vertex->x;
            below[3 * i + 1] = vertex->y;
            below[3 * i + 2] = vertex->z;
        }
    }
    float* sums = below + 3 * size_t(count);
    sums[3 * size_t(rowCount)] = 0;
    displaced = false;
    const int* begin = rows.beginData();
    const int* own = rows.ownData();
    const int* end = rows.endData();
    const RowTerm* terms = rows.termData();
    auto add = [](Lanes sum, const float* from, const RowTerm* t) {
        return sum + t->weight * loadLanes(from + 3 * size_t(t->source));
    };
    auto addFacePoints = [sums, add, terms, own, end](Lanes sum, int row) {
        for (const RowTerm *t = terms + own[row], *last = terms + end[row]; t < last; ++t)
            sum = add(sum, sums, t);
        return sum;
    };
    auto finish = [sums, &atRow](int row, Lanes sum) {
        storeLanes(sums + 3 * size_t(row), sum);
        atRow(row, sum[0], sum[1], sum[2]);
    };
    int row = 0;
    for (; row + 1 < rowCount; row += 2) {
        const RowTerm* first = terms + begin[row];
        const RowTerm* firstEnd = terms + own[row];
        const RowTerm* second = terms + begin[row + 1];
        const RowTerm* secondEnd = terms + own[row + 1];
        Lanes a = { 0, 0, 0, 0 }, b = { 0, 0, 0, 0 };
        for (; first < firstEnd && second < secondEnd; ++first, ++second) {
            a = add(a, below, first);
            b = add(b, below, second);
        }
        for (; first < firstEnd; ++first)
            a = add(a, below, first);
        for (; second < secondEnd; ++second)
            b = add(b, below, second);
        finish(row, addFacePoints(a, row));
        finish(row + 1, addFacePoints(b, row + 1));
    }
    if (row < rowCount) {
        Lanes sum = { 0, 0, 0, 0 };
        for (const RowTerm *t = terms + begin[row], *last = terms + own[row]; t < last; ++t)
            sum = add(sum, below, t);
        finish(row, addFacePoints(sum, row));
    }
}

bool LevelEvaluation::readsSumsOf(const LevelEvaluation* lower) const
{
    return lower && lower->rowCount == belowCount && !lower->displaced;
}

bool LevelEvaluation::knowsNoDisplacement() const
{
    return isBound() && noDisplacementSince == Vertex::displacementGeneration();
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
