// One Catmull-Clark step: face, edge and vertex points as stencils of the
// level below, and the quads that join them.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "shapes/CreaseRules.h"

namespace {

using crease_rules::VertexRule;

constexpr int kShadingModeBits = 0x1f;

bool isSharpEdge(const Edge* edge)
{
    return edge->hasFlag(kCrease) || edge->hasFlag(kBorder);
}

// Classification has just set these bits from the borders and crease counts.
bool isSharpVertex(const Vertex* vertex)
{
    return vertex->hasFlag(kBorder) || vertex->hasFlag(kCrease);
}

// The vertex across one edge from another, and whether that edge is sharp.
struct Neighbour {
    int vertex; // the input vertex's number
    bool sharp;
};

// One corner of an input face, read once from the face, its vertex and its
// edge: later passes find everything they need here instead of following
// the pointers again.
struct CornerRef {
    int vertex; // the corner vertex's number
    int edge; // the number of the edge from this corner to the next
    bool edgeStartsHere; // the edge's first end is this corner's vertex
    bool edgeStartsNext; // the edge's first end is the next corner's vertex
};

// The working state of one step. Every per-element table is indexed by the
// element's number, which the step sets to its array position, and every
// stencil is reserved at its final size, so the step allocates nothing per
// element beyond the element itself and its own lists.
class Refinement {
public:
    Refinement(InnerShape& input, LevelRecord& record, bool inputIsPart)
        : in(input), level(record), inputIsPart(inputIsPart)
    {
    }

    InnerShape* run()
    {
        out = ObjectPool<InnerShape>::create();
        level.mesh = out;
        level.ownsMesh = true;
        if (inputIsPart)
            gatherOwnEdgeFaces();
        classify();
        gatherVertexNeighbourhoods();
        reserveOutput();
        createFacePoints();
        createEdgePoints();
        createVertexPoints();
        createChildEdges();
        createChildFaces();
        finish();
        return out;
    }

private:
    // A part of a larger mesh shares its edges with faces outside it, whose
    // numbers mean nothing here: the faces of each edge are gathered from
    // the part's own corners instead, in face order.
    void gatherOwnEdgeFaces()
    {
        for (int i = 0; i < in.edges.count; ++i)
            in.edges[i]->number = i;
        ownFaceStart.reserve(in.edges.count + 1);
        ownFaceStart.resize(in.edges.count + 1);
        for (int& start : ownFaceStart)
            start = 0;
        for (const Face* face : in.faces)
            for (const FaceCorner& corner : face->corners)
                ++ownFaceStart[corner.edge->number + 1];
        for (int i = 0; i < in.edges.count; ++i)
            ownFaceStart[i + 1] += ownFaceStart[i];
        ownFaces.reserve(ownFaceStart[in.edges.count]);
        ownFaces.resize(ownFaceStart[in.edges.count]);
        Array<int> filled(ownFaceStart);
        for (int f = 0; f < in.faces.count; ++f)
            for (const FaceCorner& corner : in.faces[f]->corners)
                ownFaces[filled[corner.edge->number]++] = f;
    }

    int faceCountOf(int edgeIndex) const
    {
        if (inputIsPart)
            return ownFaceStart[edgeIndex + 1] - ownFaceStart[edgeIndex];
        return in.edges[edgeIndex]->faces.count;
    }

    // Calls visit with the number of every face of the input edge, in the edge's face order.
    template <class Visit>
    void forEachFaceOf(int edgeIndex, Visit visit) const
    {
        if (inputIsPart) {
            for (int k = ownFaceStart[edgeIndex]; k < ownFaceStart[edgeIndex + 1]; ++k)
                visit(ownFaces[k]);
            return;
        }
        for (const Face* face : in.edges[edgeIndex]->faces)
            visit(face->number);
    }

