// Fixed-size storage for the large plain arrays a build fills once, such as
// the face octree's and the triangle hierarchy's. Arrays of megabytes are
// mapped in 2 MiB pages where the kernel allows it, so that first touching a
// few hundred megabytes costs a few hundred page faults rather than one per
// 4 KiB; smaller ones come from the heap.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace large_storage {

struct Block {
    void* storage = nullptr;
    // Mapped on its own rather than taken from the heap.
    bool mapped = false;
};

// bytes of storage aligned to 64 bytes whose contents are unset. Where no
// mapping can be had the heap serves, and fails as operator new does.
Block take(size_t bytes);
// Returns what take gave for the same byte count.
void give(const Block& block, size_t bytes);

} // namespace large_storage

template <class T> class LargeArray {
public:
    LargeArray() = default;

    // count slots that hold no set value until written.
    explicit LargeArray(size_t count) { reset(count); }

    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    LargeArray(LargeArray&& other) noexcept
        : block(std::exchange(other.block, large_storage::Block()))
        , items(std::exchange(other.items, nullptr))
        , count(std::exchange(other.count, 0))
    {
    }

    LargeArray& operator=(LargeArray&& other) noexcept
    {
        std::swap(block, other.block);
        std::swap(items, other.items);
        std::swap(count, other.count);
        return *this;
    }

    ~LargeArray() { large_storage::give(block, count * sizeof(T)); }

    // Gives up what it held and takes count unset slots.
    void reset(size_t newCount)
    {
        static_assert(std::is_trivial<T>::value, "only plain records may start unset");
        large_storage::give(block, count * sizeof(T));
        block = large_storage::Block();
        items = nullptr;
        count = 0;
        if (newCount == 0)
            return;
        block = large_storage::take(newCount * sizeof(T));
        items = static_cast<T*>(block.storage);
        count = newCount;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* get() { return items; }
    const T* get() const { return items; }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }

private:
    large_storage::Block block;
    T* items = nullptr;
    size_t count = 0;
};
