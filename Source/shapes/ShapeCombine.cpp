// Whole meshes moving into a shape: combining shapes with their painted
// displacement, taking over a mesh built elsewhere, and the boolean of two
// shapes.
#include "core/MeshBoolean.h"
#include "core/ObjectPool.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"

void Shape::combineShapes(const Array<InnerShape*>& shapes)
{
    markChanged();
    // The listed shapes' levels die with them, so their displacement is
    // read per base face before the faces move and given back afterwards.
    Array<Shape*> donors;
    for (InnerShape* shape : shapes)
        if (shape && shape->shapeKind() != 0)
            donors.appendUnique(static_cast<Shape*>(shape));
    Array<DisplacementSnapshot*> snapshots;
    for (Shape* donor : donors)
        snapshots.append(new DisplacementSnapshot(*donor));
    InnerShape::combineShapes(shapes);
    for (DisplacementSnapshot* snapshot : snapshots) {
        snapshot->restoreTo(*this);
        snapshot->clear();
        delete snapshot;
    }
}

void Shape::takeMeshFrom(InnerShape& m, DroppedElements* dropped)
{
    if (&m == this)
        return;
    markChanged();
    levels.reset();
    for (Vertex* vertex : vertices)
        dropElement(vertex, dropped);
    for (Face* face : faces)
        dropElement(face, dropped);
    for (Edge* edge : edges)
        dropElement(edge, dropped);
    vertices = m.vertices;
    edges = m.edges;
    faces = m.faces;
    if (m.mayHoldMirrorPartners())
        noteMirrorPartners();
    m.vertices.clear();
    m.edges.clear();
    m.faces.clear();
    axisFrame = m.axisFrame;
    InnerShape::renumberElements();
}

Shape* Shape::makeBoolean(const Shape& a, const Shape& b, BooleanOperation operation)
{
    const LevelSurface first(a);
    const LevelSurface second(b);
    InnerShape* m = meshBoolean(first.mesh(), second.mesh(), operation);
    if (!m)
        return nullptr;
    Shape* result = ObjectPool<Shape>::create();
    result->takeMeshFrom(*m);
    m->recycle();
    return result;
}
