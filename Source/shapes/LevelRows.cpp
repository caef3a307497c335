// Writing, reading and re-indexing a level's rows.
#include "shapes/LevelRows.h"

#include "core/PrefaultedRegions.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Bit in a row's flags: its first term names the row's parent.
constexpr uint8_t kParentFirst = 1;
// The least room for terms that growTerms and compactIfSparse ask for.
constexpr size_t kFirstTermCapacity = 1024;
// Enough for the levels of a few shapes built again in turn.
constexpr size_t kKeptStorages = 4;
// New room is populated ahead only from this size on; for a table of four-byte ints that is 16384
// new slots.
constexpr size_t kMappedBytes = 64 * 1024;

// Storage of rows that were freed, largest terms first. Never destroyed:
// rows freed while the process ends still hand theirs in.
std::vector<LevelRows::Storage>& keptStorages()
{
    static std::vector<LevelRows::Storage>* kept = new std::vector<LevelRows::Storage>;
    return *kept;
}

// Keeps storage, dropping the smallest kept when there are too many.
void keep(LevelRows::Storage& storage)
{
    // The list stays sorted by term room, largest first, which makes pop_back drop the smallest
    // and lets reset search by position.
    std::vector<LevelRows::Storage>& kept = keptStorages();
    size_t at = 0;
    while (at < kept.size() && kept[at].terms.size() >= storage.terms.size())
        ++at;
    kept.insert(kept.begin() + long(at), std::move(storage));
    if (kept.size() > kKeptStorages)
        kept.pop_back();
}

// Only ever grows. The first kept elements survive, and only the room after them is populated.
template <class T> void resizeMapped(ScratchBuffer<T>& buffer, size_t n, size_t kept)
{
    if (n <= buffer.size())
        return;
    buffer.resize(n, kept);
    const size_t bytes = sizeof(T) * (n - kept);
    if (bytes >= kMappedBytes)
        prefaulted_regions::populate(buffer.data() + kept, bytes);
}

} // namespace

LevelRows::~LevelRows()
{
    // Rows that never held storage would only fill one of the few kept places with an empty one.
    if (terms.size() == 0 && begins.size() == 0)
        return;
    Storage storage;
    swapStorage(storage);
    keep(storage);
}

void LevelRows::swapStorage(Storage& other)
{
    begins.swap(other.begins);
    owns.swap(other.owns);
    ends.swap(other.ends);
    flags.swap(other.flags);
    terms.swap(other.terms);
}

// Forgets every row but holds on to the buffers; they are exchanged or grown only when too small
// for the new count.
void LevelRows::reset(int count, size_t termCapacity)
{
    rowCount = count;
    writtenThrough = 0;
    tail = 0;
    dead = 0;
    writing = -1;
    forward = false;
    if (terms.size() >= termCapacity && begins.size() >= size_t(count))
        return;
    // The smallest kept storage that fits, so that the levels of a stack
    // built again each find their own; else the largest, to grow.
    std::vector<Storage>& kept = keptStorages();
    // With the largest first, the last one that fits is the smallest that fits. For kept term
    // rooms of 900, 500 and 200 and a need of 400, pick ends at 1, provided the row tables fit as
    // well. If none fits it stays 0, the largest.
    size_t pick = 0;
    for (size_t k = 0; k < kept.size(); ++k)
        if (kept[k].terms.size() >= termCapacity && kept[k].begins.size() >= size_t(count))
            pick = k;
    if (pick < kept.size() && kept[pick].terms.size() > terms.size()) {
        Storage chosen = std::move(kept[pick]);
        kept.erase(kept.begin() + long(pick));
        swapStorage(chosen);
        // After the swap, chosen holds the buffers used until now, which go back to the kept ones.
        if (chosen.terms.size() > 0)
            keep(chosen);
    }
    ensureRoom(int(std::min(withPatchRoom(size_t(count)), size_t(INT32_MAX))), withPatchRoom(termCapacity), 0, 0);
}

void LevelRows::ensureRoom(int count, size_t termCapacity, int kept, size_t keptTerms)
{
    for (ScratchBuffer<int>* table : { &begins, &owns, &ends })
        resizeMapped(*table, size_t(count), size_t(kept));
    resizeMapped(flags, size_t(count), size_t(kept));
    resizeMapped(terms, termCapacity, keptTerms);
}

