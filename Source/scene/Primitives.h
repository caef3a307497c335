// The solid primitives: scene shapes whose constructor turns a handful of
// option values into a mesh with a fixed vertex order, face order and
// winding, flat shading and planar texture coordinates. Each class only
// gives the shape its generator; a generated shape is edited like any other.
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

// The create commands construct a primitive in storage of the Shape pool,
// and recycling hands it back there, so a primitive adds no data.
static_assert(sizeof(Box) == sizeof(Shape) && sizeof(Cylinder) == sizeof(Shape) && sizeof(Cone) == sizeof(Shape) &&
                  sizeof(Sphere) == sizeof(Shape) && sizeof(Torus) == sizeof(Shape) && sizeof(Grid) == sizeof(Shape),
              "primitives fit the Shape pool's storage");
