// One Catmull-Clark step into arrays: the face, edge and vertex points
// with their rows, then the quads and edges between them, in the order the
// layout in LevelArrays.h sets.
#include "shapes/LevelArrays.h"
#include "shapes/LevelArraysAccess.h"

#include "shapes/RefinementPoints.h"

#include <algorithm>

namespace {

using refinement::CornerRef;
using refinement::EdgeRef;

class ArraysRefinement {
public:
    ArraysRefinement(refinement::Input& input, LevelArrays& out)
        : in(input)
        , out(out)
        , edgePoints(input.faceCount)
        , vertexPoints(input.faceCount + input.edgeCount)
    {
    }

    // baseOf(f): the base face whose run holds input face f.
    template <class BaseOf> void run(BaseOf baseOf)
    {
        out.reservePoints(vertexPoints + in.vertexCount);
        refinement::writePoints(in, LevelArraysAccess::rows(out), LevelArraysAccess::positions(out).data());
        setVertexFlags();
        in.releasePointTables();
        out.reserveNormalsAndTopology(2 * in.edgeCount + in.cornerTotal, in.cornerTotal);
        createChildEdges();
        in.edgeRefs.clear();
        createChildFaces(baseOf);
        out.finishEdgeFaces();
        out.renewNormals(true);
    }

private:
    void setVertexFlags()
    {
        uint8_t* flags = LevelArraysAccess::vertexFlags(out).data();
        std::fill_n(flags, vertexPoints, uint8_t(0));
        for (int i = 0; i < in.vertexCount; ++i)
            flags[vertexPoints + i] = refinement::vertexPointHasParentTerm(in.rules[i])
                ? uint8_t(LevelArrays::kVertexPoint | LevelArrays::kVertexParent)
                : uint8_t(LevelArrays::kVertexPoint);
    }

    void setEdge(int edge, int from, int to, uint8_t flags)
    {
        LevelArraysAccess::edgeVertices(out)[2 * size_t(edge)] = from;
        LevelArraysAccess::edgeVertices(out)[2 * size_t(edge) + 1] = to;
        LevelArraysAccess::edgeFlags(out)[edge] = flags;
    }

    // Child 2i runs from the first end's vertex point to the edge point,
    // child 2i + 1 from the edge point to the second end's vertex point.
    void createChildEdges()
    {
        for (int i = 0; i < in.edgeCount; ++i) {
            const EdgeRef& edge = in.edgeRefs[i];
            const uint8_t flags
                = uint8_t((edge.border ? LevelArrays::kEdgeBorder : 0) | (edge.crease ? LevelArrays::kEdgeCrease : 0));
            setEdge(2 * i, vertexPoints + edge.vertex1, edgePoints + i, flags);
            setEdge(2 * i + 1, edgePoints + i, vertexPoints + edge.vertex2, flags);
        }
    }

    // The child of an input edge that touches the vertex point of its first
    // end when startsThere, of its second end otherwise.
    static int childAt(int edge, bool startsThere) { return 2 * edge + (startsThere ? 0 : 1); }

    // Each face's spokes (face point to edge point, in corner order), then
    // its quads: child l lies around corner l + 1. Spoke k lies between
    // children k - 1 and k, which add it in that order (spoke 0 is child
    // 0's first edge and child n - 1's last), so its faces are written
    // whole; only the halves of input edges gather theirs face by face.
    template <class BaseOf> void createChildFaces(BaseOf baseOf)
    {
        int spoke = 2 * in.edgeCount;
        int quad = 0;
        for (int f = 0; f < in.faceCount; ++f) {
            const CornerRef* refs = in.cornerRefs.items + in.faceCornerStart[f];
            const int n = in.faceCornerStart[f + 1] - in.faceCornerStart[f];
            const int firstSpoke = spoke;
            const int firstQuad = quad;
            for (int k = 0; k < n; ++k) {
                setEdge(spoke, f, edgePoints + refs[k].edge, 0);
                int* faces = LevelArraysAccess::edgeFaces(out).data() + 2 * size_t(spoke++);
                faces[0] = firstQuad + (k == 0 ? 0 : k - 1);
                faces[1] = firstQuad + (k == 0 ? n - 1 : k);
            }
            const int base = baseOf(f);
            for (int l = 0; l < n; ++l, ++quad) {
                const int next = l + 1 == n ? 0 : l + 1;
                const CornerRef& from = refs[l];
                const CornerRef& at = refs[next];
                int* corners = LevelArraysAccess::faceVertices(out).data() + 4 * size_t(quad);
                corners[0] = f;
                corners[1] = edgePoints + from.edge;
                corners[2] = vertexPoints + at.vertex;
                corners[3] = edgePoints + at.edge;
                int* edges = LevelArraysAccess::faceEdges(out).data() + 4 * size_t(quad);
                edges[0] = firstSpoke + l;
                edges[1] = childAt(from.edge, from.edgeStartsNext);
                edges[2] = childAt(at.edge, at.edgeStartsHere);
                edges[3] = firstSpoke + next;
                out.addEdgeFace(edges[1], quad);
                out.addEdgeFace(edges[2], quad);
                LevelArraysAccess::faceBase(out)[quad] = base;
            }
        }
    }

    refinement::Input& in;
    LevelArrays& out;
    const int edgePoints; // the first edge point's slot
    const int vertexPoints; // the first vertex point's slot
};

} // namespace

bool LevelArrays::refineFrom(InnerShape& base)
{
    return refineFromMesh(base, false);
}

bool LevelArrays::refinePartFrom(InnerShape& part)
{
    return refineFromMesh(part, true);
}

bool LevelArrays::refineFromMesh(InnerShape& mesh, bool inputIsPart)
{
    reset();
    refinement::Input input;
    if (!refinement::gatherFromMesh(mesh, inputIsPart, true, input)) {
        reservePoints(0);
        reserveNormalsAndTopology(0, 0);
        reserveMaps(0, 0, 0);
        return false;
    }
    reserveMaps(input.faceCount, input.edgeCount, input.vertexCount);
    for (int f = 0; f < input.faceCount; ++f) {
        faceFirstChild[f] = input.faceCornerStart[f];
        faceCornerCount[f] = input.faceCornerStart[f + 1] - input.faceCornerStart[f];
    }
    for (int e = 0; e < input.edgeCount; ++e)
        edgeFirstChild[e] = 2 * e;
    for (int v = 0; v < input.vertexCount; ++v)
        vertexCounterpart[v] = input.faceCount + input.edgeCount + v;
    ArraysRefinement(input, *this).run([](int f) { return f; });
    return true;
}

void LevelArrays::refineFrom(LevelArrays& below)
{
    reset();
    refinement::Input input;
    refinement::gatherFromArrays(below, input);
    reserveMaps(below.baseFaceCount, below.baseEdgeCount, below.baseVertexCount);
    for (int f = 0; f < baseFaceCount; ++f) {
        faceFirstChild[f] = 4 * below.faceFirstChild[f];
        faceCornerCount[f] = below.faceCornerCount[f];
    }
    for (int e = 0; e < baseEdgeCount; ++e)
        edgeFirstChild[e] = 2 * below.edgeFirstChild[e];
    for (int v = 0; v < baseVertexCount; ++v)
        vertexCounterpart[v] = below.faceCount + below.edgeCount + below.vertexCounterpart[v];
    const int* belowBase = below.faceBase.data();
    ArraysRefinement(input, *this).run([belowBase](int f) { return belowBase[f]; });
}
