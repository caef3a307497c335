// A level's stencils flattened into rows over the level below, so that
// re-evaluating a whole level streams through a few arrays instead of
// chasing every vertex, its stencil block and each source in turn.
#pragma once

#include "core/Array.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class InnerShape;
class Vertex;

// Slots that are always written before they are read: never zero-filled,
// and kept when the same size or a smaller one is asked for again.
template <class T> class ScratchBuffer {
public:
    T* data() const { return storage.get(); }
    T& operator[](size_t i) const { return storage[i]; }
    size_t size() const { return capacity; }
    // Room for n slots; the first kept slots survive a move to a larger buffer.
    void resize(size_t n, size_t kept = 0)
    {
        if (n <= capacity)
            return;
        T* larger = new T[n];
        std::copy(storage.get(), storage.get() + kept, larger);
        storage.reset(larger);
        capacity = n;
    }
    void release()
    {
        storage.reset();
        capacity = 0;
    }

private:
    std::unique_ptr<T[]> storage;
    size_t capacity = 0;
};

class LevelEvaluation {
public:
    // Flattens the stencil of every vertex of level over the vertices of
    // below. A face point the row may read (listed earlier, its own stencil
    // plain) is referenced by its stencil sum in this pass; any other face
    // point is expanded into its sources. Answers false, holding nothing,
    // when a stencil cannot be flattened (a vertex without one, a source in
    // neither mesh): the caller then evaluates vertex by vertex. Pending
    // positions are written first.
    bool build(const InnerShape& level, const InnerShape& below);
    // True when built for a level with this many vertices over below.
    bool fits(const InnerShape& level, const InnerShape& below) const;
    // Every vertex of level at its stencil sum plus its displacement. The
    // level below must be current; level must be the one it was built for.
    // below, when given, is the level below's evaluation just run: its sums
    // are read instead of the vertices when that level holds no displacement.
    void evaluate(InnerShape& level, const LevelEvaluation* below = nullptr) const;
    // Whether the rows read the level below from below's sums (see
    // evaluate); otherwise they read its vertices, which must be current.
    bool readsSumsOf(const LevelEvaluation* below) const;
    // True when no vertex of the level can hold displacement: the last
    // evaluate met none, and no vertex anywhere gained any since.
    bool knowsNoDisplacement() const;
    // evaluate for a level that knowsNoDisplacement, leaving its vertices
    // untouched: the new positions wait in the sums, pending, until
    // writePendingPositions, which spares a pass that nothing reads soon
    // one scattered write per vertex. The level above may read the sums.
    void evaluateDeferred(InnerShape& level, const LevelEvaluation* below) const;
    // Writes pending positions into the level's vertices: each sum plus the
    // vertex's displacement, the floats evaluate would have written. The
    // level must still list the vertices it listed when it was evaluated.
    void writePendingPositions() const
    {
        if (pendingLevel)
            writePending();
    }
    // Forgets pending positions that the caller replaces, every one of them.
    void dropPendingPositions() const { pendingLevel = nullptr; }
    // The stencil sums of every vertex of the level (3 floats each, in the
    // level's order), as evaluate computes them, without touching the
    // vertices: a caller that writes them anyway adds the displacement
    // there and reports any through noteDisplaced.
    const float* evaluateSums(const LevelEvaluation* below = nullptr) const;
    void noteDisplaced() const { displaced = true; }
    // Whether the last evaluation met a displaced vertex.
    bool wasDisplaced() const { return displaced; }
    // Forgets the rows, keeping the storage for the next build; pending
    // positions are written first.
    void clear()
    {
        writePendingPositions();
        rowCount = 0;
        passSeen = false;
        pairedRows = true;
        noDisplacementSince = kUnknownGeneration;
    }
    bool isBuilt() const { return rowCount > 0; }
    // Building costs about a pass over the level's own vertices, so the
    // rows are built on the second whole pass since the last clear: an edit
    // that patches the levels before each whole pass never builds them unused.
    bool shouldBuild() { return std::exchange(passSeen, true); }

private:
    struct Term {
        int source; // a vertex of the level below, or belowCount + a face point of this level
        float weight;
    };

    static constexpr uint64_t kUnknownGeneration = ~uint64_t(0);

    const float* sums() const { return positions.data() + 3 * size_t(belowVertices.count); }
    // Runs the rows into the sum slots, handing each row's sum to atRow.
    template <class AtRow> void sumRows(const LevelEvaluation* lower, AtRow atRow) const;
    void writePending() const;
    bool appendRow(const Vertex* vertex, int row, const InnerShape& level);
    bool appendExpanded(const Vertex* facePoint, float weight);
    bool appendTerm(const Vertex* source, float weight);

    Array<const Vertex*> belowVertices; // the sources, as the level below listed them
    ScratchBuffer<int> rowStart; // rowCount + 1 offsets into terms
    ScratchBuffer<Term> terms;
    size_t termCount = 0;
    // The level below's positions, then this level's stencil sums, 3 floats each.
    mutable ScratchBuffer<float> positions;
    // Whether the last evaluation met a displaced vertex: its sums are then
    // not the level's positions.
    mutable bool displaced = false;
    // The displacement generation at which the last evaluate met no
    // displaced vertex.
    mutable uint64_t noDisplacementSince = kUnknownGeneration;
    // The level whose positions wait in the sums; null when none wait.
    mutable InnerShape* pendingLevel = nullptr;
    bool passSeen = false;
    // No odd row reads the sum of the row just before it.
    bool pairedRows = true;
    int rowCount = 0;
};
