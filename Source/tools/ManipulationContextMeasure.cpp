// Measuring the manipulated selection (distances, angles, extents) and
// setting a typed size, distance or angle from the captured start.
#include "tools/ManipulationContext.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Intersections.h"
#include "core/Matrix4.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures the manipulated selection and changes it until the measure matches a typed value.
// Setting a distance or angle puts the vertices back at the captured start, measures there, moves
// some of them by the difference or ratio to the typed value, and ends in updateShapes; setting a
// size works out a factor and leaves the rest to scale. Several steps mark elements by writing a
// fresh number into them, so a mark has to be used up before other code renumbers the same
// vertices or edges.
Point3D measuredPoint(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

void placeVertexAt(Vertex* vertex, const Point3D& point)
{
    vertex->setCoordinates(point.x, point.y, point.z);
}

void shiftVertex(Vertex* vertex, const Point3D& offset)
{
    placeVertexAt(vertex, measuredPoint(vertex).plus(offset));
}

// The measures read the positions as they are, so face normals come from
// the corners rather than from the stored normal, which may be older.
Point3D normalOf(const Face& face)
{
    return face.polygonNormal();
}

float distanceOfCentroidFromPlane(const Face& planeFace, const Face& other)
{
    // Projects the line between the centroids onto the plane's normal, which has to be of unit
    // length for this to be a distance. A centroid 3 above the plane and 4 to the side counts as
    // 3, on either side of the plane.
    return std::fabs(normalOf(planeFace).dot(other.centroid().minus(planeFace.centroid())));
}

float degreesBetween(const Point3D& a, const Point3D& b)
{
    // Rounding can take the dot product of two unit vectors slightly past 1 or -1, where acos
    // gives NaN.
    const float cosine = std::clamp(a.normalized().dot(b.normalized()), -1.0f, 1.0f);
    return float(std::acos(cosine) * kDegreesPerRadian);
}

// Turns the point about the line through base along axis by degrees.
void turnAbout(Vertex* vertex, const Point3D& base, const Point3D& axis, float degrees)
{
    // The matrix turns about the world origin, so the point is taken relative to base and put back
    // afterwards.
    Matrix4 turn;
    turn.setRotation(axis, degrees);
    Point3D point = measuredPoint(vertex).minus(base);
    turn.transformPoint(point);
    placeVertexAt(vertex, point.plus(base));
}

// The two arms of an angle: two edges meeting at a vertex, or three
// selected vertices whose second is the apex.
struct AngleArms {
    Vertex* apex = nullptr;
    Vertex* first = nullptr;
    Vertex* second = nullptr;
};

bool findAngleArms(const ManipulationContext& context, AngleArms& arms)
{
    if (context.edges.count == 2) {
        const Edge* a = context.edges[0];
        const Edge* b = context.edges[1];
        for (Vertex* end : { a->vertex1, a->vertex2 }) {
            // Two edges joining the same pair of vertices have no distinct arms and are passed
            // over. The first edge gives the first arm, so setAngle turns the far end of the
            // second edge.
            if (b->hasVertex(end) && a->otherVertex(end) != b->otherVertex(end)) {
                arms = { end, a->otherVertex(end), b->otherVertex(end) };
                return true;
            }
        }
    }
    if (context.selectedVertices.count == 3) {
        arms = { context.selectedVertices[1], context.selectedVertices[0], context.selectedVertices[2] };
        return true;
    }
    return false;
}

float armAngle(const AngleArms& arms)
{
    const Point3D apex = measuredPoint(arms.apex);
    return degreesBetween(measuredPoint(arms.first).minus(apex), measuredPoint(arms.second).minus(apex));
}

// The edge of first that second shares; the last in first's corner order
// when there are several, null when there is none.
const Edge* sharedEdge(const Face& first, const Face& second)
{
    // Marking the second face's edges first makes the search one pass over each face. It relies on
    // a number that no edge of the first face carries from earlier use.
    const int inSecond = takeFreshMarks();
    for (const FaceCorner& corner : second.corners)
        if (corner.edge)
            corner.edge->number = inSecond;
    const Edge* hinge = nullptr;
    for (const FaceCorner& corner : first.corners)
        if (corner.edge && corner.edge->number == inSecond)
            hinge = corner.edge;
    return hinge;
}

// The extent along direction of the context's vertices at the positions
// positionAt gives by index: the first and every one that is not a frame
// point (an object's axis origin or mirror-plane point).
template <typename PositionAt>
float extentOfVertices(const ManipulationContext& context, const Point3D& direction, PositionAt positionAt)
{
    const Point3D unit = direction.normalized();
    if (context.vertices.count < 2 || unit.length() == 0)
        return 0;
    // Frame points are among the vertices but are no part of the object's body, so a distant axis
    // origin must not widen the extent.
    const int frame = takeFreshMarks();
    for (Vertex* point : context.framePoints)
        point->number = frame;
    float low = positionAt(0).dot(unit);
    float high = low;
    for (int i = 1; i < context.vertices.count; ++i) {
        if (context.vertices[i]->number == frame)
            continue;
        const float along = positionAt(i).dot(unit);
        low = std::min(low, along);
        high = std::max(high, along);
    }
    // Projections of 1, 4 and -2 give an extent of 6.
    return high - low;
}

} // namespace

