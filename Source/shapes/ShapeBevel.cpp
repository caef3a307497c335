// Bevels edges: each edge becomes a strip face and each of its ends a ring
// of new vertices, all at the old positions until the bevel manipulator
// drags them apart. A vertex bevel's mirror pairs are handed to the levels.
#include "core/ManipulationSink.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"

#include <cmath>
#include <initializer_list>

namespace {

// Opens the new faces for a moment, so that their normals, texture
// coordinates and mirror pairs are computed on faces of non-zero size.
constexpr float kOpening = 0.01f;

// Below this length the sum of a corner's two unit sides means the sides
// run on in one line (within a few thousandths of a degree).
constexpr float kStraight = 1e-4f;

constexpr int kListed = 1;
constexpr int kUnlisted = -1;

// The corner loop (outer or hole) of the face holding the edge, with the
// corner whose edge it is; null when the face does not use the edge.
Array<FaceCorner>* loopWithEdge(Face* face, const Edge* edge, int& corner)
{
    corner = face->cornerIndexOfEdge(edge);
    if (corner >= 0)
        return &face->corners;
    const int hole = face->holeIndexOfEdge(edge);
    if (hole < 0)
        return nullptr;
    corner = face->holes[hole].cornerIndexOfEdge(edge);
    return &face->holes[hole].corners;
}

// The same for a corner vertex; hole is -1 for the outer loop.
Array<FaceCorner>* loopWithVertex(Face* face, const Vertex* vertex, int& corner, int& hole)
{
    hole = -1;
    corner = face->cornerIndexOfVertex(vertex);
    if (corner >= 0)
        return &face->corners;
    hole = face->holeIndexOfVertex(vertex);
    if (hole < 0)
        return nullptr;
    corner = face->holes[hole].cornerIndexOfVertex(vertex);
    return &face->holes[hole].corners;
}

// The corner of the face (outer loop or hole) at the bevelled vertex
// numbered number or one of its copies; null for none.
const FaceCorner* cornerNumbered(const Face* face, int number)
{
    for (const FaceCorner& corner : face->corners)
        if (corner.vertex->number == number)
            return &corner;
    for (const Face& hole : face->holes)
        for (const FaceCorner& corner : hole.corners)
            if (corner.vertex->number == number)
                return &corner;
    return nullptr;
}

// A new face of the corners' vertices with their texture coordinates, in
// the material of the face it comes from.
Face* faceOfCorners(const Array<FaceCorner>& corners, const Face* from)
{
    Array<Vertex*> vertices(corners.count);
    for (const FaceCorner& corner : corners)
        vertices.append(corner.vertex);
    Face* face = ObjectPool<Face>::create(vertices);
    for (int i = 0; i < corners.count; ++i) {
        face->corners[i].u = corners[i].u;
        face->corners[i].v = corners[i].v;
        face->corners[i].w = corners[i].w;
    }
    face->material = from->material;
    return face;
}

// The end of the edge that stands for the bevelled vertex numbered number:
// the vertex itself or one of its copies. Null for none.
Vertex* endNumbered(const Edge* edge, int number)
{
    if (!edge)
        return nullptr;
    if (edge->vertex1->number == number)
        return edge->vertex1;
    if (edge->vertex2->number == number)
        return edge->vertex2;
    return nullptr;
}

// Where the corner vertex between two bevelled edges moves: into the face
// along the corner's bisector, at the speed that keeps it the amount away
// from both sides' lines; across a straight corner, square to it in the face.
Point3D cornerDirection(const Array<FaceCorner>& loop, int corner, const Point3D& normal, bool inHole)
{
    const int n = loop.count;
    const Point3D here = *loop[corner].vertex;
    const Point3D a = Point3D(*loop[(corner + 1) % n].vertex).minus(here).normalized();
    const Point3D b = Point3D(*loop[(corner + n - 1) % n].vertex).minus(here).normalized();
    const Point3D sum = a.plus(b);
    Point3D direction;
    float factor = 1;
    if (sum.length() < kStraight) {
        // Both the sum and the turning of a straight corner are rounding
        // noise; the side of the perpendicular comes from the face's normal.
        direction = b.cross(normal).normalized();
    } else {
        direction = sum.normalized();
        const float cosine = a.dot(b);
        if (!(std::fabs(cosine) > 0.95f && std::fabs(cosine) < 1.05f))
            factor = 1 / std::sin(std::acos(cosine) / 2);
        if (a.cross(b).dot(normal) < 0)
            direction = direction.scaled(-1);
    }
    return direction.scaled(inHole ? -factor : factor);
}

class EdgeBevel {
public:
    explicit EdgeBevel(Shape& shape)
        : mesh(shape)
    {
    }

