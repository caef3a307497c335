// The compact copy of an octree that the nearest-hit query walks: the nodes
// in one array with each node's children side by side, each node holding
// its children's boxes axis by axis so that all eight are tested at once,
// and the fans of triangles of each node's faces copied next to those of
// its neighbours, so that a ray touches few cache lines and no element
// through a pointer until it takes a hit.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Face;
class Octree;
class Vertex;

struct OctreeLayout {
    struct Node {
        // By axis, then child; lanes past the child count are unused.
        float childMinimum[3][8];
        float childMaximum[3][8];
        int firstChild;
        int childCount;
        int firstTriangle;
        int triangleCount;
    };
    struct Triangle {
        float corners[3][3];
        Face* face;
    };
    // The vertices of a triangle's corners, whose normals a hit interpolates:
    // kept apart, since only the hit taken reads them.
    struct TriangleVertices {
        const Vertex* vertices[3];
    };

    // A node waiting on the query's stack, with where the ray enters it.
    struct Pending {
        int index;
        float entry;
    };

    explicit OctreeLayout(const Octree& root);

    Array<Node> nodes;
    Array<Triangle> triangles;
    Array<TriangleVertices> triangleVertices;
    Point3D rootMinimum;
    Point3D rootMaximum;
    // The largest coordinate magnitude of the root box, which holds every other box.
    float magnitude = 0;
    // The query's stack, as deep as a walk down the deepest path can need.
    Array<Pending> pending;

private:
    // Where a face's fan of triangles goes in the triangle array.
    struct Placement {
        const Face* face;
        int firstTriangle;
    };
    // Places the fans of the node's faces from placed on, and with
    // wholeSubtree those of every node below it.
    void placeFaces(const Octree& node, bool wholeSubtree, Array<Placement>& placements, int& placed);
    void copyTriangles(Array<Placement>& placements, int count);
};
