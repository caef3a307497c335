// What the boolean's phases share: the points where an edge of one mesh
// crosses a face of the other, and the cut along the curves they make.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

#include <unordered_map>

class Edge;
class Face;
class InnerShape;
class Vertex;

struct BooleanCrossing {
    Vertex* vertex;
    // 0 when an edge of the first mesh made it, 1 for the second: the
    // vertex lies on that mesh's edges and inside a face of the other.
    int edgeSide;
    // The face of the other mesh the edge crossed, and its normal then.
    Face* hitFace;
    Point3D hitNormal;
    // The faces of the crossing edge (both meshes are closed: two).
    Face* edgeFaces[2];
};

struct BooleanCrossings {
    Array<BooleanCrossing> list;
    std::unordered_map<const Vertex*, int> indexOfVertex;
    // The crossings lying inside each face of the mesh as it was when they were found.
    std::unordered_map<const Face*, Array<int>> insideFace;

    // The crossing at the vertex, or -1.
    int find(const Vertex* vertex) const
    {
        const auto found = indexOfVertex.find(vertex);
        return found == indexOfVertex.end() ? -1 : found->second;
    }
};

// Cuts the faces of the mesh (side 0 the first, 1 the second) along the
// intersection curves through its crossings: curves from side to side split
// faces, curves closing inside a face become a piece filling a hole cut in
// it. Rebuilds edges. Appends the edges the cuts made to curveEdges.
void cutAlongCurves(InnerShape& mesh, int side, const BooleanCrossings& crossings, Array<Edge*>& curveEdges);