    // Border and crease bits of the input, valences and the rule of every
    // vertex, in one pass over each element list.
    void classify()
    {
        const int vertexCount = in.vertices.count;
        for (int i = 0; i < vertexCount; ++i) {
            Vertex* vertex = in.vertices[i];
            vertex->clearFlag(kBorder);
            vertex->clearFlag(kCrease);
            vertex->number = i;
        }
        Array<int> creaseEdges(vertexCount);
        creaseEdges.resize(vertexCount);
        valence.reserve(vertexCount);
        valence.resize(vertexCount);
        sharpEdges.reserve(vertexCount);
        sharpEdges.resize(vertexCount);
        cornerUses.reserve(vertexCount);
        cornerUses.resize(vertexCount);
        for (int i = 0; i < in.edges.count; ++i) {
            Edge* edge = in.edges[i];
            edge->number = i;
            const bool border = faceCountOf(i) <= 1;
            edge->setFlag(kBorder, border);
            const int ends[2] = {edge->vertex1->number, edge->vertex2->number};
            for (int end : ends) {
                if (border)
                    in.vertices[end]->setFlag(kBorder);
                if (edge->hasFlag(kCrease))
                    ++creaseEdges[end];
                ++valence[end];
                if (isSharpEdge(edge))
                    ++sharpEdges[end];
            }
        }
        faceCornerStart.reserve(in.faces.count + 1);
        faceCornerStart.resize(in.faces.count + 1);
        cornerRefs.reserve(4 * in.faces.count);
        for (int i = 0; i < in.faces.count; ++i) {
            Face* face = in.faces[i];
            face->number = i;
            face->setFlag(kRefineMark);
            faceCornerStart[i] = cornerRefs.count;
            const int n = face->corners.count;
            for (int k = 0; k < n; ++k) {
                const FaceCorner& corner = face->corners[k];
                const Vertex* next = face->corners[k + 1 < n ? k + 1 : 0].vertex;
                const int vertex = corner.vertex->number;
                ++cornerUses[vertex];
                const Edge* edge = corner.edge;
                cornerRefs.append(
                    CornerRef { vertex, edge->number, edge->vertex1 == corner.vertex, edge->vertex1 == next });
            }
        }
        cornerTotal = cornerRefs.count;
        faceCornerStart[in.faces.count] = cornerTotal;
        rules.reserve(vertexCount);
        rules.resize(vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            Vertex* vertex = in.vertices[i];
            vertex->setFlag(kCrease, creaseEdges[i] > 1);
            const bool sharp = crease_rules::isSharpVertex(vertex->hasFlag(kBorder), creaseEdges[i]);
            rules[i] = crease_rules::vertexRule(valence[i], sharpEdges[i], sharp);
        }
    }

    // Per input vertex, its faces (one entry per corner, in face order) and
    // its edges (one entry per end, in edge order), so that each vertex
    // point's stencil is written whole and in one place.
    void gatherVertexNeighbourhoods()
    {
        const int vertexCount = in.vertices.count;
        faceStart.reserve(vertexCount + 1);
        faceStart.resize(vertexCount + 1);
        neighbourStart.reserve(vertexCount + 1);
        neighbourStart.resize(vertexCount + 1);
        for (int i = 0; i < vertexCount; ++i) {
            faceStart[i + 1] = faceStart[i] + cornerUses[i];
            neighbourStart[i + 1] = neighbourStart[i] + valence[i];
        }
        Array<int> filled(faceStart);
        vertexFaces.reserve(faceStart[vertexCount]);
        vertexFaces.resize(faceStart[vertexCount]);
        for (int f = 0; f < in.faces.count; ++f)
            for (int c = faceCornerStart[f]; c < faceCornerStart[f + 1]; ++c)
                vertexFaces[filled[cornerRefs[c].vertex]++] = f;
        filled = neighbourStart;
        neighbours.reserve(neighbourStart[vertexCount]);
        neighbours.resize(neighbourStart[vertexCount]);
        for (Edge* edge : in.edges) {
            const bool sharp = isSharpEdge(edge);
            neighbours[filled[edge->vertex1->number]++] = Neighbour{edge->vertex2->number, sharp};
            neighbours[filled[edge->vertex2->number]++] = Neighbour{edge->vertex1->number, sharp};
        }
    }

    void reserveOutput()
    {
        out->vertices.reserve(in.faces.count + in.edges.count + in.vertices.count);
        out->edges.reserve(2 * in.edges.count + cornerTotal);
        out->faces.reserve(cornerTotal);
    }

