#include "core/LargeStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kMiB = size_t(1) << 20;

bool holdsPattern(const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != static_cast<unsigned char>(i * 131 + 7))
            return false;
    return true;
}

bool allZero(const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Hands back every block the tests before kept, so that what a test keeps
// depends on itself alone: a take of the smallest mapped size takes a kept
// block whole, cutting off and handing back the rest.
void handBackKeptBlocks()
{
    while (large_storage::keptBytes() > 0)
        large_storage::handBack(large_storage::take(2 * kMiB), 2 * kMiB);
}

} // namespace

// Growth from the heap to the heap, from the heap to a mapping of its own
// and from one mapping to a larger one (a sanitizer build keeps all on the
// heap): the bytes held survive, the tail asked to be zero reads zero, and
// the last byte of the new size can be written.
TEST(LargeStorage, GrowingKeepsTheBytesAndZeroesTheTail)
{
    struct Case {
        size_t oldBytes;
        size_t newBytes;
    };
    const Case cases[] = {
        { 1000, 3000 },
        { 100 * 1024, 1 * kMiB },
        { 1 * kMiB + 5, 3 * kMiB + 11 },
        { 2 * kMiB, 2 * kMiB + 1 },
        { 3 * kMiB + 1, 3 * kMiB + 2 },
        { 3 * kMiB + 1, 9 * kMiB - 3 },
    };
    for (const Case& c : cases)
        for (const bool zeroTail : { true, false }) {
            auto* block = static_cast<unsigned char*>(large_storage::take(c.oldBytes));
            ASSERT_NE(block, nullptr);
            for (size_t i = 0; i < c.oldBytes; ++i)
                block[i] = static_cast<unsigned char>(i * 131 + 7);
            auto* grown = static_cast<unsigned char*>(large_storage::grow(block, c.oldBytes, c.newBytes, zeroTail));
            ASSERT_NE(grown, nullptr);
            EXPECT_TRUE(holdsPattern(grown, c.oldBytes)) << c.oldBytes << " to " << c.newBytes;
            if (zeroTail) {
                EXPECT_TRUE(allZero(grown + c.oldBytes, c.newBytes - c.oldBytes)) << c.oldBytes << " to " << c.newBytes;
            }
            grown[c.newBytes - 1] = 1;
            large_storage::give(grown, c.newBytes);
        }
}

// Zeroed blocks read zero on either side of the mapping threshold, also
// where a freed block of the same size was left dirty.
TEST(LargeStorage, ZeroedBlocksReadZero)
{
    for (const size_t bytes : { size_t(64), 300 * size_t(1024), 2 * kMiB - 1, 2 * kMiB, 5 * kMiB + 3 }) {
        void* dirty = large_storage::take(bytes);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0x5a, bytes);
        large_storage::give(dirty, bytes);
        auto* zeroed = static_cast<unsigned char*>(large_storage::takeZeroed(bytes));
        ASSERT_NE(zeroed, nullptr);
        EXPECT_TRUE(allZero(zeroed, bytes)) << bytes;
        large_storage::give(zeroed, bytes);
    }
}

// A block given back dirty and taken again at a smaller size, within its
// huge pages or past them (a larger kept block cut down), still grows with a
// zero tail: growth trusts the pages past the bytes handed out.
TEST(LargeStorage, ReusedBlocksGrowWithAZeroTail)
{
    struct Case {
        size_t given;
        size_t taken;
    };
    const Case cases[] = {
        { 4 * kMiB, 3 * kMiB + 5 },
        { 4 * kMiB, 4 * kMiB },
        { 10 * kMiB, 3 * kMiB + 5 },
    };
    for (const Case& c : cases) {
        void* dirty = large_storage::take(c.given);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0x5a, c.given);
        large_storage::give(dirty, c.given);
        auto* reused = static_cast<unsigned char*>(large_storage::take(c.taken));
        ASSERT_NE(reused, nullptr);
        std::memset(reused, 0x11, c.taken);
        auto* grown = static_cast<unsigned char*>(large_storage::grow(reused, c.taken, 7 * kMiB, true));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(grown[c.taken - 1], 0x11) << c.given << " to " << c.taken;
        EXPECT_TRUE(allZero(grown + c.taken, 7 * kMiB - c.taken)) << c.given << " to " << c.taken;
        large_storage::give(grown, 7 * kMiB);
    }
}

