// What one Catmull-Clark step reads of the level it refines, gathered into
// flat tables by element position: a level of mesh objects and a level of
// arrays both give these tables, and the step's rules (RefinementPoints)
// and both of its outputs read nothing else of the input but its edge faces.
#pragma once

#include "core/Array.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "shapes/CreaseRules.h"
#include "shapes/LevelArrays.h"
#include "shapes/RefinementStencils.h"

#include <algorithm>

class InnerShape;

namespace refinement {

// One corner of an input face, read once: later passes find everything
// they need here instead of reaching into the input again.
// Eight bytes: a level's corner table is among the step's largest, and it
// lives until the last quad is made. Edge numbers stay far below 2^30: that
// many edges alone would outgrow any memory.
struct CornerRef {
    int vertex; // the corner vertex's position
    unsigned edge : 30; // the position of the edge from this corner to the next
    unsigned edgeStartsHere : 1; // the edge's first end is this corner's vertex
    unsigned edgeStartsNext : 1; // the edge's first end is the next corner's vertex
};

// What later passes need of an input edge.
struct EdgeRef {
    int vertex1;
    int vertex2;
    bool border;
    bool crease;
};

// What addEdge found a vertex to be, once per vertex and mark.
enum class VertexMark { Border, Crease };

class Input {
public:
    // --- Gathering, in this order: vertices, edges, faces, then finish.
    // Tables for the counts, every count zero.
    void beginVertices(int count);
    void beginEdges(int count);
    // Records edge i at both its ends; marked(vertex, mark) runs the first
    // time an end is found a border vertex, and the time it is found
    // between two crease edges.
    template <class Marked> void addEdge(int i, const EdgeRef& ref, Marked marked);
    // cornerCapacity: the corners of all faces together.
    void beginFaces(int count, int cornerCapacity);
    void beginFace(int f) { faceCornerStart[f] = cornerRefs.count; }
    void addCorner(const CornerRef& corner)
    {
        ++cornerUses[corner.vertex];
        cornerRefs.append(corner);
    }
    // The rule of every vertex, and its faces and neighbours in order.
    void finish();

    // Frees what only the new points needed.
    void releasePointTables();

    int faceCountOf(int edge) const;
    // Calls visit with the position of every face of the edge, in face
    // order: an edit may leave an edge's own list in any order (building
    // the edges again from the faces puts it in face order), and the terms
    // of the edge's point are summed in the order visited.
    template <class Visit> void forEachFaceOf(int edge, Visit visit) const;

    // The level below as the rows read it (see RefinementStencils.h).
    int edgeEnd(int edge, int k) const { return k == 0 ? edgeRefs[edge].vertex1 : edgeRefs[edge].vertex2; }
    bool isSharpEdge(int edge) const { return edgeRefs[edge].crease || edgeRefs[edge].border; }
    bool isSharpVertex(int vertex) const { return sharpVertices[vertex]; }
    VertexNeighbourhood neighbourhoodOf(int vertex) const
    {
        const int firstNeighbour = neighbourStart[vertex];
        const int firstFace = faceStart[vertex];
        return VertexNeighbourhood { rules[vertex], valence[vertex], neighbours.items + firstNeighbour,
            neighbourStart[vertex + 1] - firstNeighbour, vertexFaces.items + firstFace, faceStart[vertex + 1] - firstFace };
    }

    int vertexCount = 0;
    int edgeCount = 0;
    int faceCount = 0;
    int cornerTotal = 0;
    // The input's positions, read in place or from ownPositions.
    const LevelPoint* positions = nullptr;
    Array<LevelPoint> ownPositions;

    // Where the faces of an edge come from: a level of arrays; the
    // gathered lists below; or the objects' own lists.
    const LevelArrays* arrays = nullptr;
    bool ownEdgeFaces = false;
    Array<int> ownFaceStart; // per edge, into ownFaces
    Array<int> ownFaces;
    const Array<Edge*>* edgeObjects = nullptr;

    Array<EdgeRef> edgeRefs;
    Array<int> faceCornerStart; // per face, into cornerRefs
    Array<CornerRef> cornerRefs;
    Array<int> valence;
    Array<int> sharpEdges;
    Array<int> cornerUses; // outer-loop corners at the vertex
    Array<crease_rules::VertexRule> rules;
    Array<bool> sharpVertices;
    Array<int> faceStart; // per vertex, into vertexFaces
    Array<int> vertexFaces; // one entry per corner, in face order
    Array<int> neighbourStart; // per vertex, into neighbours
    Array<Neighbour> neighbours; // one entry per edge end, in edge order

private:
    void gatherVertexNeighbourhoods();

    Array<int> creaseEdges;
    Array<bool> borderVertices;
};

// Gathers a level of mesh objects: a whole level 0 or a part of one
// (inputIsPart), or a level of objects above 0. Numbers its elements by
// position and sets, as refinement's input bits, the border and crease
// flags of its vertices, the border flag of its edges and the refinement
// mark of its faces. With checkInput, answers false at the first element
// that would lead outside the lists (see isFitToRefine).
bool gatherFromMesh(InnerShape& mesh, bool inputIsPart, bool checkInput, Input& input);

// Gathers a level of arrays, setting its vertices' border and crease
// flags and its edges' border flags by its own faces.
void gatherFromArrays(LevelArrays& level, Input& input);

template <class Marked> void Input::addEdge(int i, const EdgeRef& ref, Marked marked)
{
    edgeRefs[i] = ref;
    for (int end : { ref.vertex1, ref.vertex2 }) {
        if (ref.border && !borderVertices[end]) {
            borderVertices[end] = true;
            marked(end, VertexMark::Border);
        }
        if (ref.crease && ++creaseEdges[end] == 2)
            marked(end, VertexMark::Crease);
        ++valence[end];
        if (ref.crease || ref.border)
            ++sharpEdges[end];
    }
}

inline int Input::faceCountOf(int edge) const
{
    if (arrays)
        return arrays->edgeFaceCount(edge);
    if (ownEdgeFaces)
        return ownFaceStart[edge + 1] - ownFaceStart[edge];
    return (*edgeObjects)[edge]->faces.count;
}

template <class Visit> void Input::forEachFaceOf(int edge, Visit visit) const
{
    if (arrays) {
        arrays->forEachFaceOf(edge, visit);
    } else if (ownEdgeFaces) {
        for (int k = ownFaceStart[edge]; k < ownFaceStart[edge + 1]; ++k)
            visit(ownFaces[k]);
    } else {
        const InlineList<Face*>& faces = (*edgeObjects)[edge]->faces;
        if (faces.count == 2) {
            const int a = faces[0]->number;
            const int b = faces[1]->number;
            visit(std::min(a, b));
            visit(std::max(a, b));
        } else if (faces.count > 2) {
            Array<int> numbers(faces.count);
            for (const Face* face : faces)
                numbers.append(face->number);
            std::sort(numbers.begin(), numbers.end());
            for (int f : numbers)
                visit(f);
        } else {
            for (const Face* face : faces)
                visit(face->number);
        }
    }
}

} // namespace refinement
