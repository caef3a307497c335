#include "core/Array.h"
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <new>
#include <type_traits>
#include <vector>

TEST(Array, GrowthStartsAtTwoThenDoubles)
{
    Array<int> values;
    EXPECT_EQ(values.capacity, 0);
    const int expectedCapacity[] = {2, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        values.append(i);
        EXPECT_EQ(values.capacity, expectedCapacity[i]) << "after append " << i + 1;
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(values[i], i);
}

// Doubled past 2^30 slots the room would wrap to a negative number that no
// request exceeds, and growing to hold more would never end.
TEST(Array, GrowthStopsAtTheMostAnIntCountsInsteadOfWrapping)
{
    const int cases[][2] = { { 2, 4 }, { 1 << 29, 1 << 30 }, { 1 << 30, INT_MAX }, { (1 << 30) + 1, INT_MAX },
        { INT_MAX - 1, INT_MAX } };
    for (const auto& growth : cases)
        EXPECT_EQ(Array<unsigned char>::grownCapacity(growth[0]), growth[1]) << growth[0];

    // Counts set by hand, as holding them would take gigabytes: growing
    // past the most an int counts fails as an allocation does, before
    // anything is written.
    Array<char> full;
    full.append('a');
    Array<char> more;
    more.append('b');
    more.append('c');
    full.count = INT_MAX - 1;
    EXPECT_THROW(full.appendAll(more), std::bad_alloc);
    const int capacity = full.capacity;
    full.count = INT_MAX;
    full.capacity = INT_MAX;
    EXPECT_THROW(full.append('d'), std::bad_alloc);
    full.capacity = capacity;
    full.count = 1;
    EXPECT_EQ(full[0], 'a');
}

TEST(Array, AssignAndAppendAllAllocateExactly)
{
    Array<int> empty;
    Array<int> target;
    target.append(1);
    target.assign(empty);
    EXPECT_EQ(target.items, nullptr);
    EXPECT_EQ(target.capacity, 0);
    target.append(7);
    EXPECT_EQ(target.capacity, 2);

    Array<int> a, b;
    a.appendAll(b);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 2);

    for (int i = 0; i < 3; ++i)
        b.append(i);
    a.append(9);
    a.appendAll(b);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(a[3], 2);

    Array<int> copy(a);
    EXPECT_EQ(copy.capacity, copy.count);
}

// Region passes gather fans by appending one list to another in a loop.
TEST(Array, AppendAllInALoopGrowsGeometricallyAndMayAppendItself)
{
    Array<int> piece;
    for (int i = 0; i < 3; ++i)
        piece.append(i);
    Array<int> all;
    int reallocations = 0;
    for (int i = 0; i < 1000; ++i) {
        const int* before = all.items;
        all.appendAll(piece);
        reallocations += all.items != before;
    }
    EXPECT_EQ(all.count, 3000);
    EXPECT_EQ(all[2999], 2);
    EXPECT_LE(reallocations, 12);

    Array<Array<int>> lists;
    lists.append(piece);
    lists.append(piece);
    lists.appendAll(lists);
    ASSERT_EQ(lists.count, 4);
    for (const Array<int>& list : lists)
        EXPECT_EQ(list.count, 3);
}

// Small sizes come from the block lists, large ones from the heap; a buffer
// filled without clearing keeps every written slot through growth, and a
// plain reserve that reuses its storage still starts all zero.
TEST(Array, ReserveUninitializedHoldsWhatIsWrittenAndLeavesReserveZeroed)
{
    for (const int n : {3, 8, 5000}) {
        Array<int> values;
        values.append(-1);
        values.reserveUninitialized(n + 1);
        EXPECT_EQ(values.count, 1) << n;
        EXPECT_EQ(values.capacity, n + 1) << n;
        for (int i = 0; i < n; ++i)
            values.append(i * 7 + 1);
        values.append(-2);
        ASSERT_EQ(values.count, n + 2) << n;
        EXPECT_EQ(values[0], -1) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(values[i + 1], i * 7 + 1) << n;
        EXPECT_EQ(values[n + 1], -2) << n;

        Array<int> dirty;
        dirty.reserveUninitialized(n);
        dirty.resize(n);
        for (int& value : dirty)
            value = 99;
        dirty.clear();
        Array<int> fresh;
        fresh.reserve(n);
        fresh.resize(n);
        for (int value : fresh)
            EXPECT_EQ(value, 0) << n;
    }
}

// Plain records grow where they lie; the slots past the old room read as
// zero, also where the heap hands back memory a freed array left dirty, for
// tails short of a page as for tails of many pages, and where growth leaves
// the heap for a mapping or moves a mapping.
TEST(Array, GrowingInPlaceKeepsTheElementsAndZeroesTheNewSlots)
{
    for (const int n : {40, 1000, 20000, 300001, 700001}) {
        Array<int> dirty;
        dirty.reserve(4 * n);
        dirty.resize(4 * n);
        for (int& value : dirty)
            value = 77;
        dirty.clear();
        Array<int> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(i + 1);
        values.append(-1);
        ASSERT_EQ(values.capacity, 2 * n) << n;
        values.resize(values.capacity);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(values[i], i + 1) << n << " at " << i;
        EXPECT_EQ(values[n], -1) << n;
        for (int i = n + 1; i < values.count; ++i)
            ASSERT_EQ(values[i], 0) << n << " at " << i;
    }
}

