// Matching the slots of two builds of a level (array levels patched or
// spliced against the same level built another way), each base face's run
// of children against the other's, and their rows compared through it.
#pragma once

#include "shapes/LevelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace level_slot_match {

// Per slot of the first build, the other build's slot (-1: dead).
struct SlotMatch {
    std::vector<int> vertices, edges, faces;
};

inline void match(std::vector<int>& map, int from, int to)
{
    ASSERT_TRUE(map[size_t(from)] < 0 || map[size_t(from)] == to) << "slot " << from;
    map[size_t(from)] = to;
}

// Every slot of the other build is matched exactly once.
inline void expectBijective(const std::vector<int>& map, int otherCount)
{
    std::vector<int> hits(size_t(otherCount), 0);
    for (int to : map)
        if (to >= 0)
            ++hits[size_t(to)];
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), otherCount);
}

// A row as weights per slot of the level below, its face points summed
// in; belowMap names those slots as the other build's level below does.
inline std::map<int, double> weightsOf(const LevelRows& rows, int v, const std::vector<int>* belowMap)
{
    std::map<int, double> weights;
    Array<StencilTerm> terms, inner;
    rows.stencilOf(v, terms);
    auto add = [&](int source, double weight) { weights[belowMap ? (*belowMap)[size_t(source)] : source] += weight; };
    for (const StencilTerm& term : terms) {
        if (!(term.flags & kStencilExpandSource)) {
            add(term.source, term.weight);
            continue;
        }
        inner.resize(0);
        rows.stencilOf(term.source, inner);
        for (const StencilTerm& below : inner)
            add(below.source, double(term.weight) * below.weight);
    }
    return weights;
}

inline void expectSameWeights(const std::map<int, double>& actual, const std::map<int, double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e) {
        ASSERT_EQ(a->first, e->first);
        EXPECT_NEAR(a->second, e->second, 1e-6) << "source " << a->first;
    }
}

} // namespace level_slot_match