    // The listed edges of the mesh (with their mirror edges when symmetry
    // is on), each once, in mesh order; false when one cannot be bevelled.
    bool gather(const Array<Edge*>& list);
    bool isEmpty() const { return listed.isEmpty(); }
    void build(DroppedElements* dropped);
    void registerMoves(ManipulationSink& context) const;
    // The faces whose corners the opening repairs: those around the new
    // vertices, none when they are every face, as nothing unchanged is left
    // to continue the mapping of and every corner keeps the texture
    // coordinates of the corner it was made from.
    Array<Face*> facesToRepair() const { return aroundNew.count < mesh.faces.count ? aroundNew : Array<Face*>(); }
    // The old faces among those: their new vertices slide along their own
    // sides or across their own plane, so their former mapping still holds
    // where too few corners stay shared with unchanged faces.
    Array<Face*> oldFacesToRepair() const { return aroundNew.count < mesh.faces.count ? oldAroundNew : Array<Face*>(); }
    const Array<Vertex*>& newVertices() const { return made; }

private:
    bool isListed(const Edge* edge) const { return edge->number == kListed; }
    // One of the old vertices, not one made for it.
    bool isBevelled(const Vertex* vertex) const;
    Vertex* copyOf(Vertex* vertex, const Point3D& direction);
    void collectBevelledVertices();
    void copyOntoUnlistedEdges();
    void replaceListedSides();
    void ringAround(int b);
    void splitCorner(Face* face, Vertex* vertex);
    // The vertex seated, or null when the face does not hold the vertex.
    Vertex* seatCornerVertex(Face* face, Vertex* vertex);
    FaceCorner cornerAt(Vertex* vertex, const Face* face) const;
    void addStrips();
    void removeOldElements(DroppedElements* dropped);
    void collectFacesAroundNewVertices();

