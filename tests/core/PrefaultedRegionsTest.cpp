#include "core/PrefaultedRegions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Requests of every size, a region's worth and more included, come back
// aligned, writable whole and apart from each other.
TEST(PrefaultedRegions, StorageIsAlignedWritableAndDisjoint)
{
    const size_t sizes[] = {1, 64, 100, 208000, size_t(8) << 20, (size_t(8) << 20) + 1, 64};
    char* previous = nullptr;
    size_t previousBytes = 0;
    for (const size_t bytes : sizes) {
        char* storage = static_cast<char*>(prefaulted_regions::take(bytes));
        ASSERT_NE(storage, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(storage) % 64, 0u) << bytes;
        std::memset(storage, 0x5A, bytes);
        if (previous) {
            const bool apart = storage >= previous + previousBytes || storage + bytes <= previous;
            EXPECT_TRUE(apart) << bytes;
            EXPECT_EQ(previous[previousBytes - 1], 0x5A) << "a later request overwrote an earlier one";
        }
        previous = storage;
        previousBytes = bytes;
    }
}
