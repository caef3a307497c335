// Filling the manipulation context (vertices with their directions, the
// affected shapes, the faces whose texture coordinates are repaired) and
// moving its vertices from their captured start positions.
#include "tools/ManipulationContext.h"

#include "core/Vertex.h"

namespace {

// Direction lists stay parallel to the vertex list: vertices registered
// without a direction get a zero one, so they do not move.
void fitToCount(Array<Point3D>& directionList, int count)
{
    while (directionList.count < count)
        directionList.append(Point3D());
    if (directionList.count > count)
        directionList.resize(count);
}

} // namespace

void ManipulationContext::addVertex(Vertex* vertex, const Point3D& direction)
{
    fitToCount(directions, vertices.count);
    vertices.append(vertex);
    directions.append(direction);
}

void ManipulationContext::addVertexWithNegative(Vertex* vertex, const Point3D& direction, const Point3D& negativeDirection)
{
    fitToCount(directions, vertices.count);
    fitToCount(negativeDirections, vertices.count);
    vertices.append(vertex);
    directions.append(direction);
    negativeDirections.append(negativeDirection);
    hasNegativeDirections = true;
}

void ManipulationContext::addShape(Shape* shape)
{
    shapes.appendUnique(shape);
}

void ManipulationContext::setUvRepairFaces(const Array<Face*>& faces)
{
    uvRepairFaces.assign(faces);
}

void ManipulationContext::captureStart()
{
    startPositions.reserve(vertices.count);
    for (const Vertex* vertex : vertices)
        startPositions.append(Point3D(vertex->x, vertex->y, vertex->z));
    amount = 0;
}

void ManipulationContext::moveByAmount(float newAmount)
{
    Array<Point3D>& moveDirections = hasNegativeDirections && newAmount < 0 ? negativeDirections : directions;
    fitToCount(moveDirections, vertices.count);
    if (startPositions.count != vertices.count)
        captureStart();
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* vertex = vertices[i];
        const Point3D moved = startPositions[i].plus(moveDirections[i].scaled(vertex->weight * newAmount));
        vertex->setCoordinates(moved.x, moved.y, moved.z);
    }
    amount = newAmount;
    // The one place where the affected shapes are brought up to date after a
    // move (levels, mirror instance, live unwrapping, uvRepairFaces).
}
