// One bit per slot of a level, for listing each slot a region reaches once
// without sorting: bits set while a list is gathered are cleared over that
// same list, so a pass costs its region, not the level. The bits are a
// sparse table, so that only the pages a region's marks reach are resident.
#pragma once

#include "core/Array.h"
#include "core/LargeStorage.h"

#include <cstdint>

class SlotMarks {
public:
    // Room for slots [0, count), every bit clear; grows only.
    void reserve(int count)
    {
        const size_t words = (size_t(count) + 63) / 64;
        bits.growTo(words);
    }
    // Sets the slot's bit; answers whether it was clear.
    bool mark(int slot)
    {
        uint64_t& word = bits[size_t(slot) >> 6];
        const uint64_t bit = uint64_t(1) << (slot & 63);
        const bool fresh = !(word & bit);
        word |= bit;
        return fresh;
    }
    bool isMarked(int slot) const { return bits[size_t(slot) >> 6] >> (slot & 63) & 1; }
    template <class T, class Slot> void clear(const Array<T>& marked, Slot slotOf)
    {
        for (const T& entry : marked)
            bits[size_t(slotOf(entry)) >> 6] &= ~(uint64_t(1) << (slotOf(entry) & 63));
    }
    void clear(const Array<int>& marked)
    {
        clear(marked, [](int slot) { return slot; });
    }

private:
    SparseTable<uint64_t> bits;
};
