// Mesh faces: an ordered loop of corners with optional hole loops, a normal,
// a material and a mirror partner. The mesh owns its faces; a face owns its
// holes but not its corner vertices and edges.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"
#include "core/Point3D.h"
#include "core/Vector3.h"

class Edge;
class Material;
class Vertex;

// One corner of a loop. A zero record is a valid empty corner.
struct FaceCorner {
    Vertex* vertex = nullptr;
    // From this corner's vertex to the next corner's; null until the mesh builds edges.
    Edge* edge = nullptr;
    float u = 0;
    float v = 0;
    float w = 0;

    // All five fields equal (texture coordinates compared as floats), so that
    // Array<FaceCorner>::indexOf and appendUnique find equal records.
    bool operator==(const FaceCorner& other) const
    {
        return vertex == other.vertex && edge == other.edge && u == other.u && v == other.v && w == other.w;
    }
    bool operator!=(const FaceCorner& other) const { return !(*this == other); }
};

class Face : public Geometry {
public:
    // Every constructor starts with the default material, normal (0, 0, 0),
    // number 0 and no mirror partner. Pooled faces come from ObjectPool<Face>::create.
    Face();
    // Texture coordinates (0, 0), (0, 1), (1, 1).
    Face(Vertex* a, Vertex* b, Vertex* c);
    // Texture coordinates (0, 0), (0, 1), (1, 1), (1, 0).
    Face(Vertex* a, Vertex* b, Vertex* c, Vertex* d);
    // One corner per vertex, zero texture coordinates.
    explicit Face(const Array<Vertex*>& vertices);
    // Material, the refinement mark, corners and holes; the normal is not
    // copied, so recompute it before reading it.
    Face(const Face& other);
    Face& operator=(const Face& other)
    {
        assign(other);
        return *this;
    }
    ~Face() override = default;

    // Clears the face and hands it back to the face pool.
    void recycle() override;
    // Corners, holes and material of another face; flags, normal, number and partner stay.
    void copyFrom(const Geometry& other) override;
    ElementType elementType() const override { return ElementType::Face; }

    // Material, the refinement mark, corners and holes of the other face;
    // normal, number and mirror partner stay. Safe when other is one of this
    // face's own holes.
    void assign(const Face& other);
    // Releases corners and holes; material and mirror partner become null.
    void clear();

    void addVertex(Vertex* vertex);
    void addVertexWithEdge(Vertex* vertex, Edge* edge);
    // Builds one pooled edge per corner (to the next corner), lists this face
    // on it, stores it in the corner and appends it to edges. The vertices'
    // own lists are not touched.
    void createEdges(Array<Edge*>& edges);

    // Queries (FaceQueries.cpp); the outer loop unless stated, -1 for none.
    int cornerIndexOfVertex(const Vertex* vertex) const;
    int cornerIndexOfEdge(const Edge* edge) const;
    // The n-th corner (counting from 1) whose edge is the edge.
    int nthCornerIndexOfEdge(const Edge* edge, int n) const;
    // The first hole with a corner holding the vertex or the edge.
    int holeIndexOfVertex(const Vertex* vertex) const;
    int holeIndexOfEdge(const Edge* edge) const;
    // The edge k corners after the given edge's corner, cyclically (negative
    // k counts back); the given edge itself when it is not in the loop.
    Edge* edgeAtOffset(Edge* edge, int k) const;
    // Same vertex and edge in every corner of the outer loop and of every
    // hole; texture coordinates are not compared.
    bool equals(const Face& other) const;
    // Average position of the outer loop's vertices; (0, 0, 0) without corners.
    Point3D centroid() const;

    // Collect outer loop first, then each hole. With all false an item
    // already in the list (also from before the call) is not added again.
    void collectVertices(Array<Vertex*>& vertices, bool all) const;
    void collectEdges(Array<Edge*>& edges, bool all) const;
    void collectCorners(Array<FaceCorner>& records, bool all) const;
    // The outer loop's vertices, without any check.
    void appendCornerVertices(Array<Vertex*>& vertices) const;

    // Edits (FaceEdits.cpp); an absent old vertex or edge changes nothing.
    // The first outer corner holding old gets new, and the edges on either
    // side of it swap old for new at their ends.
    void replaceVertex(const Vertex* oldVertex, Vertex* newVertex);
    // replaceVertex here and on every face reached through the changed edges
    // that still holds old: the whole fan around old.
    void replaceVertexInFan(const Vertex* oldVertex, Vertex* newVertex);
    // The first corner holding old in the outer loop and in each hole; edges untouched.
    void replaceCornerVertex(const Vertex* oldVertex, Vertex* newVertex);
    // The first corner whose edge is old, in the outer loop and in each hole.
    void replaceCornerEdge(const Edge* oldEdge, Edge* newEdge);
    // Reverses every loop: corners keep vertex and texture coordinates and
    // take the edge to their new successor; then the normal is recomputed.
    void reverse();
    // Turns the face's vertices about its centroid so that direction from
    // turns onto direction to; their normals become (0, 0, 0).
    void rotateAboutCentre(const Point3D& from, const Point3D& to);
    // Sets the changed bit on every corner vertex of every loop.
    void markVerticesChanged();

