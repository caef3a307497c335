// A level's stencils as rows, one per vertex slot (its position in the
// level's vertex list): terms over the level below, then terms that read
// face points of the same level. Every pass that places a level vertex
// sums its row in that order, so they all agree to the bit.
#pragma once

#include "core/Array.h"
#include "shapes/ScratchBuffer.h"

#include <cstddef>
#include <cstdint>

class Vertex;

struct RowTerm {
    int source; // a slot of the level below, or of this level's face points
    float weight;
};

// How stencilOf describes a term.
enum StencilFlag : unsigned int {
    kStencilExpandSource = 1u, // a face point of the same level, whose own row is summed
    kStencilParent = 2u, // the vertex's own parent on the level below
};

// One term of a level vertex's stencil as the row lists it.
struct StencilTerm {
    int source; // a slot of the level below, or of the same level with kStencilExpandSource
    float weight;
    unsigned int flags;
};

class LevelRows {
public:
    LevelRows() = default;
    LevelRows(LevelRows&&) = default;
    LevelRows& operator=(LevelRows&&) = default;
    // The storage is kept for the next level's rows rather than given back
    // (see reset).
    ~LevelRows();

    // count rows and room for termCapacity terms, for rows written in slot
    // order, with a patch's room past both (withPatchRoom); nothing is
    // zero-filled. Storage too small is traded for the
    // largest kept by rows freed earlier, as levels are built again and
    // again, and fresh storage is mapped in one call.
    void reset(int count, size_t termCapacity);
    // Rows for count slots; slots past the former count start empty, and
    // those past a smaller count are forgotten (drop or move them first).
    void resizeRows(int count);
    int count() const { return rowCount; }
    // The rows the storage holds room for before it moves.
    size_t rowRoom() const { return begins.size(); }

    // A row is written as beginRow, the terms over the level below
    // (appendTerm), then finishRow. The new row goes at the tail of the
    // terms; the slot's former row becomes dead space.
    void beginRow(int slot, bool parentFirst);
    void appendTerm(int source, float weight) { append(RowTerm { source, weight }); }
    // finishRow for face points each known to be referenced (as refinement
    // knows them), without looking at their rows.
    void finishRowReferencing(const RowTerm* facePoints, int count);
    // Ends the row with the listed face points of its level, in order. A
    // face point is referenced wherever its row is written and reads the
    // level below alone, before or after the row's slot: the passes then
    // sum it as a rebuild does, to the bit. Any other is expanded into
    // terms over the level below, which go before the references.
    void finishRow(const RowTerm* facePoints, int count);

    int begin(int slot) const { return begins[slot]; }
    int own(int slot) const { return owns[slot]; }
    int end(int slot) const { return ends[slot]; }
    const int* beginData() const { return begins.data(); }
    const int* ownData() const { return owns.data(); }
    const int* endData() const { return ends.data(); }
    const RowTerm* termData() const { return terms.data(); }
    // False when no row reads a face point of a later slot (true may be
    // kept after such a row is gone, until reset).
    bool mayReadLaterFacePoints() const { return forward; }

    // The storage rows keep, kept for reuse when they go.
    struct Storage {
        ScratchBuffer<int> begins;
        ScratchBuffer<int> owns;
        ScratchBuffer<int> ends;
        ScratchBuffer<uint8_t> flags;
        ScratchBuffer<RowTerm> terms;
    };
    // The parent's slot on the level below, -1 when the row names none.
    int parentOf(int slot) const;

    // The row's sum over the level below's vertices, as the whole pass sums it.
    void sum(int slot, const Vertex* const* below, float out[3]) const;
    // The same sum over any store of the level below: positionOf(source)
    // gives a source's x, y and z. Each face point's row is summed in where
    // it is read, the order of every pass that places a level vertex.
    template <class PositionOf> void sumOver(int slot, const PositionOf& positionOf, float out[3]) const;
    // The row as a stencil: terms over the level below, then face points.
    void stencilOf(int slot, Array<StencilTerm>& out) const;

    // --- Following a level whose vertices were removed, moved or added.
    // The row of slot from now stands at slot to, whose row must be dropped.
    void moveRow(int from, int to);
    void dropRow(int slot);
    // Sources of the rows of slots below rowsToMap: those over the level
    // below through belowMap, face points through ownMap (an empty map
    // keeps them; -1 drops the term).
    void remap(const Array<int>& belowMap, const Array<int>& ownMap, int rowsToMap);
    // The row of fromSlot in other, its sources through the maps as remap
    // takes them, as the row of slot.
    void copyRow(const LevelRows& other, int fromSlot, int slot, const Array<int>& belowMap, const Array<int>& ownMap);
    // Rewrites the rows in slot order into fresh storage once dead terms
    // pass a quarter of it.
    void compactIfSparse();

private:
    // Refinement appends millions of terms: the common case stays inline.
    void append(const RowTerm& term)
    {
        if (tail == terms.size())
            growTerms();
        terms[tail++] = term;
    }
    void growTerms();
    // A row written earlier gives its terms up as dead space; a slot
    // written first makes every unwritten slot before it an empty row.
    void kill(int slot);
    // Room for count rows and termCapacity terms, the first kept rows and
    // keptTerms terms kept.
    void ensureRoom(int count, size_t termCapacity, int kept, size_t keptTerms);
    bool mayReference(int facePoint, int slot) const;
    // remap's second pass for one row: the face points through ownMap.
    void remapFacePoints(int slot, const Array<int>& ownMap, bool belowDropped);

    void swapStorage(Storage& other);

    ScratchBuffer<int> begins;
    ScratchBuffer<int> owns;
    ScratchBuffer<int> ends;
    ScratchBuffer<uint8_t> flags;
    ScratchBuffer<RowTerm> terms;
    int rowCount = 0;
    // Slots below it hold rows; reset leaves every slot unwritten.
    int writtenThrough = 0;
    size_t tail = 0;
    size_t dead = 0;
    int writing = -1;
    bool forward = false;
    Array<RowTerm> scratch;
};

template <class PositionOf> void LevelRows::sumOver(int slot, const PositionOf& positionOf, float out[3]) const
{
    float x = 0, y = 0, z = 0;
    const RowTerm* termsAt = terms.data();
    for (int t = begins[slot]; t < owns[slot]; ++t) {
        const auto& source = positionOf(termsAt[t].source);
        const float w = termsAt[t].weight;
        x += w * source.x;
        y += w * source.y;
        z += w * source.z;
    }
    for (int t = owns[slot]; t < ends[slot]; ++t) {
        float point[3];
        sumOver(termsAt[t].source, positionOf, point);
        const float w = termsAt[t].weight;
        x += w * point[0];
        y += w * point[1];
        z += w * point[2];
    }
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
