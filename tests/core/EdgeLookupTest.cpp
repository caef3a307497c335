#include "core/EdgeLookup.h"
#include "core/Edge.h"
#include "core/LargeStorage.h"
#include "core/Vertex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

// The vertices of each case sit side by side in one array, as the pools
// hand them out, so that their nearby slots overlap and spill.

TEST(EdgeLookup, FindsAPairEitherWayAndOnlyItsFirstEdge)
{
    std::vector<Vertex> v(3);
    Edge first(&v[1], &v[0]);
    Edge reversed(&v[0], &v[1]);
    Edge other(&v[2], &v[1]);
    EdgeLookup lookup(2);
    lookup.add(&first);
    lookup.add(&reversed);
    lookup.add(&other);
    EXPECT_EQ(lookup.find(&v[0], &v[1]), &first);
    EXPECT_EQ(lookup.find(&v[1], &v[0]), &first);
    EXPECT_EQ(lookup.find(&v[1], &v[2]), &other);
    EXPECT_EQ(lookup.find(&v[0], &v[2]), nullptr);
    EXPECT_EQ(lookup.find(&v[0], &v[0]), nullptr);
}

// A fan around the first vertex, whose pairs all start at its nearby
// slots, and a strip along the rim, registered into a lookup sized for a
// handful of pairs on one vertex: the rim's storage runs over many more
// stretches than the table first has blocks for. Every pair is found after
// the growth, and no pair is invented.
TEST(EdgeLookup, FanAndStripFarBeyondTheExpectedSizeAreAllFound)
{
    constexpr int kRim = 12000;
    std::vector<Vertex> v(kRim + 1);
    std::vector<std::unique_ptr<Edge>> fan;
    std::vector<std::unique_ptr<Edge>> strip;
    EdgeLookup lookup(4, 1);
    for (int i = 1; i <= kRim; ++i) {
        fan.emplace_back(new Edge(&v[0], &v[i]));
        lookup.add(fan.back().get());
        if (i > 1) {
            strip.emplace_back(new Edge(&v[i], &v[i - 1]));
            lookup.add(strip.back().get());
        }
    }
    for (int i = 1; i <= kRim; ++i) {
        ASSERT_EQ(lookup.find(&v[i], &v[0]), fan[size_t(i - 1)].get()) << i;
        if (i > 1) {
            ASSERT_EQ(lookup.find(&v[i - 1], &v[i]), strip[size_t(i - 2)].get()) << i;
        }
        if (i > 2) {
            ASSERT_EQ(lookup.find(&v[i - 2], &v[i]), nullptr) << i;
        }
    }
}

// Each lookup may take over the table storage the one before it left,
// whether it needs as much, somewhat less, far less or more: none of the
// pairs registered before may be found in it. The vertices are the same
// for every lookup, so the old pairs fall on the very slots they had.
TEST(EdgeLookup, AFreshLookupFindsNoPairOfTheOneBefore)
{
    constexpr int kVertices = 40000;
    // The first round is small enough to release what earlier lookups left.
    const int pairCounts[] = { 100, 30000, 30000, 12000, 100, 60000, 60000 };
    std::vector<Vertex> v(kVertices);
    std::vector<std::unique_ptr<Edge>> edges;
    // Round r joins each vertex i to the vertex r + 1 further on.
    auto pairsFound = [&](const EdgeLookup& lookup, int round) {
        int found = 0;
        for (int i = 0; i < pairCounts[round]; ++i)
            found += lookup.find(&v[size_t(i)], &v[size_t((i + round + 1) % kVertices)]) ? 1 : 0;
        return found;
    };
    for (int round = 0; round < int(std::size(pairCounts)); ++round) {
        const int count = pairCounts[round];
        EdgeLookup lookup(count, kVertices);
        for (int i = 0; i < count; ++i) {
            edges.emplace_back(new Edge(&v[size_t(i)], &v[size_t((i + round + 1) % kVertices)]));
            lookup.add(edges.back().get());
        }
        ASSERT_EQ(pairsFound(lookup, round), count) << "round " << round;
        if (round > 0) {
            ASSERT_EQ(pairsFound(lookup, round - 1), 0) << "round " << round;
        }
    }
}

// Vertices told apart by where they are stored: ones exactly a stretch
// apart share their place in it, and ones a vertex's size apart may share
// all but the lowest bits of their address. The lookup reads neither
// vertices nor edges, so addresses alone stand in for a spread of storage
// no test could allocate.
TEST(EdgeLookup, VerticesAtTheSamePlaceOfOtherStretchesAreToldApart)
{
    constexpr uintptr_t kBase = uintptr_t(1) << 40;
    constexpr uintptr_t kStretch = uintptr_t(1) << 16;
    constexpr int kStretches = 300;
    const uintptr_t places[] = { 0, sizeof(Vertex), kStretch - sizeof(Vertex) };
    std::vector<Vertex*> v;
    for (int s = 0; s < kStretches; ++s)
        for (uintptr_t place : places)
            v.push_back(reinterpret_cast<Vertex*>(kBase + uintptr_t(s) * kStretch + place));
    // Each vertex joins the next and the one a stretch on.
    const size_t step = std::size(places);
    std::vector<std::unique_ptr<Edge>> edges;
    EdgeLookup lookup(8, 2);
    for (size_t i = 0; i + step < v.size(); ++i) {
        edges.emplace_back(new Edge(v[i], v[i + 1]));
        lookup.add(edges.back().get());
        edges.emplace_back(new Edge(v[i + step], v[i]));
        lookup.add(edges.back().get());
    }
    for (size_t i = 0; i + step < v.size(); ++i) {
        ASSERT_EQ(lookup.find(v[i + 1], v[i]), edges[2 * i].get()) << i;
        ASSERT_EQ(lookup.find(v[i], v[i + step]), edges[2 * i + 1].get()) << i;
        ASSERT_EQ(lookup.find(v[i], v[i + 2]), nullptr) << i;
        ASSERT_EQ(lookup.find(v[i], v[i + 2 * step < v.size() ? i + 2 * step : 0]), nullptr) << i;
    }
}

namespace {

long residentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm && std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    if (statm)
        std::fclose(statm);
    return resident * 4096;
}

} // namespace

// The table of a large mesh, tens of megabytes, leaves the process with its
// lookup rather than stay resident for a next build that may never come.
TEST(EdgeLookup, ALargeTableLeavesNothingResidentBehind)
{
    constexpr int kPairs = 1 << 20;
    constexpr long kTableBytes = long(kPairs + kPairs / 2) * 16;
    if (!large_storage::mappedOnItsOwn(kTableBytes))
        GTEST_SKIP() << "tables come from the heap in this build";
    // Besides the table, what is resident moves with the tests run before:
    // the table may come from a block kept resident, and taking it frees
    // the storage the last lookup kept, which may let the heap shrink. So
    // the table is weighed as its lookup ends, when nothing else changes.
    const long before = residentBytes();
    long during = 0;
    {
        EdgeLookup lookup(kPairs);
        during = residentBytes();
    }
    const long after = residentBytes();
    EXPECT_GT(during - after, kTableBytes * 3 / 4) << "the table goes with its lookup";
    EXPECT_LT(after - before, kTableBytes / 4) << "and nothing of it stays";
}
