// Turns an edge one step around the polygon its two faces make.
#include "core/InnerShape.h"
#include "core/TopologyEdit.h"

namespace {

bool isEdgeOf(const InnerShape& mesh, const Edge* edge)
{
    if (edge->index >= 0 && edge->index < mesh.edges.count && mesh.edges[edge->index] == edge)
        return true;
    return mesh.edges.contains(const_cast<Edge*>(edge));
}

// Two different faces without holes, each using the edge once on its outer
// loop and sharing no corner but the edge's ends: anything else has no
// single polygon for the edge to turn in, and a turn would leave a face on
// one vertex twice.
bool canTurn(const InnerShape& mesh, Edge* edge)
{
    if (!isEdgeOf(mesh, edge) || edge->faces.count != 2 || edge->faces[0] == edge->faces[1])
        return false;
    for (const Face* face : edge->faces)
        if (face->corners.count < 3 || face->holes.count > 0 || face->cornerIndexOfEdge(edge) < 0
            || face->nthCornerIndexOfEdge(edge, 2) >= 0)
            return false;
    const int inFirst = takeFreshMarks(2);
    const int inSecond = inFirst + 1;
    for (const FaceCorner& corner : edge->faces[0]->corners) {
        if (corner.vertex->number == inFirst)
            return false;
        corner.vertex->number = inFirst;
    }
    int shared = 0;
    for (const FaceCorner& corner : edge->faces[1]->corners) {
        if (corner.vertex->number == inSecond)
            return false;
        shared += corner.vertex->number == inFirst ? 1 : 0;
        corner.vertex->number = inSecond;
    }
    return shared == 2;
}

void replaceFace(Edge* edge, const Face* from, Face* to)
{
    const int at = edge->faces.indexOf(const_cast<Face*>(from));
    if (at >= 0)
        edge->faces[at] = to;
}

// The joined loop runs once around both faces without the edge: a's
// corners from the one after the edge's, then b's likewise. Corner records
// move whole, so each keeps its texture coordinates and the edge to the
// corner after it. The edge then joins loop[1] and loop[a]: a takes
// loop[1 .. a], b the rest from loop[a] round to loop[1].
void turnEdge(Edge* edge)
{
    Face* a = edge->faces[0];
    Face* b = edge->faces[1];
    const int ia = a->cornerIndexOfEdge(edge);
    // Faces running the same way along the edge: b is walked backwards,
    // which is walking its reversed loop forwards.
    if (b->corners[b->cornerIndexOfEdge(edge)].vertex == a->corners[ia].vertex)
        b->reverse();
    const int ib = b->cornerIndexOfEdge(edge);
    const int an = a->corners.count;
    const int bn = b->corners.count;

    Array<FaceCorner> loop(an + bn - 2);
    for (int k = 1; k < an; ++k)
        loop.append(a->corners[(ia + k) % an]);
    for (int k = 1; k < bn; ++k)
        loop.append(b->corners[(ib + k) % bn]);

    Array<FaceCorner> aLoop(an);
    for (int k = 1; k <= an; ++k)
        aLoop.append(loop[k]);
    aLoop[an - 1].edge = edge;
    Array<FaceCorner> bLoop(bn);
    for (int k = an; k < loop.count; ++k)
        bLoop.append(loop[k]);
    bLoop.append(loop[0]);
    bLoop.append(loop[1]);
    bLoop[bn - 1].edge = edge;

    edge->vertex1 = loop[1].vertex;
    edge->vertex2 = loop[an].vertex;
    // The side from loop[a - 1] came from b and now bounds a; the side from
    // loop[0] came from a and now bounds b.
    replaceFace(aLoop[an - 2].edge, b, a);
    replaceFace(bLoop[bn - 2].edge, a, b);
    a->corners = std::move(aLoop);
    b->corners = std::move(bLoop);
}

bool joinsPartnersOf(const Edge* mirror, const Edge* edge)
{
    const Vertex* first = edge->vertex1->mirrorPartner;
    const Vertex* second = edge->vertex2->mirrorPartner;
    return (mirror->vertex1 == first && mirror->vertex2 == second)
        || (mirror->vertex1 == second && mirror->vertex2 == first);
}

} // namespace

bool InnerShape::spinEdges(Edge* edge, bool withMirror)
{
    if (!edge || !canTurn(*this, edge)) {
        markChanged();
        return false;
    }
    TopologyEdit edit(*this);
    // An edge that is its own mirror has no partner to turn after it.
    Edge* mirror = isSymmetryOn() && withMirror ? mirrorEdgeOf(edge) : nullptr;
    if (mirror == edge)
        mirror = nullptr;
    const int sides = edge->faces[0]->corners.count + edge->faces[1]->corners.count;
    turnEdge(edge);
    if (mirror && edge->vertex1->mirrorPartner && edge->vertex2->mirrorPartner) {
        for (int turn = 0; turn < 20 * sides + 2 && canTurn(*this, mirror); ++turn) {
            turnEdge(mirror);
            if (joinsPartnersOf(mirror, edge))
                break;
        }
        edit.pairMirrors();
    }
    return true;
}
