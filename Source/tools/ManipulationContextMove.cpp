// Capturing the start of a manipulation and the movements computed from
// it: translations, turns and scales about a pivot.
#include "tools/ManipulationContext.h"

#include "core/Matrix4.h"
#include "core/PointTransforms.h"
#include "shapes/ShapeInstance.h"

#include <cmath>

namespace {

// Records a start state and moves the frame and the vertices from it. Most movements capture if
// needed, place the origin or axes, compute each vertex from its recorded position and weight, and
// finish in updateShapes. Turns and scales share one weighted transform, and also carry the
// displacement vectors of the recorded levels. The frame takes the whole movement whatever the
// weights are. In edit mode the translations and frame turns stop once the frame is placed.
constexpr int kInstanceKind = 2;

void copyInto(Vertex* vertex, const Point3D& point)
{
    vertex->setCoordinates(point.x, point.y, point.z);
}

// Vertex's own plus and minus take vertices; movements work on plain points.
Point3D positionOf(const Vertex* vertex)
{
    return Point3D(vertex->x, vertex->y, vertex->z);
}

// The three builders have one signature, so WeightedTransform can keep a pointer to any of them
// and build again for a partial weight.
void buildRotation(Matrix4& matrix, const Point3D& axis, double degrees)
{
    matrix.setRotation(axis, degrees);
}

void buildScaleAlong(Matrix4& matrix, const Point3D& direction, double factor)
{
    matrix.setScaleAlongDirection(direction, factor);
}

void buildScaleAcross(Matrix4& matrix, const Point3D& direction, double factor)
{
    matrix.setScaleAcrossDirection(direction, factor);
}

// A turn or scale whose amount each vertex takes in proportion to its
// weight: weight 0 is the identity amount, weight 1 the whole amount. Fully
// selected vertices share one matrix; other weights build their own.
class WeightedTransform {
public:
    using Builder = void (*)(Matrix4&, const Point3D&, double);

    WeightedTransform(Builder build, const Point3D& direction, double amount, double identityAmount)
        : builder(build)
        , along(direction)
        , full(amount)
        , none(identityAmount)
    {
        builder(whole, along, full);
    }
    void apply(Point3D& point, float weight) const
    {
        if (weight == 1.0f) {
            whole.transformPoint(point);
            return;
        }
        // The amount is interpolated, not the position, so a partly weighted vertex still follows
        // the arc of a turn. At weight 0.5 a turn of 90 degrees becomes 45, and a scale by 3
        // becomes 1 + 0.5 x 2 = 2.
        Matrix4 partial;
        builder(partial, along, none + weight * (full - none));
        partial.transformPoint(point);
    }

    Matrix4 whole;

private:
    Builder builder;
    Point3D along;
    double full;
    double none;
};

} // namespace

void ManipulationContext::captureStart()
{
    startPositions.clear();
    startPositions.reserve(vertices.count);
    for (const Vertex* vertex : vertices)
        startPositions.append(*vertex);
    // Kept like the positions: turning vectors that an earlier step of the drag had already turned
    // would add the steps up.
    for (DisplacedLevel& displaced : displacedLevels) {
        const LevelView view = displaced.shape->levelView(displaced.level);
        Array<Point3D>& start = displaced.startVectors;
        start.clear();
        start.reserve(view.vertexCount());
        for (int i = 0; i < view.vertexCount(); ++i)
            start.append(view.displacement(i));
    }
    applied = 0;
    startDirectionPositions.clear();
    startDirectionNormals.clear();
    for (const Vertex* vertex : directionVertices) {
        startDirectionPositions.append(*vertex);
        startDirectionNormals.append(vertex->normalVector());
    }
    // Copies the coordinates, so moving the frame later leaves the recorded start alone.
    startPivot = *pivot;
    for (int i = 0; i < 3; ++i)
        startAxes[i] = *axes[i];
}

// Capturing before the start frame is read: a first movement that captured
// after changing the frame would take its own result as the start, and the
// next movement would apply twice.
void ManipulationContext::captureIfNeeded()
{
    // Only the counts are compared, so code that replaces the vertices with a list of equal length
    // has to empty the start positions too.
    if (startPositions.count != vertices.count)
        captureStart();
}

void ManipulationContext::offsetFromStart(const Point3D& offset)
{
    if (manipulatorEditMode)
        return;
    for (int i = 0; i < vertices.count; ++i) {
        // With an offset of 4 along x, a vertex of weight 0.25 ends 1 from its start.
        const Point3D moved = startPositions[i].plus(offset.scaled(vertices[i]->weight));
        copyInto(vertices[i], moved);
    }
    updateShapes();
}

void ManipulationContext::moveTo(const Point3D& point)
{
    captureIfNeeded();
    // Measured from the start origin rather than the current one: with a start at x 2, moving to x
    // 5 gives an offset of 3 however often it is repeated.
    const Point3D offset = point.minus(startPivot);
    setOrigin(point);
    offsetFromStart(offset);
}

void ManipulationContext::translateFromStart(const Point3D& offset)
{
    captureIfNeeded();
    setOrigin(startPivot.plus(offset));
    offsetFromStart(offset);
}

void ManipulationContext::moveInFrame(const Point3D& local)
{
    captureIfNeeded();
    // Normalizing makes the local coordinates scene distances whatever the length of the axes. The
    // start axes keep the directions fixed during a drag.
    const Point3D offset = startAxes[0]
                               .normalized()
                               .scaled(local.x)
                               .plus(startAxes[1].normalized().scaled(local.y))
                               .plus(startAxes[2].normalized().scaled(local.z));
    translateFromStart(offset);
}