    Shape& mesh;
    Array<Edge*> listed;
    // Ends of listed edges, in mesh order; each one's number is its position
    // here, and every vertex made for it carries the same number.
    Array<Vertex*> bevelled;
    // The edges at each bevelled vertex, in edge-array order.
    Array<Array<Edge*>> edgesAt;
    Array<Vertex*> made;
    Array<Point3D> directions;
    // Two per listed edge, in the order of its faces, with the face each
    // stands in.
    Array<Edge*> replacements;
    Array<Face*> replacedIn;
    Array<Face*> newFaces;
    Array<Face*> aroundNew;
    Array<Face*> oldAroundNew;
};

bool EdgeBevel::gather(const Array<Edge*>& list)
{
    Array<Edge*> work(list);
    if (mesh.isSymmetryOn())
        mesh.addMirrorEdges(work);
    mesh.setEdgeMarks(kUnlisted);
    for (Edge* edge : work)
        edge->number = kListed;
    const int noted = takeFreshMarks();
    for (Edge* edge : mesh.edges) {
        if (isListed(edge))
            listed.append(edge);
        if (edge->faces.count > 2) {
            edge->vertex1->number = noted;
            edge->vertex2->number = noted;
        }
    }
    for (const Edge* edge : listed) {
        if (edge->vertex1->number == noted || edge->vertex2->number == noted)
            return false;
        if (edge->faces.count != 2 || edge->faces[0] == edge->faces[1])
            return false;
    }
    return true;
}

void EdgeBevel::build(DroppedElements* dropped)
{
    collectBevelledVertices();
    copyOntoUnlistedEdges();
    replaceListedSides();
    for (int b = 0; b < bevelled.count; ++b)
        ringAround(b);
    addStrips();
    removeOldElements(dropped);
    // Merges the sides that the strips, caps and split corners share, and
    // the two sides of any slit.
    mesh.buildEdgesFromFaces(dropped);
    collectFacesAroundNewVertices();
    mesh.unifyNormals(newFaces);
}

Vertex* EdgeBevel::copyOf(Vertex* vertex, const Point3D& direction)
{
    Vertex* copy = ObjectPool<Vertex>::create(*vertex);
    copy->number = vertex->number;
    mesh.addVertex(copy);
    made.append(copy);
    directions.append(direction);
    return copy;
}

void EdgeBevel::collectBevelledVertices()
{
    mesh.setVertexMarks(kUnlisted);
    const int end = takeFreshMarks();
    for (const Edge* edge : listed) {
        edge->vertex1->number = end;
        edge->vertex2->number = end;
    }
    for (Vertex* vertex : mesh.vertices) {
        if (vertex->number == end) {
            vertex->number = bevelled.count;
            bevelled.append(vertex);
        }
    }
    edgesAt.resize(bevelled.count);
    for (Edge* edge : mesh.edges) {
        if (edge->vertex1->number >= 0)
            edgesAt[edge->vertex1->number].append(edge);
        if (edge->vertex2->number >= 0 && edge->vertex2 != edge->vertex1)
            edgesAt[edge->vertex2->number].append(edge);
    }
}

// Every unbevelled edge at a bevelled vertex gets a copy of it as its end,
// which slides along the edge at 1 per unit of amount.
void EdgeBevel::copyOntoUnlistedEdges()
{
    for (int b = 0; b < bevelled.count; ++b) {
        Vertex* vertex = bevelled[b];
        for (Edge* edge : edgesAt[b]) {
            if (isListed(edge))
                continue;
            const Point3D along = Point3D(*edge->otherVertex(vertex)).minus(*vertex).normalized();
            edge->replaceVertex(vertex, copyOf(vertex, along));
        }
    }
}

// In each face of a listed edge, a new side takes the edge's place, running
// between the vertices that now stand for its ends there: the copies on the
// face's neighbouring sides, or the old vertex where that side is bevelled too.
void EdgeBevel::replaceListedSides()
{
    for (Edge* edge : listed) {
        for (Face* face : edge->faces) {
            int w = -1;
            Array<FaceCorner>* loop = loopWithEdge(face, edge, w);
            if (!loop)
                continue;
            const int n = loop->count;
            FaceCorner& corner = (*loop)[w];
            FaceCorner& previous = (*loop)[(w + n - 1) % n];
            FaceCorner& next = (*loop)[(w + 1) % n];
            if (Vertex* seat = endNumbered(previous.edge, corner.vertex->number))
                corner.vertex = seat;
            if (Vertex* seat = endNumbered(next.edge, next.vertex->number))
                next.vertex = seat;
            Edge* side = ObjectPool<Edge>::create(corner.vertex, next.vertex);
            corner.edge = side;
            mesh.addEdge(side);
            replacements.append(side);
            replacedIn.append(face);
        }
    }
}

// Walks once around the bevelled vertex from face to face through its
// edges, seating each face's corner and gathering the ring of new vertices
// that closes the hole the vertex leaves. A border run is walked from its
// start, so that the ring does not depend on which edge comes first.
void EdgeBevel::ringAround(int b)
{
    Vertex* vertex = bevelled[b];
    const Array<Edge*>& around = edgesAt[b];
    Edge* current = nullptr;
    int steps = 0;
    for (Edge* edge : around) {
        if (edge->faces.isEmpty())
            continue;
        ++steps;
        if (!current || (edge->faces.count == 1 && current->faces.count != 1))
            current = edge;
    }
    if (!current)
        return;
    Face* face = current->faces[0];
    Face* const startFace = face;
    Array<Edge*> visited;
    Array<FaceCorner> ring;
    for (int step = 0; step < steps; ++step) {
        visited.append(current);
        Edge* next = nullptr;
        Face* nextFace = nullptr;
        for (Edge* edge : around) {
            if (edge != current && edge->faces.count == 2 && edge->faces.contains(face)) {
                next = edge;
                nextFace = edge->faces[0] == face ? edge->faces[1] : edge->faces[0];
                break;
            }
        }
        if (!next) {
            for (Edge* edge : around) {
                if (edge->faces.count == 1 && !visited.contains(edge)) {
                    next = edge;
                    nextFace = edge->faces[0];
                    break;
                }
            }
        }
        Vertex* copy = isListed(current) ? nullptr : endNumbered(current, vertex->number);
        if (copy)
            ring.append(cornerAt(copy, face));
        if (next && isListed(current) && isListed(next)) {
            if (Vertex* seat = seatCornerVertex(face, vertex))
                ring.append(cornerAt(seat, face));
        } else if (next && !isListed(current) && !isListed(next)) {
            splitCorner(face, vertex);
        }
        if (!next)
            break;
        current = next;
        face = nextFace;
    }
    if (ring.count >= 3) {
        Face* cap = faceOfCorners(ring, startFace);
        mesh.addFace(cap);
        newFaces.append(cap);
    }
}

// The vertex with the texture coordinates the face has at the bevelled
// vertex it stands for.
FaceCorner EdgeBevel::cornerAt(Vertex* vertex, const Face* face) const
{
    FaceCorner made;
    made.vertex = vertex;
    if (const FaceCorner* source = cornerNumbered(face, vertex->number)) {
        made.u = source->u;
        made.v = source->v;
        made.w = source->w;
    }
    return made;
}

// Between two bevelled sides the face's corner takes a vertex of its own,
// and the new sides there end on it.
Vertex* EdgeBevel::seatCornerVertex(Face* face, Vertex* vertex)
{
    int corner = -1, hole = -1;
    Array<FaceCorner>* loop = loopWithVertex(face, vertex, corner, hole);
    if (!loop)
        return nullptr;
    const Point3D normal = hole < 0 ? face->polygonNormal() : face->holes[hole].polygonNormal();
    Vertex* seat = copyOf(vertex, cornerDirection(*loop, corner, normal, hole >= 0));
    (*loop)[corner].vertex = seat;
    for (FaceCorner& side : *loop)
        if (side.edge && side.edge->hasVertex(vertex))
            side.edge->replaceVertex(vertex, seat);
    return seat;
}

// Between two unbevelled sides the face keeps both copies as corners, with
// a new side between them.
void EdgeBevel::splitCorner(Face* face, Vertex* vertex)
{
    int corner = -1, hole = -1;
    Array<FaceCorner>* loop = loopWithVertex(face, vertex, corner, hole);
    if (!loop)
        return;
    const int n = loop->count;
    FaceCorner leaving = (*loop)[corner];
    Vertex* arrivingCopy = endNumbered((*loop)[(corner + n - 1) % n].edge, vertex->number);
    Vertex* leavingCopy = endNumbered(leaving.edge, vertex->number);
    if (!arrivingCopy || !leavingCopy)
        return;
    Edge* side = ObjectPool<Edge>::create(arrivingCopy, leavingCopy);
    mesh.addEdge(side);
    (*loop)[corner].vertex = arrivingCopy;
    (*loop)[corner].edge = side;
    leaving.vertex = leavingCopy;
    loop->insert(corner + 1, leaving);
}

// The quad between the two new sides of each listed edge.
void EdgeBevel::addStrips()
{
    for (int i = 0; i + 1 < replacements.count; i += 2) {
        const Edge* first = replacements[i];
        const Edge* second = replacements[i + 1];
        Vertex* facing = endNumbered(second, first->vertex2->number);
        if (!facing)
            continue;
        // At an end with only one other edge both faces seat the end on
        // that edge's one copy, and the strip tapers to a triangle there.
        // Each corner has the coordinates of the face whose side it lies on.
        Vertex* const corners[4] = { first->vertex1, first->vertex2, facing, second->otherVertex(facing) };
        Array<FaceCorner> quad;
        for (int k = 0; k < 4; ++k)
            if (quad.isEmpty() || (quad.lastItem()->vertex != corners[k] && quad[0].vertex != corners[k]))
                quad.append(cornerAt(corners[k], replacedIn[k < 2 ? i : i + 1]));
        if (quad.count < 3)
            continue;
        Face* strip = faceOfCorners(quad, replacedIn[i]);
        mesh.addFace(strip);
        newFaces.append(strip);
    }
}

bool EdgeBevel::isBevelled(const Vertex* vertex) const
{
    return vertex->number >= 0 && vertex->number < bevelled.count && bevelled[vertex->number] == vertex;
}

void EdgeBevel::removeOldElements(DroppedElements* dropped)
{
    int kept = 0;
    for (Vertex* vertex : mesh.vertices) {
        if (vertex->mirrorPartner && isBevelled(vertex->mirrorPartner))
            vertex->mirrorPartner = nullptr;
    }
    for (Vertex* vertex : mesh.vertices) {
        if (isBevelled(vertex))
            dropElement(vertex, dropped);
        else
            mesh.vertices[kept++] = vertex;
    }
    mesh.vertices.resize(kept);
    kept = 0;
    for (Edge* edge : mesh.edges) {
        edge->clearFlag(kSelected);
        if (isListed(edge))
            dropElement(edge, dropped);
        else
            mesh.edges[kept++] = edge;
    }
    mesh.edges.resize(kept);
}

void EdgeBevel::collectFacesAroundNewVertices()
{
    const int fresh = takeFreshMarks();
    for (Vertex* vertex : made)
        vertex->number = fresh;
    for (Face* face : newFaces)
        face->number = fresh;
    for (Face* face : mesh.faces) {
        for (const FaceCorner& corner : face->corners) {
            if (corner.vertex->number == fresh) {
                aroundNew.append(face);
                if (face->number != fresh)
                    oldAroundNew.append(face);
                break;
            }
        }
    }
}

void EdgeBevel::registerMoves(ManipulationSink& context) const
{
    for (int i = 0; i < made.count; ++i)
        context.addVertex(made[i], directions[i]);
}

} // namespace

