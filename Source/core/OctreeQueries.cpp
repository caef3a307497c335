// Ray queries through the face octree: box tests, the nearest surface hit
// and the candidate nodes and faces along a ray.
#include "core/Octree.h"

#include "core/Intersections.h"
#include "core/Vertex.h"

#include <cmath>

namespace {

// The box tests allow this fraction of the coordinates' magnitude: a ray
// along an octant plane, through a vertex or a box corner must not be lost to
// rounding, while the triangle test may still find a hit there. A wider
// box only costs extra triangle tests. The entry planes themselves are the
// exact bounds, so that the entry point lies well inside the allowance.
constexpr double kBoxMargin = 1e-6;

struct Ray {
    double origin[3];
    double direction[3];

    Ray(const Point3D& from, const Point3D& along)
        : origin{from.x, from.y, from.z}
        , direction{along.x, along.y, along.z}
    {
    }

    bool isFinite() const
    {
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis]))
                return false;
        return true;
    }
};

// Where the ray enters the node's box (0 when it starts inside), by the
// candidate-plane method: the farthest of the planes facing the origin is the
// one the ray enters through. False when the ray misses the box.
bool rayEntersBox(const Octree& node, const Ray& ray, double& entry)
{
    if (!ray.isFinite())
        return false;
    const double minimum[3] = {node.boxMinimum.x, node.boxMinimum.y, node.boxMinimum.z};
    const double maximum[3] = {node.boxMaximum.x, node.boxMaximum.y, node.boxMaximum.z};
    double magnitude = 0;
    for (int axis = 0; axis < 3; ++axis)
        magnitude = std::fmax(magnitude, std::fmax(std::fabs(minimum[axis]), std::fabs(maximum[axis])));
    const double margin = kBoxMargin * magnitude + 1e-30;

    bool inside = true;
    double farthest = -1;
    int farthestAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        double candidate;
        if (ray.origin[axis] < minimum[axis] - margin)
            candidate = minimum[axis];
        else if (ray.origin[axis] > maximum[axis] + margin)
            candidate = maximum[axis];
        else
            continue;
        inside = false;
        if (ray.direction[axis] == 0)
            continue;
        const double t = (candidate - ray.origin[axis]) / ray.direction[axis];
        if (t > farthest) {
            farthest = t;
            farthestAxis = axis;
        }
    }
    if (inside) {
        entry = 0;
        return true;
    }
    if (farthestAxis < 0 || std::signbit(farthest))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == farthestAxis)
            continue;
        const double at = ray.origin[axis] + farthest * ray.direction[axis];
        if (at < minimum[axis] - margin || at > maximum[axis] + margin)
            return false;
    }
    entry = farthest;
    return true;
}

Point3D unitDirection(const Edge& edge)
{
    return edge.vertex2->minus(*edge.vertex1).normalized();
}

struct NearestHit {
    const Point3D& origin;
    const Point3D& direction;
    const Ray ray;
    Face*& face;
    Point3D& point;
    Point3D& normal;
    float& best;
    bool found = false;

    NearestHit(const Point3D& from, const Point3D& along, Face*& hitFace, Point3D& hitPoint, Point3D& hitNormal,
        float& bestDistance)
        : origin(from)
        , direction(along)
        , ray(from, along)
        , face(hitFace)
        , point(hitPoint)
        , normal(hitNormal)
        , best(bestDistance)
    {
    }

    // A node whose box the ray enters no nearer than the best hit so far
    // cannot improve on it.
    void search(const Octree& node)
    {
        double entry = 0;
        if (!rayEntersBox(node, ray, entry) || entry > best)
            return;
        for (Geometry* element : node.elements)
            if (element->elementType() == ElementType::Face)
                testFace(*static_cast<Face*>(element));
        for (const Octree* child : node.children)
            search(*child);
    }

    // The face as a fan of triangles over its outer loop. A hit behind the
    // origin is no surface along the ray; a NaN distance fails the test too.
    void testFace(Face& candidate)
    {
        const Array<FaceCorner>& corners = candidate.corners;
        for (int k = 1; k + 1 < corners.count; ++k) {
            const Vertex& a = *corners[0].vertex;
            const Vertex& b = *corners[k].vertex;
            const Vertex& c = *corners[k + 1].vertex;
            float t = 0;
            float u = 0;
            float v = 0;
            if (!intersectRayTriangle(origin, direction, a, b, c, t, u, v) || !(t >= 0 && t < best))
                continue;
            face = &candidate;
            point = origin.plus(direction.scaled(t));
            const Point3D na = a.normalVector();
            normal = na.plus(b.normalVector().minus(na).scaled(u)).plus(c.normalVector().minus(na).scaled(v));
            best = t;
            found = true;
        }
    }
};

} // namespace

bool Octree::rayHitsBox(const Edge& edge) const
{
    double entry = 0;
    return rayEntersBox(*this, Ray(*edge.vertex1, unitDirection(edge)), entry);
}

bool Octree::intersectEdge(
    const Edge& edge, const Point3D& direction, Face*& face, Point3D& point, Point3D& normal, float& best) const
{
    if (best < 0)
        best = edge.vertex1->distanceTo(*edge.vertex2);
    NearestHit hit(*edge.vertex1, direction, face, point, normal, best);
    hit.search(*this);
    return hit.found;
}

void Octree::collectNodesHitByRay(const Edge& edge, Array<Octree*>& nodes)
{
    if (elements.count > 0 && rayHitsBox(edge))
        nodes.append(this);
    for (Octree* child : children)
        child->collectNodesHitByRay(edge, nodes);
}

void Octree::appendFaceElements(Array<Face*>& faces) const
{
    for (Geometry* element : elements)
        if (element->elementType() == ElementType::Face)
            faces.append(static_cast<Face*>(element));
}
