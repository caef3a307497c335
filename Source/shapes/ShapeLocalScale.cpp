// Splits the selected vertices into connected groups, each scaled about its own centre.
#include "core/VertexEdgeLists.h"
#include "shapes/Shape.h"

namespace {

// Vertex and edge numbers while grouping.
constexpr int kOutside = 0;
constexpr int kMember = 1;
constexpr int kGrouped = 2;

} // namespace

bool Shape::growVertexGroup(Array<Vertex*>& group, const VertexEdgeLists& edgesAt)
{
    const int before = group.count;
    // The group itself is the queue: every vertex appended is walked in turn.
    for (int next = 0; next < group.count; ++next) {
        const Vertex* vertex = group[next];
        const int slot = edgesAt.slotOf(vertex);
        if (slot < 0)
            continue;
        for (int k = 0; k < edgesAt.countAt(slot); ++k) {
            const Edge* edge = edgesAt.edgeAt(slot, k);
            Vertex* other = edge->otherVertex(vertex);
            if (edge->number == kMember && other->number == kMember) {
                other->number = kGrouped;
                group.append(other);
            }
        }
    }
    return group.count > before;
}

void Shape::localScale(const Array<Face*>& faceList, const Array<Edge*>& edgeList, const Array<Vertex*>& vertexList,
    Array<VertexSlide>& out)
{
    setVertexMarks(kOutside);
    // Without faces any edge may join two selected vertices; with faces only
    // the faces' own sides and the listed edges do.
    setEdgeMarks(faceList.isEmpty() ? kMember : kOutside);
    for (const Face* face : faceList)
        for (const FaceCorner& corner : face->corners) {
            corner.vertex->number = kMember;
            if (corner.edge)
                corner.edge->number = kMember;
        }
    for (Edge* edge : edgeList) {
        edge->vertex1->number = kMember;
        edge->vertex2->number = kMember;
    }
    for (Vertex* vertex : vertexList)
        vertex->number = kMember;

    const VertexEdgeLists edgesAt(vertices, edges);
    Array<Vertex*> group;
    for (Vertex* seed : vertices) {
        if (seed->number != kMember)
            continue;
        seed->number = kGrouped;
        group.resize(0);
        group.append(seed);
        growVertexGroup(group, edgesAt);
        Point3D centre(0, 0, 0);
        for (const Vertex* vertex : group)
            centre = centre.plus(*vertex);
        centre = centre.scaled(1.0f / group.count);
        for (Vertex* vertex : group)
            out.append(VertexSlide { vertex, static_cast<const Point3D&>(*vertex).minus(centre) });
    }
}
