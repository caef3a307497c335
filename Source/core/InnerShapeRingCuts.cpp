// Cuts faces across edge rings: once across each face, in several sections
// along a ring, between listed vertices, and along a strip of faces.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"

namespace {

// Every cut of a command runs with symmetry off: the commands list the
// mirror elements themselves, so the mirror pairs are rebuilt once at the
// end rather than after each cut.
class SymmetryPause {
public:
    // wasOn is read before the body switches symmetry off, so nested or repeated use restores the
    // setting it found.
    explicit SymmetryPause(InnerShape& mesh)
        : mesh(mesh)
        , wasOn(mesh.isSymmetryOn())
    {
        mesh.setSymmetryOn(false);
    }
    ~SymmetryPause()
    {
        // The setting comes back before the pairs are refreshed, and the destructor does this on
        // every way out of the scope.
        mesh.setSymmetryOn(wasOn);
        mesh.refreshMirrorPairs();
    }
    // A copy would restore the setting a second time from its own destructor.
    SymmetryPause(const SymmetryPause&) = delete;
    SymmetryPause& operator=(const SymmetryPause&) = delete;

private:
    InnerShape& mesh;
    const bool wasOn;
};

// Vertices a command appends to the mesh, known by their place in the
// vertex array (nothing is removed while the command runs).
class NewVertices {
public:
    // Everything from the current count onward counts as new, so this must be constructed before
    // the first vertex is made.
    explicit NewVertices(InnerShape& mesh)
        : mesh(mesh)
        , first(mesh.vertices.count)
    {
    }

    Vertex* make(const Point3D& at)
    {
        Vertex* vertex = ObjectPool<Vertex>::create(at);
        // The index has to equal the array position, because holds looks the vertex up by it.
        vertex->index = mesh.vertices.count;
        mesh.vertices.append(vertex);
        return vertex;
    }

