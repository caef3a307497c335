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

struct CellEntry {
    int32_t cell[3] = { 0, 0, 0 };
    int position = 0; // in the list
};

bool sameCell(const int32_t* a, const int32_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int compareEntries(const CellEntry& a, const CellEntry& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.cell[axis] != b.cell[axis])
            return a.cell[axis] < b.cell[axis] ? -1 : 1;
    return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
}

bool isFinite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The occupied cells, each a run of entries sorted by cell; a run shrinks as
// its vertices are settled (taken in or done), so a crowded cell is not
// walked again for every neighbour that looks into it.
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
        // Two tolerances wide (and a hair), so that along each axis a vertex
        // lies within reach of at most one neighbouring cell: at most 8
        // cells to look into, not 27.
        reach = double(tolerance) * 1.0001;
        cellSize = std::max(2.001 * double(tolerance), bound / kMaxCellCoordinate);
        entries.reserve(list.count);
        settled.reserve(list.count);
        settled.resize(list.count);
        for (int i = 0; i < list.count; ++i) {
            settled[i] = !isFinite(*list[i]);
            if (settled[i])
                continue;
            CellEntry entry;
            cellOf(*list[i], entry.cell);
            entry.position = i;
            entries.append(entry);
        }
        entries.sortBy([](const CellEntry& a, const CellEntry& b) { return compareEntries(a, b); });
        buildRuns();
    }

    // Vertex i takes in every unsettled vertex of the neighbouring cells
    // within the tolerance, then is settled itself.
    void takeInNeighbours(int i, VertexMerges& merges)
    {
        const Point3D& p = *list[i];
        const double at[3] = { double(p.x), double(p.y), double(p.z) };
        int32_t low[3], high[3];
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t home = int32_t(std::floor(at[axis] / cellSize));
            low[axis] = at[axis] - double(home) * cellSize <= reach ? home - 1 : home;
            high[axis] = double(home + 1) * cellSize - at[axis] <= reach ? home + 1 : home;
        }
        int32_t cell[3];
        for (cell[0] = low[0]; cell[0] <= high[0]; ++cell[0])
            for (cell[1] = low[1]; cell[1] <= high[1]; ++cell[1])
                for (cell[2] = low[2]; cell[2] <= high[2]; ++cell[2])
                    if (Run* run = findRun(cell))
                        takeInFromRun(i, *run, merges);
        settled[i] = 1;
    }

    bool isSettled(int i) const { return settled[i] != 0; }

private:
    // The cell is kept in the slot, so a probe reads one place in memory.
    struct Run {
        int32_t cell[3] = { 0, 0, 0 };
        int first = -1; // -1: the slot is free
        int count = 0; // entries still unsettled, from first on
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

    // Most cells a vertex looks into are empty. A bit per hashed cell, a
    // few for each vertex and small enough to stay in the cache, answers
    // most of those looks without reaching into the table.
    void buildRuns()
    {
        int size = 16;
        while (size < 2 * entries.count)
            size *= 2;
        table.reserve(size);
        table.resize(size);
        mask = uint64_t(size - 1);
        occupied.reserve(size / 16);
        occupied.resize(size / 16);
        bitMask = uint64_t(size) * 4 - 1;
        for (int first = 0; first < entries.count;) {
            int end = first + 1;
            while (end < entries.count && sameCell(entries[end].cell, entries[first].cell))
                ++end;
            const uint64_t hash = hashOf(entries[first].cell);
            uint64_t slot = hash & mask;
            while (table[int(slot)].first >= 0)
                slot = (slot + 1) & mask;
            Run& run = table[int(slot)];
            for (int axis = 0; axis < 3; ++axis)
                run.cell[axis] = entries[first].cell[axis];
            run.first = first;
            run.count = end - first;
            const uint64_t bit = (hash >> 32) & bitMask;
            occupied[int(bit >> 6)] |= uint64_t(1) << (bit & 63);
            first = end;
        }
    }

    Run* findRun(const int32_t* cell)
    {
        const uint64_t hash = hashOf(cell);
        const uint64_t bit = (hash >> 32) & bitMask;
        if (!(occupied[int(bit >> 6)] & (uint64_t(1) << (bit & 63))))
            return nullptr;
        for (uint64_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Run& run = table[int(slot)];
            if (run.first < 0)
                return nullptr;
            if (sameCell(run.cell, cell))
                return &run;
        }
    }

    void takeInFromRun(int i, Run& run, VertexMerges& merges)
    {
        for (int k = run.first; k < run.first + run.count;) {
            const int j = entries[k].position;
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
    Array<CellEntry> entries;
    Array<char> settled;
    Array<Run> table;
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
    for (int i = 0; i < list.count; ++i)
        if (!grid.isSettled(i))
            grid.takeInNeighbours(i, merges);
}
