// The primitives: scene shapes whose constructor turns a handful of
// option values (and for some a source mesh or points) into a mesh with a
// fixed vertex order, face order and winding, flat shading and planar
// texture coordinates. Each class only gives the shape its generator; a
// generated shape is edited like any other.
// Generators cannot fail. Section counts below what a generator can build
// are raised (0 always counts as 1), and every count is held to the option
// groups' bound of sections.
#pragma once

#include "shapes/Shape.h"

// Options in the order of the constructor's arguments; the create commands
// read them from the primitive's option group.

// Group 164.
struct BoxOptions {
    float width = 0;
    float height = 0;
    float depth = 0;
    int widthSections = 0;
    int heightSections = 0;
    int depthSections = 0;
};

// Group 165.
struct CylinderOptions {
    float radius = 0;
    float height = 0;
    int sections = 0;
    int heightSections = 0;
    bool spokes = false;
};

// Group 167.
struct ConeOptions {
    float topRadius = 0;
    float bottomRadius = 0;
    float height = 0;
    int sections = 0;
    int heightSections = 0;
    bool spokes = false;
};

// Group 166.
struct SphereOptions {
    float radius = 0;
    int sections = 0;
    int heightSections = 0;
};

// Group 168.
struct TorusOptions {
    float innerRadius = 0;
    float outerRadius = 0;
    int radialSections = 0;
    int circumferenceSections = 0;
};

// Group 176.
struct GridOptions {
    float width = 0;
    float depth = 0;
    float height = 0;
    int widthSections = 0;
    int depthSections = 0;
    int heightSections = 0;
};

// "Cube": a box standing on y = 0, centred on the Y axis, divided into
// sections along each axis (at least 1 each). Front grid, the rings of side
// quads from front to back, back grid: 2 (nx + 1)(ny + 1) + (nz - 1) R
// vertices and 2 nx ny + nz R quads, with R = 2 nx + 2 ny.
class Box : public Shape {
public:
    explicit Box(const BoxOptions& options);
};

// "Cylinder": columns of height sections + 1 vertices round the Y axis,
// standing on y = 0; column k at k * 360 / sections degrees from +X towards
// +Z. Closed by two cap faces, or with spokes by triangles to the centres
// (0, height, 0) and (0, 0, 0), which are the last two vertices. Sections
// are at least 3 with caps and 2 with spokes, height sections at least 1.
class Cylinder : public Shape {
public:
    explicit Cylinder(const CylinderOptions& options);
};

// "Cone": a cylinder whose radius runs from the bottom radius at y = 0 to
// the top radius at the height. A radius of exactly 0 leaves out the ring
// that would collapse onto the axis and closes that end with triangles to
// its centre instead of a cap; spokes close both ends with triangles.
// Sections are at least 3 when a cap is made and 2 otherwise, height
// sections at least 1.
class Cone : public Shape {
public:
    explicit Cone(const ConeOptions& options);
};

// "Sphere": meridians of height sections - 1 vertices from north to south,
// quads between them and triangles to the poles, which are the last two
// vertices; it rests on y = 0. s (h - 1) + 2 vertices, s (h - 2) quads and
// 2 s triangles. Sections and height sections are at least 2.
class Sphere : public Shape {
public:
    explicit Sphere(const SphereOptions& options);
};

// "Torus": rings of circumference sections vertices, a tube of radius
// |outer - inner| / 2 centred inner + that radius from the Y axis, repeated
// round the axis in radial sections (both at least 2): n c vertices and n c
// quads. Its axis frame stays at the origin, the torus's centre.
class Torus : public Shape {
public:
    explicit Torus(const TorusOptions& options);
};

// "Grid": a horizontal grid of width by depth sections facing +Y, centred
// on the origin. With height sections of 1 or more it is repeated in layers
// up to the height, joined by vertical strips into one sheet that folds
// front and back in turn. A width or depth count of 0 stands the grid up in
// the YZ (x = 0) or XY (z = 0) plane; a negative width or depth count
// builds a single column or row without moving it, and negative height
// sections leave the vertices without faces. No count is raised.
class Grid : public Shape {
public:
    explicit Grid(const GridOptions& options);
};

// The layers a grid builds: height sections + 1, or 1 when they are below
// 1, and never so many that the grid would hold more than kMaxGridVertices
// vertices (which still leaves two layers of the largest grid the options
// allow).
int gridLayerCount(int widthSections, int depthSections, int heightSections);
constexpr int kMaxGridVertices = 1 << 28;

