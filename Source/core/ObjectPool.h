// Per-class free lists of mesh elements and scene objects, refilled 2000
// objects at a time; objects come back through their recycle operation.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"
#include "core/PrefaultedRegions.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#if defined(VANTO_POOL_POISONING)
#include <sanitizer/asan_interface.h>
#endif

namespace pool_detail {

// The body is everything after the Geometry header. Sanitizer builds poison
// it while the object rests in its free list, so a use after recycle is
// reported; the header stays readable so that a second recycle sees the
// cleared pool bit and does nothing.
inline char* bodyOf(Geometry* object)
{
    return reinterpret_cast<char*>(&object->flags) + sizeof(object->flags);
}

inline void poisonBody(Geometry* object, size_t objectSize)
{
#if defined(VANTO_POOL_POISONING)
    char* body = bodyOf(object);
    ASAN_POISON_MEMORY_REGION(body, objectSize - static_cast<size_t>(body - reinterpret_cast<char*>(object)));
#else
    (void)object;
    (void)objectSize;
#endif
}

inline void unpoison(void* storage, size_t objectSize)
{
#if defined(VANTO_POOL_POISONING)
    ASAN_UNPOISON_MEMORY_REGION(storage, objectSize);
#else
    (void)storage;
    (void)objectSize;
#endif
}

inline bool isBodyPoisoned(const Geometry* object)
{
#if defined(VANTO_POOL_POISONING)
    return __asan_address_is_poisoned(bodyOf(const_cast<Geometry*>(object))) != 0;
#else
    (void)object;
    return false;
#endif
}

} // namespace pool_detail

// One free list per class T (T derives from Geometry). Storage of a block is
// never returned to the system; objects come back last in, first out.
template <class T> class ObjectPool {
public:
    static constexpr int kBlockObjects = 2000;

    // Constructs a T in pooled storage and sets its pool bit. When no block
    // can be had, the object gets storage of its own and no pool bit.
    template <class... Args> static T* create(Args&&... args) { return createAs<T>(std::forward<Args>(args)...); }

    // As create, for a class U derived from T that adds no data (a shape
    // whose constructor only generates its mesh): it lives in T's storage and
    // goes back to T's pool through T's recycle.
    template <class U, class... Args> static T* createAs(Args&&... args)
    {
        static_assert(std::is_base_of<T, U>::value && sizeof(U) == sizeof(T), "U must fit T's storage");
        bool pooled = true;
        void* storage = take(pooled);
        U* object = new (storage) U(std::forward<Args>(args)...);
        if (pooled)
            object->setFlag(kPooled);
        return object;
    }

    // Called by T's recycle after it released what the object owns: puts a
    // pooled object back on the free list. Objects without the pool bit (a
    // fallback object, one outside any pool, one already recycled) stay out.
    static void release(T* object)
    {
        if (!object->hasFlag(kPooled))
            return;
        object->clearFlag(kPooled);
        freeList().append(object);
        pool_detail::poisonBody(object, sizeof(T));
    }

    // True while a pooled object lies in its free list (known only in
    // sanitizer builds; elsewhere a resting object still reads as cleared).
    static bool isResting(const T* object) { return pool_detail::isBodyPoisoned(object); }

    static int freeCount() { return freeList().count; }
    // Pooled objects handed out and not yet released.
    static int liveCount() { return blocks().count * kBlockObjects - freeList().count; }

private:
    static constexpr int kTakeAhead = 8;

    // Never destroyed: pooled storage stays valid until the process ends.
    static Array<void*>& freeList()
    {
        static Array<void*>* list = new Array<void*>;
        return *list;
    }

    // Keeps every block reachable, so leak checkers see the pool's storage
    // as owned rather than lost.
    static Array<char*>& blocks()
    {
        static Array<char*>* list = new Array<char*>;
        return *list;
    }

    static void* take(bool& pooled)
    {
        Array<void*>& list = freeList();
        if (list.count == 0 && !refill()) {
            pooled = false;
            return ::operator new(sizeof(T));
        }
        void* storage = list.items[--list.count];
        // Once a level has been recycled the free objects lie scattered, and
        // each would be a cache miss on its first write: the one handed out
        // some takes later is fetched now, so that its miss overlaps with the
        // caller's work meanwhile.
        if (list.count >= kTakeAhead)
            __builtin_prefetch(list.items[list.count - kTakeAhead], 1);
        pool_detail::unpoison(storage, sizeof(T));
        return storage;
    }

    // The block's objects enter the list in address order, so the first one
    // handed out is the one at the highest address.
    static bool refill()
    {
        char* block = static_cast<char*>(prefaulted_regions::take(sizeof(T) * kBlockObjects));
        if (!block)
            return false;
        blocks().append(block);
        Array<void*>& list = freeList();
        for (int i = 0; i < kBlockObjects; ++i)
            list.append(block + sizeof(T) * static_cast<size_t>(i));
#if defined(VANTO_POOL_POISONING)
        ASAN_POISON_MEMORY_REGION(block, sizeof(T) * kBlockObjects);
#endif
        return true;
    }
};
