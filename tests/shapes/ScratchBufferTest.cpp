#include "shapes/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

constexpr size_t kMiB = size_t(1) << 20;

int patternAt(size_t i)
{
    return static_cast<int>(i * 2654435761u) | 1;
}

} // namespace

// Growth within the heap, from the heap to a block mapped on its own and
// between mapped blocks (a sanitizer build keeps all on the heap): the kept
// slots survive, a zeroed growth reads zero past them, and the last slot
// can be written.
TEST(ScratchBuffer, GrowingKeepsTheKeptSlotsAndZeroesTheRestWhenAsked)
{
    struct Case {
        size_t before;
        size_t kept;
        size_t after;
    };
    const Case cases[] = {
        { 0, 0, 100 },
        { 100, 60, 5000 },
        { 5000, 5000, kMiB },
        { kMiB, kMiB / 2, 3 * kMiB + 7 },
    };
    for (const Case& c : cases) {
        ScratchBuffer<int> buffer;
        buffer.resize(c.before);
        for (size_t i = 0; i < c.before; ++i)
            buffer[i] = patternAt(i);
        ScratchBuffer<int> zeroed;
        zeroed.resize(c.before);
        for (size_t i = 0; i < c.before; ++i)
            zeroed[i] = patternAt(i);
        buffer.resize(c.after, c.kept);
        zeroed.resizeZeroed(c.after, c.kept);
        ASSERT_EQ(buffer.size(), c.after);
        ASSERT_EQ(zeroed.size(), c.after);
        for (size_t i = 0; i < c.kept; ++i) {
            ASSERT_EQ(buffer[i], patternAt(i)) << c.after << " slot " << i;
            ASSERT_EQ(zeroed[i], patternAt(i)) << c.after << " slot " << i;
        }
        for (size_t i = c.kept; i < c.after; ++i)
            ASSERT_EQ(zeroed[i], 0) << c.after << " slot " << i;
        buffer[c.after - 1] = 1;
    }
}

// Asking for no more room than held keeps the storage and what it holds;
// a move hands the storage over and leaves the source empty.
TEST(ScratchBuffer, SmallerRequestsKeepTheStorageAndMovesHandItOver)
{
    ScratchBuffer<int> buffer;
    buffer.resize(3 * kMiB);
    buffer[7] = 42;
    int* const held = buffer.data();
    buffer.resize(kMiB);
    buffer.resizeZeroed(3 * kMiB);
    EXPECT_EQ(buffer.data(), held);
    EXPECT_EQ(buffer.size(), 3 * kMiB);
    EXPECT_EQ(buffer[7], 42);

    ScratchBuffer<int> moved(std::move(buffer));
    EXPECT_EQ(moved.data(), held);
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
    buffer = std::move(moved);
    EXPECT_EQ(buffer.data(), held);
    EXPECT_EQ(moved.data(), nullptr);
    buffer.release();
    EXPECT_EQ(buffer.size(), 0u);
}
