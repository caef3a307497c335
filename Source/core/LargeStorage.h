// Storage for large plain records: the buffers every big Array grows in, a
// level's tables, the regions the element pools are carved from, the edge
// table and the fixed arrays a build fills once, such as the face octree's
// and the triangle hierarchy's. One rule says which blocks are mapped on their own:
// those of a huge page or more, aligned to 2 MiB and marked for huge pages,
// so that first touching a few hundred megabytes costs a few hundred page
// faults rather than one per 4 KiB, and growing one moves its pages instead
// of copying them. Smaller blocks, and every block of a sanitizer build (so
// that overflows stay visible), come from the heap. Tables a pass writes a
// region of alone take small pages instead (takeInSmallPages, the sparse
// blocks below), so that they cost what the pass touches.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace large_storage {

// Whether a block of bytes is mapped on its own rather than taken from the
// heap. Every call below that is given a byte count decides by it alone.
bool mappedOnItsOwn(size_t bytes);

// bytes of storage, aligned to 64 bytes, holding no set value; null when
// the system has none.
void* take(size_t bytes);
// bytes of storage, all zero, aligned as the heap aligns; null when the
// system has none. Fresh memory the system maps is zero already and is not
// written here.
void* takeZeroed(size_t bytes);
// The block made to hold newBytes, keeping the first oldBytes of block
// (newBytes is more), zero beyond them when zeroTail, aligned as the heap
// aligns. Pages are moved rather than copied where the system can, and
// pages a heap block's tail covers whole are handed back to it, to come
// back zero when touched. Null when the system has none; the block is then
// left as it was.
void* grow(void* block, size_t oldBytes, size_t newBytes, bool zeroTail);
// As take, for a buffer of which a pass may write a region alone: a block
// mapped on its own is mapped in small pages, so that only the pages
// written become resident. Given back with give.
void* takeInSmallPages(size_t bytes);
// Returns a block taken or grown to bytes. A few mapped blocks are kept for
// the next take of their size (or a smaller one, the rest handed back),
// which then finds its pages mapped already.
void give(void* block, size_t bytes);

// Bytes of mapped blocks given back and kept, resident though nobody holds
// them.
size_t keptBytes();

// Sparse blocks, for tables indexed by every slot of a mesh or a level of
// which a pass writes a region alone: all zero, only the pages written
// become resident, and a block given back goes back to the system rather
// than staying resident in the heap. Blocks of a few pages or more are
// mapped on their own in small pages; smaller ones come from the heap.
// Null when the system has none.
void* takeSparse(size_t bytes);
// The block made to hold newBytes (more than oldBytes), keeping the first
// oldBytes, zero beyond them; pages never written stay unmapped. Null when
// the system has none; the block is then left as it was.
void* growSparse(void* block, size_t oldBytes, size_t newBytes);
void giveSparse(void* block, size_t bytes);

// The span of one edit: blocks its work gives back are kept for what it takes
// next as ever, but once it ends no more is kept than at its start, the
// blocks kept longest handed back first. An edit's temporary tables then
// leave nothing resident behind them, where a rebuild outside an edit still
// finds the blocks the levels it dropped gave back. Scopes may nest.
class KeptBlocksScope {
public:
    KeptBlocksScope();
    ~KeptBlocksScope();
    KeptBlocksScope(const KeptBlocksScope&) = delete;
    KeptBlocksScope& operator=(const KeptBlocksScope&) = delete;

private:
    size_t keptAtStart;
};

// The records a table holds, handed over whole by a move; the table says
// how its storage is taken and given back.
template <class T> struct HeldRecords {
    HeldRecords() = default;
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;

    HeldRecords(HeldRecords&& other) noexcept
        : items(std::exchange(other.items, nullptr))
        , count(std::exchange(other.count, 0))
    {
    }

    HeldRecords& operator=(HeldRecords&& other) noexcept
    {
        std::swap(items, other.items);
        std::swap(count, other.count);
        return *this;
    }

    T* items = nullptr;
    size_t count = 0;
};

} // namespace large_storage

// A fixed array of plain records whose slots start unset.
template <class T> class LargeArray {
public:
    LargeArray() = default;

    // count slots that hold no set value until written.
    explicit LargeArray(size_t count) { reset(count); }

    LargeArray(LargeArray&&) noexcept = default;
    LargeArray& operator=(LargeArray&&) noexcept = default;
    ~LargeArray() { release(); }

    // Gives up what it held and takes count unset slots; fails as operator
    // new does.
    void reset(size_t newCount)
    {
        static_assert(std::is_trivial<T>::value, "only plain records may start unset");
        static_assert(alignof(T) <= 64, "blocks are aligned to 64 bytes");
        release();
        if (newCount == 0)
            return;
        held.items = static_cast<T*>(large_storage::take(newCount * sizeof(T)));
        if (!held.items)
            throw std::bad_alloc();
        held.count = newCount;
    }

    size_t size() const { return held.count; }
    bool empty() const { return held.count == 0; }
    T* get() { return held.items; }
    const T* get() const { return held.items; }
    T& operator[](size_t i) { return held.items[i]; }
    const T& operator[](size_t i) const { return held.items[i]; }

private:
    void release()
    {
        if (held.items)
            large_storage::give(held.items, held.count * sizeof(T));
        held.items = nullptr;
        held.count = 0;
    }

    large_storage::HeldRecords<T> held;
};

// A table of plain records indexed by slot, all zero at first, that grows
// keeping its records: its pages become resident only once written, and
// go back to the system with it (large_storage::takeSparse).
template <class T> class SparseTable {
public:
    SparseTable() = default;
    SparseTable(SparseTable&&) noexcept = default;
    SparseTable& operator=(SparseTable&&) noexcept = default;
    ~SparseTable() { large_storage::giveSparse(held.items, held.count * sizeof(T)); }

    // Room for newCount records at least, the added ones zero; fails as
    // operator new does.
    void growTo(size_t newCount)
    {
        static_assert(std::is_trivial<T>::value, "only plain records read as zero");
        if (newCount <= held.count)
            return;
        const size_t bytes = newCount * sizeof(T);
        void* grown = held.items ? large_storage::growSparse(held.items, held.count * sizeof(T), bytes)
                                 : large_storage::takeSparse(bytes);
        if (!grown)
            throw std::bad_alloc();
        held.items = static_cast<T*>(grown);
        held.count = newCount;
    }

    size_t size() const { return held.count; }
    T& operator[](size_t i) { return held.items[i]; }
    const T& operator[](size_t i) const { return held.items[i]; }

private:
    large_storage::HeldRecords<T> held;
};

namespace large_storage {

// As give, but a mapped block is never kept: its pages leave the process
// at once, for a table too large to hold on to between builds.
void handBack(void* block, size_t bytes);

} // namespace large_storage
