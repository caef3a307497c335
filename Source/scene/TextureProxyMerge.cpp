// Merging UVs: vertices gathered by distance meet at one place, the seams
// around them are cleared and the proxy welds across those edges again.
#include "scene/OwnElements.h"
#include "scene/TextureProxy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// Vertices sorted into square cells of the tolerance's size in the UV
// plane, so that a gathering looks only at the nine cells around a vertex
// instead of at every other vertex.
class CellGrid {
public:
    CellGrid(const Array<Vertex*>& points, float tolerance)
        : size(std::max(tolerance, 1e-6f))
    {
        for (int i = 0; i < points.count; ++i)
            cells[keyOf(cellOf(points[i]->x), cellOf(points[i]->y))].push_back(i);
    }

    // Visits the list positions of the vertices in the cells around p.
    template <class Visit> void forEachNear(const Point3D& p, Visit visit) const
    {
        const int64_t cx = cellOf(p.x);
        const int64_t cy = cellOf(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find(keyOf(cx + dx, cy + dy));
                if (found != cells.end())
                    for (const int i : found->second)
                        visit(i);
            }
        }
    }

private:
    // Far or undefined coordinates share the outermost cells; the distance
    // test still decides, so they only cost time.
    int64_t cellOf(float value) const
    {
        const double cell = std::floor(double(value) / double(size));
        if (!(cell > -kCellLimit))
            return -kCellLimit;
        return cell < kCellLimit ? int64_t(cell) : kCellLimit;
    }

    static uint64_t keyOf(int64_t x, int64_t y) { return uint64_t(x + kCellLimit) << 32 ^ uint64_t(y + kCellLimit); }

    static constexpr int64_t kCellLimit = int64_t(1) << 30;
    const float size;
    std::unordered_map<uint64_t, std::vector<int>> cells;
};

float distanceBetween(const Vertex* a, const Vertex* b)
{
    return a->minus(*b).length();
}

// Each vertex in list order that is not yet merged gathers the later
// unmerged ones within tolerance of itself; a gathering of two or more
// meets at its centroid.
void mergeByDistance(const Array<Vertex*>& points, float tolerance)
{
    const CellGrid grid(points, tolerance);
    Array<char> merged;
    merged.resize(points.count);
    Array<int> gathering;
    for (int i = 0; i < points.count; ++i) {
        if (merged[i])
            continue;
        gathering.resize(0);
        gathering.append(i);
        grid.forEachNear(*points[i], [&](int j) {
            if (j > i && !merged[j] && distanceBetween(points[i], points[j]) <= tolerance)
                gathering.append(j);
        });
        if (gathering.count < 2)
            continue;
        Point3D centre;
        for (const int j : gathering)
            centre = centre.plus(*points[j]);
        centre = centre.scaled(1.0f / float(gathering.count));
        for (const int j : gathering) {
            points[j]->setCoordinates(centre.x, centre.y, centre.z);
            merged[j] = 1;
        }
    }
}

} // namespace

void TextureProxy::mergeVertices(const Array<Vertex*>& list, float tolerance)
{
    const Array<Vertex*> own = ownElements(vertices, list);
    if (own.count == 2)
        own[0]->setPositionAndNormal(*own[1]);
    else
        mergeByDistance(own, tolerance);

    renumberElements();
    setVertexMarks(0);
    for (Vertex* vertex : own)
        vertex->number = 1;
    bool cleared = false;
    for (const Edge* edge : edges) {
        if (edge->faces.isEmpty() || (edge->vertex1->number != 1 && edge->vertex2->number != 1))
            continue;
        Edge* sourceEdge = sourceEdgeOf(edge->index);
        if (sourceEdge && sourceEdge->hasFlag(kSeam)) {
            sourceEdge->clearFlag(kSeam);
            cleared = true;
        }
    }
    renewNormals();
    copyUVsToSource();
    if (cleared)
        rebuildFromSource(Array<Face*>(), true, false);
}