    // Normals and containment (FaceNormals.cpp).
    // Triangle: the cross product of its corners. Any other loop: the
    // polygon normal. A degenerate loop gets (0, 0, 0).
    void updateNormal();
    // Newell's area-weighted normal of the outer loop, unit length; exact
    // for planar loops, concave or not, and blind to collinear corners.
    Point3D polygonNormal() const;
    // The same normal for the loop point(0) .. point(n - 1), where point(i)
    // answers anything with x, y and z: level normals computed from arrays
    // agree to the bit with those computed through the corners.
    template <class PointAt> static Point3D newellNormal(int n, PointAt point);
    // Inside the outer loop and outside every hole, tested in the coordinate
    // plane most facing the normal (updated here). Half-open edges, so a
    // point level with a corner counts the corner once.
    bool containsPoint(const Point3D& point);

    // Triangulation (FaceTriangulate.cpp); computes only, draws nothing.
    // Records the tessellator's primitives: a marker (-1 fan, -2 strip,
    // -3 separate triangles) followed by the corner vertices' numbers.
    // Records nothing when the tessellator fails (a self-crossing outline)
    // or cannot take the outline (points not finite, or all on one line).
    void tessellateToIndices(Array<int>& recorded) const;
    // Appends three vertex numbers per triangle, from the callers' numbering
    // of the corner vertices; holes are cut out. When the tessellator yields
    // nothing the outer loop is fanned from its first corner.
    void triangulate(Array<int>& triangles) const;
    // triangulate with the face's own numbering (outer loop, then holes):
    // appends three corner vertices per triangle. Overwrites the number
    // fields of the corner vertices.
    void appendTriangleVertices(Array<Vertex*>& triangles) const;
    // Appends the triangles of a recording of tessellateToIndices: fans and
    // strips are unrolled keeping their winding; every entry that is not
    // negative, 0 included, is a vertex number.
    static void trianglesFromRecording(const Array<int>& recorded, Array<int>& triangles);
    // Numbers the outer loop's vertices 0 .. n - 1 and the holes' after them
    // (in their number fields), triangulates and sums the triangle areas.
    float area();

    // Drawing in OpenGL immediate mode (FaceDraw.cpp); a hidden face draws
    // nothing. Triangles and plain quads go straight to GL; other faces (and
    // quads under "Triangulate Quads") go through the face tessellator with
    // the callback set installed last.
    // The face normal once, then texture coordinates and positions.
    void drawFlat() const;
    // Texture coordinates, each corner vertex's own normal, positions.
    void drawSmooth() const;
    // Triangles and quads without holes blend each corner's normal from the
    // faces across its two edges; other faces draw as drawSmooth does.
    void drawSmoothBlended() const;
    // The outer loop as one polygon of bare positions; holes are ignored.
    void drawPositionsOnly() const;
    // In one picking colour: a triangle as a bare polygon, any other face as drawFlat.
    void drawInColor(const unsigned char* rgb) const;

    int number = 0;
    Array<FaceCorner> corners;
    Array<Face> holes;
    Vector3 normal;
    Material* material = nullptr;
    Face* mirrorPartner = nullptr;

private:
    void reset();
    void appendCorner(Vertex* vertex, Edge* edge, float u, float v);
    // Replaces corners and holes by copies of the other's.
    void copyLoopsFrom(const Face& other);
};

// The one tessellator that draws faces other than triangles and plain
// quads. The scene set-up creates it before the first draw; it lives until
// the process ends. It starts with the flat callbacks.
void createTessellator();
// The callbacks that the face tessellator sends each corner through: texture
// coordinates and position, or texture coordinates, vertex normal and position.
void useFlatTessellatorCallbacks();
void useSmoothTessellatorCallbacks();

// Per-axis minimum and maximum over the outer-loop vertices of the faces;
// nothing is written when the faces have no corners.
void boundsOfFaces(const Array<Face*>& faces, Point3D& minimum, Point3D& maximum);

// Newell's method: the sum over the loop's edges of their projected areas on
// the coordinate planes. Every corner counts, so a quad whose first three
// corners are collinear still gets its normal, and a concave loop keeps its
// orientation however sharp its reflex corners are. Positions are taken
// relative to the first corner to keep the products small.
template <class PointAt> Point3D Face::newellNormal(int n, PointAt point)
{
    if (n == 0)
        return Point3D(0, 0, 0);
    const auto& origin = point(0);
    const float ox = origin.x, oy = origin.y, oz = origin.z;
    float ax = origin.x - ox, ay = origin.y - oy, az = origin.z - oz;
    double nx = 0, ny = 0, nz = 0;
    for (int i = 0; i < n; ++i) {
        const auto& next = point(i + 1 < n ? i + 1 : 0);
        const float bx = next.x - ox, by = next.y - oy, bz = next.z - oz;
        nx += double(ay - by) * double(az + bz);
        ny += double(az - bz) * double(ax + bx);
        nz += double(ax - bx) * double(ay + by);
        ax = bx;
        ay = by;
        az = bz;
    }
    return Point3D(float(nx), float(ny), float(nz)).normalized();
}
