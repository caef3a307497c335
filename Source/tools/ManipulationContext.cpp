// The manipulation context's life and filling: the selection in each mode,
// single elements, and the vertices, directions and shapes that edits
// register for the value tools.
#include "tools/ManipulationContext.h"

#include "core/ObjectPool.h"
#include "shapes/Shape.h"

// Holds what a manipulator moves: a frame of pivot and axes, the chosen elements, and the vertices
// with their directions. The set calls empty the lists, fill them and finish by placing the frame
// if asked. Value tools instead clear the vertices, let an edit register new ones and then move
// them by an amount. Vertices, start positions and directions match by index, so they must stay in
// step. Amounts are measured from the start positions and not from the last move.
bool manipulatorEditMode = false;
bool manipulatorRepositioning = true;
bool liveUvUnwrapping = false;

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

// Lights have no mesh frame of their own that moves with them.
constexpr int kLightKind = 3;

} // namespace

ManipulationContext::ManipulationContext()
    : ManipulationContext(Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1), Point3D(0, 0, 0))
{
}

ManipulationContext::ManipulationContext(const Point3D& x, const Point3D& y, const Point3D& z, const Point3D& origin)
    : pivot(ObjectPool<Vertex>::create(origin))
    , axes { ObjectPool<Vertex>::create(x), ObjectPool<Vertex>::create(y), ObjectPool<Vertex>::create(z) }
    , startPivot(origin)
    , startAxes { x, y, z }
{
}

// The pivot and axes come from the object pool and go back to it here. The listed vertices, edges,
// faces and shapes are borrowed and stay untouched.
ManipulationContext::~ManipulationContext()
{
    pivot->recycle();
    for (Vertex* axis : axes)
        axis->recycle();
}

// Empties the lists but leaves the frame where it stands, taking its present pivot and axes as the
// new start.
void ManipulationContext::reset()
{
    vertices.clear();
    selectedVertices.clear();
    framePoints.clear();
    shapes.clear();
    displacedLevels.clear();
    edges.clear();
    faces.clear();
    objects.clear();
    directionVertices.clear();
    mirrorPlane = nullptr;
    vertexOwners.clear();
    startPositions.clear();
    directions.clear();
    negativeDirections.clear();
    startDirectionPositions.clear();
    startDirectionNormals.clear();
    uvRepairFaces.clear();
    uvRepairFrames.clear();
    applied = 0;
    hasNegativeDirections = false;
    startPivot = *pivot;
    for (int i = 0; i < 3; ++i)
        startAxes[i] = *axes[i];
}

// Drops what an edit registered for its amount and keeps the chosen elements, the shapes and the
// frame, so a value tool can start again on the same selection.
void ManipulationContext::clearVertices()
{
    vertices.clear();
    vertexOwners.clear();
    framePoints.clear();
    startPositions.clear();
    directions.clear();
    negativeDirections.clear();
    uvRepairFaces.clear();
    uvRepairFrames.clear();
    hasNegativeDirections = false;
    applied = 0;
}

void ManipulationContext::finishFill(bool recentre)
{
    if (recentre) {
        // The parameter hides the method of the same name, hence the explicit this. The lists must
        // be filled by now, since the frame is placed from them.
        this->recentre();
        reorient();
    }
    markMoved();
}

// The arrays passed in must not be this context's own lists, because reset() empties those before
// they are copied. The same holds for the other set calls.
void ManipulationContext::setVertices(const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre)
{
    reset();
    selectedVertices.assign(list);
    vertices.assign(list);
    shapes.assign(shapeList);
    finishFill(recentre);
}

void ManipulationContext::setEdges(
    const Array<Edge*>& edgeList, const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre)
{
    reset();
    vertices.assign(list);
    shapes.assign(shapeList);
    edges.assign(edgeList);
    finishFill(recentre);
}

void ManipulationContext::setFaces(
    const Array<Face*>& faceList, const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre)
{
    reset();
    vertices.assign(list);
    shapes.assign(shapeList);
    faces.assign(faceList);
    finishFill(recentre);
}