// Reserving keeps what the array holds, in order, whether the room asked is
// less than, equal to or more than it has (a reader reserving for a second
// run of points must not lose the first).
TEST(Array, ReserveKeepsTheElements)
{
    struct Case {
        int held;
        int asked;
    };
    for (const Case c : {Case{3, 0}, Case{3, 2}, Case{4, 4}, Case{3, 5}, Case{5, 40}, Case{100, 5000}}) {
        Array<int> values;
        for (int i = 0; i < c.held; ++i)
            values.append(i * 3 + 1);
        const int before = values.capacity;
        values.reserve(c.asked);
        ASSERT_EQ(values.count, c.held) << c.held << " " << c.asked;
        EXPECT_EQ(values.capacity, c.asked > before ? c.asked : before) << c.held << " " << c.asked;
        for (int i = 0; i < c.held; ++i)
            EXPECT_EQ(values[i], i * 3 + 1) << c.held << " " << c.asked;
        values.append(-1);
        EXPECT_EQ(values[c.held], -1);
    }
    Array<Array<int>> lists;
    lists.append(Array<int>());
    lists[0].append(7);
    lists.reserve(9);
    ASSERT_EQ(lists.count, 1);
    EXPECT_EQ(lists[0].count, 1);
    EXPECT_EQ(lists[0][0], 7);
}

TEST(Array, AppendOfOwnElementSurvivesGrowth)
{
    Array<int> values;
    values.append(5);
    values.append(6);
    values.append(values[0]);
    EXPECT_EQ(values[2], 5);
}

TEST(Array, AppendUniqueAndRemoveFirstKeepOrder)
{
    int a = 0, b = 0, c = 0;
    Array<int*> list;
    list.append(&a);
    list.append(&b);
    list.appendUnique(&a);
    EXPECT_EQ(list.count, 2);
    list.appendUnique(&c);
    ASSERT_EQ(list.count, 3);
    EXPECT_TRUE(list.removeFirst(&b));
    EXPECT_FALSE(list.removeFirst(&b));
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &c);
    Array<int*> empty;
    EXPECT_EQ(empty.last(), nullptr);
    EXPECT_EQ(list.last(), &c);
}

TEST(Array, InsertMovesLaterElementsUp)
{
    Array<int> values;
    values.insert(0, 2);
    values.insert(0, 1);
    values.insert(2, 4);
    values.insert(2, 3);
    ASSERT_EQ(values.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values[i], i + 1);
}

TEST(Array, AtReturnsACopy)
{
    struct Record {
        int value = 0;
    };
    Array<Record> records;
    records.append(Record{3});
    // A value, not a reference: no change through it can reach the array.
    static_assert(std::is_same_v<decltype(records.at(0)), Record>);
    EXPECT_EQ(records.at(0).value, 3);
}

namespace {

class KeySortTest : public ::testing::Test {
protected:
    Array<Geometry*> keyed(const std::vector<int>& keys)
    {
        Array<Geometry*> list;
        for (int key : keys) {
            storage.emplace_back();
            storage.back().key = key;
        }
        for (Geometry& g : storage)
            list.append(&g);
        return list;
    }
    std::deque<Geometry> storage;
};

} // namespace

TEST_F(KeySortTest, SortsWithEqualKeysAndFindsFirstOfRun)
{
    Array<Geometry*> list = keyed({9, 5, 3, 5, 5, 1, 9, 9, 0, 5});
    list.sortByKey();
    for (int i = 1; i < list.count; ++i)
        EXPECT_LE(list[i - 1]->key, list[i]->key);
    EXPECT_EQ(list.count, 10);
    EXPECT_EQ(list.findFirstByKey(5), 3);
    EXPECT_EQ(list.findFirstByKey(9), 7);
    EXPECT_EQ(list.findFirstByKey(0), 0);
}

TEST_F(KeySortTest, BinarySearchTable)
{
    Array<Geometry*> list = keyed({3, 5, 5, 5, 9});
    struct Case {
        int key;
        int expected;
    } cases[] = {{5, 1}, {4, -1}, {3, 0}, {9, 4}, {10, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list.findFirstByKey(c.key), c.expected) << "key " << c.key;
    Array<Geometry*> empty;
    EXPECT_EQ(empty.findFirstByKey(5), -1);
}

TEST_F(KeySortTest, AllEqualKeysSortQuickly)
{
    Array<Geometry*> list = keyed(std::vector<int>(200000, 7));
    list.sortByKey();
    EXPECT_EQ(list.findFirstByKey(7), 0);
}

// The order a sort leaves equal keys in is its own choice, but it must not
// depend on what ran before it in the program: callers that pair or weld
// coincident entries would otherwise give other results in a longer session.
TEST_F(KeySortTest, EqualKeysEndInOneOrderWhateverRanBefore)
{
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back(i % 7);
    const Array<Geometry*> unsorted = keyed(keys);
    auto sortedAfter = [&unsorted](unsigned seed) {
        std::srand(seed);
        Array<Geometry*> list = unsorted;
        list.sortByKey();
        return std::vector<Geometry*>(list.begin(), list.end());
    };
    const std::vector<Geometry*> first = sortedAfter(1);
    for (unsigned seed : { 2u, 3u, 12345u })
        EXPECT_EQ(sortedAfter(seed), first) << "C library random state seeded with " << seed;
}
