// Moves faces out of a shape into a new shape of their own.
#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/DisplacementSnapshot.h"
#include "shapes/Shape.h"

#include <memory>

namespace {

// These two marks sit in the number field of faces, vertices and edges alike, so nothing else may
// renumber the shape until the lists are parted.
constexpr int kStaying = 0;
constexpr int kMoving = 1;

// Compacts in place and keeps the order: kept never runs ahead of the read position, so no unread
// entry is overwritten. Staying, moving, staying ends as two entries. What drops out is not
// released, since the new shape holds it by then.
template <class T> void keepStaying(Array<T*>& list)
{
    int kept = 0;
    for (T* element : list)
        if (element->number == kStaying)
            list[kept++] = element;
    list.resize(kept);
}

// Per-run state: the old elements by index and what stands for each in the
// new shape (the element itself when only moving faces used it, else a copy).
class FaceBreak {
public:
    // The maps are looked up by each element's old index, so indices must match array positions on
    // entry. A null entry means that nothing stands for the element yet.
    explicit FaceBreak(Shape& shape)
        : shape(shape)
        , vertexMap(shape.vertices.count)
        , edgeMap(shape.edges.count)
    {
        vertexMap.resize(shape.vertices.count);
        edgeMap.resize(shape.edges.count);
    }

    // moving: this shape's faces to move, in face-array order.
    Shape* run(const Array<Face*>& moving);

private:
    void markUsers(int mark, bool moving);
    Vertex* mappedVertex(Vertex* vertex);
    Edge* mappedEdge(Edge* edge, Face* face);
    void remapLoop(Face& loop, Face* owner);
    void separatePartners(Shape& piece);

    Shape& shape;
    Array<Vertex*> vertexMap;
    Array<Edge*> edgeMap;
};

void FaceBreak::markUsers(int mark, bool moving)
{
    for (Face* face : shape.faces) {
        if ((face->number == kMoving) != moving)
            continue;
        Array<FaceCorner> corners;
        face->collectCorners(corners, true);
        for (const FaceCorner& corner : corners) {
            corner.vertex->number = mark;
            if (corner.edge)
                corner.edge->number = mark;
        }
    }
}

// Creates the copy at the first request and returns the same one afterwards, so moving faces that
// shared a corner still share it in the new shape.
Vertex* FaceBreak::mappedVertex(Vertex* vertex)
{
    Vertex*& mapped = vertexMap[vertex->index];
    if (!mapped)
        mapped = ObjectPool<Vertex>::create(*vertex);
    return mapped;
}

Edge* FaceBreak::mappedEdge(Edge* edge, Face* face)
{
    Edge*& mapped = edgeMap[edge->index];
    // The copy starts with the old ends; run() swaps them once all loops are remapped.
    if (!mapped)
        mapped = ObjectPool<Edge>::create(edge->vertex1, edge->vertex2);
    // An edge that moves as itself already lists the right faces. A copy gathers them one by one:
    // after the first face it is a border, after a second it no longer is. A loop that meets the
    // edge twice adds its face once.
    if (mapped != edge) {
        mapped->faces.appendUnique(face);
        mapped->setFlag(kBorder, mapped->faces.count < 2);
    }
    return mapped;
}

void FaceBreak::remapLoop(Face& loop, Face* owner)
{
    for (FaceCorner& corner : loop.corners) {
        if (corner.edge)
            corner.edge = mappedEdge(corner.edge, owner);
        corner.vertex = mappedVertex(corner.vertex);
    }
}

// Mirror partners never reach across the two shapes.
void FaceBreak::separatePartners(Shape& piece)
{
    // Needs the lists already parted: a moved vertex still listed in the old shape would lose a
    // partner that moved along with it.
    const int inPiece = takeFreshMarks();
    for (Vertex* vertex : piece.vertices)
        vertex->number = inPiece;
    for (Face* face : piece.faces)
        face->number = inPiece;
    for (Vertex* vertex : shape.vertices)
        if (vertex->mirrorPartner && vertex->mirrorPartner->number == inPiece)
            vertex->mirrorPartner = nullptr;
    for (Face* face : shape.faces)
        if (face->mirrorPartner && face->mirrorPartner->number == inPiece)
            face->mirrorPartner = nullptr;
    for (Vertex* vertex : piece.vertices)
        if (vertex->mirrorPartner && vertex->mirrorPartner->number != inPiece)
            vertex->mirrorPartner = nullptr;
    for (Face* face : piece.faces)
        if (face->mirrorPartner && face->mirrorPartner->number != inPiece)
            face->mirrorPartner = nullptr;
}

// Expects moving faces to be marked and indices to be current. The faces themselves change owner
// and are not copied; only shared vertices and edges are duplicated.
Shape* FaceBreak::run(const Array<Face*>& moving)
{
    shape.setVertexMarks(kStaying);
    shape.setEdgeMarks(kStaying);
    // The second pass must come last, so that staying wins. A vertex used on both sides goes 0, 1,
    // 0 and the piece gets a copy; one used by moving faces alone ends at 1 and moves itself. One
    // without users stays at 0.
    markUsers(kMoving, true);
    markUsers(kStaying, false);
    // Face-less edges stay, and so do their ends.
    for (Edge* edge : shape.edges)
        if (edge->faces.isEmpty()) {
            edge->vertex1->number = kStaying;
            edge->vertex2->number = kStaying;
        }
    // Entering the exclusively used elements as their own counterparts keeps the mapping calls
    // below from copying them.
    for (Vertex* vertex : shape.vertices)
        if (vertex->number == kMoving)
            vertexMap[vertex->index] = vertex;
    for (Edge* edge : shape.edges)
        if (edge->number == kMoving)
            edgeMap[edge->index] = edge;

    for (Face* face : moving) {
        remapLoop(*face, face);
        for (Face& hole : face->holes)
            remapLoop(hole, face);
    }
    // A moving edge may still end at a staying vertex, so the ends of moved edges are mapped as
    // well as those of copies.
    for (Edge* edge : edgeMap)
        if (edge) {
            edge->vertex1 = mappedVertex(edge->vertex1);
            edge->vertex2 = mappedVertex(edge->vertex2);
        }
    // Staying edges let go of the faces that left. One between a moving and a staying face keeps 1
    // face and becomes a border, as does its copy in the piece.
    for (Edge* edge : shape.edges)
        if (edge->number == kStaying) {
            int kept = 0;
            for (Face* face : edge->faces)
                if (face->number != kMoving)
                    edge->faces[kept++] = face;
            edge->faces.resize(kept);
            edge->setFlag(kBorder, kept < 2);
        }

    Shape* piece = ObjectPool<Shape>::create();
    for (Face* face : moving)
        piece->addFace(face);
    for (Edge* edge : edgeMap)
        if (edge)
            piece->addEdge(edge);
    for (Vertex* vertex : vertexMap)
        if (vertex)
            piece->addVertex(vertex);

    keepStaying(shape.faces);
    keepStaying(shape.vertices);
    keepStaying(shape.edges);

    separatePartners(*piece);
    shape.InnerShape::renumberElements();
    piece->InnerShape::renumberElements();
    return piece;
}

} // namespace

