// The displacement an undo step keeps for one shape, traded with the live
// one at each undo and redo: a step that rebuilds or replaces the levels
// would otherwise lose the vectors of every face it reshaped on the way.
#pragma once

class DisplacementSnapshot;
class Shape;

class DisplacementTrade {
public:
    // Held: keeps the shape's displacement now, nothing when it holds none,
    // and the step's undo and redo then leave the displacement to the step.
    // Always: keeps it even when none is held, for a step that may give the
    // shape displacement (pasted attributes) and must take it away again.
    enum class Keep { Held, Always };
    explicit DisplacementTrade(Shape& shape, Keep keep = Keep::Held);
    ~DisplacementTrade();
    DisplacementTrade(const DisplacementTrade&) = delete;
    DisplacementTrade& operator=(const DisplacementTrade&) = delete;

    // Before the step changes the shape back: reads the live displacement.
    void readLive();
    // After it: gives the kept displacement back (building the levels it
    // lay on) and keeps what readLive read in its place. Answers whether
    // anything changed, as DisplacementSnapshot::restoreExactly.
    bool giveBack();
    // Both at once, for a step whose undo changes nothing the levels hang on.
    void trade()
    {
        readLive();
        giveBack();
    }

private:
    Shape& shape;
    DisplacementSnapshot* kept = nullptr;
    DisplacementSnapshot* live = nullptr;
};
