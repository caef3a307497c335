// Ray queries through the face octree: the box test and the candidate nodes
// and faces along a ray.
#include "core/Octree.h"

#include "core/Vertex.h"

#include <algorithm>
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

// By the candidate-plane method: the farthest of the planes facing the
// origin is the one the ray enters through. The ray must be finite.
bool rayMeetsBox(const Octree& node, const Ray& ray)
{
    const double minimum[3] = {node.boxMinimum.x, node.boxMinimum.y, node.boxMinimum.z};
    const double maximum[3] = {node.boxMaximum.x, node.boxMaximum.y, node.boxMaximum.z};
    double magnitude = 0;
    for (int axis = 0; axis < 3; ++axis)
        magnitude = std::max(magnitude, std::max(std::fabs(minimum[axis]), std::fabs(maximum[axis])));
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
    if (inside)
        return true;
    if (farthestAxis < 0 || std::signbit(farthest))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == farthestAxis)
            continue;
        const double at = ray.origin[axis] + farthest * ray.direction[axis];
        if (at < minimum[axis] - margin || at > maximum[axis] + margin)
            return false;
    }
    return true;
}

Point3D unitDirection(const Edge& edge)
{
    return edge.vertex2->minus(*edge.vertex1).normalized();
}

// Boxes are fitted to their subtrees: a ray that misses one can hit nothing below it.
void collectNodesAlong(Octree& node, const Ray& ray, Array<Octree*>& nodes)
{
    if (!rayMeetsBox(node, ray))
        return;
    if (node.elements.count > 0)
        nodes.append(&node);
    for (Octree* child : node.children)
        collectNodesAlong(*child, ray, nodes);
}

} // namespace

bool Octree::rayHitsBox(const Edge& edge) const
{
    const Ray ray(*edge.vertex1, unitDirection(edge));
    return ray.isFinite() && rayMeetsBox(*this, ray);
}

void Octree::collectNodesHitByRay(const Edge& edge, Array<Octree*>& nodes)
{
    const Ray ray(*edge.vertex1, unitDirection(edge));
    if (ray.isFinite())
        collectNodesAlong(*this, ray, nodes);
}

void Octree::appendFaceElements(Array<Face*>& faces) const
{
    for (Geometry* element : elements)
        if (element->elementType() == ElementType::Face)
            faces.append(static_cast<Face*>(element));
}