Shape* Shape::breakFaces(const Array<Face*>& list)
{
    markChanged();
    // FaceBreak indexes its maps by these numbers.
    InnerShape::renumberElements();
    Array<Face*> listed;
    ownFaces(list, listed);
    // Mirror faces move along, and the piece takes over the same mirror plane at the end.
    if (isSymmetryOn())
        addMirrorFaces(listed);
    setFaceMarks(kStaying);
    for (Face* face : listed)
        face->number = kMoving;
    // Walking the face array gives array order without repeats, whatever the order of the request:
    // faces 7, 2, 7 become 2, 7.
    Array<Face*> moving;
    for (Face* face : faces)
        if (face->number == kMoving)
            moving.append(face);
    // Callers must expect null when none of the listed faces belong to this shape.
    if (moving.isEmpty())
        return nullptr;

    std::unique_ptr<DisplacementSnapshot> displacement;
    if (hasDisplacement()) {
        if (coreSettings().propagateDisplacementToBase)
            levels.propagateDisplacementDown(topLevel(), 0);
        displacement = std::make_unique<DisplacementSnapshot>(*this);
    }
    const int shownLevel = currentLevel();
    Shape* piece = nullptr;
    {
        // What stays loses faces all over the mesh; the levels are made
        // anew before the painted displacement goes back onto them. The
        // caller refreshes the normals of both halves.
        TopologyEdit edit(*this);
        edit.rebuildLevels();
        edit.leaveNormals();
        piece = FaceBreak(*this).run(moving);
    }
    piece->setShadingMode(shadingMode());
    piece->setDisplayFlag(kWireOverlay, hasDisplayFlag(kWireOverlay));
    // Only the axis directions are copied from this shape; the origin is the piece's own.
    piece->centerAxisOnBounds();
    piece->axisFrame.xAxis.setCoordinates(axisX().x, axisX().y, axisX().z);
    piece->axisFrame.yAxis.setCoordinates(axisY().x, axisY().y, axisY().z);
    piece->axisFrame.zAxis.setCoordinates(axisZ().x, axisZ().y, axisZ().z);
    piece->renewNormals();
    piece->setLevel(shownLevel);
    if (displacement) {
        // The faces that stay keep their painted displacement too.
        displacement->restore();
        displacement->restoreToCopiedCorners(*piece);
    }
    if (isSymmetryOn()) {
        // The plane is set before the pairs are refreshed, as partners across the two shapes were
        // cut and the piece's vertices include new copies.
        piece->setMirrorPlane(mirrorPlane());
        piece->setSymmetryOn(true);
        piece->refreshMirrorPairs();
        piece->propagateSymmetryToLevels();
    }
    return piece;
}