void ManipulationContext::translateBy(const Point3D& offset)
{
    // Builds on the current position and leaves the captured start unchanged, so calling this
    // twice moves twice, while a later movement from the start does not include it.
    setOrigin(positionOf(pivot).plus(offset));
    if (manipulatorEditMode)
        return;
    for (Vertex* vertex : vertices)
        copyInto(vertex, positionOf(vertex).plus(offset.scaled(vertex->weight)));
    updateShapes();
}

void ManipulationContext::turnFromStart(const Point3D& pivotPoint, const Point3D& axis, float degrees)
{
    Matrix4 frameTurn;
    frameTurn.setRotation(axis, degrees);
    // Axes are directions, so they turn without the pivot being taken off; the vertices below are
    // positions and need it.
    for (int i = 0; i < 3; ++i) {
        Point3D turned = startAxes[i];
        frameTurn.transformPoint(turned);
        copyInto(axes[i], turned);
    }
    if (manipulatorEditMode)
        return;
    transformDisplacement(frameTurn);
    const WeightedTransform turn(buildRotation, axis, degrees, 0);
    for (int i = 0; i < vertices.count; ++i) {
        Point3D point = startPositions[i].minus(pivotPoint);
        turn.apply(point, vertices[i]->weight);
        copyInto(vertices[i], point.plus(pivotPoint));
    }
    // The recorded directions are read by index, so a list that changed since the capture is left
    // alone.
    if (directionVertices.count == startDirectionPositions.count) {
        for (int i = 0; i < directionVertices.count; ++i) {
            Point3D turned = startDirectionPositions[i];
            frameTurn.transformPoint(turned);
            copyInto(directionVertices[i], turned);
            directionVertices[i]->setNormal(startDirectionNormals[i]);
        }
    }
    updateShapes();
}

void ManipulationContext::transformDisplacement(const Matrix4& transform)
{
    for (const DisplacedLevel& displaced : displacedLevels)
        displaced.shape->transformLevelDisplacement(displaced.level, displaced.startVectors, transform);
}

void ManipulationContext::rotate(const Point3D& pivotPoint, const Point3D& axis, float degrees, bool recapture)
{
    // Without a recapture, 30 degrees followed by 45 leaves fully weighted vertices at 45; with a
    // recapture on the second call they end at 75.
    if (recapture)
        captureStart();
    else
        captureIfNeeded();
    turnFromStart(pivotPoint, axis, degrees);
}

void ManipulationContext::rotateAboutOrigin(const Point3D& axis, float degrees)
{
    rotate(positionOf(pivot), axis, degrees, false);
}

void ManipulationContext::alignAxis(int index, const Point3D& direction)
{
    if (index < 0 || index > 2)
        return;
    captureIfNeeded();
    const Point3D& start = startAxes[index];
    // The acos of a plain dot product is the angle only for unit vectors, so direction and the
    // start axis both need length 1.
    const float degrees = std::fabs(std::acos(direction.dot(start))) * float(kDegreesPerRadian);
    // Taking X (1, 0, 0) onto Y (0, 1, 0) gives 90 degrees about (0, 0, -1). The order of the
    // product sets the sense of the turn and has to agree with setRotation.
    Point3D turningAxis = direction.cross(start).normalized();
    // Parallel vectors have a zero cross product, and normalizing it may leave NaN; clearing that
    // lets the length test below work.
    for (float* component : { &turningAxis.x, &turningAxis.y, &turningAxis.z })
        if (std::isnan(*component))
            *component = 0;
    // Onto the exact opposite the cross product gives no axis; any axis
    // across the start axis makes the half turn.
    if (turningAxis.length() == 0 && direction.dot(start) < 0)
        turningAxis = startAxes[(index + 1) % 3];
    turnFromStart(positionOf(pivot), turningAxis, std::isnan(degrees) ? 0 : degrees);
}

void ManipulationContext::orientAlign(const Point3D& pivotPoint, const Point3D& from, const Point3D& to)
{
    Point3D axis;
    double degrees = 0;
    angleBetweenVectors(from, to, axis, degrees);
    // No axis means there is nothing to turn, but the shapes are updated all the same.
    if (axis.length() > 0) {
        const WeightedTransform turn(buildRotation, axis, degrees, 0);
        for (Vertex* vertex : vertices) {
            Point3D point = positionOf(vertex).minus(pivotPoint);
            turn.apply(point, vertex->weight);
            copyInto(vertex, point.plus(pivotPoint));
        }
    }
    updateShapes();
}

void ManipulationContext::scale(const Point3D& pivotPoint, const Point3D& direction, float factor, bool perpendicular)
{
    if (manipulatorEditMode)
        return;
    captureIfNeeded();
    // The identity amount is 1, so weight 0 leaves a vertex at its start, and a factor of 1 brings
    // the whole selection back there.
    const WeightedTransform stretch(perpendicular ? buildScaleAcross : buildScaleAlong, direction, factor, 1);
    transformDisplacement(stretch.whole);
    for (int i = 0; i < vertices.count; ++i) {
        Point3D point = startPositions[i].minus(pivotPoint);
        stretch.apply(point, vertices[i]->weight);
        copyInto(vertices[i], point.plus(pivotPoint));
    }
    // The kind has to be checked before the cast, since other objects are not ShapeInstance.
    for (Shape* object : objects)
        if (object->shapeKind() == kInstanceKind)
            static_cast<ShapeInstance*>(object)->scaleFromDragStart(direction, factor);
    updateShapes();
}