    bool holds(const Vertex* vertex) const
    {
        // The index alone is not enough: a vertex of another mesh can carry one in range, so the
        // pointer is compared as well.
        return vertex->index >= first && vertex->index < mesh.vertices.count && mesh.vertices[vertex->index] == vertex;
    }

private:
    InnerShape& mesh;
    const int first;
};

// Callers take a null result to mean that no cut was made. face may be null when the caller could
// not tell which face holds both vertices.
Face* cutBetween(InnerShape& mesh, Vertex* a, Vertex* b, Face* face, DroppedElements* dropped)
{
    Array<Vertex*> path(2);
    path.append(a);
    path.append(b);
    return mesh.splitFacesAtVertices(path, face, dropped);
}

// Whether a side of the face (outer loop or a hole) runs between a and b.
bool joinedBySide(const Face& face, const Vertex* a, const Vertex* b)
{
    auto inLoop = [a, b](const Face& loop) {
        const int n = loop.corners.count;
        // The modulo closes the loop from the last corner to the first, and both directions count
        // as the same side.
        for (int i = 0; i < n; ++i) {
            const Vertex* here = loop.corners[i].vertex;
            const Vertex* next = loop.corners[(i + 1) % n].vertex;
            if ((here == a && next == b) || (here == b && next == a))
                return true;
        }
        return false;
    };
    if (inLoop(face))
        return true;
    for (const Face& hole : face.holes)
        if (inLoop(hole))
            return true;
    return false;
}

bool isSelectable(const Face* face)
{
    return !face->hasFlag(kHidden) && !face->hasFlag(kLocked);
}

bool touchesSelectedFace(const Face* face)
{
    // Looks only across the outer loop, and relies on each of its corners having an edge.
    for (const FaceCorner& corner : face->corners)
        for (const Face* neighbour : corner.edge->faces)
            if (neighbour != face && neighbour->isSelected())
                return true;
    return false;
}

// After a cut across faces: along the chains of new edges, one face of each
// (the one already next to the selection, else the first) is selected.
void selectAlongNewEdges(InnerShape& mesh, const NewVertices& made)
{
    // Old selection is cleared first, so that only faces chosen during this pass attract the next
    // choice.
    for (Face* face : mesh.faces)
        face->clearFlag(kSelected);
    Array<Edge*> across;
    // An edge with both ends new crosses a face; the halves of a split side keep one old end.
    for (Edge* edge : mesh.edges)
        if (made.holds(edge->vertex1) && made.holds(edge->vertex2))
            across.append(edge);
    // Chain order puts neighbouring cuts one after the other, which lets touchesSelectedFace keep
    // the selection on one side of the chain.
    orderEdgesIntoChains(across);
    for (const Edge* edge : across) {
        Face* chosen = nullptr;
        for (int k = 0; k < edge->faces.count && k < 2 && !chosen; ++k) {
            Face* face = edge->faces[k];
            if (face->isSelected() || touchesSelectedFace(face))
                chosen = face;
        }
        if (!chosen && edge->faces.count > 0)
            chosen = edge->faces[0];
        // A hidden or locked choice is skipped without trying the face on the other side.
        if (chosen && isSelectable(chosen))
            chosen->setFlag(kSelected);
    }
}

// The listed faces of the mesh, each once, in list order.
Array<Face*> ownFacesOnce(InnerShape& mesh, const Array<Face*>& list)
{
    // Two marks are taken: member for a face of this mesh, member + 1 for one already listed.
    // Faces of other meshes keep the 0 set next and are left out.
    const int member = takeFreshMarks(2);
    for (Face* face : list)
        face->number = 0;
    for (Face* face : mesh.faces)
        face->number = member;
    Array<Face*> own;
    for (Face* face : list)
        if (face->number == member) {
            face->number = member + 1;
            own.append(face);
        }
    return own;
}

// Pairs the new vertices of one face across it without crossing: from the
// end of the first run of new corners onward on one side, and from the
// start of the next run backward on the other.
void cutPairsAcross(InnerShape& mesh, Face* face, const NewVertices& made, DroppedElements* dropped)
{
    // A copy of the loop as it was before any cut, so positions hold while the face loses corners
    // to new pieces.
    Array<Vertex*> loop;
    face->appendCornerVertices(loop);
    const int n = loop.count;
    // Wraps negative positions too, since % keeps the sign in C++ and x - step can fall below 0.
    auto isNew = [&](int i) { return made.holds(loop[((i % n) + n) % n]); };
    // x is the last corner of a run of new ones. It stays -1 when no corner is new or all are.
    int x = -1;
    for (int i = 0; i < n && x < 0; ++i)
        if (isNew(i) && !isNew(i + 1))
            x = i;
    if (x < 0)
        return;
    int y = -1;
    // The search starts at x + 2 because x + 1 is known to be old. y may pass n; it is wrapped
    // wherever it is used.
    for (int k = 2; k <= n && y < 0; ++k)
        if (isNew(x + k) && !isNew(x + k - 1))
            y = x + k;
    if (y < 0)
        return;
    // Each pair lies in the face or in the piece the last cut made; looking
    // there first spares a search of the whole face list per cut.
    Face* piece = nullptr;
    // With A, p1, p2, B, C, q1, q2, D the new corners are 1, 2, 5 and 6, so x = 2 and y = 5. The
    // cuts join q1 to p2, then q2 to p1, and stop at the old corner A.
    for (int step = 0; step < n && isNew(x - step) && isNew(y + step); ++step) {
        Vertex* a = loop[((y + step) % n + n) % n];
        Vertex* b = loop[((x - step) % n + n) % n];
        Face* holder = nullptr;
        for (Face* candidate : { face, piece })
            if (!holder && candidate && candidate->cornerIndexOfVertex(a) >= 0
                && candidate->cornerIndexOfVertex(b) >= 0)
                holder = candidate;
        if (Face* cut = cutBetween(mesh, a, b, holder, dropped))
            piece = cut;
    }
}

} // namespace

