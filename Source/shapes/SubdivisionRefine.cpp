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
        reserveOutput();
        createFacePoints();
        createEdgePoints();
        createVertexPoints();
        addFaceTerms();
        addNeighbourTermsAndChildEdges();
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

    // Border and crease bits of the input, valences and the rule of every vertex.
    void classify()
    {
        const int vertexCount = in.vertices.count;
        for (Vertex* vertex : in.vertices) {
            vertex->clearFlag(kBorder);
            vertex->clearFlag(kCrease);
            vertex->number = 0;
        }
        for (int i = 0; i < in.edges.count; ++i) {
            Edge* edge = in.edges[i];
            if (faceCountOf(i) > 1) {
                edge->clearFlag(kBorder);
                continue;
            }
            edge->setFlag(kBorder);
            edge->vertex1->setFlag(kBorder);
            edge->vertex2->setFlag(kBorder);
        }
        for (Edge* edge : in.edges) {
            if (edge->hasFlag(kCrease)) {
                ++edge->vertex1->number;
                ++edge->vertex2->number;
            }
        }
        rules.reserve(vertexCount);
        rules.resize(vertexCount);
        for (int i = 0; i < vertexCount; ++i) {
            Vertex* vertex = in.vertices[i];
            const int creaseEdges = vertex->number;
            vertex->setFlag(kCrease, creaseEdges > 1);
            // Provisional: the valence and sharp-edge counts below may fix it.
            rules[i] = crease_rules::isSharpVertex(vertex->hasFlag(kBorder), creaseEdges) ? VertexRule::Crease
                                                                                          : VertexRule::Smooth;
            vertex->number = i;
        }
        valence.reserve(vertexCount);
        valence.resize(vertexCount);
        sharpEdges.reserve(vertexCount);
        sharpEdges.resize(vertexCount);
        cornerUses.reserve(vertexCount);
        cornerUses.resize(vertexCount);
        for (int i = 0; i < in.edges.count; ++i) {
            Edge* edge = in.edges[i];
            edge->number = i;
            const int ends[2] = {edge->vertex1->number, edge->vertex2->number};
            for (int end : ends) {
                ++valence[end];
                if (isSharpEdge(edge))
                    ++sharpEdges[end];
            }
        }
        cornerTotal = 0;
        for (int i = 0; i < in.faces.count; ++i) {
            Face* face = in.faces[i];
            face->number = i;
            face->setFlag(kRefineMark);
            cornerTotal += face->corners.count;
            for (const FaceCorner& corner : face->corners)
                ++cornerUses[corner.vertex->number];
        }
        for (int i = 0; i < vertexCount; ++i)
            rules[i] = crease_rules::vertexRule(valence[i], sharpEdges[i], rules[i] == VertexRule::Crease);
    }

    void reserveOutput()
    {
        out->vertices.reserve(in.faces.count + in.edges.count + in.vertices.count);
        out->edges.reserve(2 * in.edges.count + cornerTotal);
        out->faces.reserve(cornerTotal);
        facePoints.reserve(in.faces.count);
        edgePoints.reserve(in.edges.count);
        vertexPoints.reserve(in.vertices.count);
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
            facePoints.append(point);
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
                    addTerm(point, facePoints[f], crease_rules::kSmoothEdgeWeight, kStencilExpandSource);
                });
            }
            edgePoints.append(point);
        }
    }

    // The old position comes first; face and neighbour terms follow in the
    // order the faces and edges are walked.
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
                break;
            case VertexRule::Smooth:
                point = newPoint(1 + valence[i] + cornerUses[i]);
                addTerm(point, vertex, crease_rules::smoothSelfWeight(valence[i]), kStencilParent);
                break;
            }
            point->setFlag(kLevelMark);
            vertexPoints.append(point);
            if (level.vertexMap.isValidIndex(vertex->key))
                level.vertexMap[vertex->key].second = point;
        }
    }

    void addFaceTerms()
    {
        for (int f = 0; f < in.faces.count; ++f) {
            for (const FaceCorner& corner : in.faces[f]->corners) {
                const int v = corner.vertex->number;
                if (rules[v] == VertexRule::Smooth)
                    addTerm(vertexPoints[v], facePoints[f], crease_rules::smoothNeighbourWeight(valence[v]),
                            kStencilExpandSource);
            }
        }
    }

    void addNeighbourTerm(const Edge* edge, const Vertex* end, Vertex* neighbour)
    {
        const int v = end->number;
        if (rules[v] == VertexRule::Smooth)
            addTerm(vertexPoints[v], neighbour, crease_rules::smoothNeighbourWeight(valence[v]));
        else if (rules[v] == VertexRule::Crease && isSharpEdge(edge))
            addTerm(vertexPoints[v], neighbour, crease_rules::kCreaseNeighbourWeight);
    }

    // Child 2i runs from the first end's vertex point to the edge point,
    // child 2i + 1 from the edge point to the second end's vertex point.
    void addNeighbourTermsAndChildEdges()
    {
        for (int i = 0; i < in.edges.count; ++i) {
            Edge* edge = in.edges[i];
            addNeighbourTerm(edge, edge->vertex1, edge->vertex2);
            addNeighbourTerm(edge, edge->vertex2, edge->vertex1);
            Edge* first = newEdge(vertexPoints[edge->vertex1->number], edgePoints[i]);
            Edge* second = newEdge(edgePoints[i], vertexPoints[edge->vertex2->number]);
            for (Edge* child : {first, second}) {
                child->setFlag(kBorder, edge->hasFlag(kBorder));
                child->setFlag(kCrease, edge->hasFlag(kCrease));
            }
            if (level.edgeMap.isValidIndex(edge->key))
                level.edgeMap[edge->key].second = first;
        }
    }

    // The child of edge that touches the vertex point of vertex.
    Edge* childAt(const Edge* edge, const Vertex* vertex) const
    {
        const int first = 2 * edge->number;
        return out->edges[edge->vertex1 == vertex ? first : first + 1];
    }

    // Child l of a face lies around its corner l + 1: face point, edge point
    // of edge l, vertex point of corner l + 1, edge point of edge l + 1.
    void createChildFaces()
    {
        for (int f = 0; f < in.faces.count; ++f) {
            const Face* face = in.faces[f];
            const int n = face->corners.count;
            const int firstSpoke = out->edges.count;
            for (const FaceCorner& corner : face->corners)
                newEdge(facePoints[f], edgePoints[corner.edge->number]);
            for (int l = 0; l < n; ++l) {
                const int next = l + 1 == n ? 0 : l + 1;
                const FaceCorner& from = face->corners[l];
                const FaceCorner& at = face->corners[next];
                Edge* quadEdges[4] = {out->edges[firstSpoke + l], childAt(from.edge, at.vertex), childAt(at.edge, at.vertex),
                                      out->edges[firstSpoke + next]};
                Vertex* quadVertices[4] = {facePoints[f], edgePoints[from.edge->number], vertexPoints[at.vertex->number],
                                           edgePoints[at.edge->number]};
                Face* quad = ObjectPool<Face>::create();
                quad->material = face->material;
                quad->corners.resize(4);
                for (int k = 0; k < 4; ++k) {
                    quad->corners[k].vertex = quadVertices[k];
                    quad->corners[k].edge = quadEdges[k];
                    quadEdges[k]->faces.append(quad);
                }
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
        SubdivisionLevels::reevaluatePositions(*out);
        out->updateNormals(true, false, -1);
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
    Array<VertexRule> rules;
    Array<Vertex*> facePoints;
    Array<Vertex*> edgePoints;
    Array<Vertex*> vertexPoints;
};

} // namespace

InnerShape* SubdivisionLevels::refine(InnerShape& input, LevelRecord& record, bool inputIsPart)
{
    return Refinement(input, record, inputIsPart).run();
}
