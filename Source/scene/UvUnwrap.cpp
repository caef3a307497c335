// Least-squares conformal unwrapping of UV proxy islands: every triangle of
// the source surface asks its UV image to be a similarity of itself, pinned
// vertices hold the result in place, and one sparse least-squares system
// per island finds the best compromise.
#include "scene/TextureProxy.h"

#include <cmath>

namespace {

constexpr double kThreshold = 1e-10;
// Default iteration limit per island vertex.
constexpr int kIterationsPerVertex = 5;
// Below this a UV box has no extent: its points coincide.
constexpr float kMinExtent = 1e-9f;

struct Vec3 {
    double x, y, z;
    Vec3 operator-(const Vec3& o) const { return { x - o.x, y - o.y, z - o.z }; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 scaled(double f) const { return { x * f, y * f, z * f }; }
};

Vec3 vec(const Point3D& p)
{
    return { p.x, p.y, p.z };
}

// Where a proxy vertex stands on the surface: its source vertex, or itself
// when it has none.
Vec3 surfacePosition(const Vertex* vertex)
{
    if (vertex->vertexKind() == 1)
        if (const Vertex* source = static_cast<const ProxyVertex*>(vertex)->source)
            return vec(*source);
    return vec(*vertex);
}

// The row of one triangle: the condition that the UV triangle is a
// similarity of the surface triangle, written in the triangle's own plane
// (local points 0, a and c + id). Its real and imaginary parts are the two
// real conditions of a conformal map. A triangle without area says nothing.
void addTriangleRow(LeastSquaresSolver& solver, const Vec3 p[3], const int index[3])
{
    const Vec3 side1 = p[1] - p[0];
    const Vec3 side2 = p[2] - p[0];
    const double a = side1.length();
    const Vec3 normal = side1.cross(side2);
    const double area2 = normal.length();
    if (!(a > 0) || !(area2 > 0))
        return;
    const Vec3 xAxis = side1.scaled(1 / a);
    const Vec3 yAxis = normal.scaled(1 / area2).cross(xAxis);
    const double c = side2.dot(xAxis);
    const double d = side2.dot(yAxis);
    using Complex = LeastSquaresSolver::Complex;
    solver.beginRow();
    solver.addCoefficient(index[0], Complex(c - a, d));
    solver.addCoefficient(index[1], Complex(-c, -d));
    solver.addCoefficient(index[2], Complex(a, 0));
}

class IslandSolve {
public:
    IslandSolve(TextureProxy& target, const Array<Face*>& islandFaces)
        : proxy(target)
        , island(islandFaces)
    {
    }

    UnwrapOutcome run(int iterations)
    {
        numberVertices();
        UnwrapOutcome outcome;
        outcome.vertices = islandVertices.count;
        outcome.iterationLimit = iterations < 0 ? kIterationsPerVertex * islandVertices.count : iterations;
        if (islandVertices.isEmpty())
            return outcome;
        if (pinnedCount <= 1 && islandVertices.count >= 2)
            pinExtremes();
        LeastSquaresSolver solver(islandVertices.count);
        for (int j = 0; j < islandVertices.count; ++j) {
            const Vertex* vertex = islandVertices[j];
            solver.setVariable(j, LeastSquaresSolver::Complex(vertex->x, vertex->y));
            if (vertex->hasFlag(kPinned))
                solver.lockVariable(j);
        }
        renumberWhenStale();
        for (const Face* face : island)
            addFaceRows(solver, *face);
        outcome.solve = solver.solve(outcome.iterationLimit, kThreshold);
        for (int j = 0; j < islandVertices.count; ++j) {
            const LeastSquaresSolver::Complex uv = solver.variable(j);
            islandVertices[j]->setCoordinates(float(uv.real()), float(uv.imag()), 0);
        }
        return outcome;
    }

private:
    // Work stays within the island (a proxy can hold thousands of them),
    // except for a renumbering when face indices no longer find the pairs.
    void renumberWhenStale()
    {
        for (const Face* face : island) {
            if (!proxy.facePairs.isValidIndex(face->index) || proxy.facePairs[face->index].proxy != face) {
                proxy.renumberElements();
                return;
            }
        }
    }

    void numberVertices()
    {
        for (const Face* face : island) {
            Array<Vertex*> corners;
            face->collectVertices(corners, true);
            for (Vertex* vertex : corners)
                vertex->number = -1;
        }
        auto visit = [this](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                Vertex* vertex = corner.vertex;
                if (vertex->number != -1)
                    continue;
                vertex->number = islandVertices.count;
                islandVertices.append(vertex);
                if (vertex->hasFlag(kPinned))
                    ++pinnedCount;
            }
        };
        for (const Face* face : island) {
            visit(*face);
            for (const Face& hole : face->holes)
                visit(hole);
        }
    }