    // New elements are numbered by position as they are listed, which spares
    // a renumbering pass over the whole level. Each takes its own list
    // buffers right away, in list order: a level recycled in that order then
    // hands the buffers back in runs that the next level reads sequentially.
    Vertex* newPoint(int stencilSize)
    {
        Vertex* vertex = ObjectPool<Vertex>::create();
        vertex->stencil.reserve(stencilSize);
        vertex->index = out->vertices.count;
        out->vertices.append(vertex);
        return vertex;
    }

    Edge* newEdge(Vertex* from, Vertex* to)
    {
        Edge* edge = ObjectPool<Edge>::create(from, to);
        edge->faces.reserve(2);
        edge->index = out->edges.count;
        out->edges.append(edge);
        return edge;
    }

    // The output's vertices are the face points, then the edge points, then
    // the vertex points, each in the order of its input element.
    Vertex* facePoint(int face) const { return out->vertices[face]; }
    Vertex* edgePoint(int edge) const { return out->vertices[in.faces.count + edge]; }
    Vertex* vertexPoint(int vertex) const { return out->vertices[in.faces.count + in.edges.count + vertex]; }

    // Each point's position is summed as soon as its stencil is complete,
    // while the stencil is still in the cache; face points come first, so
    // edge and vertex points find theirs current.
    void evaluate(Vertex* point) { SubdivisionLevels::evaluateLevelVertex(out->vertices.items, point->index); }

    static void addTerm(Vertex* target, Vertex* source, float weight, unsigned int flags = 0)
    {
        StencilEntry entry;
        entry.source = source;
        entry.weight = weight;
        entry.flags = flags;
        target->stencil.append(entry);
    }

    void createFacePoints()
    {
        for (const Face* face : in.faces) {
            const int n = face->corners.count;
            Vertex* point = newPoint(n);
            const float weight = 1.0f / float(n);
            for (const FaceCorner& corner : face->corners)
                addTerm(point, corner.vertex, weight);
            evaluate(point);
        }
    }

    void createEdgePoints()
    {
        for (int i = 0; i < in.edges.count; ++i) {
            const Edge* edge = in.edges[i];
            const bool sharp =
                crease_rules::isSharpEdgeRule(isSharpEdge(edge), isSharpVertex(edge->vertex1), isSharpVertex(edge->vertex2));
            Vertex* point;
            if (sharp) {
                point = newPoint(2);
                addTerm(point, edge->vertex1, crease_rules::kMidpointWeight);
                addTerm(point, edge->vertex2, crease_rules::kMidpointWeight);
            } else {
                point = newPoint(2 + faceCountOf(i));
                addTerm(point, edge->vertex1, crease_rules::kSmoothEdgeWeight);
                addTerm(point, edge->vertex2, crease_rules::kSmoothEdgeWeight);
                forEachFaceOf(i, [&](int f) {
                    addTerm(point, facePoint(f), crease_rules::kSmoothEdgeWeight, kStencilExpandSource);
                });
            }
            evaluate(point);
        }
    }

    // The old position comes first; face terms follow in face order, then
    // neighbour terms in edge order.
    void createVertexPoints()
    {
        for (int i = 0; i < in.vertices.count; ++i) {
            Vertex* vertex = in.vertices[i];
            Vertex* point = nullptr;
            switch (rules[i]) {
            case VertexRule::Fixed:
                point = newPoint(1);
                addTerm(point, vertex, 1.0f);
                break;
            case VertexRule::Crease:
                point = newPoint(1 + sharpEdges[i]);
                addTerm(point, vertex, crease_rules::kCreaseSelfWeight, kStencilParent);
                for (int k = neighbourStart[i]; k < neighbourStart[i + 1]; ++k)
                    if (neighbours[k].sharp)
                        addTerm(point, in.vertices[neighbours[k].vertex], crease_rules::kCreaseNeighbourWeight);
                break;
            case VertexRule::Smooth: {
                point = newPoint(1 + valence[i] + cornerUses[i]);
                addTerm(point, vertex, crease_rules::smoothSelfWeight(valence[i]), kStencilParent);
                const float weight = crease_rules::smoothNeighbourWeight(valence[i]);
                for (int k = faceStart[i]; k < faceStart[i + 1]; ++k)
                    addTerm(point, facePoint(vertexFaces[k]), weight, kStencilExpandSource);
                for (int k = neighbourStart[i]; k < neighbourStart[i + 1]; ++k)
                    addTerm(point, in.vertices[neighbours[k].vertex], weight);
                break;
            }
            }
            evaluate(point);
            point->setFlag(kLevelMark);
            if (level.vertexMap.isValidIndex(vertex->key))
                level.vertexMap[vertex->key].second = point;
        }
    }

