// The manipulation frame: its origin and axes, how a new selection orients
// and recentres it, and manipulator edit mode.
#include "tools/ManipulationContext.h"

#include "core/ListNormals.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <algorithm>

namespace {

// Auxiliary directions closer than this to the normal give no usable X axis.
constexpr float kParallelCosine = 0.999f;

// Writes into the existing vertex, so whoever holds a pointer from origin() or xAxis() sees the
// new position.
void copyInto(Vertex* vertex, const Point3D& point)
{
    vertex->setCoordinates(point.x, point.y, point.z);
}

} // namespace

void ManipulationContext::setOrigin(const Point3D& point)
{
    copyInto(pivot, point);
}

void ManipulationContext::setAxes(const Point3D& x, const Point3D& y, const Point3D& z)
{
    copyInto(axes[0], x);
    copyInto(axes[1], y);
    copyInto(axes[2], z);
}

// The calls in this file pass true: they are fallbacks or carry out a mode already chosen, and
// storing kOrientWorld there would make the next reorient forget that mode.
void ManipulationContext::useWorldAxes(bool keepMode)
{
    setAxes(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
    if (!keepMode)
        orienting = kOrientWorld;
}

void ManipulationContext::useObjectAxes()
{
    // A single shape is enough, so vertices, edges or faces picked on one shape also take that
    // shape's own axes.
    const Shape* only = shapes.count == 1 ? shapes[0] : objects.count == 1 ? objects[0] : nullptr;
    if (only)
        setAxes(only->axisX(), only->axisY(), only->axisZ());
    else
        useWorldAxes(true);
}

void ManipulationContext::useStandardAxes()
{
    if (objects.isEmpty())
        useWorldAxes(true);
    else
        useObjectAxes();
}

void ManipulationContext::useNormalAxes()
{
    if (!objects.isEmpty()) {
        useObjectAxes();
        return;
    }
    const Point3D n = averageNormal();
    if (n.length() > 0)
        frameFromNormal(n);
}

void ManipulationContext::reorient()
{
    orientBy(orienting);
}

void ManipulationContext::orientBy(int mode)
{
    switch (mode) {
    case kOrientStandard:
        useStandardAxes();
        break;
    case kOrientWorld:
        useWorldAxes(true);
        break;
    case kOrientObject:
        useObjectAxes();
        break;
    case kOrientNormal:
        useNormalAxes();
        break;
    // kOrientOff, like a number outside the enum, leaves the axes as they are.
    default:
        break;
    }
}

void ManipulationContext::recentre()
{
    if (!manipulatorRepositioning)
        return;
    if (!objects.isEmpty()) {
        Point3D sum(0, 0, 0);
        for (const Shape* object : objects)
            sum = sum.plus(object->axisOrigin());
        // The mean of the axis origins: two objects at x 0 and x 4 put the frame at x 2.
        setOrigin(sum.scaled(1.0f / float(objects.count)));
        return;
    }
    if (vertices.isEmpty())
        return;
    // Soft-selected vertices would drag the centre off what the user picked.
    Point3D low = *vertices[0];
    // Starting both corners at the first vertex gives a box even when no vertex has full weight.
    // With the first at x 1, a fully selected one at 5 and a soft one at 9, the centre is 3.
    Point3D high = *vertices[0];
    for (const Vertex* vertex : vertices) {
        if (vertex->weight >= 1.0f) {
            low = componentMin(low, *vertex);
            high = componentMax(high, *vertex);
        }
    }
    setOrigin(low.plus(high).scaled(0.5f));
}

Point3D ManipulationContext::averageNormal() const
{
    Point3D n(0, 0, 0);
    if (!faces.isEmpty())
        n = averageNormalOfFaces(faces);
    else if (!edges.isEmpty())
        n = averageNormalOfEdges(edges);
    else if (!vertices.isEmpty())
        n = normalOfPointList(vertices);
    return n.length() > 0 ? n : Point3D(0, 1, 0);
}

void ManipulationContext::frameFromNormal(const Point3D& n)
{
    // Unequal factors tilt h away from n unless n lies along a world axis; the parallel test below
    // catches that case.
    Point3D h(n.x, 2 * n.y, 3 * n.z);
    if (vertices.count > 1) {
        const Face* last = faces.isEmpty() ? nullptr : faces.last();
        if (last && last->corners.count > 1)
            h = last->corners[1].vertex->minus(*last->corners[0].vertex);
        else if (!last)
            h = vertices[vertices.count - 2]->minus(*vertices.last());
    }
    h = h.normalized();
    // Moves h off the line of n, since their cross product would otherwise give no X axis. For n
    // (0, 1, 0) with the default skew, h is (0, 1, 0) and becomes (0, 1, 1), which gives X (1, 0,
    // 0) and Z (0, 0, 1).
    if (h.dot(n) >= kParallelCosine) {
        if (h.z == 0)
            h.z = 1;
        else if (h.x == 0)
            h.x = 1;
        else if (h.y == 0)
            h.y = 1;
        else
            h.x = 0;
    }
    const Point3D x = n.cross(h).normalized();
    setAxes(x, n.normalized(), x.cross(n).normalized());
}

void ManipulationContext::toggleManipulatorEditMode(bool on)
{
    // A light's axis origin is where it shines from: the frame would move it.
    if (manipulatorEditMode && !on && objects.count == 1 && objects[0]->shapeKind() != kLightKind)
        giveFrameTo(*objects[0]);
    // Set last, because the test above needs the mode as it was: only a change from on to off
    // hands the frame over.
    manipulatorEditMode = on && !shapes.isEmpty();
}

void ManipulationContext::forgetShapes(const Array<Shape*>& leaving)
{
    // The objects of object mode are among the shapes.
    if (std::none_of(leaving.begin(), leaving.end(), [this](Shape* shape) { return shapes.contains(shape); }))
        return;
    // One leaving shape is enough to empty everything, so no list keeps pointers to it or to its
    // vertices, edges and faces.
    reset();
    manipulatorEditMode = false;
}

void ManipulationContext::giveFrameTo(Shape& shape) const
{
    AxisFrame& frame = shape.axisFrame;
    copyInto(&frame.origin, *pivot);
    copyInto(&frame.xAxis, *axes[0]);
    copyInto(&frame.yAxis, *axes[1]);
    copyInto(&frame.zAxis, *axes[2]);
}
