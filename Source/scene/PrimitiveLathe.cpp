// Builds a lathe: a profile revolved about an axis in sections.
#include "scene/PrimitiveBuild.h"
#include "scene/Primitives.h"

namespace {

Point3D latheOffset(const Point3D& point, const Point3D& from)
{
    return point.minus(from);
}

// Whether the first profile edge at the vertex runs into it. A band of an
// edge (a, b) runs along the ring of a's copies from each column to the
// next and along the ring of b's copies back, so a cap over the ring of a
// second end agrees with the bands in column order, and over the ring of a
// first end only in reverse.
bool firstEdgeEndsAt(const InnerShape& profile, const Vertex* vertex)
{
    for (const Edge* edge : profile.edges)
        if (edge->hasVertex(vertex))
            return edge->vertex2 == vertex;
    return true;
}

void addCap(Shape& shape, const Array<Vertex*>& ring, bool columnOrder)
{
    if (ring.count < 3)
        return;
    Array<Vertex*> corners(ring.count);
    for (int k = 0; k < ring.count; ++k)
        corners.append(ring[columnOrder ? k : ring.count - 1 - k]);
    addPrimitiveFace(shape, corners);
}

} // namespace

Lathe::Lathe(const InnerShape& profile, const LatheOptions& options)
{
    startPrimitive(*this, "Lathe");
    const Array<Vertex*>& points = profile.vertices;
    const int n = points.count;
    if (n == 0)
        return;
    // A sweep of no angle would stack every column on the first, so it is
    // taken as a full turn, as is any sweep of 360 degrees or more.
    const bool fullTurn = !(options.degrees > 0) || options.degrees >= 360;
    // A full turn closes onto the first column, which a single section
    // would bridge to itself.
    const int sections = sectionCount(options.sections, fullTurn ? 2 : 1);
    const double step = (fullTurn ? 360.0 : double(options.degrees)) / sections;
    // Two equal points give no direction: the Y axis through them.
    Point3D axis = latheOffset(options.axisEnd, options.axisStart);
    if (axis.length() == 0)
        axis = Point3D(0, 1, 0);
    auto onAxis = [&](const Vertex* vertex) {
        const float distance = axis.cross(latheOffset(*vertex, options.axisStart)).length() / axis.length();
        return options.mergeTolerance >= distance;
    };
    const bool firstShared = onAxis(points[0]);
    const bool lastShared = onAxis(points[n - 1]);

    // The axis runs through the origin while the columns turn.
    Array<Vertex*> first(n);
    for (int i = 0; i < n; ++i) {
        points[i]->number = i;
        first.append(addPrimitiveVertex(*this, latheOffset(*points[i], options.axisStart)));
    }
    Array<Vertex*> startRing;
    Array<Vertex*> endRing;
    startRing.append(first[0]);
    endRing.append(first[n - 1]);

    Array<Vertex*> previous = first;
    for (int c = 0; c < sections; ++c) {
        const bool closing = fullTurn && c == sections - 1;
        Array<Vertex*> current(n);
        if (closing)
            current = first;
        for (int i = 0; i < n && !closing; ++i) {
            const bool shared = (i == 0 && firstShared) || (i == n - 1 && lastShared);
            Vertex* vertex = shared ? previous[i] : addPrimitiveVertex(*this, *previous[i]);
            current.append(vertex);
            if (!shared && i == 0)
                startRing.append(vertex);
            if (!shared && i == n - 1 && n > 1)
                endRing.append(vertex);
        }
        if (!closing)
            rotatePointsAboutAxis(current, axis, step);
        for (const Edge* edge : profile.edges) {
            const int a = edge->vertex1->number;
            const int b = edge->vertex2->number;
            Array<Vertex*> corners(4);
            corners.append(previous[b]);
            corners.append(previous[a]);
            if (current[a] != previous[a])
                corners.append(current[a]);
            if (current[b] != previous[b])
                corners.append(current[b]);
            // An edge with both ends shared lies on the axis and sweeps no area.
            if (corners.count >= 3)
                addPrimitiveFace(*this, corners);
        }
        previous = std::move(current);
    }
    if (options.capEnds) {
        addCap(*this, startRing, firstEdgeEndsAt(profile, points[0]));
        if (n > 1)
            addCap(*this, endRing, firstEdgeEndsAt(profile, points[n - 1]));
    }
    translatePoints(vertices, options.axisStart);
    finishPrimitive(*this);
}