float ManipulationContext::measureDistance() const
{
    float total = 0;
    // The first list that is not empty decides the kind of measure, in the order objects, faces,
    // edges, vertices. The loops start at 1 because each step compares an element with the one
    // before it.
    if (!objects.isEmpty()) {
        for (int i = 1; i < objects.count; ++i)
            total += measuredPoint(&objects[i]->axisFrame.origin)
                         .distanceTo(measuredPoint(&objects[i - 1]->axisFrame.origin));
    } else if (!faces.isEmpty()) {
        for (int i = 1; i < faces.count; ++i)
            total += distanceOfCentroidFromPlane(*faces[i - 1], *faces[i]);
    } else if (!edges.isEmpty()) {
        // Required by the call but not used here; the max below keeps a negative result from
        // shortening the total.
        Point3D direction;
        for (int i = 1; i < edges.count; ++i)
            total += std::max(0.0f, closestPointsBetweenEdges(*edges[i - 1], *edges[i], direction, nullptr, nullptr));
    } else {
        for (int i = 1; i < selectedVertices.count; ++i)
            total += measuredPoint(selectedVertices[i]).distanceTo(measuredPoint(selectedVertices[i - 1]));
    }
    return total;
}

float ManipulationContext::measureAngle() const
{
    AngleArms arms;
    if (findAngleArms(*this, arms))
        return armAngle(arms);
    // Faces lying flat side by side with equal normals read 180 degrees, and normals at right
    // angles read 90.
    if (faces.count == 2)
        return 180 - degreesBetween(normalOf(*faces[0]), normalOf(*faces[1]));
    return 0;
}

float ManipulationContext::extentAlong(const Point3D& direction) const
{
    return extentOfVertices(*this, direction, [this](int i) { return measuredPoint(vertices[i]); });
}

void ManipulationContext::restoreStart()
{
    // Without a capture matching the vertex list, the loop would index past the recorded
    // positions. A fresh capture makes the current positions the start.
    captureIfNeeded();
    for (int i = 0; i < vertices.count; ++i)
        placeVertexAt(vertices[i], startPositions[i]);
    setOrigin(startPivot);
}

void ManipulationContext::scaleToSize(const Point3D& pivotPoint, const Point3D& direction, float size)
{
    if (manipulatorEditMode)
        return;
    captureIfNeeded();
    // Measured at the start, where every scale of this manipulation begins.
    const float extent = extentOfVertices(*this, direction, [this](int i) { return startPositions[i]; });
    if (extent == 0)
        return;
    // A start extent of 2 and a size of 5 give the factor 2.5. Since scale also works from the
    // start, typing 5 again does not enlarge the selection further.
    scale(pivotPoint, direction, size / extent, false);
}

