// The nearest surface hit along a ray through the octree: a walk of the
// compact layout, children nearest first, that skips every node the ray
// enters beyond the best hit so far.
#include "core/Octree.h"

#include "core/Intersections.h"
#include "core/OctreeLayout.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The box tests allow this fraction of the larger of the coordinates' and
// the ray's magnitudes: a ray along an octant plane, through a vertex or a
// box corner must not be lost to rounding, while the triangle test may still
// find a hit there. A wider box only costs extra triangle tests.
constexpr float kBoxMargin = 1e-6f;

// A subtree holding no more triangles than this becomes one leaf.
constexpr int kLeafTriangles = 8;

// A node keeps the boxes of eight children at most; one built by hand with
// more takes its whole subtree's triangles.
bool isLeaf(const Octree& node, int subtreeTriangles)
{
    return subtreeTriangles <= kLeafTriangles || node.children.count > 8;
}

int countOwnTriangles(const Octree& node)
{
    int count = 0;
    for (const Geometry* element : node.elements)
        if (element->elementType() == ElementType::Face)
            count += std::max(0, static_cast<const Face*>(element)->corners.count - 2);
    return count;
}

void copyPoint(float* out, const Point3D& p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

struct Ray {
    float origin[3];
    float direction[3];
    // A zero direction component stands in as a tiny one, so that a slab
    // the ray runs parallel to gives infinite bounds rather than 0 * inf.
    float inverse[3];
    float margin;

    bool setUp(const Point3D& from, const Point3D& along, float length, float boxMagnitude)
    {
        copyPoint(origin, from);
        copyPoint(direction, along);
        float magnitude = std::max(boxMagnitude, length);
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis]))
                return false;
            const float component = std::fabs(direction[axis]) < 1e-30f ? 1e-30f : direction[axis];
            inverse[axis] = 1 / component;
            magnitude = std::max(magnitude, std::fabs(origin[axis]));
        }
        margin = kBoxMargin * magnitude + 1e-30f;
        return true;
    }

    // Where the ray enters the box (0 when it starts inside), or false when it misses.
    bool enters(const float minimum[3], const float maximum[3], float& entry) const
    {
        float nearest = 0;
        float farthest = INFINITY;
        for (int axis = 0; axis < 3; ++axis) {
            const float a = (minimum[axis] - margin - origin[axis]) * inverse[axis];
            const float b = (maximum[axis] + margin - origin[axis]) * inverse[axis];
            nearest = std::max(nearest, std::min(a, b));
            farthest = std::min(farthest, std::max(a, b));
        }
        entry = nearest;
        return nearest <= farthest;
    }

    // Where the ray enters each child's box, all eight lanes at once so
    // that the compiler can test them side by side; a lane the ray misses
    // gets infinity.
    void entersChildren(const OctreeLayout::Node& node, float entry[8]) const
    {
        float nearest[8];
        float farthest[8];
        for (int c = 0; c < 8; ++c) {
            nearest[c] = 0;
            farthest[c] = INFINITY;
        }
        for (int axis = 0; axis < 3; ++axis) {
            const float low = -margin - origin[axis];
            const float high = margin - origin[axis];
            const float scale = inverse[axis];
            for (int c = 0; c < 8; ++c) {
                const float a = (node.childMinimum[axis][c] + low) * scale;
                const float b = (node.childMaximum[axis][c] + high) * scale;
                nearest[c] = std::max(nearest[c], std::min(a, b));
                farthest[c] = std::min(farthest[c], std::max(a, b));
            }
        }
        for (int c = 0; c < 8; ++c)
            entry[c] = nearest[c] <= farthest[c] ? nearest[c] : INFINITY;
    }
};

} // namespace

OctreeLayout::OctreeLayout(const Octree& root)
{
    const Point3D& lo = root.boxMinimum;
    const Point3D& hi = root.boxMaximum;
    rootMinimum = lo;
    rootMaximum = hi;
    for (float coordinate : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z})
        magnitude = std::max(magnitude, std::fabs(coordinate));

    // Every node breadth first with its parent and depth, and the triangles each subtree holds.
    Array<const Octree*> all;
    Array<int> parent;
    Array<int> level;
    all.append(&root);
    parent.append(-1);
    level.append(0);
    for (int i = 0; i < all.count; ++i) {
        for (const Octree* child : all[i]->children) {
            all.append(child);
            parent.append(i);
            level.append(level[i] + 1);
        }
    }
    Array<int> held;
    held.resize(all.count);
    for (int i = 0; i < all.count; ++i)
        held[i] = countOwnTriangles(*all[i]);
    for (int i = all.count - 1; i > 0; --i)
        held[parent[i]] += held[i];

    // Siblings stay neighbours; a subtree small enough becomes one leaf,
    // whose triangles are cheaper to test in a row than its nodes are to visit.
    Array<bool> kept;
    kept.resize(all.count);
    int deepest = 0;
    int nodeCount = 0;
    for (int i = 0; i < all.count; ++i) {
        const int up = parent[i];
        kept[i] = up < 0 || (kept[up] && !isLeaf(*all[up], held[up]));
        if (kept[i]) {
            deepest = std::max(deepest, level[i]);
            ++nodeCount;
        }
    }
    nodes.reserve(nodeCount);
    // Each level down leaves at most seven siblings waiting.
    pending.resize(7 * (deepest + 1) + 1);

    Array<Placement> placements;
    int placedTriangles = 0;
    int nextChild = 1;
    for (int i = 0; i < all.count; ++i) {
        if (!kept[i])
            continue;
        const Octree& node = *all[i];
        const bool leaf = isLeaf(node, held[i]);
        Node& flat = nodes.append(Node());
        flat.firstChild = nextChild;
        flat.childCount = leaf ? 0 : node.children.count;
        for (int c = 0; c < 8; ++c) {
            const Octree* child = c < flat.childCount ? node.children[c] : nullptr;
            float minimum[3] = {0, 0, 0};
            float maximum[3] = {0, 0, 0};
            if (child) {
                copyPoint(minimum, child->boxMinimum);
                copyPoint(maximum, child->boxMaximum);
            }
            for (int axis = 0; axis < 3; ++axis) {
                flat.childMinimum[axis][c] = minimum[axis];
                flat.childMaximum[axis][c] = maximum[axis];
            }
        }
        nextChild += flat.childCount;
        flat.firstTriangle = placedTriangles;
        placeFaces(node, leaf, placements, placedTriangles);
        flat.triangleCount = placedTriangles - flat.firstTriangle;
    }
    copyTriangles(placements, placedTriangles);
}

