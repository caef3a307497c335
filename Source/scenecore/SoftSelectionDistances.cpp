// Distances from the selection: straight, and a wavefront over the surface
// that unfolds each triangle into the plane to estimate the path across it.
#include "scenecore/SoftSelectionDistances.h"

#include "core/Vertex.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

float unfoldedDistance(float a, float b, float c, float d, float e)
{
    // Only when the known distances can place one source point for F and G.
    if (a < c + e && e < a + c && c < a + e) {
        const float alpha = std::fabs(std::acos((b * b + a * a - d * d) / (2 * a * b)));
        const float hx = b * std::cos(alpha);
        const float hy = b * std::sin(alpha);
        // The source lies on the other side of FG from H.
        const float beta = std::fabs(std::acos((c * c + a * a - e * e) / (2 * a * c)));
        const float px = c * std::cos(beta);
        const float py = -c * std::sin(beta);
        // Where the line from the source to H crosses FG, as a fraction of FG.
        const float t = ((0 - hy) * (px - hx) - (0 - hx) * (py - hy)) / (a * (py - hy) - 0 * (px - hx));
        if (t >= 0 && t <= 1)
            return std::sqrt((px - hx) * (px - hx) + (py - hy) * (py - hy));
    }
    const float viaF = b + c;
    const float viaG = d + e;
    return viaF < viaG ? viaF : viaG;
}

namespace {

// The sources bucketed in cubes of side reach: only the 27 cubes around a
// point can hold a source nearer than reach.
class SourceCells {
public:
    SourceCells(const Array<Vertex*>& sources, float side)
        : side(side)
    {
        for (const Vertex* source : sources)
            cells[keyOf(cellOf(source->x), cellOf(source->y), cellOf(source->z))].push_back(source);
    }

    template <class Visit> void forEachNear(const Point3D& p, Visit visit) const
    {
        const int64_t cx = cellOf(p.x);
        const int64_t cy = cellOf(p.y);
        const int64_t cz = cellOf(p.z);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find(keyOf(cx + dx, cy + dy, cz + dz));
                    if (found != cells.end())
                        for (const Vertex* source : found->second)
                            visit(*source);
                }
    }

private:
    // Far or undefined coordinates share the outermost cubes; the distance
    // still decides, so they only cost time.
    int64_t cellOf(float value) const
    {
        const double cell = std::floor(double(value) / double(side));
        if (!(cell > -kCellLimit))
            return -kCellLimit;
        return cell < kCellLimit - 1 ? int64_t(cell) : kCellLimit - 1;
    }

    // A neighbour of an outermost cube may lie past the limit; it wraps onto
    // another key, which costs a few distances and loses nothing.
    static uint64_t keyOf(int64_t x, int64_t y, int64_t z)
    {
        const uint64_t mask = (uint64_t(1) << 21) - 1;
        return (uint64_t(x + kCellLimit) & mask) << 42 | (uint64_t(y + kCellLimit) & mask) << 21
            | (uint64_t(z + kCellLimit) & mask);
    }

    static constexpr int64_t kCellLimit = int64_t(1) << 20;
    const float side;
    std::unordered_map<uint64_t, std::vector<const Vertex*>> cells;
};

} // namespace

void spreadStraightDistances(
    const Array<Vertex*>& vertices, const Array<Vertex*>& sources, float reach, Array<float>& distances)
{
    if (!(reach > 0))
        return;
    const SourceCells cells(sources, reach);
    for (int i = 0; i < vertices.count; ++i) {
        float& nearest = distances[i];
        if (nearest == 0)
            continue;
        cells.forEachNear(*vertices[i], [&](const Vertex& source) {
            const float d = vertices[i]->distanceTo(source);
            if (nearest < 0 || d < nearest)
                nearest = d;
        });
    }
}

namespace {

// The wavefront. Each wave visits, in triangle order, the triangles that
// touch a vertex whose distance the previous wave lowered.
class SurfaceWave {
public:
    SurfaceWave(const Array<Vertex*>& vertices, const Array<int>& triangles, float reach, Array<float>& distances)
        : vertices(vertices)
        , triangles(triangles)
        , reach(reach)
        , distances(distances)
    {
    }

