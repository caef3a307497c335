// The spatial index over mesh faces that keeps ray queries affordable on
// large meshes. A tree is built once from the current geometry, queried, and
// destroyed; it holds pointers to the faces, so the meshes must outlive it,
// and it is never updated after a mesh changes.
#pragma once

#include "core/Array.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/Geometry.h"
#include "core/OctreeElements.h"
#include "core/Point3D.h"

#include <memory>

class InnerShape;
class TriangleBvh;

// A corner of an octree node's box: the bare coordinates, without the element
// header a Point3D carries, as a large tree holds hundreds of thousands.
struct BoxCorner {
    float x = 0;
    float y = 0;
    float z = 0;

    BoxCorner() = default;
    BoxCorner(float px, float py, float pz)
        : x(px)
        , y(py)
        , z(pz)
    {
    }
    // Not explicit, so that a point can be assigned to a corner.
    BoxCorner(const Point3D& p)
        : BoxCorner(p.x, p.y, p.z)
    {
    }
    void setCoordinates(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
    }
    Point3D point() const { return Point3D(x, y, z); }
};

class Octree {
public:
    // The depth a tree is built with: at most ten levels below the root.
    static constexpr int kDefaultDepth = 10;
    // A node splits once it holds more elements than this, while its depth allows.
    static constexpr int kLeafCapacity = 10;

    // Empty, with the given split budget and both box corners at the origin.
    explicit Octree(int depth);
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;
    // Destroys the children; the elements belong to their meshes.
    ~Octree();

    // --- Building (Octree.cpp). Requires a fresh root. Faces with a
    // coordinate that is not a finite number are left out: no ray can hit
    // them and they would poison the boxes. Afterwards every box is the tight
    // box of what its subtree holds, and no child is empty.
    void build(const InnerShape& mesh);
    void buildFromShapes(const Array<InnerShape*>& meshes);

    // Passes the element down to the child that holds it best, or keeps it
    // here and splits when over capacity. The element's points must be finite.
    void insert(Geometry* element);
    // Only a node without children and with depth 1 or more splits into eight
    // octants and hands its elements down again.
    void split();
    // Removes every child whose subtree holds no element.
    void prune();
    // Fits the box to this node's elements and children's boxes; with grow
    // the box only widens to include them.
    void fitBox(bool grow);
    // fitBox(false) bottom-up over the whole subtree.
    void fitBoxes();

    Point3D& centre(Point3D& out) const;
    // Elements of this node and all its descendants.
    int countElements() const;

    // The componentwise bounds of the element's points (a vertex's position,
    // an edge's two ends, a face's outer loop); an element kind without
    // points leaves them as they were.
    static void elementBounds(const Geometry* element, Point3D& minimum, Point3D& maximum);
    // The centre of the element's bounds; the origin for a kind without points.
    static Point3D& elementCentre(Point3D& out, const Geometry* element);
    // Every point of the element within the box, bounds included; false for
    // a kind without points.
    bool containsElement(const Geometry* element) const;
    // At least one point of the element within the box, bounds included.
    bool touchesElement(const Geometry* element) const;

    // --- Ray queries (OctreeQueries.cpp, OctreeNearestHit.cpp). The box
    // tests are widened by a hair so that rounding never loses a hit on a
    // box border.

    // Whether the ray from the edge's first vertex towards its second meets
    // the box; an origin inside the box always does.
    bool rayHitsBox(const Edge& edge) const;
    // The nearest face the ray from the edge's first vertex along direction
    // (a unit vector) meets in front of the origin, closer than best. A
    // negative best starts at the edge's length. A hit writes the face, the
    // point, the vertex normals (as they were when the index was made)
    // interpolated at the hit, not normalised, and its distance to best, and
    // answers true; a miss changes nothing but best.
    // Answered by a triangle hierarchy over the tree's faces that build
    // makes (or the first query, for a tree built by hand) and that any
    // later change through this node's operations discards.
    bool intersectEdge(
        const Edge& edge, const Point3D& direction, Face*& face, Point3D& point, Point3D& normal, float& best) const;
    // Appends every node holding elements whose box the edge's ray meets;
    // the subtree of a box the ray misses is not visited.
    void collectNodesHitByRay(const Edge& edge, Array<Octree*>& nodes);
    // Appends this node's own faces; children are not visited.
    void appendFaceElements(Array<Face*>& faces) const;

    // In this order, with inBlock after them, a node takes 80 bytes.
    OctreeElements elements;
    Array<Octree*> children;
    BoxCorner boxMinimum;
    BoxCorner boxMaximum;
    int depth;

private:
    class OnePassBuild;
    struct NodeBlocks;
    // The bounds of an element on its way down, worked out once.
    struct ElementBox {
        float minimum[3];
        float maximum[3];
        bool hasPoints;
    };

    void buildFromMeshes(const Array<const InnerShape*>& meshes);
    // Deletes a node made on its own; one in a block is only destroyed.
    static void destroy(Octree* node);
    void discardRayIndex();
    void addBoundsOf(const InnerShape& mesh, bool& started);
    // The box of the octant a split gives the child of that index.
    void octantBox(int octant, BoxCorner& minimum, BoxCorner& maximum) const;
    void insertWithBox(Geometry* element, const ElementBox& box);
    // The index of the child that holds the element best; visitPoints(visit)
    // calls visit(x, y, z) on each of the element's points.
    template <class VisitPoints> int childTakingElement(const ElementBox& box, VisitPoints visitPoints) const;

    bool inBlock = false;
    mutable std::unique_ptr<TriangleBvh> rayIndex;
    // The nodes building makes lie in blocks the root holds, and their
    // elements in one array beside them, rather than a heap block each.
    std::unique_ptr<NodeBlocks> nodeBlocks;
};