void LevelRows::resizeRows(int count)
{
    if (count <= rowCount) {
        rowCount = count;
        writtenThrough = writtenThrough < count ? writtenThrough : count;
        return;
    }
    // A patch appends slots one at a time: room, once outgrown, grows by a
    // part of what is held, so that appending costs no copy of every row
    // each time. Room still held is used as it stands: growing it again on
    // every call would multiply it with each slot appended.
    const size_t held = begins.size();
    if (size_t(count) > held) {
        // With 800 slots held and 801 asked for, room becomes 900, so the next 99 appended slots
        // copy nothing.
        const size_t room = std::max(size_t(count), held + held / 8);
        ensureRoom(int(std::min(room, size_t(INT32_MAX))), terms.size(), rowCount, tail);
    }
    // Slots not yet written become empty rows, so that reading one finds no terms instead of
    // leftovers in a reused buffer.
    for (int slot = writtenThrough; slot < count; ++slot) {
        begins[slot] = owns[slot] = ends[slot] = 0;
        flags[slot] = 0;
    }
    rowCount = count;
    writtenThrough = count;
}

// Makes a slot ready to be overwritten. The terms of a written row are counted as dead; for a slot
// further on, the gap before it is filled with empty rows. With writtenThrough at 3, kill(5)
// empties 3 and 4 and moves it to 6, leaving slot 5 itself for the caller to fill.
void LevelRows::kill(int slot)
{
    if (slot < writtenThrough) {
        dead += size_t(ends[slot] - begins[slot]);
        return;
    }
    for (; writtenThrough < slot; ++writtenThrough) {
        begins[writtenThrough] = owns[writtenThrough] = ends[writtenThrough] = 0;
        flags[writtenThrough] = 0;
    }
    writtenThrough = slot + 1;
}

// Doubling keeps the copying per appended term small: a tail of 1500 gets room for 3000.
void LevelRows::growTerms()
{
    resizeMapped(terms, tail < kFirstTermCapacity ? kFirstTermCapacity : 2 * tail, tail);
}

// Opens a row at the tail, even for a slot written before, whose old terms stay behind as dead.
// Only one row can be open at a time, until a finish call closes it.
void LevelRows::beginRow(int slot, bool parentFirst)
{
    kill(slot);
    writing = slot;
    begins[slot] = int(tail);
    flags[slot] = parentFirst ? kParentFirst : 0;
}

bool LevelRows::mayReference(int facePoint, int slot) const
{
    // A face point must be written already and must name no face points itself, so references
    // never go more than one step deep.
    return facePoint >= 0 && facePoint < writtenThrough && facePoint != slot && owns[facePoint] == ends[facePoint];
}

// Takes the face points as given, without asking mayReference, so the caller must know that each
// can be referenced.
void LevelRows::finishRowReferencing(const RowTerm* facePoints, int count)
{
    owns[writing] = int(tail);
    for (int k = 0; k < count; ++k) {
        append(facePoints[k]);
        // Remembers that a row names a later slot, whose sum is not yet made when rows run in
        // ascending order.
        forward = forward || facePoints[k].source > writing;
    }
    ends[writing] = int(tail);
    writing = -1;
}

// Face points that cannot be referenced are replaced by their own terms over the level below, with
// weights multiplied: 0.25 of a point holding a term of 0.5 adds 0.125. This takes a pass of its
// own, because these terms must lie before owns and the references after it. Negative sources are
// left out of both.
void LevelRows::finishRow(const RowTerm* facePoints, int count)
{
    const int slot = writing;
    for (int k = 0; k < count; ++k) {
        const RowTerm& point = facePoints[k];
        if (mayReference(point.source, slot) || point.source < 0)
            continue;
        for (int t = begins[point.source]; t < owns[point.source]; ++t)
            append(RowTerm { terms[t].source, point.weight * terms[t].weight });
    }
    owns[slot] = int(tail);
    for (int k = 0; k < count; ++k) {
        if (mayReference(facePoints[k].source, slot)) {
            append(facePoints[k]);
            forward = forward || facePoints[k].source > slot;
        }
    }
    ends[slot] = int(tail);
    writing = -1;
}

int LevelRows::parentOf(int slot) const
{
    // A row without terms over the level below has no parent, even if its flag is still set.
    if (!(flags[slot] & kParentFirst) || begins[slot] == owns[slot])
        return -1;
    return terms[begins[slot]].source;
}

// Scalar sums in the order of the whole pass's lanes: the same floats.
void LevelRows::sum(int slot, const Vertex* const* below, float out[3]) const
{
    sumOver(
        slot, [below](int source) -> const Vertex& { return *below[source]; }, out);
}

void LevelRows::stencilOf(int slot, Array<StencilTerm>& out) const
{
    for (int t = begins[slot]; t < ends[slot]; ++t) {
        // Terms from owns on name slots of this same level, not of the level below, so they are
        // marked for expanding.
        unsigned int termFlags = t >= owns[slot] ? unsigned(kStencilExpandSource) : 0u;
        if (t == begins[slot] && (flags[slot] & kParentFirst))
            termFlags |= kStencilParent;
        out.append(StencilTerm { terms[t].source, terms[t].weight, termFlags });
    }
}