// An edit's temporary blocks reuse what was kept before it and each other,
// but once its scope ends no more is kept than at its start, however much it
// gave back; outside a scope blocks given back stay kept for the next take.
TEST(LargeStorage, AnEditKeepsNoMoreThanBeforeIt)
{
    handBackKeptBlocks();
    void* before = large_storage::take(4 * kMiB);
    ASSERT_NE(before, nullptr);
    large_storage::give(before, 4 * kMiB);
    const size_t keptBefore = large_storage::keptBytes();
    {
        const large_storage::KeptBlocksScope edit;
        for (const size_t bytes : { 2 * kMiB, 6 * kMiB + 1, 12 * kMiB, 3 * kMiB }) {
            void* table = large_storage::take(bytes);
            ASSERT_NE(table, nullptr);
            std::memset(table, 0x33, bytes);
            large_storage::give(table, bytes);
        }
        if (large_storage::mappedOnItsOwn(2 * kMiB)) {
            EXPECT_GT(large_storage::keptBytes(), keptBefore);
        }
    }
    EXPECT_LE(large_storage::keptBytes(), keptBefore);
}

// Records kept on cache lines get them, small or large, and a move hands
// the storage over whole.
TEST(LargeStorage, ArraysAreAlignedAndMoveTheirStorage)
{
    struct alignas(64) Line {
        float values[16];
    };
    for (const size_t count : { size_t(1), size_t(3), size_t(40000) }) {
        LargeArray<Line> lines(count);
        ASSERT_EQ(lines.size(), count);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(lines.get()) % 64, 0u) << count;
        lines[count - 1].values[15] = 2.5f;
        const Line* storage = lines.get();
        LargeArray<Line> moved(std::move(lines));
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(moved.get(), storage);
        EXPECT_EQ(moved[count - 1].values[15], 2.5f);
        moved.reset(0);
        EXPECT_TRUE(moved.empty());
    }
}

// A sparse table grows from the heap to a mapping of its own and from one
// mapping to a larger one: the records held survive and the added ones
// read zero.
TEST(LargeStorage, SparseTablesGrowKeepingTheirRecords)
{
    SparseTable<uint32_t> table;
    size_t held = 0;
    for (const size_t count : { size_t(10), size_t(3000), size_t(40000), size_t(700000), size_t(700001) }) {
        table.growTo(count);
        ASSERT_EQ(table.size(), count);
        bool kept = true;
        for (size_t i = 0; i < held; ++i)
            kept = kept && table[i] == uint32_t(i * 2654435761u + 1);
        EXPECT_TRUE(kept) << held << " to " << count;
        EXPECT_TRUE(allZero(reinterpret_cast<const unsigned char*>(&table[held]), (count - held) * sizeof(uint32_t)))
            << held << " to " << count;
        for (size_t i = held; i < count; ++i)
            table[i] = uint32_t(i * 2654435761u + 1);
        held = count;
    }
    table.growTo(5);
    EXPECT_EQ(table.size(), held);
}

// A pass that writes a region of a sparse table, or of a buffer taken in
// small pages, makes the pages of that region resident, not the table's.
TEST(LargeStorage, SparseStorageCostsThePagesWritten)
{
    if (!large_storage::mappedOnItsOwn(4 * kMiB))
        GTEST_SKIP() << "a sanitizer build takes every block from the heap";
    const size_t pageBytes = size_t(sysconf(_SC_PAGESIZE));
    auto residentPages = [pageBytes](const void* block, size_t bytes) {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(block) & ~(pageBytes - 1);
        const size_t pages = (reinterpret_cast<uintptr_t>(block) + bytes - begin + pageBytes - 1) / pageBytes;
        std::vector<unsigned char> resident(pages);
        if (mincore(reinterpret_cast<void*>(begin), pages * pageBytes, resident.data()) != 0)
            return size_t(-1);
        size_t count = 0;
        for (unsigned char page : resident)
            count += page & 1;
        return count;
    };
    const size_t bytes = 8 * kMiB;
    SparseTable<char> table;
    table.growTo(bytes);
    table[bytes / 2] = 1;
    table[bytes / 3] = 1;
    EXPECT_LE(residentPages(&table[0], bytes), 2u);
    auto* buffer = static_cast<char*>(large_storage::takeInSmallPages(bytes));
    ASSERT_NE(buffer, nullptr);
    buffer[bytes / 2] = 1;
    EXPECT_LE(residentPages(buffer, bytes), 2u);
    large_storage::give(buffer, bytes);
}