// Group 174.
struct CircleOptions {
    float radius = 0;
    int sections = 0;
    bool fill = false;
    bool spokes = false;
};

// Group 175.
struct ArcOptions {
    float radius = 0;
    float innerRadius = 0;
    float height = 0;
    float degrees = 0;
    int sections = 0;
};

// Group 169; the create command turns "Axis" into the two axis points.
struct LatheOptions {
    int sections = 0;
    float degrees = 0;
    Point3D axisStart;
    Point3D axisEnd;
    float mergeTolerance = 0;
    bool capEnds = false;
};

// Group 170; axis 0 X, 1 Y, 2 Z, 3 the source's normal.
struct ExtrusionOptions {
    float height = 0;
    int sections = 0;
    int axis = 0;
};

// Group 171.
struct PathExtrusionOptions {
    float scale = 1;
    float rotation = 0;
    bool capEnds = false;
};

// "Line Segment": a chain of edges through the points' positions, each side
// divided into segments (at least 1). A point met again is joined to the
// vertex made for it the first time, so A, B, C, A closes a triangle; a
// point at the place of the one before it adds nothing. No faces.
class Lineseg : public Shape {
public:
    Lineseg(const Array<Vertex*>& points, int segmentsPerSide);
};

// "Line Segment": sections + 1 vertices joined by edges, from the radius at
// angle 0 to the inner radius at the height and the degrees, turning from
// +X towards +Z. A full turn keeps its two ends apart. No faces.
class ArcSpiral : public Shape {
public:
    explicit ArcSpiral(const ArcOptions& options);
};

// A ring of at least 3 vertices in the plane y = 0, counter-clockwise seen
// from above from (radius, 0, 0): "Line Segment", a closed chain of edges,
// or with fill "Polygon", one face (or with spokes a fan of triangles round
// a centre vertex, which comes last) facing +Y.
class Circle : public Shape {
public:
    explicit Circle(const CircleOptions& options);
};

// "Polygon": one face through the points' positions with each side divided
// into segments (at least 1). A point at the place of the one before it
// (the last one: of the first) is left out; fewer than 3 points left build
// nothing.
class SPolygon : public Shape {
public:
    SPolygon(const Array<Vertex*>& points, int segmentsPerSide);
};

// "Lathe": the profile's vertices and edges revolved about the axis through
// the two points, in sections over the degrees (360 or more, or none at
// all, is a full turn that closes onto the first column). A first or last
// profile vertex within the merge tolerance of the axis is shared by every
// column. Cap ends close the two end rings that have at least 3 vertices.
// Reads the profile; only the number fields of its vertices change.
class Lathe : public Shape {
public:
    Lathe(const InnerShape& profile, const LatheOptions& options);
};

// "Extrusion": the source swept along an axis in sections, walls along its
// border edges and, for each of its faces, a bottom and a top cap (holes
// are not carried over); every face turned to agree with its neighbours.
// Reads the source; only the number fields of its vertices change.
class StraightExtrude : public Shape {
public:
    StraightExtrude(const InnerShape& source, const ExtrusionOptions& options);
};

// "Path Extrusion": the profile's border swept along the chain of path
// edges, one ring per path vertex, mitred at the bends, turned by the
// rotation and grown by the scale spread evenly along the path; an open
// path with cap ends gets a cap at each end. Empty (no vertices) unless
// canSweep. Reads profile and path; only the number fields of their
// vertices change.
class PathExtrude : public Shape {
public:
    PathExtrude(const InnerShape& profile, const Array<Edge*>& path, const PathExtrusionOptions& options);
    // The profile has a border edge (it is no closed surface) and the path an edge.
    static bool canSweep(const InnerShape& profile, const Array<Edge*>& path);
};

// The create commands construct a primitive in storage of the Shape pool,
// and recycling hands it back there, so a primitive adds no data.
static_assert(sizeof(Box) == sizeof(Shape) && sizeof(Cylinder) == sizeof(Shape) && sizeof(Cone) == sizeof(Shape) &&
                  sizeof(Sphere) == sizeof(Shape) && sizeof(Torus) == sizeof(Shape) && sizeof(Grid) == sizeof(Shape) &&
                  sizeof(Lineseg) == sizeof(Shape) && sizeof(ArcSpiral) == sizeof(Shape) &&
                  sizeof(Circle) == sizeof(Shape) && sizeof(SPolygon) == sizeof(Shape) && sizeof(Lathe) == sizeof(Shape) &&
                  sizeof(StraightExtrude) == sizeof(Shape) && sizeof(PathExtrude) == sizeof(Shape),
              "primitives fit the Shape pool's storage");
