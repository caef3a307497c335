// The one walk behind edge loops, edge rings and face loops, whole or between
// two chosen elements: strands leave their seeds and advance in rounds, each
// walk's rules saying how a strand steps and where it stops.
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"
#include "core/WorkCounters.h"

#include <climits>

// What a strand's step found.
enum class LoopStep { Goes, ReachesTarget };

// The rules of a walk over strands of type S. A walk's rules derive from
// this and hide the hooks they need; the walk calls them on the derived type.
template <class S>
struct LoopWalkRules {
    // A small value, copied out of the queue before its step appends to it.
    using Strand = S;

    // Rounds the walk may start; a walk that can bounce for ever bounds them.
    int roundLimit() const { return INT_MAX; }
    // Before a round: its strands are queue[begin, end), which it may reorder.
    void beginRound(Array<Strand>& /*queue*/, int /*begin*/, int /*end*/) {}
    // Asked of every strand of a round, in order, before any of them steps,
    // so a strand that reached the target in the last round wins over one
    // that would reach it in this one.
    bool standsOnTarget(const Strand& /*strand*/) const { return false; }
    // Appends the strands this one leads to, none where it stops (a pole, a
    // border, a face that is not a quad, an element it already took), or
    // answers that it reached the target, which ends the walk at once.
    LoopStep step(const Strand& /*strand*/, int /*round*/, Array<Strand>& /*queue*/) { return LoopStep::Goes; }
};

// Walks the strands queued from `from` on, one round after another, each
// step counted in walkSteps. The queue ends holding every strand walked in
// walking order, so a walk whose rules take each element a bounded number of
// times stays linear in the mesh. Answers the queue index of the strand that
// reached the target, or -1 when the strands ran out or the rounds did.
template <class Rules>
int walkLoop(Rules& rules, Array<typename Rules::Strand>& queue, int from = 0)
{
    using Strand = typename Rules::Strand;
    int begin = from;
    for (int round = 0; begin < queue.count && round < rules.roundLimit(); ++round) {
        const int end = queue.count;
        rules.beginRound(queue, begin, end);
        for (int i = begin; i < end; ++i)
            if (rules.standsOnTarget(queue[i]))
                return i;
        for (int i = begin; i < end; ++i) {
            ++workCounters().walkSteps;
            const Strand strand = queue[i];
            if (rules.step(strand, round, queue) == LoopStep::ReachesTarget)
                return i;
        }
        begin = end;
    }
    return -1;
}