// Only the table entries move; the terms stay where they are. The two slots must differ, or the
// row would end up empty.
void LevelRows::moveRow(int from, int to)
{
    kill(to);
    begins[to] = begins[from];
    owns[to] = owns[from];
    ends[to] = ends[from];
    flags[to] = flags[from];
    // A row moved down may now come before its face points; this is assumed without comparing the
    // slots.
    forward = forward || (to < from && owns[to] != ends[to]);
    // Emptied so that a later kill of this slot does not count the moved terms as dead.
    begins[from] = owns[from] = ends[from] = 0;
}

void LevelRows::dropRow(int slot)
{
    kill(slot);
    begins[slot] = owns[slot] = ends[slot] = 0;
}

// Every row's terms over the level below are mapped first, so that a face
// point expanded in the second pass brings mapped sources.
void LevelRows::remap(const Array<int>& belowMap, const Array<int>& ownMap, int rowsToMap)
{
    Array<bool> belowDropped;
    belowDropped.resize(rowsToMap);
    for (int slot = 0; slot < rowsToMap; ++slot) {
        belowDropped[slot] = false;
        // An empty map means that the indices are unchanged.
        if (belowMap.isEmpty())
            continue;
        for (int t = begins[slot]; t < owns[slot]; ++t) {
            terms[t].source = belowMap[terms[t].source];
            belowDropped[slot] = belowDropped[slot] || terms[t].source < 0;
        }
    }
    for (int slot = 0; slot < rowsToMap; ++slot)
        remapFacePoints(slot, ownMap, belowDropped[slot]);
}

// Maps in place where it can; a row is written anew only if it lost a source or names a face point
// it may no longer reference.
void LevelRows::remapFacePoints(int slot, const Array<int>& ownMap, bool belowDropped)
{
    bool rewrite = belowDropped;
    for (int t = owns[slot]; t < ends[slot]; ++t) {
        if (!ownMap.isEmpty())
            terms[t].source = ownMap[terms[t].source];
        rewrite = rewrite || !mayReference(terms[t].source, slot);
        forward = forward || terms[t].source > slot;
    }
    if (!rewrite)
        return;
    // Copied out first, since beginRow points the slot at the tail and its old range is then lost.
    scratch.resize(0);
    for (int t = begins[slot]; t < ends[slot]; ++t)
        scratch.append(terms[t]);
    const int belowCount = owns[slot] - begins[slot];
    // The parent flag survives only with its term; otherwise the next term would pass for the
    // parent.
    beginRow(slot, (flags[slot] & kParentFirst) && belowCount > 0 && scratch[0].source >= 0);
    for (int k = 0; k < belowCount; ++k)
        if (scratch[k].source >= 0)
            append(scratch[k]);
    finishRow(scratch.items + belowCount, scratch.count - belowCount);
}

// finishRow looks face points up among the rows held here, not in other, so those a row names must
// be written here before it.
void LevelRows::copyRow(
    const LevelRows& other, int fromSlot, int slot, const Array<int>& belowMap, const Array<int>& ownMap)
{
    const int first = other.begins[fromSlot];
    auto mapBelow = [&](int t) { return belowMap.isEmpty() ? other.terms[t].source : belowMap[other.terms[t].source]; };
    beginRow(slot, other.parentOf(fromSlot) >= 0 && mapBelow(first) >= 0);
    for (int t = first; t < other.owns[fromSlot]; ++t)
        if (mapBelow(t) >= 0)
            append(RowTerm { mapBelow(t), other.terms[t].weight });
    scratch.resize(0);
    for (int t = other.owns[fromSlot]; t < other.ends[fromSlot]; ++t) {
        const int source = ownMap.isEmpty() ? other.terms[t].source : ownMap[other.terms[t].source];
        scratch.append(RowTerm { source, other.terms[t].weight });
    }
    finishRow(scratch.items, scratch.count);
}

void LevelRows::compactIfSparse()
{
    // Packs only when more than a quarter is dead: of 1000 terms, 250 dead ones are left alone and
    // 251 are not.
    if (4 * dead <= tail)
        return;
    ScratchBuffer<RowTerm> packed;
    resizeMapped(packed, tail - dead > kFirstTermCapacity ? tail - dead : kFirstTermCapacity, 0);
    size_t at = 0;
    for (int slot = 0; slot < writtenThrough; ++slot) {
        const int from = begins[slot];
        const int length = ends[slot] - from;
        // Taken before begins changes: a row at 40, 44, 46 packed to 10 becomes 10, 14, 16.
        const int ownOffset = owns[slot] - from;
        begins[slot] = int(at);
        for (int t = 0; t < length; ++t)
            packed[at++] = terms[size_t(from + t)];
        owns[slot] = begins[slot] + ownOffset;
        ends[slot] = int(at);
    }
    terms.swap(packed);
    tail = at;
    dead = 0;
}
