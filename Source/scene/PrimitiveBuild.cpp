// The steps every primitive generator shares.
#include "scene/PrimitiveBuild.h"

#include "core/ObjectPool.h"
#include "prefs/PrefLimits.h"
#include "scene/PlanarUVs.h"
#include "shapes/Shape.h"

#include <algorithm>

// Generators name the shape first, then add vertices and faces or edges through the helpers here;
// finishPrimitive completes a mesh of faces and finishCurve a chain of edges. New elements come
// from the object pools and go straight into the shape, so the order of calls sets their order
// there. Only sweepRoundSolid holds vertices back, adding its axis points after the sweep.
void startPrimitive(Shape& shape, const char* name)
{
    shape.name = name;
    shape.setShadingMode(kShadeFlat);
}

// Only the upper end is held: zero and negative counts pass through, and the grid builder relies
// on them to choose its plane.
int boundedCount(int requested)
{
    return std::min(requested, kMaxSections);
}

int sectionCount(int requested, int least)
{
    // The minimum is applied last, so a request of 0 with a least of 3 gives 3, and callers can
    // divide by the result when least is positive.
    return std::max(least, boundedCount(requested));
}

Vertex* addPrimitiveVertex(Shape& shape, const Point3D& position)
{
    Vertex* vertex = ObjectPool<Vertex>::create(position);
    shape.addVertex(vertex);
    return vertex;
}

void addPrimitiveEdge(Shape& shape, Vertex* first, Vertex* second)
{
    shape.addEdge(ObjectPool<Edge>::create(first, second));
}

namespace {

template <class List>
Face* addFaceThrough(Shape& shape, const List& corners)
{
    Face* face = ObjectPool<Face>::create();
    for (Vertex* vertex : corners)
        face->addVertex(vertex);
    shape.addFace(face);
    return face;
}

} // namespace

Face* addPrimitiveFace(Shape& shape, std::initializer_list<Vertex*> corners)
{
    return addFaceThrough(shape, corners);
}

Face* addPrimitiveFace(Shape& shape, const Array<Vertex*>& corners)
{
    return addFaceThrough(shape, corners);
}

Array<Vertex*> appendVertexCopies(Shape& shape, const Array<Vertex*>& column)
{
    Array<Vertex*> copies(column.count);
    // Only the position passes through, so a copy does not take over its source's number.
    for (const Vertex* vertex : column)
        copies.append(addPrimitiveVertex(shape, *vertex));
    return copies;
}

void appendSteppedColumn(Shape& shape, const Point3D& start, const Point3D& step, int steps, Array<Vertex*>& column)
{
    Vertex* vertex = addPrimitiveVertex(shape, start);
    column.append(vertex);
    for (int i = 0; i < steps; ++i) {
        // The reference stays bound to the old vertex when the pointer moves on. With zero or
        // negative steps the column holds just the start.
        const Point3D& previous = *vertex;
        vertex = addPrimitiveVertex(shape, previous.plus(step));
        column.append(vertex);
    }
}

void appendSideDivisions(Shape& shape, const Point3D& a, const Point3D& b, int segments, Array<Vertex*>& out)
{
    // Both ends are left out: 4 segments give t = 0.25, 0.5 and 0.75, and 1 segment adds nothing.
    for (int m = 1; m < segments; ++m) {
        const float t = float(m) / float(segments);
        out.append(addPrimitiveVertex(shape, a.scaled(1 - t).plus(b.scaled(t))));
    }
}

void sweepRoundSolid(Shape& shape, const Array<Vertex*>& column, int sections, float height, const RoundEnds& ends)
{
    // The axis points join the mesh only after every column, so they are
    // made apart from it and appended at the end.
    Vertex* top = ends.topTriangles ? ObjectPool<Vertex>::create(0.0f, height, 0.0f) : nullptr;
    Vertex* bottom = ends.bottomTriangles ? ObjectPool<Vertex>::create(0.0f, 0.0f, 0.0f) : nullptr;
    const int last = column.count - 1;
    Array<Vertex*> columnTops(sections);
    Array<Vertex*> columnBottoms(sections);
    sweepAroundY(shape, column, sections, [&](const Array<Vertex*>& p, const Array<Vertex*>& c) {
        // Each column is p exactly once, so collecting from p lists the rings in sweep order. Here
        // c still coincides with p unless it closes the solid, so this step may link vertices but
        // not measure them.
        columnTops.append(p[last]);
        columnBottoms.append(p[0]);
        for (int j = 1; j <= last; ++j)
            addPrimitiveFace(shape, {c[j - 1], p[j - 1], p[j], c[j]});
        if (top)
            addPrimitiveFace(shape, {c[last], p[last], top});
        if (bottom)
            addPrimitiveFace(shape, {p[0], c[0], bottom});
    });
    if (ends.topCap) {
        Array<Vertex*> cap(columnTops.count);
        // Reversed against the bottom cap so that the two face opposite ways: 3 columns give 2, 1,
        // 0.
        for (int k = columnTops.count - 1; k >= 0; --k)
            cap.append(columnTops[k]);
        addPrimitiveFace(shape, cap);
    }
    if (ends.bottomCap)
        addPrimitiveFace(shape, columnBottoms);
    if (top)
        shape.addVertex(top);
    if (bottom)
        shape.addVertex(bottom);
}

void finishPrimitive(Shape& shape, AxisPlacement axis)
{
    shape.rebuildEdges();
    shape.renewNormals();
    if (axis == AxisPlacement::CentreOnBounds)
        shape.centerAxisOnBounds();
    assignPlanarUvs(shape.faces);
}

void finishCurve(Shape& shape)
{
    shape.buildEdgesFromFaces();
    shape.centerAxisOnBounds();
}
