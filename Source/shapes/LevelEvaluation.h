// Re-evaluating a whole level from its rows: the positions below are
// gathered into one array and every row streams through it, instead of
// chasing every vertex and each source in turn.
#pragma once

#include "core/Array.h"
#include "shapes/LevelRows.h"
#include "shapes/ScratchBuffer.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class InnerShape;
class Vertex;

class LevelEvaluation {
public:
    explicit LevelEvaluation(const LevelRows& levelRows)
        : rows(levelRows)
    {
    }
    LevelEvaluation(const LevelEvaluation&) = delete;
    LevelEvaluation& operator=(const LevelEvaluation&) = delete;

    // Sets the pass up for the rows of level over the vertices of below,
    // which must list what the rows name; costs nothing per vertex.
    void bind(const InnerShape& level, const InnerShape& below);
    // True when bound to a level with this many vertices over below.
    bool fits(const InnerShape& level, const InnerShape& below) const;
    // Every vertex of level at its stencil sum plus its displacement. The
    // level below must be current; level must be the one bound.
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
    // Forgets the binding and what the last pass met, keeping the storage;
    // pending positions are written first.
    void clear()
    {
        writePendingPositions();
        rowCount = 0;
        belowVertices = nullptr;
        belowCount = 0;
        noDisplacementSince = kUnknownGeneration;
    }
    bool isBound() const { return rowCount > 0; }

private:
    static constexpr uint64_t kUnknownGeneration = ~uint64_t(0);

    const float* sums() const { return positions.data() + 3 * size_t(belowCount); }
    // Runs the rows into the sum slots, handing each row's sum to atRow.
    template <class AtRow> void sumRows(const LevelEvaluation* lower, AtRow atRow) const;
    void writePending() const;

    const LevelRows& rows;
    const Array<Vertex*>* belowVertices = nullptr; // what the rows' terms over the level below name
    int belowCount = 0; // as the list stood when bound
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
    int rowCount = 0;
};
