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

bool sameCell(const int32_t* a, const int32_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool isFinite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Asks for the cache line holding p. The compiler may drop a loop whose
// only effect is prefetching; the empty statement keeps it.
void fetch(const void* p)
{
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
}

struct GridCell {
    int32_t cell[3];
    uint64_t hash;
};

// The cells one vertex looks into: one or two along each axis (see the
// cell size), its own among them.
struct Look {
    int count = 0;
    int own = -1;
    GridCell cells[8];
};

// The occupied cells, each a run of entries in list order; a run shrinks as
// its vertices are settled (taken in or done), so a crowded cell is not
// walked again for every neighbour that looks into it.
//
// Runs, and their entries, are laid out in the order the list first reaches
// their cells, and each vertex keeps the run of its own cell: a list in the
// order of the surface (as meshes come) then walks them front to back. Only
// the neighbouring cells are looked up through the hashed slots, which lie
// all over memory on large meshes; those looks are fetched ahead (see
// weldNearVertices).
class WeldGrid {
public:
    WeldGrid(const Array<Vertex*>& list, float tolerance)
        : list(list)
        , tolerance(tolerance)
    {
        double bound = 0;
        for (const Vertex* vertex : list)
            if (isFinite(*vertex))
                bound = std::max({ bound, std::fabs(double(vertex->x)), std::fabs(double(vertex->y)),
                    std::fabs(double(vertex->z)) });
        // Four tolerances wide (and a hair): along each axis a vertex lies
        // within reach of at most one neighbouring cell, and of none in the
        // middle half of its own, so it looks into 3.4 cells on average (8
        // at most, not 27). Welds mostly join copies far closer together
        // than their neighbours, and every look into another cell may be a
        // cache miss on a large mesh, while a wider cell holds few more.
        reach = double(tolerance) * 1.0001;
        cellSize = std::max(4.001 * double(tolerance), bound / kMaxCellCoordinate);
        settled.reserve(list.count);
        settled.resize(list.count);
        int filed = 0;
        for (int i = 0; i < list.count; ++i) {
            settled[i] = !isFinite(*list[i]);
            filed += settled[i] ? 0 : 1;
        }
        fileRuns(filed);
        fileEntries(filed);
    }

    bool isSettled(int i) const { return settled[i] != 0; }

    // The cells within reach of vertex i, none when it is settled already
    // (vertices off the finite range are).
    void planLook(int i, Look& look) const
    {
        look.count = 0;
        look.own = -1;
        if (settled[i])
            return;
        const Point3D& p = *list[i];
        const double at[3] = { double(p.x), double(p.y), double(p.z) };
        int32_t home[3], low[3], high[3];
        for (int axis = 0; axis < 3; ++axis) {
            home[axis] = int32_t(std::floor(at[axis] / cellSize));
            low[axis] = at[axis] - double(home[axis]) * cellSize <= reach ? home[axis] - 1 : home[axis];
            high[axis] = double(home[axis] + 1) * cellSize - at[axis] <= reach ? home[axis] + 1 : home[axis];
        }
        int32_t cell[3];
        for (cell[0] = low[0]; cell[0] <= high[0]; ++cell[0])
            for (cell[1] = low[1]; cell[1] <= high[1]; ++cell[1])
                for (cell[2] = low[2]; cell[2] <= high[2]; ++cell[2]) {
                    if (sameCell(cell, home))
                        look.own = look.count;
                    GridCell& looked = look.cells[look.count++];
                    for (int axis = 0; axis < 3; ++axis)
                        looked.cell[axis] = cell[axis];
                    looked.hash = hashOf(cell);
                }
    }

    // The stages of fetching a neighbour look ahead of its use: the
    // occupancy bits, then the slots of occupied cells, then their runs.
    void fetchBits(const Look& look) const
    {
        for (int k = 0; k < look.count; ++k)
            if (k != look.own)
                fetch(&occupied[int(bitOf(look.cells[k].hash) >> 6)]);
    }
    void fetchSlots(const Look& look) const
    {
        for (int k = 0; k < look.count; ++k)
            if (k != look.own && mayBeOccupied(look.cells[k].hash))
                fetch(&table[int(look.cells[k].hash & mask)]);
    }
    void fetchRuns(const Look& look) const
    {
        for (int k = 0; k < look.count; ++k) {
            const int run = k != look.own ? findRun(look.cells[k]) : -1;
            if (run >= 0)
                fetch(&runs[run]);
        }
    }

    // Vertex i takes in every unsettled vertex of the cells it looks into
    // within the tolerance, then is settled itself.
    void takeInNeighbours(int i, const Look& look, VertexMerges& merges)
    {
        for (int k = 0; k < look.count; ++k) {
            const int run = k == look.own ? runOf[i] : findRun(look.cells[k]);
            if (run >= 0)
                takeInFromRun(i, runs[run], merges);
        }
        settled[i] = 1;
    }

private:
    struct Run {
        int first = 0;
        int count = 0; // entries still unsettled, from first on
    };
    // The cell is kept in the slot, so a probe reads one place in memory.
    struct Slot {
        int32_t cell[3] = { 0, 0, 0 };
        int run = -1; // -1: the slot is free
    };

    void cellOf(const Point3D& p, int32_t* cell) const
    {
        cell[0] = int32_t(std::floor(double(p.x) / cellSize));
        cell[1] = int32_t(std::floor(double(p.y) / cellSize));
        cell[2] = int32_t(std::floor(double(p.z) / cellSize));
    }

    // Grid cells lie in regular rows, so the sum is stirred well before its
    // low bits pick the slot.
    static uint64_t hashOf(const int32_t* cell)
    {
        uint64_t h = uint64_t(cell[0]) * 0x9E3779B97F4A7C15ull + uint64_t(cell[1]) * 0xC2B2AE3D27D4EB4Full
            + uint64_t(cell[2]) * 0x165667B19E3779F9ull;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }

    uint64_t bitOf(uint64_t hash) const { return (hash >> 32) & bitMask; }

    // Most cells a vertex looks into are empty. A bit per hashed cell, a
    // few for each vertex and small enough to stay in the cache, answers
    // most of those looks without reaching into the table.
    bool mayBeOccupied(uint64_t hash) const
    {
        const uint64_t bit = bitOf(hash);
        return (occupied[int(bit >> 6)] & (uint64_t(1) << (bit & 63))) != 0;
    }

    // Every filed vertex's cell gets its run, numbered as the list first
    // reaches it, and the run counts its vertices. The slots are fetched a
    // few vertices ahead.
    void fileRuns(int filed)
    {
        int size = 16;
        while (size < 2 * filed)
            size *= 2;
        table.reserve(size);
        table.resize(size);
        mask = uint64_t(size - 1);
        occupied.reserve(size / 16);
        occupied.resize(size / 16);
        bitMask = uint64_t(size) * 4 - 1;
        runOf.reserveUninitialized(list.count);
        runOf.resize(list.count);
        runs.reserve(filed);
        constexpr int kAhead = 16; // a power of two
        GridCell ahead[kAhead];
        auto planCell = [&](int i) {
            if (!settled[i]) {
                GridCell& planned = ahead[i & (kAhead - 1)];
                cellOf(*list[i], planned.cell);
                planned.hash = hashOf(planned.cell);
                fetch(&table[int(planned.hash & mask)]);
            }
        };
        for (int i = 0; i < std::min(kAhead, list.count); ++i)
            planCell(i);
        for (int i = 0; i < list.count; ++i) {
            runOf[i] = -1;
            if (!settled[i]) {
                const int run = runOfCell(ahead[i & (kAhead - 1)]);
                ++runs[run].count;
                runOf[i] = run;
            }
            if (i + kAhead < list.count)
                planCell(i + kAhead);
        }
    }

    // The cell's run, made (the slot taken, its bit set) when it has none.
    int runOfCell(const GridCell& filedCell)
    {
        uint64_t index = filedCell.hash & mask;
        for (; table[int(index)].run >= 0; index = (index + 1) & mask)
            if (sameCell(table[int(index)].cell, filedCell.cell))
                return table[int(index)].run;
        Slot& slot = table[int(index)];
        for (int axis = 0; axis < 3; ++axis)
            slot.cell[axis] = filedCell.cell[axis];
        slot.run = runs.count;
        runs.append(Run());
        const uint64_t bit = bitOf(filedCell.hash);
        occupied[int(bit >> 6)] |= uint64_t(1) << (bit & 63);
        return slot.run;
    }

    // The runs take their stretches of entries one after another and are
    // filled in list order.
    void fileEntries(int filed)
    {
        int first = 0;
        for (Run& run : runs) {
            run.first = first;
            first += run.count;
            run.count = 0;
        }
        entries.reserveUninitialized(filed);
        entries.resize(filed);
        for (int i = 0; i < list.count; ++i) {
            if (runOf[i] >= 0) {
                Run& run = runs[runOf[i]];
                entries[run.first + run.count++] = i;
            }
        }
    }

    int findRun(const GridCell& looked) const
    {
        if (!mayBeOccupied(looked.hash))
            return -1;
        for (uint64_t index = looked.hash & mask;; index = (index + 1) & mask) {
            const Slot& slot = table[int(index)];
            if (slot.run < 0 || sameCell(slot.cell, looked.cell))
                return slot.run;
        }
    }

    void takeInFromRun(int i, Run& run, VertexMerges& merges)
    {
        for (int k = run.first; k < run.first + run.count;) {
            const int j = entries[k];
            if (!settled[j] && j != i && list[j]->distanceTo(*list[i]) <= tolerance) {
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

    const Array<Vertex*>& list;
    float tolerance;
    double cellSize = 1;
    double reach = 0; // the tolerance, a hair wider against rounding
    Array<char> settled;
    Array<int> runOf; // per list position, the run of its cell; -1 when not filed
    Array<Run> runs;
    Array<int> entries; // list positions, run after run
    Array<Slot> table;
    uint64_t mask = 0;
    Array<uint64_t> occupied;
    uint64_t bitMask = 0;
};

} // namespace

void weldNearVertices(const Array<Vertex*>& list, float tolerance, VertexMerges& merges)
{
    if (!(tolerance > 0) || list.count < 2)
        return;
    WeldGrid grid(list, tolerance);
    // The vertices are taken in list order, as the pairwise pass does; the
    // neighbouring cells of each are fetched in stages some vertices ahead,
    // so the misses overlap instead of stalling every vertex in turn. A
    // look planned for a vertex that is settled by its turn is not used.
    constexpr int kStage = 8;
    constexpr int kPlanned = 4 * kStage; // a power of two, past three stages
    Look looks[kPlanned];
    auto lookOf = [&](int i) -> Look& { return looks[i & (kPlanned - 1)]; };
    auto plan = [&](int i) {
        grid.planLook(i, lookOf(i));
        grid.fetchBits(lookOf(i));
    };
    for (int i = 0; i < std::min(list.count, 3 * kStage); ++i)
        plan(i);
    for (int i = 0; i < list.count; ++i) {
        if (i + 3 * kStage < list.count)
            plan(i + 3 * kStage);
        if (i + 2 * kStage < list.count)
            grid.fetchSlots(lookOf(i + 2 * kStage));
        if (i + kStage < list.count)
            grid.fetchRuns(lookOf(i + kStage));
        if (!grid.isSettled(i))
            grid.takeInNeighbours(i, lookOf(i), merges);
    }
}