void ManipulationContext::setDistance(float value)
{
    if (manipulatorEditMode)
        return;
    restoreStart();
    const float measured = measureDistance();
    // No ratio can be formed from a zero distance, but restoreStart may have moved vertices, so
    // the shapes still need their update.
    if (measured == 0) {
        updateShapes();
        return;
    }
    const float ratio = value / measured;
    if (objects.count >= 2) {
        // Working from the last gap to the first leaves each gap at its start length until its
        // turn. Origins at 0, 2 and 6 measure 6; for a value of 12 the ratio is 2. The last object
        // first moves by 4 to 10, then the second and the last move by 2, ending at 0, 4 and 12.
        for (int i = objects.count - 1; i >= 1; --i) {
            const Point3D gap
                = measuredPoint(&objects[i]->axisFrame.origin).minus(measuredPoint(&objects[i - 1]->axisFrame.origin));
            const float length = gap.length();
            const Point3D offset = gap.normalized().scaled(length * ratio - length);
            // The later objects move whole: their mesh and their frame points.
            const int later = takeFreshMarks();
            for (int k = i; k < objects.count; ++k) {
                for (Vertex* vertex : objects[k]->vertices)
                    vertex->number = later;
                if (objects[k]->shapeKind() != kLightKind)
                    objects[k]->axisFrame.origin.number = later;
                objects[k]->symmetryPlane.point.number = later;
            }
            for (Vertex* vertex : vertices)
                if (vertex->number == later)
                    shiftVertex(vertex, offset);
        }
    } else if (faces.count == 2) {
        const Face& first = *faces[0];
        const Face& second = *faces[1];
        // The normal is turned toward the second face, so a larger value moves that face away
        // whichever way the first one faces. From 3 to 5 it moves by 2.
        Point3D normal = normalOf(first);
        if (normal.dot(second.centroid().minus(first.centroid())) < 0)
            normal = normal.scaled(-1);
        Array<Vertex*> corners;
        second.appendCornerVertices(corners);
        for (Vertex* corner : corners)
            shiftVertex(corner, normal.scaled(value - measured));
    } else if (edges.count >= 2) {
        for (int i = edges.count - 1; i >= 1; --i) {
            Point3D direction;
            Point3D onFirst;
            Point3D onSecond;
            const float length = closestPointsBetweenEdges(*edges[i - 1], *edges[i], direction, &onFirst, &onSecond);
            // Edges that touch or cross give no direction to move along, so this gap stays closed.
            if (length <= 0)
                continue;
            const Point3D offset = onSecond.minus(onFirst).normalized().scaled(length * ratio - length);
            // A vertex shared by two later edges moves once.
            const int moved = takeFreshMarks();
            for (int k = i; k < edges.count; ++k) {
                for (Vertex* end : { edges[k]->vertex1, edges[k]->vertex2 }) {
                    if (end->number != moved) {
                        end->number = moved;
                        shiftVertex(end, offset);
                    }
                }
            }
        }
    } else if (vertices.count > 1) {
        // Scaling about the first vertex multiplies each gap by the ratio, so the summed length
        // reaches the value. Vertex weights play no part here.
        const Point3D base = measuredPoint(vertices[0]);
        for (Vertex* vertex : vertices)
            placeVertexAt(vertex, base.plus(measuredPoint(vertex).minus(base).scaled(ratio)));
    }
    updateShapes();
}

void ManipulationContext::setAngle(float degrees)
{
    if (manipulatorEditMode)
        return;
    restoreStart();
    const float measured = measureAngle();
    AngleArms arms;
    if (findAngleArms(*this, arms)) {
        const Point3D apex = measuredPoint(arms.apex);
        // The turn stays in the plane of the two arms. The order of the cross product and the
        // minus sign below belong together: changing one alone would close the angle instead of
        // opening it.
        const Point3D axis = measuredPoint(arms.first)
                                 .minus(apex)
                                 .normalized()
                                 .cross(measuredPoint(arms.second).minus(apex).normalized())
                                 .normalized();
        if (axis.length() > 0)
            turnAbout(arms.second, apex, axis, -(degrees - measured));
    } else if (faces.count == 2) {
        const Edge* hinge = sharedEdge(*faces[0], *faces[1]);
        if (hinge) {
            const Point3D base = measuredPoint(hinge->vertex1);
            const Point3D axis = base.minus(measuredPoint(hinge->vertex2)).normalized();
            Array<Vertex*> corners;
            faces[1]->appendCornerVertices(corners);
            // The corners on the shared edge lie on the axis, so they stay in place while the rest
            // of the face swings.
            for (Vertex* corner : corners)
                turnAbout(corner, base, axis, -(degrees - measured));
        }
    }
    updateShapes();
}
