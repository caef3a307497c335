// Converting element lists into one another, islands, regions grown by
// angle, loop steps through quads and spreading vertex marks.
#include "core/InnerShape.h"

#include "core/Matrix4.h"
#include "core/VertexEdgeLists.h"

#include <cmath>

namespace {

// Appends each item not yet marked, in order, and marks it: one mark pass
// instead of a search of the list per item. Items already in out count as seen.
template <class T, class ForEachItem>
void appendDistinct(Array<T*>& out, ForEachItem forEachItem)
{
    // The marks are cleared before those of out are set, because an item may be in both and must
    // then end up marked. The items are walked twice, so forEachItem has to visit the same ones
    // each time. Whatever the items held in number is lost.
    forEachItem([](T* item) { item->number = 0; });
    for (T* item : out)
        item->number = 1;
    forEachItem([&out](T* item) {
        if (item->number == 1)
            return;
        item->number = 1;
        out.append(item);
    });
}

} // namespace

// Appends to out without emptying it, and visits hole corners as well as outer ones. Two quads
// sharing an edge give eight visits but six vertices, in the order they are first met.
void verticesOfFaces(const Array<Face*>& faces, Array<Vertex*>& out)
{
    appendDistinct(out, [&faces](auto visit) {
        for (const Face* face : faces) {
            for (const FaceCorner& corner : face->corners)
                visit(corner.vertex);
            for (const Face& hole : face->holes)
                for (const FaceCorner& corner : hole.corners)
                    visit(corner.vertex);
        }
    });
}

void verticesOfEdges(const Array<Edge*>& edges, Array<Vertex*>& out)
{
    appendDistinct(out, [&edges](auto visit) {
        for (const Edge* edge : edges) {
            visit(edge->vertex1);
            visit(edge->vertex2);
        }
    });
}

// Walks outer corners only, so an edge that lies on a hole alone is not collected, unlike the hole
// vertices in verticesOfFaces.
void edgesOfFaces(const Array<Face*>& faces, Array<Edge*>& out)
{
    appendDistinct(out, [&faces](auto visit) {
        for (const Face* face : faces)
            for (const FaceCorner& corner : face->corners)
                if (corner.edge)
                    visit(corner.edge);
    });
}

// On an edge with three or more faces the answer depends on the order of its face list; on an edge
// that has just this face it is null.
Face* otherFaceOfEdge(const Face* face, const Edge* edge)
{
    for (Face* candidate : edge->faces)
        if (candidate != face)
            return candidate;
    return nullptr;
}

// Faces belong together when a chain of shared outer edges joins them; touching at a single vertex
// leaves them in separate islands. Neighbours outside the given list do not carry the unreached
// mark, so the walk stops at them.
void splitFacesIntoIslands(const Array<Face*>& faces, Array<Array<Face*>>& out)
{
    const int unreached = takeFreshMarks(3);
    const int done = unreached + 1;
    const int queued = unreached + 2;
    for (Face* face : faces)
        face->number = unreached;
    for (Face* seed : faces) {
        if (seed->number != unreached)
            continue;
        Array<Face*> island;
        seed->number = queued;
        island.append(seed);
        // The island list is its own queue: walking it while it grows reaches
        // every face once.
        for (int i = 0; i < island.count; ++i) {
            Face* face = island[i];
            face->number = done;
            for (const FaceCorner& corner : face->corners) {
                if (!corner.edge)
                    continue;
                for (Face* neighbour : corner.edge->faces) {
                    if (neighbour->number != unreached)
                        continue;
                    // Marking on entry to the queue, not on leaving it, keeps a face reached from
                    // two neighbours from being appended twice.
                    neighbour->number = queued;
                    island.append(neighbour);
                }
            }
        }
        out.append(island);
    }
}

// Adds to out without clearing it, in mesh order, and tests outer corners only. Every vertex of
// the mesh has its number overwritten.
void InnerShape::facesOfVertices(const Array<Vertex*>& list, Array<Face*>& out)
{
    setVertexMarks(-1);
    for (Vertex* vertex : list)
        vertex->number = 1;
    for (Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == 1) {
                out.append(face);
                // One listed corner is enough; going on would append the face once for each listed
                // vertex it has.
                break;
            }
        }
    }
}

void InnerShape::edgesTouchingVertices(Array<Edge*>& out, const Array<Vertex*>& list)
{
    out.clear();
    setVertexMarks(0);
    for (Vertex* vertex : list)
        vertex->number = 1;
    for (Edge* edge : edges)
        if (edge->vertex1->number == 1 || edge->vertex2->number == 1)
            out.append(edge);
}

