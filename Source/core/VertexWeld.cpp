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
    int64_t cell[3] = { 0, 0, 0 };
    int position = 0; // in the list
};

bool sameCell(const int64_t* a, const int64_t* b)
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
        // A hair wider than the tolerance, so that a distance rounded down to
        // it never spans more than one cell boundary.
        cellSize = std::max(double(tolerance) * 1.0001, bound / kMaxCellCoordinate);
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
        entries.sortBy(compareEntries);
        buildRuns();
    }

    // Vertex i takes in every unsettled vertex of the neighbouring cells
    // within the tolerance, then is settled itself.
    void takeInNeighbours(int i, VertexMerges& merges)
    {
        int64_t home[3];
        cellOf(*list[i], home);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int64_t cell[3] = { home[0] + dx, home[1] + dy, home[2] + dz };
                    if (Run* run = findRun(cell))
                        takeInFromRun(i, *run, merges);
                }
        settled[i] = 1;
    }

    bool isSettled(int i) const { return settled[i] != 0; }

private:
    struct Run {
        int first = 0;
        int count = 0; // entries still unsettled, from first on
        bool used = false;
    };

    void cellOf(const Point3D& p, int64_t* cell) const
    {
        cell[0] = int64_t(std::floor(double(p.x) / cellSize));
        cell[1] = int64_t(std::floor(double(p.y) / cellSize));
        cell[2] = int64_t(std::floor(double(p.z) / cellSize));
    }

    static uint64_t hashOf(const int64_t* cell)
    {
        uint64_t h = uint64_t(cell[0]) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(cell[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
        h ^= uint64_t(cell[2]) * 0x165667B19E3779F9ull + (h >> 31);
        return h ^ (h >> 32);
    }

    void buildRuns()
    {
        int size = 16;
        while (size < 2 * entries.count)
            size *= 2;
        table.reserve(size);
        table.resize(size);
        mask = uint64_t(size - 1);
        for (int first = 0; first < entries.count;) {
            int end = first + 1;
            while (end < entries.count && sameCell(entries[end].cell, entries[first].cell))
                ++end;
            uint64_t slot = hashOf(entries[first].cell) & mask;
            while (table[int(slot)].used)
                slot = (slot + 1) & mask;
            table[int(slot)] = Run { first, end - first, true };
            first = end;
        }
    }

    // An emptied run keeps its slot: its entries stay in its range, so its
    // first entry still names the cell.
    Run* findRun(const int64_t* cell)
    {
        for (uint64_t slot = hashOf(cell) & mask;; slot = (slot + 1) & mask) {
            Run& run = table[int(slot)];
            if (!run.used)
                return nullptr;
            if (sameCell(entries[run.first].cell, cell))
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
    Array<CellEntry> entries;
    Array<char> settled;
    Array<Run> table;
    uint64_t mask = 0;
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
