// The growable array behind every list of the program: mesh element lists,
// corner loops, selections, tool state and file readers.
#pragma once

#include "core/LargeStorage.h"
#include "core/ListSearch.h"
#include "core/SmallBlocks.h"

#include <climits>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Two-word records: (proxy face, source face) pairs, index pairs of readers,
// change stamps and level lists all grow through the one doubling rule.
struct IntPair {
    int first = 0;
    int second = 0;
};

template <class A, class B = A>
struct PointerPair {
    A* first = nullptr;
    B* second = nullptr;
};

// Holds its elements by value. Every slot of the capacity holds a constructed
// (value-initialised) element, so record slots of a new buffer are all zero;
// only reserveUninitialized, on request, leaves a new buffer's slots unset.
// Growth: the first allocates 2 slots, later ones double (up to the most an
// int counts); assign, and appendAll into an empty array, allocate exactly
// what they need, so the many small per-element lists stay small. Plain
// records past the small blocks grow where they lie (LargeStorage.h).
template <class T>
class Array : public ListSearch<Array<T>, T> {
public:
    T* items = nullptr;
    int count = 0;
    int capacity = 0;

    Array() = default;

    // Reserves n slots when n > 1; otherwise holds no buffer.
    explicit Array(int reserved)
    {
        if (reserved > 1) {
            items = newBuffer(reserved);
            capacity = reserved;
        }
    }

    Array(const Array& other) { assign(other); }

    Array(Array&& other) noexcept
        : items(other.items), count(other.count), capacity(other.capacity)
    {
        other.items = nullptr;
        other.count = 0;
        other.capacity = 0;
    }

    Array& operator=(const Array& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }

    Array& operator=(Array&& other) noexcept
    {
        if (this != &other) {
            clear();
            std::swap(items, other.items);
            std::swap(count, other.count);
            std::swap(capacity, other.capacity);
        }
        return *this;
    }

    ~Array() { clear(); }

    // Releases the buffer (destroying every slot's element).
    void clear()
    {
        freeBuffer(items, capacity);
        items = nullptr;
        count = 0;
        capacity = 0;
    }

    // With no buffer: room for 2 and count 0. Otherwise grows the room by
    // grownCapacity and copies the old capacity's slots in order; an array
    // as large as an int counts fails as an allocation does.
    void grow()
    {
        if (!items || capacity <= 0) {
            freeBuffer(items, capacity);
            items = newBuffer(2);
            capacity = 2;
            count = 0;
            return;
        }
        if (capacity == INT_MAX)
            throw std::bad_alloc(); // as new[] would
        enlarge(grownCapacity(capacity), true);
    }

    // The room one growth gives a buffer of capacity slots (more than 0):
    // double, but no more than an int counts, so that growing never wraps
    // to a negative room that no request exceeds.
    static int grownCapacity(int capacity) { return capacity > INT_MAX / 2 ? INT_MAX : capacity * 2; }

    // Room for at least n elements, keeping the elements held and their
    // order, as std::vector::reserve does; never shrinks. A new buffer holds
    // exactly n slots, those past the old capacity value-initialised.
    void reserve(int n) { enlarge(n, true); }

    // As reserve, but the new slots past the old capacity hold no set value:
    // for a large buffer of plain records that the caller fills right away
    // (by appending, or by resizing and writing every slot), which spares
    // clearing it first. Until written, such a slot must not be read.
    void reserveUninitialized(int n)
    {
        static_assert(std::is_trivial<T>::value, "only plain records may start unset");
        enlarge(n, false);
    }

    // Grows until at least n slots exist; count is unchanged.
    void ensureCapacity(int n)
    {
        while (capacity < n)
            grow();
    }

    // Sets count to n, growing as needed; slots past the old count keep
    // whatever they held (value-initialised for never-used slots).
    void resize(int n)
    {
        ensureCapacity(n);
        count = n;
    }

