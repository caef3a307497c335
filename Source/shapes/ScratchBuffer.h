// Storage for per-element tables of a level that every pass writes whole
// before reading.
#pragma once

#include "core/LargeStorage.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Slots a level's storage holds past what a build fills: the first patches
// append their children there rather than moving every slot of a level of
// millions. Pages never written are never mapped.
inline size_t withPatchRoom(size_t n)
{
    return n + n / 64 + 256;
}

// Slots that are always written before they are read: never zero-filled,
// and kept when the same size or a smaller one is asked for again. The
// storage is large storage's, so that a level's big tables are mapped in
// huge pages.
template <class T> class ScratchBuffer {
public:
    ScratchBuffer() = default;
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ScratchBuffer(ScratchBuffer&& other) noexcept
        : storage(std::exchange(other.storage, nullptr))
        , capacity(std::exchange(other.capacity, 0))
    {
    }
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept
    {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }
    ~ScratchBuffer() { release(); }

    T* data() const { return storage; }
    T& operator[](size_t i) const { return storage[i]; }
    size_t size() const { return capacity; }
    // Room for n slots; the first kept slots survive a move to a larger buffer.
    void resize(size_t n, size_t kept = 0) { enlarge(n, kept, large_storage::take); }
    // As resize, and a move to a larger buffer leaves its slots past kept
    // zero: fresh pages the system maps are zero already and are not
    // written here.
    void resizeZeroed(size_t n, size_t kept = 0) { enlarge(n, kept, large_storage::takeZeroed); }
    // As resize, for a buffer a pass writes a region of alone: a larger one
    // takes small pages, so that only the pages written become resident.
    void resizeForRegion(size_t n) { enlarge(n, 0, large_storage::takeInSmallPages); }
    void swap(ScratchBuffer& other)
    {
        std::swap(storage, other.storage);
        std::swap(capacity, other.capacity);
    }
    void release()
    {
        large_storage::give(storage, capacity * sizeof(T));
        storage = nullptr;
        capacity = 0;
    }

private:
    void enlarge(size_t n, size_t kept, void* (*take)(size_t bytes))
    {
        static_assert(std::is_trivial<T>::value, "only plain records may start unset");
        if (n <= capacity)
            return;
        T* larger = static_cast<T*>(take(n * sizeof(T)));
        if (!larger)
            throw std::bad_alloc(); // as new[] would
        std::copy(storage, storage + kept, larger);
        release();
        storage = larger;
        capacity = n;
    }

    T* storage = nullptr;
    size_t capacity = 0;
};
