// Telling which faces of a mesh cut along its intersection curves with
// another closed mesh lie inside that mesh and which outside.
#include "core/InnerShape.h"

namespace {

// Marks the edges that leave a crossing by the side they leave to, then floods those marks over
// the faces. classifyIntersectionEdges writes the edge numbers that classifyFacesByFlood reads, so
// it has to run first, with no renumbering of edges in between. A flood starts at a face with a
// marked side and swaps the class wherever it passes a curve edge. A face no flood reaches keeps
// kUnclassified.
constexpr int kInside = 0;
constexpr int kOutside = 1;
constexpr int kCurve = 2;
constexpr int kUnclassified = -1;

} // namespace

void InnerShape::classifyIntersectionEdges(
    const Array<Edge*>& curveEdges, const Array<Vertex*>& crossings, const Array<Point3D>& facing)
{
    setVertexMarks(kUnclassified);
    for (int i = 0; i < crossings.count; ++i)
        crossings[i]->number = i;
    for (Edge* edge : edges) {
        edge->number = kUnclassified;
        // When both ends are crossings, vertex2 decides; an edge with neither stays unclassified.
        Vertex* at = edge->vertex2->number >= 0 ? edge->vertex2 : edge->vertex1;
        if (at->number < 0)
            continue;
        const Point3D leaving = edge->otherVertex(at)->minus(*at);
        // A facing of (0, 0, 1) and an edge leaving by (0, 0, -2) give -2, so inside; exactly 0
        // also counts as inside.
        edge->number = facing[at->number].dot(leaving) > 0 ? kOutside : kInside;
    }
    // Comes last to overwrite the side the loop above gave to curve edges, which end on crossings
    // themselves.
    for (Edge* edge : curveEdges)
        edge->number = kCurve;
}

void InnerShape::classifyFacesByFlood()
{
    setFaceMarks(kUnclassified);
    for (Face* face : faces) {
        if (face->number != kUnclassified)
            continue;
        for (const FaceCorner& corner : face->corners) {
            if (corner.edge && (corner.edge->number == kInside || corner.edge->number == kOutside)) {
                face->number = corner.edge->number;
                spreadFaceClass(face);
                break;
            }
        }
    }
    for (Edge* edge : edges)
        if (edge->faces.count == 2 && edge->faces[0]->number != edge->faces[1]->number)
            edge->number = kCurve;
}

void InnerShape::spreadFaceClass(Face* seed)
{
    Array<Face*> pending;
    pending.append(seed);
    auto spreadAcross = [&pending](const Face* from, const Array<FaceCorner>& loop) {
        for (const FaceCorner& corner : loop) {
            if (!corner.edge)
                continue;
            for (Face* beyond : corner.edge->faces) {
                if (beyond == from || beyond->number != kUnclassified)
                    continue;
                // 0 + 1 - 0 gives 1 and 0 + 1 - 1 gives 0, so a curve edge swaps the class.
                // Numbering the face before queuing it keeps it from entering twice.
                beyond->number = corner.edge->number == kCurve ? kInside + kOutside - from->number : from->number;
                pending.append(beyond);
            }
        }
    };
    while (pending.count > 0) {
        Face* face = pending.last();
        pending.removeAt(pending.count - 1);
        spreadAcross(face, face->corners);
        for (const Face& hole : face->holes)
            spreadAcross(face, hole.corners);
    }
}