    void run()
    {
        const int triangleCount = triangles.count / 3;
        linkVerticesToTriangles(triangleCount);
        lastWaveOf.resize(vertices.count);
        for (int i = 0; i < vertices.count; ++i)
            lastWaveOf[i] = -1;
        visitedInWave.resize(triangleCount);
        for (int i = 0; i < triangleCount; ++i) {
            visitedInWave[i] = -1;
            front.append(i);
        }
        for (wave = 0; !front.isEmpty(); ++wave) {
            lowered.clear();
            for (int triangle : front)
                visit(triangle);
            collectNextFront();
        }
    }

private:
    void linkVerticesToTriangles(int triangleCount)
    {
        firstLink.resize(vertices.count + 1);
        for (int i = 0; i <= vertices.count; ++i)
            firstLink[i] = 0;
        for (int corner = 0; corner < triangleCount * 3; ++corner)
            ++firstLink[triangles[corner] + 1];
        for (int i = 0; i < vertices.count; ++i)
            firstLink[i + 1] += firstLink[i];
        links.resize(triangleCount * 3);
        Array<int> filled;
        filled.resize(vertices.count);
        for (int i = 0; i < vertices.count; ++i)
            filled[i] = firstLink[i];
        for (int corner = 0; corner < triangleCount * 3; ++corner)
            links[filled[triangles[corner]]++] = corner / 3;
    }

    float length(int from, int to) const { return vertices[from]->distanceTo(*vertices[to]); }

    void lower(int vertex, float distance)
    {
        distances[vertex] = distance;
        if (lastWaveOf[vertex] != wave) {
            lastWaveOf[vertex] = wave;
            lowered.append(vertex);
        }
    }

    void visit(int triangle)
    {
        const int* corner = &triangles[triangle * 3];
        bool besideSource = false;
        int known = 0;
        for (int k = 0; k < 3; ++k) {
            besideSource = besideSource || distances[corner[k]] == 0;
            known += distances[corner[k]] >= 0 ? 1 : 0;
        }
        if (besideSource) {
            for (int s = 0; s < 3; ++s) {
                if (distances[corner[s]] != 0)
                    continue;
                for (int o = 0; o < 3; ++o) {
                    const float g = length(corner[s], corner[o]);
                    const float present = distances[corner[o]];
                    if (o != s && (present < 0 || g < present))
                        lower(corner[o], g);
                }
            }
            return;
        }
        if (known < 2)
            return;
        for (int k = 0; k < 3; ++k) {
            const int f = corner[k];
            const int g = corner[(k + 1) % 3];
            const int h = corner[(k + 2) % 3];
            if (distances[f] < 0 || distances[g] < 0)
                continue;
            const float m = unfoldedDistance(length(f, g), length(f, h), distances[f], length(g, h), distances[g]);
            if (distances[h] < 0 || m < distances[h])
                lower(h, m);
        }
    }

    // The triangles around what this wave lowered within reach, each once
    // and in triangle order, so every wave runs as a whole pass would.
    void collectNextFront()
    {
        front.clear();
        for (int vertex : lowered) {
            if (distances[vertex] >= reach)
                continue;
            for (int link = firstLink[vertex]; link < firstLink[vertex + 1]; ++link) {
                const int triangle = links[link];
                if (visitedInWave[triangle] != wave) {
                    visitedInWave[triangle] = wave;
                    front.append(triangle);
                }
            }
        }
        front.sortBy([](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
    }

    const Array<Vertex*>& vertices;
    const Array<int>& triangles;
    const float reach;
    Array<float>& distances;
    // The triangles of vertex i are links[firstLink[i]] up to firstLink[i + 1].
    Array<int> firstLink;
    Array<int> links;
    Array<int> lastWaveOf;
    Array<int> visitedInWave;
    Array<int> front;
    Array<int> lowered;
    int wave = 0;
};

} // namespace

void spreadSurfaceDistances(
    const Array<Vertex*>& vertices, const Array<int>& triangles, float reach, Array<float>& distances)
{
    SurfaceWave(vertices, triangles, reach, distances).run();
}