void InnerShape::borderEdgesOfFaces(Array<Edge*>& out, const Array<Face*>& list)
{
    out.clear();
    setFaceMarks(0);
    for (Face* face : list)
        face->number = 1;
    for (Edge* edge : edges) {
        int inside = 0;
        for (const Face* face : edge->faces)
            inside += face->number == 1 ? 1 : 0;
        // With two faces on the edge, one listed gives 1 < 2 and a border, both listed give 2 and
        // no border. An edge with a single face counts as border as soon as that face is listed.
        if (inside > 0 && (edge->faces.count == 1 || inside < edge->faces.count))
            out.append(edge);
    }
}

// Holes are left out, and the lists are emptied first so that a repeated call does not double
// them. They are a snapshot: later changes to the faces do not reach them.
void InnerShape::buildVertexFaceLists()
{
    for (Vertex* vertex : vertices) {
        vertex->faces.clear();
        vertex->faces.reserve(4);
    }
    for (Face* face : faces)
        for (const FaceCorner& corner : face->corners)
            corner.vertex->faces.append(face);
}

// Matches the ends in either order by scanning the whole edge list, so calling it once per element
// makes a pass quadratic.
Edge* InnerShape::findEdge(const Vertex* a, const Vertex* b) const
{
    for (Edge* edge : edges)
        if ((edge->vertex1 == a && edge->vertex2 == b) || (edge->vertex1 == b && edge->vertex2 == a))
            return edge;
    return nullptr;
}

bool InnerShape::hasEdgeWithoutFaces() const
{
    for (const Edge* edge : edges)
        if (edge->faces.count == 0)
            return true;
    return false;
}

// Faces already in out are kept and also serve as starting points. Each neighbour is measured
// against the seed's normal, not against the face it was reached from, so a region cannot creep
// round a curve: with a limit of 30 degrees and bends of 20, the first neighbour joins and the
// next, at 40, does not.
void InnerShape::growFaceRegionByAngle(Face* seed, float maxAngle, Array<Face*>& out)
{
    // Membership by mark rather than a search of out, which would make
    // large flat regions quadratic.
    const int inRegion = takeFreshMarks();
    for (Face* face : out)
        face->number = inRegion;
    if (seed->number != inRegion) {
        seed->number = inRegion;
        out.append(seed);
    }
    const Point3D seedNormal = seed->normal;
    for (int i = 0; i < out.count; ++i) {
        const Face* face = out[i];
        for (const FaceCorner& corner : face->corners) {
            if (!corner.edge)
                continue;
            for (Face* neighbour : corner.edge->faces) {
                if (neighbour == face || neighbour->number == inRegion)
                    continue;
                float angle = std::fabs(std::acos(seedNormal.dot(neighbour->normal))) * float(kDegreesPerRadian);
                // Rounding can lift the dot product of two equal unit normals just above 1, where
                // acos gives NaN; such a face counts as parallel.
                if (std::isnan(angle))
                    angle = 0;
                if (angle < maxAngle) {
                    neighbour->number = inRegion;
                    out.append(neighbour);
                }
            }
        }
    }
}

// Finds the edge that carries on from edge beyond vertex: it crosses one face to that face's other
// side at the vertex, steps over that side into the next face, and takes the side there that also
// meets the vertex.
Edge* InnerShape::oppositeEdgeAtVertex(Edge* edge, const Vertex* vertex) const
{
    for (const Face* face : edge->faces) {
        const int a = face->cornerIndexOfVertex(vertex);
        if (a < 0)
            continue;
        const int n = face->corners.count;
        Edge* across = face->corners[a].edge;
        // The two sides meeting at corner a are stored at a and at the corner before it; for a
        // quad with a = 0 the latter is (0 + 4 - 1) % 4 = 3.
        if (across == edge)
            across = face->corners[(a + n - 1) % n].edge;
        if (across == edge || !across)
            continue;
        const Face* next = otherFaceOfEdge(face, across);
        // A border here only rules out this face, so the edge's other faces are still tried; the
        // failures below end the search instead.
        if (!next)
            continue;
        if (next->corners.count > 4)
            return nullptr;
        const int b = next->cornerIndexOfVertex(vertex);
        if (b < 0)
            return nullptr;
        const int m = next->corners.count;
        if (next->corners[b].edge != across)
            return next->corners[b].edge;
        Edge* before = next->corners[(b + m - 1) % m].edge;
        return before != across ? before : nullptr;
    }
    return nullptr;
}