    T& append(const T& element)
    {
        if (count >= capacity) {
            // The element may live in our own buffer; copy it before growing.
            T copy(element);
            grow();
            items[count] = std::move(copy);
        } else {
            items[count] = element;
        }
        return items[count++];
    }

    // Fills spare room in place. Otherwise an empty array takes exactly
    // max(other.count, 2) slots, so per-element lists stay small, and a
    // filled one at least doubles, so appending in a loop stays linear.
    void appendAll(const Array& other)
    {
        const int added = other.count;
        if (added > INT_MAX - count)
            throw std::bad_alloc(); // as new[] would
        const int total = count + added;
        if (items && total <= capacity) {
            for (int i = 0; i < added; ++i)
                items[count + i] = other.items[i];
            count = total;
            return;
        }
        int room = total > 2 ? total : 2;
        if (count > 0 && room < grownCapacity(capacity))
            room = grownCapacity(capacity);
        T* merged = newBuffer(room);
        // Copied before ours move, as other may be this array.
        for (int i = 0; i < added; ++i)
            merged[count + i] = other.items[i];
        for (int i = 0; i < count; ++i)
            merged[i] = std::move(items[i]);
        freeBuffer(items, capacity);
        items = merged;
        count = total;
        capacity = room;
    }

    // Releases the buffer, then copies exactly other.count elements.
    void assign(const Array& other)
    {
        if (this == &other)
            return;
        clear();
        if (other.count > 0) {
            items = newBuffer(other.count);
            capacity = other.count;
            count = other.count;
            for (int i = 0; i < count; ++i)
                items[i] = other.items[i];
        }
    }

    // Inserts at index (0 .. count), moving later elements up by one.
    void insert(int index, const T& element)
    {
        T copy(element);
        if (count >= capacity)
            grow();
        for (int i = count; i > index; --i)
            items[i] = std::move(items[i - 1]);
        items[index] = std::move(copy);
        ++count;
    }

    // Removes the element at index, moving later elements down by one.
    void removeAt(int index)
    {
        for (int i = index; i + 1 < count; ++i)
            items[i] = std::move(items[i + 1]);
        --count;
        items[count] = T();
    }