void InnerShape::splitFacesAcross(const Array<Face*>& list, Array<VertexSlide>* slides, Array<Face*>* made)
{
    TopologyEdit edit(*this);
    edit.leaveNormals();
    const Array<Face*> work = ownFacesOnce(*this, list);
    setEdgeMarks(0);
    // Counts how often the listed faces use each edge, so above 1 means a side shared within the
    // list. Needs every corner to have an edge.
    for (const Face* face : work)
        for (const FaceCorner& corner : face->corners)
            ++corner.edge->number;
    Array<Edge*> toCut;
    // The key marks edges already taken, leaving number free to keep the use counts the face loop
    // still reads.
    const int taken = takeFreshMarks();
    auto take = [&toCut, taken](Edge* edge) {
        if (edge->key != taken) {
            edge->key = taken;
            toCut.append(edge);
        }
    };
    for (Edge* edge : edges)
        if (edge->number > 1)
            take(edge);
    for (const Face* face : work) {
        const int k = face->corners.count;
        int shared = 0;
        int at = -1;
        for (int i = 0; i < k; ++i)
            if (face->corners[i].edge->number > 1) {
                ++shared;
                at = i;
            }
        // A face without shared sides gets two sides of its own, 0 and 2 in a quad. With one
        // shared side, the side half way round is added: in a quad with at = 3, that is (3 + 2) %
        // 4 = 1.
        if (shared == 0) {
            take(face->corners[0].edge);
            take(face->corners[k / 2].edge);
        } else if (shared == 1) {
            take(face->corners[(at + k / 2) % k].edge);
        }
    }

    // Edges to cut get 0, all others -2. Each edge still at 0 then starts with sign 1 and passes
    // signs on through propagateRingSigns, so an edge that received one does not start again.
    setEdgeMarks(-2);
    for (Edge* edge : toCut)
        edge->number = 0;
    for (Edge* edge : toCut)
        if (edge->number == 0) {
            edge->number = 1;
            propagateRingSigns(edge);
        }
    // Taken before any split, while the edges still run between their old ends. A positive sign
    // points from vertex1 to vertex2, zero or a negative one the other way.
    Array<Point3D> directions;
    for (const Edge* edge : toCut)
        directions.append(
            edge->number <= 0 ? edge->vertex1->minus(*edge->vertex2) : edge->vertex2->minus(*edge->vertex1));

    NewVertices fresh(*this);
    Array<Vertex*> middles;
    {
        SymmetryPause pause(*this);
        for (Edge* edge : toCut) {
            Vertex* middle = fresh.make(edge->vertex1->plus(*edge->vertex2).scaled(0.5f));
            // One middle per edge in toCut order, so that middles[i] belongs to directions[i].
            middles.append(middle);
            Array<Vertex*> one;
            one.append(middle);
            splitEdgeAtVertices(edge, one);
        }
        for (Face* face : work) {
            Vertex* ends[2] = { nullptr, nullptr };
            // Takes the first two different new corners; a face with more than two is still cut
            // once.
            for (const FaceCorner& corner : face->corners)
                if (fresh.holds(corner.vertex) && corner.vertex != ends[0] && !ends[1])
                    (ends[0] ? ends[1] : ends[0]) = corner.vertex;
            if (!ends[1])
                continue;
            Array<Vertex*> path(2);
            path.append(ends[0]);
            path.append(ends[1]);
            Face* piece = splitFacesAtVertices(path, face);
            if (piece && made)
                made->append(piece);
        }
        // Edges are rebuilt inside the block so that they exist when the pause ends and refreshes
        // the mirror pairs.
        buildEdgesFromFaces();
    }
    if (slides && directions.count == middles.count)
        for (int i = 0; i < middles.count; ++i)
            slides->append(VertexSlide { middles[i], directions[i] });
    // Reads the faces of each edge, so it has to come after the rebuild.
    selectAlongNewEdges(*this, fresh);
}

void InnerShape::splitEdgeRing(const Array<Edge*>& list, Array<Edge*>* made, int sections, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    // s is the number of new vertices per edge, at least 1, giving s + 1 parts.
    const int s = sections < 1 ? 1 : sections;
    Array<Edge*> ring = list;
    // Mirror edges must be added here, before SymmetryPause switches symmetry off.
    if (isSymmetryOn())
        addMirrorEdges(ring);
    setEdgeMarks(0);
    for (Edge* edge : ring)
        edge->number = 1;
    // Only a face with exactly two marked sides is cut across. This is settled before splitting,
    // while each side is still one edge.
    Array<Face*> toCut;
    for (Face* face : faces) {
        int marked = 0;
        for (const FaceCorner& corner : face->corners)
            marked += corner.edge && corner.edge->number == 1 ? 1 : 0;
        if (marked == 2)
            toCut.append(face);
    }
    // Gathered from the mesh's own array: this leaves out foreign edges and repeats, and the
    // splits below can change edges without disturbing the loop.
    Array<Edge*> marked;
    for (Edge* edge : edges)
        if (edge->number == 1)
            marked.append(edge);

    NewVertices fresh(*this);
    {
        SymmetryPause pause(*this);
        for (Edge* edge : marked) {
            Array<Vertex*> run;
            for (int k = 0; k < s; ++k) {
                // The run goes from vertex2 towards vertex1. With s = 2, the first point is 1/3
                // vertex1 plus 2/3 vertex2, and the second is the reverse.
                const Point3D at = edge->vertex1->scaled(float(k + 1) / float(s + 1))
                                       .plus(edge->vertex2->scaled(float(s - k) / float(s + 1)));
                run.append(fresh.make(at));
            }
            splitEdgeAtVertices(edge, run);
        }
        // Stamped after the sides are split and before the faces are cut, so the edges without the
        // stamp at the end are those that came with the cuts, not the halves of split sides.
        const int remembered = takeFreshMarks();
        for (Edge* edge : edges)
            edge->key = remembered;
        for (Face* face : toCut)
            if (face->corners.count > 4)
                cutPairsAcross(*this, face, fresh, dropped);
        buildEdgesFromFaces(dropped);
        if (made)
            for (Edge* edge : edges)
                if (edge->key != remembered)
                    made->append(edge);
    }
}