void OctreeLayout::placeFaces(const Octree& node, bool wholeSubtree, Array<Placement>& placements, int& placed)
{
    for (Geometry* element : node.elements) {
        if (element->elementType() != ElementType::Face)
            continue;
        const Face* face = static_cast<Face*>(element);
        placements.append({face, placed});
        placed += std::max(0, face->corners.count - 2);
    }
    if (wholeSubtree)
        for (const Octree* child : node.children)
            placeFaces(*child, true, placements, placed);
}

void OctreeLayout::copyTriangles(Array<Placement>& placements, int count)
{
    triangles.resize(count);
    triangleVertices.resize(count);
    // Faces and their vertices in memory order read far faster than in the
    // tree's order, which jumps about the mesh.
    std::sort(placements.begin(), placements.end(),
        [](const Placement& a, const Placement& b) { return std::less<const Face*>()(a.face, b.face); });
    for (const Placement& placement : placements) {
        const Face* face = placement.face;
        for (int k = 1; k + 1 < face->corners.count; ++k) {
            const Vertex* fan[3] = {face->corners[0].vertex, face->corners[k].vertex, face->corners[k + 1].vertex};
            const int at = placement.firstTriangle + k - 1;
            Triangle& triangle = triangles[at];
            for (int corner = 0; corner < 3; ++corner) {
                copyPoint(triangle.corners[corner], *fan[corner]);
                triangleVertices[at].vertices[corner] = fan[corner];
            }
            triangle.face = const_cast<Face*>(face);
        }
    }
}

bool Octree::intersectEdge(
    const Edge& edge, const Point3D& direction, Face*& face, Point3D& point, Point3D& normal, float& best) const
{
    if (!layout)
        layout.reset(new OctreeLayout(*this));
    const Point3D& origin = *edge.vertex1;
    if (best < 0)
        best = edge.vertex1->distanceTo(*edge.vertex2);
    Ray ray;
    if (!ray.setUp(origin, direction, best, layout->magnitude))
        return false;
    float rootEntry = 0;
    float rootMinimum[3];
    float rootMaximum[3];
    copyPoint(rootMinimum, layout->rootMinimum);
    copyPoint(rootMaximum, layout->rootMaximum);
    if (!ray.enters(rootMinimum, rootMaximum, rootEntry))
        return false;

    int taken = -1;
    float takenU = 0;
    float takenV = 0;
    OctreeLayout::Pending* pending = layout->pending.items;
    int pendingCount = 0;
    pending[pendingCount++] = { 0, rootEntry };
    while (pendingCount > 0) {
        const OctreeLayout::Pending next = pending[--pendingCount];
        if (next.entry > best)
            continue;
        const OctreeLayout::Node& node = layout->nodes[next.index];
        for (int i = node.firstTriangle; i < node.firstTriangle + node.triangleCount; ++i) {
            const OctreeLayout::Triangle& triangle = layout->triangles[i];
            float t = 0;
            float u = 0;
            float v = 0;
            // A hit behind the origin is no surface along the ray; a NaN distance fails the test too.
            if (intersectRayTriangle(
                    ray.origin, ray.direction, triangle.corners[0], triangle.corners[1], triangle.corners[2], t, u, v)
                && t >= 0 && t < best) {
                taken = i;
                takenU = u;
                takenV = v;
                best = t;
            }
        }
        // Children go on the stack farthest first, so the nearest is searched next.
        const int firstPushed = pendingCount;
        float entries[8];
        ray.entersChildren(node, entries);
        for (int c = 0; c < node.childCount; ++c) {
            const float entry = entries[c];
            if (entry > best)
                continue;
            // The child's record, fetched while its siblings are tested.
            const char* record = reinterpret_cast<const char*>(layout->nodes.items + node.firstChild + c);
            for (size_t line = 0; line < sizeof(OctreeLayout::Node); line += 64)
                __builtin_prefetch(record + line);
            int at = pendingCount++;
            while (at > firstPushed && pending[at - 1].entry < entry) {
                pending[at] = pending[at - 1];
                --at;
            }
            pending[at] = {node.firstChild + c, entry};
        }
    }
    if (taken < 0)
        return false;
    face = layout->triangles[taken].face;
    point = origin.plus(direction.scaled(best));
    const Vertex* const* corners = layout->triangleVertices[taken].vertices;
    const Point3D na = corners[0]->normalVector();
    const Point3D nb = corners[1]->normalVector();
    const Point3D nc = corners[2]->normalVector();
    normal = na.plus(nb.minus(na).scaled(takenU)).plus(nc.minus(na).scaled(takenV));
    return true;
}