    // Child 2i runs from the first end's vertex point to the edge point,
    // child 2i + 1 from the edge point to the second end's vertex point.
    void createChildEdges()
    {
        for (int i = 0; i < in.edges.count; ++i) {
            Edge* edge = in.edges[i];
            Edge* first = newEdge(vertexPoint(edge->vertex1->number), edgePoint(i));
            Edge* second = newEdge(edgePoint(i), vertexPoint(edge->vertex2->number));
            for (Edge* child : {first, second}) {
                child->setFlag(kBorder, edge->hasFlag(kBorder));
                child->setFlag(kCrease, edge->hasFlag(kCrease));
            }
            if (level.edgeMap.isValidIndex(edge->key))
                level.edgeMap[edge->key].second = first;
        }
    }

    // The child of an input edge that touches the vertex point of its first
    // end when startsThere, of its second end otherwise.
    Edge* childAt(int edge, bool startsThere) const { return out->edges[2 * edge + (startsThere ? 0 : 1)]; }

    // Child l of a face lies around its corner l + 1: face point, edge point
    // of edge l, vertex point of corner l + 1, edge point of edge l + 1.
    void createChildFaces()
    {
        for (int f = 0; f < in.faces.count; ++f) {
            const Face* face = in.faces[f];
            const CornerRef* refs = cornerRefs.items + faceCornerStart[f];
            const int n = faceCornerStart[f + 1] - faceCornerStart[f];
            const int firstSpoke = out->edges.count;
            for (int k = 0; k < n; ++k)
                newEdge(facePoint(f), edgePoint(refs[k].edge));
            for (int l = 0; l < n; ++l) {
                const int next = l + 1 == n ? 0 : l + 1;
                const CornerRef& from = refs[l];
                const CornerRef& at = refs[next];
                Edge* quadEdges[4] = { out->edges[firstSpoke + l], childAt(from.edge, from.edgeStartsNext),
                    childAt(at.edge, at.edgeStartsHere), out->edges[firstSpoke + next] };
                Vertex* quadVertices[4]
                    = { facePoint(f), edgePoint(from.edge), vertexPoint(at.vertex), edgePoint(at.edge) };
                Face* quad = ObjectPool<Face>::create();
                quad->material = face->material;
                quad->corners.resize(4);
                for (int k = 0; k < 4; ++k) {
                    quad->corners[k].vertex = quadVertices[k];
                    quad->corners[k].edge = quadEdges[k];
                    quadEdges[k]->faces.append(quad);
                }
                quad->updateNormal();
                quad->index = out->faces.count;
                out->faces.append(quad);
                if (l == 0 && level.faceMap.isValidIndex(face->key))
                    level.faceMap[face->key].firstChild = quad;
            }
        }
    }

    void finish()
    {
        out->setDisplayFlag(kAllQuads, true);
        out->displayWord = (out->displayWord & ~kShadingModeBits) | (in.displayWord & kShadingModeBits);
        // Each quad took its normal as it was made, while its corners were at
        // hand; vertex normals need every face around them first.
        if (out->isSmoothShaded())
            out->updateVertexNormalsFromFaces();
    }

    InnerShape& in;
    LevelRecord& level;
    const bool inputIsPart;
    Array<int> ownFaceStart; // per edge, into ownFaces; only for a part
    Array<int> ownFaces;
    InnerShape* out = nullptr;
    int cornerTotal = 0;
    Array<int> valence;
    Array<int> sharpEdges;
    Array<int> cornerUses; // outer-loop corners at the vertex
    Array<int> faceCornerStart; // per face, into cornerRefs
    Array<CornerRef> cornerRefs;
    Array<VertexRule> rules;
    Array<int> faceStart; // per vertex, into vertexFaces
    Array<int> vertexFaces;
    Array<int> neighbourStart; // per vertex, into neighbours
    Array<Neighbour> neighbours;
};

} // namespace

InnerShape* SubdivisionLevels::refine(InnerShape& input, LevelRecord& record, bool inputIsPart)
{
    return Refinement(input, record, inputIsPart).run();
}
