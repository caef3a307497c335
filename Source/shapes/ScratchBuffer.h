// Storage for per-element tables of a level that every pass writes whole
// before reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

// Slots a level's storage holds past what a build fills: the first patches
// append their children there rather than moving every slot of a level of
// millions. Pages never written are never mapped.
inline size_t withPatchRoom(size_t n)
{
    return n + n / 64 + 256;
}

// Slots that are always written before they are read: never zero-filled,
// and kept when the same size or a smaller one is asked for again.
template <class T> class ScratchBuffer {
public:
    ScratchBuffer() = default;
    ScratchBuffer(ScratchBuffer&& other) noexcept
        : storage(std::move(other.storage))
        , capacity(std::exchange(other.capacity, 0))
    {
    }
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept
    {
        storage = std::move(other.storage);
        capacity = std::exchange(other.capacity, 0);
        return *this;
    }

    T* data() const { return storage.get(); }
    T& operator[](size_t i) const { return storage[i]; }
    size_t size() const { return capacity; }
    // Room for n slots; the first kept slots survive a move to a larger buffer.
    void resize(size_t n, size_t kept = 0)
    {
        if (n <= capacity)
            return;
        T* larger = new T[n];
        std::copy(storage.get(), storage.get() + kept, larger);
        storage.reset(larger);
        capacity = n;
    }
    void swap(ScratchBuffer& other)
    {
        storage.swap(other.storage);
        std::swap(capacity, other.capacity);
    }
    void release()
    {
        storage.reset();
        capacity = 0;
    }

private:
    std::unique_ptr<T[]> storage;
    size_t capacity = 0;
};