    // Two lasting pins at the island's extremes along its longer UV axis,
    // preferring a pair level with each other across that axis.
    void pinExtremes()
    {
        float low[2] = { islandVertices[0]->x, islandVertices[0]->y };
        float high[2] = { low[0], low[1] };
        for (const Vertex* vertex : islandVertices) {
            const float at[2] = { vertex->x, vertex->y };
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = std::fmin(low[axis], at[axis]);
                high[axis] = std::fmax(high[axis], at[axis]);
            }
        }
        if (std::fmax(high[0] - low[0], high[1] - low[1]) <= kMinExtent) {
            pinExtremesOnSurface();
            return;
        }
        const int major = high[1] - low[1] > high[0] - low[0] ? 1 : 0;
        const int minor = 1 - major;
        Vertex* lowPin = nullptr;
        Vertex* highPin = nullptr;
        for (Vertex* vertex : islandVertices) {
            const float at[2] = { vertex->x, vertex->y };
            const bool both = lowPin && highPin;
            const float lowMinor = lowPin ? (minor == 0 ? lowPin->x : lowPin->y) : 0;
            const float highMinor = highPin ? (minor == 0 ? highPin->x : highPin->y) : 0;
            if (at[major] == high[major] && (!both || at[minor] == lowMinor))
                highPin = vertex;
            if (at[major] == low[major] && (!both || at[minor] == highMinor))
                lowPin = vertex;
        }
        // Only UVs that are not numbers leave no candidate.
        if (!lowPin || !highPin) {
            pinExtremesOnSurface();
            return;
        }
        lowPin->setFlag(kPinned);
        highPin->setFlag(kPinned);
    }

    // All UVs of the island coincide (imported all zero, say) or are not
    // numbers, so pins taken from them would fold the island onto one point. The extremes of
    // the surface along its longest axis are pinned instead, as far apart
    // in UV as they are on the surface.
    void pinExtremesOnSurface()
    {
        Vec3 low = surfacePosition(islandVertices[0]);
        Vec3 high = low;
        for (const Vertex* vertex : islandVertices) {
            const Vec3 p = surfacePosition(vertex);
            low = { std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z) };
            high = { std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z) };
        }
        const Vec3 extent = high - low;
        auto along = [&extent](const Vec3& p) {
            if (extent.x >= extent.y && extent.x >= extent.z)
                return p.x;
            return extent.y >= extent.z ? p.y : p.z;
        };
        Vertex* lowPin = islandVertices[0];
        Vertex* highPin = islandVertices[0];
        for (Vertex* vertex : islandVertices) {
            const double at = along(surfacePosition(vertex));
            if (at < along(surfacePosition(lowPin)))
                lowPin = vertex;
            if (at > along(surfacePosition(highPin)))
                highPin = vertex;
        }
        const double distance = (surfacePosition(highPin) - surfacePosition(lowPin)).length();
        if (lowPin == highPin || !(distance > 0))
            return;
        if (!std::isfinite(lowPin->x) || !std::isfinite(lowPin->y))
            lowPin->setCoordinates(0, 0, lowPin->z);
        highPin->setCoordinates(lowPin->x + float(distance), lowPin->y, highPin->z);
        lowPin->setFlag(kPinned);
        highPin->setFlag(kPinned);
    }

    // The face's pair, when its corners stand one for one for the source
    // face's corners (outer loop and holes alike).
    const Face* pairedSource(const Face& face) const
    {
        if (!proxy.facePairs.isValidIndex(face.index) || proxy.facePairs[face.index].proxy != &face)
            return nullptr;
        const Face* sourceFace = proxy.facePairs[face.index].source;
        if (!sourceFace || sourceFace->corners.count != face.corners.count
            || sourceFace->holes.count != face.holes.count)
            return nullptr;
        for (int h = 0; h < face.holes.count; ++h)
            if (sourceFace->holes[h].corners.count != face.holes[h].corners.count)
                return nullptr;
        return sourceFace;
    }

    // Numbers the source face's distinct corner vertices 0.. (as the face
    // triangulation reads them) and maps each to the island index of the
    // proxy vertex at the same corners; false when the two faces do not
    // share vertices the same way.
    bool mapCorners(const Face& face, const Face& sourceFace)
    {
        sourceVertices.resize(0);
        variableOf.resize(0);
        bool consistent = true;
        auto reset = [](const Face& loop) {
            for (const FaceCorner& corner : loop.corners)
                corner.vertex->number = -1;
        };
        auto walk = [&](const Face& proxyLoop, const Face& sourceLoop) {
            for (int i = 0; i < sourceLoop.corners.count; ++i) {
                Vertex* sourceVertex = sourceLoop.corners[i].vertex;
                const int proxyIndex = proxyLoop.corners[i].vertex->number;
                if (sourceVertex->number < 0) {
                    sourceVertex->number = sourceVertices.count;
                    sourceVertices.append(sourceVertex);
                    variableOf.append(proxyIndex);
                } else if (variableOf[sourceVertex->number] != proxyIndex) {
                    consistent = false;
                }
            }
        };
        reset(sourceFace);
        for (const Face& hole : sourceFace.holes)
            reset(hole);
        walk(face, sourceFace);
        for (int h = 0; h < face.holes.count; ++h)
            walk(face.holes[h], sourceFace.holes[h]);
        return consistent;
    }

    void addFaceRows(LeastSquaresSolver& solver, const Face& face)
    {
        const Face* sourceFace = pairedSource(face);
        if (!sourceFace || !mapCorners(face, *sourceFace))
            return;
        triangles.resize(0);
        if (sourceFace->corners.count == 3 && sourceFace->holes.isEmpty()) {
            for (int i = 0; i < 3; ++i)
                triangles.append(sourceFace->corners[i].vertex->number);
        } else {
            sourceFace->triangulate(triangles);
        }
        for (int t = 0; t + 2 < triangles.count; t += 3) {
            Vec3 p[3];
            int index[3];
            for (int k = 0; k < 3; ++k) {
                const int corner = triangles[t + k];
                p[k] = vec(*sourceVertices[corner]);
                index[k] = variableOf[corner];
            }
            addTriangleRow(solver, p, index);
        }
    }

    TextureProxy& proxy;
    const Array<Face*>& island;
    Array<Vertex*> islandVertices;
    int pinnedCount = 0;
    // Per distinct corner vertex of the face at hand.
    Array<Vertex*> sourceVertices;
    Array<int> variableOf;
    Array<int> triangles;
};

} // namespace

