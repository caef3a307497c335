// A level's positions from its rows over the level below's positions, in
// place: one pass, over every slot after a move of the level below or over
// the slots of a drag's region.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"

#include "core/InnerShape.h"

namespace {

// x, y, z and a zero lane, summed lane by lane as three floats would be.
typedef float Lanes __attribute__((vector_size(16)));

Lanes lanesOf(const LevelPoint& point)
{
    return Lanes { point.x, point.y, point.z, 0 };
}

LevelPoint pointOf(Lanes lanes)
{
    return LevelPoint { lanes[0], lanes[1], lanes[2] };
}

Lanes addTerms(Lanes sum, const LevelPoint* points, const RowTerm* term, const RowTerm* end)
{
    for (; term < end; ++term)
        sum += term->weight * lanesOf(points[term->source]);
    return sum;
}

// A row's sum with each face point's sum made again from its own row,
// which reads the level below alone.
Lanes rowSum(const LevelRows& rows, int slot, const LevelPoint* below)
{
    const RowTerm* terms = rows.termData();
    Lanes sum = addTerms(Lanes { 0, 0, 0, 0 }, below, terms + rows.begin(slot), terms + rows.own(slot));
    for (const RowTerm *term = terms + rows.own(slot), *end = terms + rows.end(slot); term < end; ++term)
        sum += term->weight * rowSum(rows, term->source, below);
    return sum;
}

// Rows run two at a time, so that the loads of one fill the waits of the
// other: first both rows' terms over the level below, then the first row's
// face points, whose sum is stored before the second row's may read it.
// A face point in a later slot (a patch may place one there) is summed
// from its row where it is read: the same floats as its stored sum. The
// usual pass is compiled without that case, which cost a whole
// re-evaluation a few percent.
template <bool ReadsLater> void sumEverySlot(LevelArrays& level, const LevelPoint* below)
{
    const LevelRows& rows = level.stencilRows();
    const int vertexCount = level.vertexSlotCount();
    const int* begin = rows.beginData();
    const int* own = rows.ownData();
    const int* end = rows.endData();
    const RowTerm* terms = rows.termData();
    const uint8_t* flags = LevelArraysAccess::vertexFlags(level).data();
    LevelPoint* sums = LevelArraysAccess::positions(level).data();
    auto finish = [&](int row, Lanes sum) {
        if constexpr (!ReadsLater) {
            sum = addTerms(sum, sums, terms + own[row], terms + end[row]);
        } else {
            for (const RowTerm *term = terms + own[row], *last = terms + end[row]; term < last; ++term)
                sum += term->weight
                    * (term->source < row ? lanesOf(sums[term->source]) : rowSum(rows, term->source, below));
        }
        if (!(flags[row] & LevelArrays::kVertexDead))
            sums[row] = pointOf(sum);
    };
    int row = 0;
    for (; row + 1 < vertexCount; row += 2) {
        const RowTerm* first = terms + begin[row];
        const RowTerm* firstEnd = terms + own[row];
        const RowTerm* second = terms + begin[row + 1];
        const RowTerm* secondEnd = terms + own[row + 1];
        Lanes a = { 0, 0, 0, 0 }, b = { 0, 0, 0, 0 };
        for (; first < firstEnd && second < secondEnd; ++first, ++second) {
            a += first->weight * lanesOf(below[first->source]);
            b += second->weight * lanesOf(below[second->source]);
        }
        finish(row, addTerms(a, below, first, firstEnd));
        finish(row + 1, addTerms(b, below, second, secondEnd));
    }
    if (row < vertexCount)
        finish(row, addTerms(Lanes { 0, 0, 0, 0 }, below, terms + begin[row], terms + own[row]));
}

// Displacement is added once every sum is in place, since face points are
// read without it.
void evaluateEverySlot(LevelArrays& level, const LevelPoint* below)
{
    if (level.stencilRows().mayReadLaterFacePoints())
        sumEverySlot<true>(level, below);
    else
        sumEverySlot<false>(level, below);
    const int vertexCount = level.vertexSlotCount();
    const uint8_t* flags = LevelArraysAccess::vertexFlags(level).data();
    LevelPoint* sums = LevelArraysAccess::positions(level).data();
    const LevelPoint* vectors = level.displacementVectors();
    if (!vectors)
        return;
    for (int v = 0; v < vertexCount; ++v)
        if ((flags[v] & (LevelArrays::kVertexDisplaced | LevelArrays::kVertexDead)) == LevelArrays::kVertexDisplaced)
            sums[v] = pointOf(lanesOf(sums[v]) + lanesOf(vectors[v]));
}

} // namespace

