// The steps every primitive generator shares: the start, section counts,
// vertices, columns and faces, the sweep of a column round the Y axis, and
// the finishing steps.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/PointTransforms.h"

#include <initializer_list>
#include <utility>

class Face;
class Shape;
class Vertex;

// Names the mesh and shades it flat.
void startPrimitive(Shape& shape, const char* name);

// A count held to the option groups' bound of sections, so that no
// generator's index arithmetic overflows.
int boundedCount(int requested);
// A bounded count raised to least when it is below.
int sectionCount(int requested, int least);

// Exactly the same coordinates.
inline bool samePlace(const Point3D& a, const Point3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A pooled vertex at the position, appended to the shape.
Vertex* addPrimitiveVertex(Shape& shape, const Point3D& position);
// A pooled face through the vertices in order, appended to the shape. Its
// corners hold only their vertices until the finishing steps.
Face* addPrimitiveFace(Shape& shape, std::initializer_list<Vertex*> corners);
Face* addPrimitiveFace(Shape& shape, const Array<Vertex*>& corners);

// A pooled edge from first to second, appended to the shape.
void addPrimitiveEdge(Shape& shape, Vertex* first, Vertex* second);

// A copy of each listed vertex, appended to the shape in list order.
Array<Vertex*> appendVertexCopies(Shape& shape, const Array<Vertex*>& column);
// start, then steps more vertices, each the previous one plus step (so the
// steps accumulate), all appended to the shape and to column.
void appendSteppedColumn(Shape& shape, const Point3D& start, const Point3D& step, int steps, Array<Vertex*>& column);

// The segments - 1 vertices that divide the side from a to b evenly, the
// m-th at (1 - m / segments) a + (m / segments) b, appended to the shape and
// to out.
void appendSideDivisions(Shape& shape, const Point3D& a, const Point3D& b, int segments, Array<Vertex*>& out);

// Sweeps the first column round +Y in the given number of sections. In
// section k the previous column is column k; the current one is a fresh copy
// of it (appended to the shape), or the first column again in the last
// section, which closes the solid. addBand(previous, current) makes the
// section's faces; then the fresh copy turns by 360 / sections degrees, so
// angles accumulate as repeated turns of the previous column.
template <class AddBand>
void sweepAroundY(Shape& shape, const Array<Vertex*>& first, int sections, AddBand addBand)
{
    const double turn = 360.0 / sections;
    Array<Vertex*> previous = first;
    for (int k = 0; k < sections; ++k) {
        const bool closing = k == sections - 1;
        Array<Vertex*> current = closing ? first : appendVertexCopies(shape, previous);
        addBand(previous, current);
        if (!closing)
            rotatePointsAboutAxis(current, Point3D(0, 1, 0), turn);
        previous = std::move(current);
    }
}

// What a round solid (cylinder, cone) adds besides the quads between its
// columns: triangles to the axis points at the top and at the bottom, and
// one cap face over all columns' top or bottom vertices.
struct RoundEnds {
    bool topTriangles = false;
    bool bottomTriangles = false;
    bool topCap = false;
    bool bottomCap = false;
};

// Sweeps a column listed bottom to top round +Y: in each section the quads
// C[j-1], P[j-1], P[j], C[j] up the column, the top triangle C[last],
// P[last], (0, height, 0) and the bottom triangle P[0], C[0], (0, 0, 0) as
// the ends ask; then the top cap through the columns' top vertices from the
// last column back to the first and the bottom cap through their bottom
// vertices from the first to the last. The axis points that a triangle uses
// are appended after every column, the top one first.
void sweepRoundSolid(Shape& shape, const Array<Vertex*>& column, int sections, float height, const RoundEnds& ends);

enum class AxisPlacement { CentreOnBounds, KeepOrigin };

// Edges rebuilt from the faces, normals in the shape's own shading mode,
// the axis frame centred on the vertices' bounds (unless kept), planar
// texture coordinates over every face.
void finishPrimitive(Shape& shape, AxisPlacement axis = AxisPlacement::CentreOnBounds);

// The finish of a curve made of edges: edges between the same two vertices
// merged into one and flagged as borders, the axis frame centred on the
// bounds. Without faces there are no normals or texture coordinates to set.
void finishCurve(Shape& shape);