    bool isValidIndex(int i) const { return i >= 0 && i < count; }

    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }

    // A copy of element i: changing it leaves the array unchanged.
    T at(int i) const { return items[i]; }

    // Pointer to the last element in use, null when empty.
    T* lastItem() { return count > 0 ? &items[count - 1] : nullptr; }

    // The last pointer of a pointer array, null when empty.
    T last() const
    {
        static_assert(std::is_pointer<T>::value, "last() answers a pointer; use lastItem() for records");
        return count > 0 ? items[count - 1] : nullptr;
    }

    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

    // Key-sorted pointer arrays: sorts by each pointed object's key. Runs of
    // equal keys (grids and mirror planes are full of them) stay linear: the
    // partition gathers the pivot's whole run in the middle. Not stable.
    void sortByKey()
    {
        static_assert(std::is_pointer<T>::value, "key sorting is for pointer arrays");
        sortBy([](const T a, const T b) { return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0); });
    }

    // Sorts the whole array by a three-way comparison (negative, zero or
    // positive as a sorts before, with or after b), with the same random-pivot
    // quicksort as the key sort. Not stable, but the pivots come from the
    // sort's own generator, so equal elements end in an order that depends on
    // the input alone, never on what ran before in the program.
    template <class Compare>
    void sortBy(Compare compare)
    {
        uint32_t pivotDraws = 0x9E3779B9u;
        quickSort(0, count - 1, compare, pivotDraws);
    }

    // Index of the first element of a key-sorted array whose key equals key; -1 when none.
    int findFirstByKey(int key) const
    {
        static_assert(std::is_pointer<T>::value, "key search is for pointer arrays");
        if (count == 0)
            return -1;
        int lo = 0;
        int hi = count - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const int midKey = items[mid]->key;
            if (midKey == key) {
                lo = mid;
                break;
            }
            if (midKey < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (items[lo]->key != key)
            return -1;
        while (lo > 0 && items[lo - 1]->key == key)
            --lo;
        return lo;
    }

    // A buffer of n value-initialised slots as this array would hold it, for
    // lists that keep their own count; give it back with the same n.
    static T* takeBuffer(int n) { return newBuffer(n); }
    static void giveBuffer(T* buffer, int n) { freeBuffer(buffer, n); }

private:
    // Small buffers of plain records come from the size-class free lists;
    // sanitizer builds keep every buffer a heap block of its own so that
    // overflows stay visible.
    static int smallBlockClass(int n)
    {
#if defined(VANTO_POOL_POISONING)
        (void)n;
        return -1;
#else
        if (!std::is_trivially_copyable<T>::value || !std::is_trivially_destructible<T>::value)
            return -1;
        return small_blocks::classFor(sizeof(T) * static_cast<size_t>(n));
#endif
    }

    // Trivial records, whose value-initialised form is all zero bytes, live
    // in large storage blocks unless a small block holds them.
    static constexpr bool kPlain = std::is_trivial<T>::value;

    static bool inLargeBuffer(int n) { return kPlain && n > 0 && smallBlockClass(n) < 0; }

    // Moves the old capacity's slots into a buffer of exactly n when n is more.
    void enlarge(int n, bool initialise)
    {
        if (n <= capacity)
            return;
        if (inLargeBuffer(capacity)) {
            void* grown = large_storage::grow(items, sizeof(T) * size_t(capacity), sizeof(T) * size_t(n), initialise);
            if (!grown)
                throw std::bad_alloc(); // as new[] would
            items = static_cast<T*>(grown);
            capacity = n;
            return;
        }
        T* bigger = newBuffer(n, initialise);
        for (int i = 0; i < capacity; ++i)
            bigger[i] = std::move(items[i]);
        freeBuffer(items, capacity);
        items = bigger;
        capacity = n;
    }

    // Value-initialised slots unless initialise is false (plain records only).
    static T* newBuffer(int n, bool initialise = true)
    {
        if (inLargeBuffer(n)) {
            const size_t bytes = sizeof(T) * size_t(n);
            void* buffer = initialise ? large_storage::takeZeroed(bytes) : large_storage::take(bytes);
            if (!buffer)
                throw std::bad_alloc(); // as new[] would
            return static_cast<T*>(buffer);
        }
        const int sizeClass = smallBlockClass(n);
        if (sizeClass < 0)
            return initialise ? new T[n]() : new T[n];
        T* buffer = static_cast<T*>(small_blocks::take(sizeClass));
        if (initialise)
            for (int i = 0; i < n; ++i)
                new (&buffer[i]) T();
        return buffer;
    }

    static void freeBuffer(T* buffer, int n)
    {
        if (!buffer)
            return;
        if (inLargeBuffer(n)) {
            large_storage::give(buffer, sizeof(T) * size_t(n));
            return;
        }
        const int sizeClass = smallBlockClass(n);
        if (sizeClass < 0)
            delete[] buffer;
        else
            small_blocks::give(buffer, sizeClass);
    }

    // A xorshift step: never zero from a state that is not.
    static uint32_t nextDraw(uint32_t& state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Random pivot, three-way partition; recursion only on the smaller side,
    // so the depth stays logarithmic.
    template <class Compare>
    void quickSort(int lo, int hi, Compare& compare, uint32_t& draws)
    {
        while (lo < hi) {
            const T pivot = items[lo + int(nextDraw(draws) % uint32_t(hi - lo))];
            int less = lo;
            int scan = lo;
            int greater = hi;
            while (scan <= greater) {
                const int order = compare(items[scan], pivot);
                if (order < 0)
                    std::swap(items[less++], items[scan++]);
                else if (order > 0)
                    std::swap(items[scan], items[greater--]);
                else
                    ++scan;
            }
            if (less - lo < hi - greater) {
                quickSort(lo, less - 1, compare, draws);
                lo = greater + 1;
            } else {
                quickSort(greater + 1, hi, compare, draws);
                hi = less - 1;
            }
        }
    }
};