const LevelPoint* LevelArrays::gatherBasePositions(
    const InnerShape& base, ScratchBuffer<LevelPoint>& kept, const Array<int>* slots) const
{
    const int count = base.vertices.count;
    Vertex* const* vertices = base.vertices.items;
    if (!slots) {
        kept.resize(size_t(count));
        LevelPoint* out = kept.data();
        for (int i = 0; i < count; ++i)
            out[i] = LevelPoint { vertices[i]->x, vertices[i]->y, vertices[i]->z };
        return out;
    }
    // The slots' rows read only what is gathered here, so a buffer just made
    // is written (and its pages touched) only there.
    kept.resizeForRegion(size_t(count));
    const RowTerm* terms = rows.termData();
    auto gatherRow = [&](int slot) {
        for (const RowTerm *term = terms + rows.begin(slot), *end = terms + rows.own(slot); term < end; ++term) {
            const Vertex* vertex = vertices[term->source];
            kept[size_t(term->source)] = LevelPoint { vertex->x, vertex->y, vertex->z };
        }
    };
    for (int slot : *slots) {
        gatherRow(slot);
        for (const RowTerm *term = terms + rows.own(slot), *end = terms + rows.end(slot); term < end; ++term)
            gatherRow(term->source);
    }
    return kept.data();
}

// Over a list, rows that read the level below alone go first, so that the
// rest read the face points among the slots from their stored sums, as the
// pass over every slot reads them, rather than summing each face point's
// row once per reader. A displaced face point stores more than its sum, so
// its readers sum it.
void LevelArrays::evaluate(const LevelPoint* below, const Array<int>* listed)
{
    if (!listed) {
        evaluateEverySlot(*this, below);
        return;
    }
    const Array<int>& slots = *listed;
    const RowTerm* terms = rows.termData();
    vertexMarks.reserve(vertexCount);
    for (int slot : slots) {
        const uint8_t flags = vertexFlags[slot];
        if ((flags & kVertexDead) || rows.own(slot) != rows.end(slot))
            continue;
        Lanes sum = addTerms(Lanes { 0, 0, 0, 0 }, below, terms + rows.begin(slot), terms + rows.own(slot));
        if (flags & kVertexDisplaced)
            sum += lanesOf(displacement[slot]);
        else
            vertexMarks.mark(slot);
        positions[slot] = pointOf(sum);
    }
    const LevelPoint* sums = positions.data();
    for (int slot : slots) {
        const uint8_t flags = vertexFlags[slot];
        if ((flags & kVertexDead) || rows.own(slot) == rows.end(slot))
            continue;
        Lanes sum = addTerms(Lanes { 0, 0, 0, 0 }, below, terms + rows.begin(slot), terms + rows.own(slot));
        for (const RowTerm *term = terms + rows.own(slot), *end = terms + rows.end(slot); term < end; ++term) {
            const int point = term->source;
            sum += term->weight * (vertexMarks.isMarked(point) ? lanesOf(sums[point]) : rowSum(rows, point, below));
        }
        if (flags & kVertexDisplaced)
            sum += lanesOf(displacement[slot]);
        positions[slot] = pointOf(sum);
    }
    vertexMarks.clear(slots);
}
