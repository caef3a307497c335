// Corner and hole look-ups, comparison, centroid, bounds and collecting.
#include "core/Face.h"

#include "core/Vertex.h"

int Face::cornerIndexOfVertex(const Vertex* vertex) const
{
    for (int i = 0; i < corners.count; ++i)
        if (corners[i].vertex == vertex)
            return i;
    return -1;
}

int Face::cornerIndexOfEdge(const Edge* edge) const
{
    return nthCornerIndexOfEdge(edge, 1);
}

int Face::nthCornerIndexOfEdge(const Edge* edge, int n) const
{
    // The counter rises only on corners whose edge matches: for edges e, f, e and n = 2 the answer
    // is index 2. An n below 1 is never reached and gives -1, and a null edge matches corners
    // whose edge is not built.
    int seen = 0;
    for (int i = 0; i < corners.count; ++i)
        if (corners[i].edge == edge && ++seen == n)
            return i;
    return -1;
}

int Face::holeIndexOfVertex(const Vertex* vertex) const
{
    // The result indexes holes, not corners, so a vertex found only in the outer loop gives -1.
    for (int h = 0; h < holes.count; ++h)
        if (holes[h].cornerIndexOfVertex(vertex) >= 0)
            return h;
    return -1;
}

int Face::holeIndexOfEdge(const Edge* edge) const
{
    for (int h = 0; h < holes.count; ++h)
        if (holes[h].cornerIndexOfEdge(edge) >= 0)
            return h;
    return -1;
}

Edge* Face::edgeAtOffset(Edge* edge, int k) const
{
    const int start = cornerIndexOfEdge(edge);
    if (start < 0)
        return edge;
    const int n = corners.count;
    // The remainder of a negative k is negative in C++, so n is added before the second remainder.
    // With n = 4, start = 1 and k = -1, forward is 3 and the result is corner (1 + 3) % 4 = 0, the
    // one before. A non-negative start guarantees that n is not zero here.
    const int forward = ((k % n) + n) % n;
    return corners[(start + forward) % n].edge;
}

bool Face::equals(const Face& other) const
{
    if (corners.count != other.corners.count || holes.count != other.holes.count)
        return false;
    // Corners are compared position by position, so the same loop starting at another corner
    // counts as different, as do the same holes in another order.
    for (int i = 0; i < corners.count; ++i)
        if (corners[i].vertex != other.corners[i].vertex || corners[i].edge != other.corners[i].edge)
            return false;
    for (int h = 0; h < holes.count; ++h)
        if (!holes[h].equals(other.holes[h]))
            return false;
    return true;
}

Point3D Face::centroid() const
{
    Point3D sum(0, 0, 0);
    if (corners.count == 0)
        return sum;
    for (const FaceCorner& corner : corners)
        sum = sum.plus(*corner.vertex);
    return sum.scaled(1.0f / float(corners.count));
}

void boundsOfFaces(const Array<Face*>& faces, Point3D& minimum, Point3D& maximum)
{
    bool started = false;
    for (const Face* face : faces) {
        for (const FaceCorner& corner : face->corners) {
            // The first corner found seeds both bounds, so no artificial starting extremes are
            // needed and whatever the caller had in them is not mixed in.
            if (!started) {
                minimum = *corner.vertex;
                maximum = *corner.vertex;
                started = true;
            }
            minimum = componentMin(minimum, *corner.vertex);
            maximum = componentMax(maximum, *corner.vertex);
        }
    }
}

namespace {

template <class T>
void appendItem(Array<T>& list, const T& item, bool all)
{
    if (all)
        list.append(item);
    else
        list.appendUnique(item);
}

} // namespace

void Face::collectVertices(Array<Vertex*>& vertices, bool all) const
{
    for (const FaceCorner& corner : corners)
        appendItem(vertices, corner.vertex, all);
    for (const Face& hole : holes)
        hole.collectVertices(vertices, all);
}

void Face::collectEdges(Array<Edge*>& edges, bool all) const
{
    // A corner without an edge contributes a null entry, so callers must expect one in the list.
    // The holes append to the same list, which makes the duplicate check span all loops.
    for (const FaceCorner& corner : corners)
        appendItem(edges, corner.edge, all);
    for (const Face& hole : holes)
        hole.collectEdges(edges, all);
}

void Face::collectCorners(Array<FaceCorner>& records, bool all) const
{
    // Duplicates are judged by the whole record: one vertex with two different texture coordinates
    // stays as two entries even when all is false.
    for (const FaceCorner& corner : corners)
        appendItem(records, corner, all);
    for (const Face& hole : holes)
        hole.collectCorners(records, all);
}

void Face::appendCornerVertices(Array<Vertex*>& vertices) const
{
    for (const FaceCorner& corner : corners)
        vertices.append(corner.vertex);
}
