// Welds vertices that lie within a tolerance of each other, through a hash
// grid of cells at least the tolerance wide.
#include "core/VertexMerges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Cells are widened so that no cell coordinate passes this: a tiny
// tolerance on far-off vertices must not overflow the cell numbers.
constexpr double kMaxCellCoordinate = 1e9;

// A partition of the cell look-ups (see CellBatch) holds about this many
// cells, so its table of 16-byte slots, 256 KiB at most, stays in a core's cache.
constexpr int kCellsPerPartition = 8192;
// Partitioning writes to one place per partition at once; past about a
// thousand the cache no longer keeps them all open, so the partitions grow
// instead.
constexpr int kMaxPartitionBits = 10;

struct GridCell {
    int32_t cell[3];
    uint64_t hash;
};

bool sameCell(const int32_t* a, const int32_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Grid cells lie in regular rows, so the sum is stirred well before its bits
// pick a partition and a slot.
uint64_t hashOfCell(const int32_t* cell)
{
    uint64_t h = uint64_t(cell[0]) * 0x9E3779B97F4A7C15ull + uint64_t(cell[1]) * 0xC2B2AE3D27D4EB4Full
        + uint64_t(cell[2]) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Asks for the cache line holding p. The compiler may drop a loop whose
// only effect is prefetching; the empty statement keeps it.
void fetch(const void* p)
{
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
}

// How many vertices ahead the passes over the list ask for the cache lines
// they will read (a power of two).
constexpr int kAhead = 16;

// Runs plan(i) kAhead positions before use(i), so that the cache lines plan
// asks for arrive in time and the misses overlap instead of stalling each
// position in turn. use(i) comes before plan(i + kAhead), which may reuse i's
// place in a ring of kAhead.
template <class Plan, class Use>
void planAhead(int count, Plan plan, Use use)
{
    for (int i = 0; i < std::min(count, kAhead); ++i)
        plan(i);
    for (int i = 0; i < count; ++i) {
        use(i);
        if (i + kAhead < count)
            plan(i + kAhead);
    }
}

// Finds the cells of many requests at once, numbering the cells in the
// order they were first filed.
//
// One table of every occupied cell of a large list is tens of megabytes,
// and a probe into it a cache miss wherever the list goes next. Instead the
// requests are partitioned by the high bits of their cell's hash, and each
// partition is answered from a table of its own cells alone, small enough
// to stay in the cache. The requests and answers stream through memory in
// order, so the cost per request holds as the list grows.
class CellBatch {
public:
    // Sized for about filedCount cells filed, and as many found.
    explicit CellBatch(int filedCount)
    {
        while (partitionBits < kMaxPartitionBits && (filedCount >> partitionBits) > kCellsPerPartition)
            ++partitionBits;
        const int partitions = 1 << partitionBits;
        partitionOfAsk.reserveUninitialized(2 * filedCount);
        buckets.reserve(partitions);
        buckets.resize(partitions);
        for (Array<CellAsk>& bucket : buckets)
            bucket.reserveUninitialized(2 * (filedCount >> partitionBits) + 64);
        filedIn.reserve(partitions);
        filedIn.resize(partitions);
        int64_t bits = 64;
        while (bits < 8 * int64_t(filedCount))
            bits *= 2;
        occupied.reserve(int(bits / 64));
        occupied.resize(int(bits / 64));
        occupiedMask = uint64_t(bits) - 1;
    }

    // The cell is made when first filed. Every file comes before the first find.
    void file(const GridCell& cell)
    {
        const uint64_t bit = occupiedBitOf(cell.hash);
        occupied[int(bit >> 6)] |= uint64_t(1) << (bit & 63);
        ++filedIn[add(cell)];
    }

    // Most cells a vertex looks into are empty. A bit per hashed cell, a few
    // for each vertex and small enough to stay in the cache, answers most of
    // those looks without a request.
    bool mayHold(const GridCell& cell) const
    {
        const uint64_t bit = occupiedBitOf(cell.hash);
        return (occupied[int(bit >> 6)] & (uint64_t(1) << (bit & 63))) != 0;
    }

    void find(const GridCell& cell) { add(cell); }

    // Asks for the cache line of the cell's bit, which file and mayHold read.
    void fetchBit(const GridCell& cell) const { fetch(&occupied[int(occupiedBitOf(cell.hash) >> 6)]); }

    // Per request, in the order made: the number of its cell, or -1 for a
    // cell never filed. Cells are numbered from 0 in the order first filed.
    void answer(Array<int>& answers)
    {
        const int asked = partitionOfAsk.count;
        firstFiled.reserve(asked / 64 + 1);
        firstFiled.resize(asked / 64 + 1);
        for (int p = 0; p < buckets.count; ++p)
            resolvePartition(buckets[p], filedIn[p]);
        numberCellsInFilingOrder();
        answers.reserveUninitialized(asked);
        answers.resize(asked);
        Array<int> next(buckets.count);
        next.resize(buckets.count);
        for (int r = 0; r < asked; ++r) {
            const int p = partitionOfAsk[r];
            answers[r] = buckets[p][next[p]++].value;
        }
    }

    int cellCount() const { return cellFirst.count; }

private:
    // The cell asked for; value carries the request's number in, its cell's
    // number (or -1) out.
    struct CellAsk {
        int32_t cell[3];
        int value;
    };
    struct Slot {
        int32_t cell[3];
        int number; // -1: the slot is free
    };

    uint64_t occupiedBitOf(uint64_t hash) const { return (hash >> 20) & occupiedMask; }

    int partitionOf(uint64_t hash) const { return partitionBits == 0 ? 0 : int(hash >> (64 - partitionBits)); }

    int add(const GridCell& cell)
    {
        const int partition = partitionOf(cell.hash);
        buckets[partition].append({ { cell.cell[0], cell.cell[1], cell.cell[2] }, partitionOfAsk.count });
        partitionOfAsk.append(uint16_t(partition));
        return partition;
    }

    // The requests of one partition, in the order made: the first filed of
    // them make its cells (numbered on from the cells of the partitions
    // before); every request then takes its cell's number, -1 where the cell
    // was never filed.
    void resolvePartition(Array<CellAsk>& bucket, int filed)
    {
        // Filled at most two thirds, so probes stay short.
        int size = 16;
        while (2 * size < 3 * filed)
            size *= 2;
        if (slots.count < size) {
            slots.reserveUninitialized(size);
            slots.resize(size);
        }
        for (int s = 0; s < size; ++s)
            slots[s].number = -1;
        const uint64_t mask = uint64_t(size) - 1;
        for (int k = 0; k < bucket.count; ++k) {
            CellAsk& ask = bucket[k];
            uint64_t index = hashOfCell(ask.cell) & mask;
            while (slots[int(index)].number >= 0 && !sameCell(slots[int(index)].cell, ask.cell))
                index = (index + 1) & mask;
            Slot& slot = slots[int(index)];
            if (slot.number < 0 && k < filed) {
                for (int axis = 0; axis < 3; ++axis)
                    slot.cell[axis] = ask.cell[axis];
                slot.number = cellFirst.count;
                cellFirst.append(ask.value);
                firstFiled[ask.value >> 6] |= uint64_t(1) << (ask.value & 63);
            }
            ask.value = slot.number;
        }
    }

    // A cell's number in filing order is how many cells were first filed
    // before it: counted from a bit per request, small enough for the cache,
    // instead of visiting the cells in that order all over memory. A
    // partition's requests name only its own cells, which lie together.
    void numberCellsInFilingOrder()
    {
        Array<int> firstFiledBefore(firstFiled.count);
        int total = 0;
        for (uint64_t word : firstFiled) {
            firstFiledBefore.append(total);
            total += __builtin_popcountll(word);
        }
        for (int& cell : cellFirst) {
            const uint64_t below = (uint64_t(1) << (cell & 63)) - 1;
            cell = firstFiledBefore[cell >> 6] + __builtin_popcountll(firstFiled[cell >> 6] & below);
        }
        for (Array<CellAsk>& bucket : buckets)
            for (CellAsk& ask : bucket)
                if (ask.value >= 0)
                    ask.value = cellFirst[ask.value];
    }

    int partitionBits = 0;
    Array<Array<CellAsk>> buckets; // per partition, its requests in the order made
    Array<uint16_t> partitionOfAsk; // per request
    Array<int> filedIn; // per partition, the files among its requests
    Array<uint64_t> occupied;
    uint64_t occupiedMask = 0;
    Array<Slot> slots; // the table of the partition being answered
    Array<int> cellFirst; // per cell, its first filing request; then its number
    Array<uint64_t> firstFiled; // per request, set when it made its cell
};

// The cells a vertex looks into besides its own: a step along one, two or
// all three axes.
struct Neighbours {
    int count = 0;
    GridCell cells[7];
};

// A vertex's position apart from the vertex, so the passes over the list
// read 12 bytes a vertex in order.
struct WeldPoint {
    float x, y, z;
};

// Point3D::distanceTo's arithmetic to the bit, so the copies weld exactly as
// the vertices would.
float weldDistance(const WeldPoint& a, const WeldPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool isFinite(const WeldPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The occupied cells, each a run of entries in list order; a run shrinks as
// its vertices are settled (taken in or done), so a crowded cell is not
// walked again for every neighbour that looks into it.
//
// Runs, and their entries, are laid out in the order the list first reaches
// their cells, and each vertex keeps the run of its own cell and the runs of
// the occupied neighbouring cells within its reach: a list in the order of
// the surface (as meshes come) then walks them front to back, and no cell
// is looked up while welding.
class WeldGrid {
public:
    WeldGrid(const Array<Vertex*>& list, float tolerance)
        : tolerance(tolerance)
    {
        filedCount = gatherPoints(list);
        // Four tolerances wide (and a hair): along each axis a vertex lies
        // within reach of at most one neighbouring cell, and of none in the
        // middle half of its own, so it looks into 3.4 cells on average (8
        // at most, not 27). Welds mostly join copies far closer together
        // than their neighbours, and a wider cell holds few more.
        reach = double(tolerance) * 1.0001;
        cellSize = std::max(4.001 * double(tolerance), bound / kMaxCellCoordinate);
        // Multiplying rounds the cell bounds by far less than the hair.
        perCell = 1 / cellSize;
        fileEntries(findRuns());
    }

    // The vertices are taken in list order, as the pairwise pass does: each
    // takes in every unsettled vertex of its own and neighbouring cells
    // within the tolerance, then is settled itself. The neighbouring runs
    // are fetched some vertices ahead, so their misses overlap.
    void weld(const Array<Vertex*>& list, VertexMerges& merges)
    {
        int f = 0; // the filed vertices before i: the finite ones
        for (int i = 0; i < points.count; ++i) {
            if (i + kAhead < points.count)
                for (int k = lookEnd[i + kAhead - 1]; k < lookEnd[i + kAhead]; ++k)
                    if (runsFound[k] >= 0)
                        fetch(&runs[runsFound[k]]);
            if (!isFinite(points[i]))
                continue;
            const int own = runsFound[f++];
            if (settled[i])
                continue;
            takeInFromRun(i, runs[own], list, merges);
            for (int k = i > 0 ? lookEnd[i - 1] : filedCount; k < lookEnd[i]; ++k)
                if (runsFound[k] >= 0)
                    takeInFromRun(i, runs[runsFound[k]], list, merges);
            settled[i] = 1;
        }
    }

private:
    struct Run {
        int first = 0;
        int count = 0; // entries still unsettled, from first on
    };

    // The positions, with the vertices off the finite range settled from
    // the start, and the largest coordinate among the rest; returns how
    // many are left to file.
    int gatherPoints(const Array<Vertex*>& list)
    {
        points.reserveUninitialized(list.count);
        points.resize(list.count);
        settled.reserveUninitialized(list.count);
        settled.resize(list.count);
        int filed = 0;
        for (int i = 0; i < list.count; ++i) {
            const Vertex& vertex = *list[i];
            WeldPoint& point = points[i];
            point = { vertex.x, vertex.y, vertex.z };
            settled[i] = !isFinite(point);
            if (settled[i])
                continue;
            ++filed;
            bound = std::max({ bound, std::fabs(double(point.x)), std::fabs(double(point.y)),
                std::fabs(double(point.z)) });
        }
        return filed;
    }

    // The runs of the filed vertices' own cells, then those of their
    // neighbouring cells; returns how many cells are occupied. The batch's
    // requests are let go before the runs are laid out, which reuse their memory.
    int findRuns()
    {
        CellBatch cells(filedCount);
        GridCell own[kAhead];
        planAhead(
            points.count,
            [&](int i) {
                if (!settled[i]) {
                    own[i % kAhead] = cellAt(points[i]);
                    cells.fetchBit(own[i % kAhead]);
                }
            },
            [&](int i) {
                if (!settled[i])
                    cells.file(own[i % kAhead]);
            });
        lookEnd.reserveUninitialized(points.count);
        lookEnd.resize(points.count);
        Neighbours near[kAhead];
        int looks = 0;
        planAhead(
            points.count,
            [&](int i) {
                near[i % kAhead].count = 0;
                if (!settled[i])
                    neighboursOf(points[i], near[i % kAhead], cells);
            },
            [&](int i) {
                for (int k = 0; k < near[i % kAhead].count; ++k) {
                    if (cells.mayHold(near[i % kAhead].cells[k])) {
                        cells.find(near[i % kAhead].cells[k]);
                        ++looks;
                    }
                }
                lookEnd[i] = filedCount + looks;
            });
        cells.answer(runsFound);
        return cells.cellCount();
    }

    GridCell cellAt(const WeldPoint& p) const
    {
        GridCell at;
        at.cell[0] = int32_t(std::floor(double(p.x) * perCell));
        at.cell[1] = int32_t(std::floor(double(p.y) * perCell));
        at.cell[2] = int32_t(std::floor(double(p.z) * perCell));
        at.hash = hashOfCell(at.cell);
        return at;
    }

    // The cells other than its own within reach of p, their bits asked for.
    // Along each axis p reaches at most one neighbouring cell, below or
    // above; the cells looked into are its own stepped along some of those axes.
    void neighboursOf(const WeldPoint& p, Neighbours& near, const CellBatch& cells) const
    {
        const GridCell home = cellAt(p);
        const double at[3] = { double(p.x), double(p.y), double(p.z) };
        int32_t step[3];
        int reached = 0; // a bit per axis with a step
        for (int axis = 0; axis < 3; ++axis) {
            const double below = at[axis] - double(home.cell[axis]) * cellSize;
            const double above = double(home.cell[axis] + 1) * cellSize - at[axis];
            step[axis] = below <= reach ? -1 : above <= reach ? 1 : 0;
            reached |= step[axis] != 0 ? 1 << axis : 0;
        }
        // Every non-empty subset of the reached axes, without a test per subset.
        for (int axes = reached; axes != 0; axes = (axes - 1) & reached) {
            GridCell& looked = near.cells[near.count++];
            for (int axis = 0; axis < 3; ++axis)
                looked.cell[axis] = home.cell[axis] + ((axes >> axis) & 1) * step[axis];
            looked.hash = hashOfCell(looked.cell);
            cells.fetchBit(looked);
        }
    }

    // The runs take their stretches of entries one after another and are
    // filled in list order.
    void fileEntries(int cellCount)
    {
        runs.reserve(cellCount);
        runs.resize(cellCount);
        for (int f = 0; f < filedCount; ++f)
            ++runs[runsFound[f]].count;
        int first = 0;
        for (Run& run : runs) {
            run.first = first;
            first += run.count;
            run.count = 0;
        }
        entries.reserveUninitialized(filedCount);
        entries.resize(filedCount);
        for (int i = 0, f = 0; i < points.count; ++i) {
            if (!settled[i]) {
                Run& run = runs[runsFound[f++]];
                entries[run.first + run.count++] = i;
            }
        }
    }

    void takeInFromRun(int i, Run& run, const Array<Vertex*>& list, VertexMerges& merges)
    {
        for (int k = run.first; k < run.first + run.count;) {
            const int j = entries[k];
            if (!settled[j] && j != i && weldDistance(points[j], points[i]) <= tolerance) {
                merges.merge(list[j], list[i]);
                settled[j] = 1;
            }
            if (settled[j] && j != i) {
                std::swap(entries[k], entries[run.first + run.count - 1]);
                --run.count;
            } else {
                ++k;
            }
        }
    }

    float tolerance;
    double bound = 0;
    double cellSize = 1;
    double perCell = 1; // 1 / cellSize
    double reach = 0; // the tolerance, a hair wider against rounding
    int filedCount = 0; // vertices on the finite range
    Array<WeldPoint> points;
    Array<char> settled;
    Array<int> runsFound; // the filed vertices' own runs in list order, then their neighbours' (-1: empty)
    Array<int> lookEnd; // per list position, where its neighbours' runs end in runsFound
    Array<Run> runs;
    Array<int> entries; // list positions, run after run
};

} // namespace

void weldNearVertices(const Array<Vertex*>& list, float tolerance, VertexMerges& merges)
{
    if (!(tolerance > 0) || list.count < 2)
        return;
    WeldGrid grid(list, tolerance);
    grid.weld(list, merges);
}
