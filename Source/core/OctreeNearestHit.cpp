// The nearest surface hit along a ray through the octree: a walk of the
// compact layout, children nearest first, that skips every node the ray
// enters beyond the best hit so far.
#include "core/Octree.h"

#include "core/Intersections.h"
#include "core/OctreeLayout.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>

namespace {

// The box tests allow this fraction of the larger of the coordinates' and
// the ray's magnitudes: a ray along an octant plane, through a vertex or a
// box corner must not be lost to rounding, while the triangle test may still
// find a hit there. A wider box only costs extra triangle tests.
constexpr float kBoxMargin = 1e-6f;

int countTriangles(const Octree& node)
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
    bool enters(const OctreeLayout::Node& node, float& entry) const
    {
        float nearest = 0;
        float farthest = INFINITY;
        for (int axis = 0; axis < 3; ++axis) {
            float a = (node.minimum[axis] - margin - origin[axis]) * inverse[axis];
            float b = (node.maximum[axis] + margin - origin[axis]) * inverse[axis];
            if (a > b)
                std::swap(a, b);
            nearest = std::max(nearest, a);
            farthest = std::min(farthest, b);
        }
        entry = nearest;
        return nearest <= farthest;
    }
};

} // namespace

OctreeLayout::OctreeLayout(const Octree& root)
{
    const Point3D& lo = root.boxMinimum;
    const Point3D& hi = root.boxMaximum;
    for (float coordinate : { lo.x, lo.y, lo.z, hi.x, hi.y, hi.z })
        magnitude = std::max(magnitude, std::fabs(coordinate));

    // Breadth first, so that the levels follow each other in the order.
    Array<const Octree*> order;
    Array<int> level;
    order.append(&root);
    level.append(0);
    int triangleCount = 0;
    for (int i = 0; i < order.count; ++i) {
        triangleCount += countTriangles(*order[i]);
        for (const Octree* child : order[i]->children) {
            order.append(child);
            level.append(level[i] + 1);
        }
    }
    nodes.reserve(order.count);
    triangles.reserve(triangleCount);
    // Each level down leaves at most seven siblings waiting.
    pending.resize(7 * (*level.lastItem() + 1) + 1);

    int nextChild = 1;
    for (const Octree* node : order) {
        Node& flat = nodes.append(Node());
        copyPoint(flat.minimum, node->boxMinimum);
        copyPoint(flat.maximum, node->boxMaximum);
        flat.firstChild = nextChild;
        flat.childCount = node->children.count;
        nextChild += node->children.count;
        flat.firstTriangle = triangles.count;
        for (Geometry* element : node->elements) {
            if (element->elementType() != ElementType::Face)
                continue;
            Face* face = static_cast<Face*>(element);
            for (int k = 1; k + 1 < face->corners.count; ++k) {
                Triangle& triangle = triangles.append(Triangle());
                copyPoint(triangle.corners[0], *face->corners[0].vertex);
                copyPoint(triangle.corners[1], *face->corners[k].vertex);
                copyPoint(triangle.corners[2], *face->corners[k + 1].vertex);
                triangle.face = face;
                triangle.fanCorner = k;
            }
        }
        flat.triangleCount = triangles.count - flat.firstTriangle;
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
    if (!ray.enters(layout->nodes[0], rootEntry))
        return false;

    const OctreeLayout::Triangle* taken = nullptr;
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
                taken = &triangle;
                takenU = u;
                takenV = v;
                best = t;
            }
        }
        // Children go on the stack farthest first, so the nearest is searched next.
        const int firstPushed = pendingCount;
        for (int c = node.firstChild; c < node.firstChild + node.childCount; ++c) {
            float entry = 0;
            if (!ray.enters(layout->nodes[c], entry) || entry > best)
                continue;
            int at = pendingCount++;
            while (at > firstPushed && pending[at - 1].entry < entry) {
                pending[at] = pending[at - 1];
                --at;
            }
            pending[at] = { c, entry };
        }
    }
    if (!taken)
        return false;
    face = taken->face;
    point = origin.plus(direction.scaled(best));
    const Array<FaceCorner>& corners = face->corners;
    const Point3D na = corners[0].vertex->normalVector();
    const Point3D nb = corners[taken->fanCorner].vertex->normalVector();
    const Point3D nc = corners[taken->fanCorner + 1].vertex->normalVector();
    normal = na.plus(nb.minus(na).scaled(takenU)).plus(nc.minus(na).scaled(takenV));
    return true;
}