bool Shape::canBevel(const Array<Edge*>& list)
{
    return EdgeBevel(*this).gather(list);
}

bool Shape::bevel(const Array<Edge*>& list, ManipulationSink* context, DroppedElements* dropped)
{
    EdgeBevel run(*this);
    if (!run.gather(list))
        return false;
    if (run.isEmpty())
        return true;
    {
        TopologyEdit edit(*this);
        // The opening move comes between the levels and the normals.
        edit.leaveNormals();
        if (context)
            context->addShape(this);
        run.build(dropped);
        freeVertexLists();
    }
    // The faces collected for the last drag may be gone: the opening move
    // updates every normal instead.
    markEveryFaceChanged();
    // Before the opening, while the old faces' corners stand where their
    // coordinates were given.
    const Array<FaceUvFrame> frames = uvFramesOf(run.oldFacesToRepair());
    if (context) {
        run.registerMoves(*context);
        context->moveShapeByAmount(this, kOpening);
    }
    const Array<Face*> repaired = run.facesToRepair();
    repairCornerUvs(repaired, frames);
    if (context)
        context->setUvRepairFaces(repaired, frames);
    renewNormals();
    if (isSymmetryOn()) {
        refreshMirrorPairs();
        propagateSymmetryToLevels();
    }
    if (context)
        context->moveShapeByAmount(this, 0);
    clearMovedMarks();
    for (Vertex* vertex : run.newVertices())
        markMoved(vertex);
    collectChangedFaces();
    return true;
}

void Shape::bevelVertices(const Array<Vertex*>& list, Array<VertexSlide>& slides, DroppedElements* dropped)
{
    const int firstSlide = slides.count;
    InnerShape::bevelVertices(list, slides, dropped);
    if (isSymmetryOn())
        propagateSymmetryToLevels();
    if (slides.count == firstSlide)
        return;
    // The tool's moves slide the new corners alone; the faces kept from the
    // last drag may be gone or lie elsewhere, and the levels follow only
    // the faces listed here.
    clearMovedMarks();
    for (int s = firstSlide; s < slides.count; ++s)
        markMoved(slides[s].vertex);
    collectChangedFaces();
}