// Normals and the write-back cover the whole proxy, so they follow all the
// islands of one unwrap rather than each island.
void TextureProxy::finishUnwrap()
{
    renewNormals();
    copyUVsToSource();
}

UnwrapOutcome TextureProxy::solveLscm(const Array<Face*>& island, int iterations)
{
    const UnwrapOutcome outcome = IslandSolve(*this, island).run(iterations);
    finishUnwrap();
    return outcome;
}

void TextureProxy::unwrapFaces(const Array<Face*>& proxyFaces, int iterations)
{
    Array<Array<Face*>> islands;
    splitFacesIntoIslands(proxyFaces, islands);
    for (const Array<Face*>& island : islands)
        IslandSolve(*this, island).run(iterations);
    finishUnwrap();
}

void TextureProxy::unwrapAll(int iterations)
{
    unwrapFaces(faces, iterations);
}

void TextureProxy::unwrapFacesOfVertices(const Array<Vertex*>& list, int iterations)
{
    const int given = takeFreshMarks();
    for (Vertex* vertex : list)
        vertex->number = given;
    Array<Face*> touched;
    Array<Vertex*> held;
    for (Face* face : faces) {
        Array<Vertex*> corners;
        face->collectVertices(corners, true);
        bool touches = false;
        for (const Vertex* vertex : corners)
            touches = touches || vertex->number == given;
        if (!touches)
            continue;
        touched.append(face);
        for (Vertex* vertex : corners) {
            if (vertex->number != given && !vertex->hasFlag(kPinned)) {
                vertex->setFlag(kPinned);
                held.append(vertex);
            }
        }
    }
    unwrapFaces(touched, iterations);
    for (Vertex* vertex : held)
        vertex->clearFlag(kPinned);
}

void TextureProxy::reunwrapMovedIslands(const Array<Vertex*>& moved, int iterations)
{
    Array<Array<Face*>> islands;
    splitFacesIntoIslands(faces, islands);
    for (const Array<Face*>& island : islands) {
        // Solving renumbers the vertices, so each island stamps them afresh.
        const int stamp = takeFreshMarks();
        for (Vertex* vertex : moved)
            vertex->number = stamp;
        Array<Vertex*> corners;
        for (const Face* face : island)
            face->collectVertices(corners, true);
        for (const Vertex* vertex : corners) {
            if (vertex->number == stamp) {
                IslandSolve(*this, island).run(iterations);
                break;
            }
        }
    }
    finishUnwrap();
}