void InnerShape::cutFacesBetweenVertices(const Array<Vertex*>& list, DroppedElements* dropped)
{
    TopologyEdit edit(*this);
    Array<Vertex*> chosen = list;
    // As the pause turns symmetry off, the mirrored vertices have to be added before it.
    if (isSymmetryOn())
        extendVerticesByMirror(chosen);
    {
        SymmetryPause pause(*this);
        // Cuts between existing vertices add none, so the indices stay valid
        // while the cuts overwrite the vertices' marks.
        renumberElements();
        // Kept by index rather than as a mark on the vertex, so it outlasts the cuts.
        Array<bool> listed;
        listed.resize(vertices.count);
        for (int i = 0; i < listed.count; ++i)
            listed[i] = false;
        for (const Vertex* vertex : chosen)
            if (vertex->index < vertices.count && vertices[vertex->index] == vertex)
                listed[vertex->index] = true;
        // A copy, since cuts add to the mesh's faces; it also serves as a queue that grows while
        // it is read.
        Array<Face*> work = faces;
        for (int f = 0; f < work.count; ++f) {
            Face* face = work[f];
            Array<Vertex*> corners;
            face->collectVertices(corners, false);
            Array<Vertex*> ends;
            for (Vertex* vertex : corners)
                if (listed[vertex->index])
                    ends.append(vertex);
            Face* piece = nullptr;
            // Stops at the first pair that yields a cut, because ends describes the face before
            // that cut.
            for (int i = 0; i < ends.count && !piece; ++i)
                for (int j = i + 1; j < ends.count && !piece; ++j)
                    if (!joinedBySide(*face, ends[i], ends[j]))
                        piece = cutBetween(*this, ends[i], ends[j], face, dropped);
            // Both parts are queued again, as either may hold another pair. A quad with all four
            // corners listed is cut once from corner 0 to 2; in the two triangles every pair is
            // joined by a side, so nothing more happens.
            if (piece) {
                work.append(piece);
                work.append(face);
            }
        }
        buildEdgesFromFaces(dropped);
    }
}

void InnerShape::splitLoopThroughFaces(const Array<Face*>& list, Array<Edge*>* made, DroppedElements* dropped)
{
    const int mark = takeFreshMarks();
    markChanged();
    const Array<Face*> strip = ownFacesOnce(*this, list);
    // ownFacesOnce leaves its own marks in number, so they are reset before the strip is marked.
    setFaceMarks(0);
    for (Face* face : strip)
        face->number = mark;
    for (int i = 0; i < edges.count; ++i)
        edges[i]->key = i;
    Array<Edge*> ring;
    for (Edge* edge : edges) {
        edge->number = 0;
        // The ring consists of edges with exactly two faces, both in the strip.
        if (edge->faces.count == 2 && edge->faces[0]->number == mark && edge->faces[1]->number == mark) {
            edge->number = mark;
            ring.append(edge);
        }
    }
    // number turns from strip mark into a count of ring sides, which is possible only once the
    // ring has been collected.
    for (Face* face : strip)
        face->number = 0;
    for (Face* face : strip)
        for (const FaceCorner& corner : face->corners)
            face->number += corner.edge && corner.edge->number == mark ? 1 : 0;
    for (Face* face : strip) {
        const int k = face->corners.count;
        // One ring side means an end of the strip, which needs a second side for the cut to cross
        // it. Triangles get none.
        if (face->number != 1 || k <= 3)
            continue;
        int c = 0;
        // The count of 1 guarantees a marked side, so the search ends.
        while (face->corners[c].edge->number != mark)
            ++c;
        // In a quad with the ring side at c = 3 the opposite is (2 + 3) % 4 = 1. It may already be
        // marked by another end face, in which case it is not added twice.
        Edge* opposite = face->corners[(k / 2 + c) % k].edge;
        if (opposite->number != mark) {
            opposite->number = mark;
            ring.append(opposite);
        }
    }
    splitEdgeRing(ring, made, 1, dropped);
}