void ManipulationContext::setObjects(const Array<Shape*>& shapeList, const Array<Vertex*>& list, bool recentre)
{
    reset();
    vertices.assign(list);
    shapes.assign(shapeList);
    objects.assign(shapeList);
    for (Shape* object : objects) {
        // Axes and the plane normal are directions and not places, so they are listed apart from
        // the vertices.
        directionVertices.append(&object->axisFrame.xAxis);
        directionVertices.append(&object->axisFrame.yAxis);
        directionVertices.append(&object->axisFrame.zAxis);
        directionVertices.append(&object->symmetryPlane.planeNormal);
        if (object->shapeKind() != kLightKind) {
            vertices.append(&object->axisFrame.origin);
            // Frame points are listed a second time so that verticesAnAmountMoves() can tell them
            // from mesh vertices.
            framePoints.append(&object->axisFrame.origin);
        }
        vertices.append(&object->symmetryPlane.point);
        framePoints.append(&object->symmetryPlane.point);
        if (object->hasDisplacement()) {
            // Level 0 gets no entry: a top level of 3 adds levels 1, 2 and 3.
            for (int level = 1; level <= object->topLevel(); ++level) {
                DisplacedLevel displaced;
                displaced.shape = object;
                displaced.level = level;
                displacedLevels.append(displaced);
            }
        }
    }
    finishFill(recentre);
}

// Adds to the lists without emptying them, so callers clear them first. A mesh enters as an object
// without its vertices, and other kinds of element add nothing.
void ManipulationContext::loadElement(Geometry* element)
{
    switch (element->elementType()) {
    case ElementType::Vertex: {
        Vertex* vertex = static_cast<Vertex*>(element);
        selectedVertices.append(vertex);
        vertices.append(vertex);
        break;
    }
    case ElementType::Edge: {
        Edge* edge = static_cast<Edge*>(element);
        edges.append(edge);
        vertices.append(edge->vertex1);
        vertices.append(edge->vertex2);
        break;
    }
    case ElementType::Face: {
        Face* face = static_cast<Face*>(element);
        faces.append(face);
        face->collectVertices(vertices, false);
        break;
    }
    case ElementType::Mesh:
        objects.append(static_cast<Shape*>(element));
        break;
    default:
        break;
    }
}

void ManipulationContext::setElement(Geometry* element, const Array<Shape*>& shapeList, bool recentre)
{
    reset();
    loadElement(element);
    shapes.assign(shapeList);
    finishFill(recentre);
}

void ManipulationContext::placeFrameOnElement(Geometry* element)
{
    // Only the frame may move: the lists go aside while the element alone
    // decides where it goes.
    Array<Vertex*> keptVertices(std::move(vertices));
    Array<Vertex*> keptSelected(std::move(selectedVertices));
    Array<Vertex*> keptFramePoints(std::move(framePoints));
    Array<Edge*> keptEdges(std::move(edges));
    Array<Face*> keptFaces(std::move(faces));
    Array<Shape*> keptObjects(std::move(objects));
    // The clearing makes the lists empty whatever state the moves left them in.
    vertices.clear();
    selectedVertices.clear();
    framePoints.clear();
    edges.clear();
    faces.clear();
    objects.clear();
    loadElement(element);
    recentre();
    reorient();
    // The kept lists return only after the frame has been placed; any earlier and the whole
    // selection would decide its position.
    vertices = std::move(keptVertices);
    selectedVertices = std::move(keptSelected);
    framePoints = std::move(keptFramePoints);
    edges = std::move(keptEdges);
    faces = std::move(keptFaces);
    objects = std::move(keptObjects);
}

void ManipulationContext::addShape(Shape* shape)
{
    shapes.appendUnique(shape);
    // Owners were worked out for the former shape list and may no longer match.
    vertexOwners.clear();
}

void ManipulationContext::addShapes(const Array<Shape*>& list)
{
    for (Shape* shape : list)
        shapes.appendUnique(shape);
    vertexOwners.clear();
}

// Does not look for duplicates, unlike mergeVertices(); a vertex listed twice stays twice.
void ManipulationContext::addVertices(const Array<Vertex*>& list)
{
    vertices.appendAll(list);
}

void ManipulationContext::mergeVertices(const Array<Vertex*>& list)
{
    // A fresh mark finds the vertices already present in one pass.
    const int present = takeFreshMarks();
    for (Vertex* vertex : vertices)
        vertex->number = present;
    for (Vertex* vertex : list) {
        if (vertex->number != present) {
            // Marking it at once also stops a repeat within the incoming list. The number field is
            // shared scratch space, so its former value is lost.
            vertex->number = present;
            vertices.append(vertex);
        }
    }
    markMoved();
}