// At a vertex where four edges meet, the continuation is the one sharing no face with edge. The
// two edges beside it share a face with it, and so does edge itself as long as it has one.
// edgeLists must be indexed by the same vertex numbering as vertexIndex.
Edge* InnerShape::nextLoopEdge(const Array<Array<Edge*>>& edgeLists, const Edge* edge, int vertexIndex)
{
    const Array<Edge*>& around = edgeLists[vertexIndex];
    if (around.count != 4)
        return nullptr;
    for (Edge* candidate : around) {
        bool sharesFace = false;
        for (Face* face : candidate->faces)
            sharesFace = sharesFace || edge->faces.contains(face);
        if (!sharesFace)
            return candidate;
    }
    return nullptr;
}

// Carries the mark along edges to everything connected with the vertices that already have it. The
// result tells whether any further vertex received it.
bool InnerShape::spreadVertexMark(int mark)
{
    const VertexEdgeLists edgesAt(vertices, edges);
    Array<Vertex*> pending;
    for (Vertex* vertex : vertices)
        if (vertex->number == mark)
            pending.append(vertex);
    bool changed = false;
    while (pending.count > 0) {
        const Vertex* vertex = pending[--pending.count];
        const int slot = edgesAt.slotOf(vertex);
        for (int k = 0; k < edgesAt.countAt(slot); ++k) {
            Vertex* other = edgesAt.edgeAt(slot, k)->otherVertex(vertex);
            // A vertex without a slot is not in the mesh's vertex list and has no edge list to
            // walk. Skipping it here means that everything in pending has a valid slot.
            if (other->number == mark || edgesAt.slotOf(other) < 0)
                continue;
            other->number = mark;
            pending.append(other);
            changed = true;
        }
    }
    return changed;
}

void InnerShape::extendVerticesByMirror(Array<Vertex*>& list)
{
    // The count is fixed beforehand because the loop appends to the list it reads; otherwise
    // partners of partners would be visited too.
    const int original = list.count;
    for (int i = 0; i < original; ++i)
        if (Vertex* partner = list[i]->mirrorPartner)
            list.append(partner);
    Array<Vertex*> distinct(list.count);
    // With A and B as partners, the list A, B has grown to A, B, B, A and comes back as A, B. The
    // given vertices keep their order ahead of the added partners, and repeats in the input go as
    // well.
    appendDistinct(distinct, [&list](auto visit) {
        for (Vertex* vertex : list)
            visit(vertex);
    });
    list = std::move(distinct);
}

namespace {

// The vertex across the side of the loop that has from as one end and not
// avoid as the other; the last such side in corner order wins.
Vertex* neighbourAcross(const Face* face, const Vertex* from, const Vertex* avoid)
{
    Vertex* found = nullptr;
    const int n = face->corners.count;
    // Both directions along a side are tested, so the result does not depend on which way the loop
    // runs; a mirrored face may run the opposite way. For corners v0 to v3, from v1 and avoiding
    // v0, the side v0-v1 is passed over and v1-v2 gives v2.
    for (int i = 0; i < n; ++i) {
        Vertex* here = face->corners[i].vertex;
        Vertex* next = face->corners[(i + 1) % n].vertex;
        if (here == from && next != avoid)
            found = next;
        else if (next == from && here != avoid)
            found = here;
    }
    return found;
}

} // namespace

// Walks round both faces in step, pairing vertices as it goes. The ends of edge must already have
// partners, which show where to start on b and in which direction to go.
void InnerShape::pairFaceVertices(Face* a, Face* b, Edge* edge)
{
    if (!a || !b || a == b || a->corners.count != b->corners.count || !edge)
        return;
    noteMirrorPartners();
    Vertex* q = edge->vertex2;
    Vertex* r = edge->vertex1;
    Vertex* s = q->mirrorPartner;
    Vertex* t = r->mirrorPartner;
    // On a quad v0 to v3 with edge running from v0 to v1, the steps reach v3, v2, v1 and v0, so
    // the last two come back to the ends of the starting edge.
    for (int step = 0; step < a->corners.count; ++step) {
        if (!s || !t)
            return;
        Vertex* p = neighbourAcross(a, r, q);
        Vertex* mirrored = neighbourAcross(b, t, s);
        // Pairs made in earlier steps stay when the walk stops here.
        if (!p || !mirrored)
            return;
        p->mirrorPartner = mirrored;
        mirrored->mirrorPartner = p;
        // Each pair of variables moves one side on, the older end taking the newer one's value
        // before that is overwritten. The vertex just left becomes the one to avoid, which keeps
        // the walk from turning back.
        q = r;
        r = p;
        s = t;
        t = mirrored;
    }
}