void ManipulationContext::addVertex(Vertex* vertex, const Point3D& direction)
{
    // Pads before the append: after three vertices without directions, the list grows to three
    // zeros and the new direction lands at index 3, beside its vertex.
    fitToCount(directions, vertices.count);
    vertices.append(vertex);
    directions.append(direction);
}

// Once one vertex has a negative direction, negative amounts use that list for the whole context,
// and vertices without an entry in it stay still.
void ManipulationContext::addVertexWithNegative(
    Vertex* vertex, const Point3D& direction, const Point3D& negativeDirection)
{
    fitToCount(directions, vertices.count);
    fitToCount(negativeDirections, vertices.count);
    vertices.append(vertex);
    directions.append(direction);
    negativeDirections.append(negativeDirection);
    hasNegativeDirections = true;
}

void ManipulationContext::setUvRepairFaces(const Array<Face*>& faces, const Array<FaceUvFrame>& frames)
{
    uvRepairFaces.assign(faces);
    uvRepairFrames.assign(frames);
}

void ManipulationContext::moveByAmount(float newAmount)
{
    Array<Point3D>& moveDirections = hasNegativeDirections && newAmount < 0 ? negativeDirections : directions;
    fitToCount(moveDirections, vertices.count);
    // The start must be captured before the first vertex moves, because the loop computes from it.
    captureIfNeeded();
    for (int i = 0; i < vertices.count; ++i) {
        Vertex* vertex = vertices[i];
        // With start x 2, direction x 1 and weight 0.5, amount 4 gives x 4. A following amount of
        // 1 gives 2.5 and not 4.5, and amount 0 returns to the start.
        const Point3D moved = startPositions[i].plus(moveDirections[i].scaled(vertex->weight * newAmount));
        vertex->setCoordinates(moved.x, moved.y, moved.z);
    }
    applied = newAmount;
    updateShapes();
}

// Leaves out frame points that have no direction. Other vertices are returned even when their
// direction is zero, and an index past the end of a direction list counts as having none.
Array<Vertex*> ManipulationContext::verticesAnAmountMoves() const
{
    const int frame = takeFreshMarks();
    for (Vertex* point : framePoints)
        point->number = frame;
    auto hasDirection = [](const Array<Point3D>& list, int i) {
        return i < list.count && (list[i].x != 0 || list[i].y != 0 || list[i].z != 0);
    };
    Array<Vertex*> moved;
    for (int i = 0; i < vertices.count; ++i)
        if (vertices[i]->number != frame || hasDirection(directions, i)
            || (hasNegativeDirections && hasDirection(negativeDirections, i)))
            moved.append(vertices[i]);
    return moved;
}

// Through a context of that shape alone, so that its update (symmetry,
// seams, repair, normals) reaches no other shape and takes the shape's own
// mirror plane.
void ManipulationContext::moveShapeByAmount(Shape* shape, float newAmount)
{
    fitToCount(directions, vertices.count);
    captureIfNeeded();
    ManipulationContext own;
    own.shapes.append(shape);
    const int owned = takeFreshMarks();
    for (Vertex* vertex : shape->vertices)
        vertex->number = owned;
    for (int i = 0; i < vertices.count; ++i) {
        if (vertices[i]->number != owned)
            continue;
        own.vertices.append(vertices[i]);
        // Handing over the captured start keeps the amount measured from there and not from where
        // an earlier call left the vertices.
        own.startPositions.append(startPositions[i]);
        own.directions.append(directions[i]);
    }
    // Faces carry the mark in key where vertices use number. It picks out the repair faces and
    // frames of this shape, so the others are not repaired for a move they did not make.
    for (Face* face : shape->faces)
        face->key = owned;
    for (Face* face : uvRepairFaces)
        if (face->key == owned)
            own.uvRepairFaces.append(face);
    for (const FaceUvFrame& frame : uvRepairFrames)
        if (frame.face->key == owned)
            own.uvRepairFrames.append(frame);
    own.moveByAmount(newAmount);
    // The temporary context noted the amount only for itself and ends here, so this one has to
    // keep it too.
    applied = newAmount;
}
