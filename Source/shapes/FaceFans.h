// The fan of faces around a vertex, walked across the edges that meet
// there: one walk for the base mesh's objects and for a level's arrays.
#pragma once

#include "core/Array.h"

class Face;
class Vertex;

// The faces around a vertex, from one of them, turning across the edges
// that meet at the vertex. Answers false where the faces cannot be walked
// that way: a missing edge, an edge with more than two faces, a face that
// uses the vertex twice or not at the outer loop.
bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan);

namespace face_fans {

// A fan longer than this is taken for a walk gone astray.
constexpr int kLongestFan = 4096;

// Mesh names its faces, edges and vertices by FaceId, EdgeId and VertexId,
// and answers cornerCount(face), cornerVertex(face, c), the edges leaving
// and arriving at corner c (leavingEdge, arrivingEdge), noEdge(),
// faceCount(edge) (3 for more than two) and, on an edge of two faces,
// otherFace(edge, face).
template <class Mesh> int onlyCornerOf(const Mesh& mesh, typename Mesh::FaceId face, typename Mesh::VertexId vertex)
{
    int found = -1;
    for (int c = 0, n = mesh.cornerCount(face); c < n; ++c) {
        if (mesh.cornerVertex(face, c) != vertex)
            continue;
        if (found >= 0)
            return -1;
        found = c;
    }
    return found;
}

template <class Mesh>
bool walkFan(
    const Mesh& mesh, typename Mesh::VertexId vertex, typename Mesh::FaceId start, Array<typename Mesh::FaceId>& fan)
{
    using EdgeId = typename Mesh::EdgeId;
    using FaceId = typename Mesh::FaceId;
    fan.resize(0);
    const int c = onlyCornerOf(mesh, start, vertex);
    if (c < 0)
        return false;
    fan.append(start);
    const EdgeId sides[2] = { mesh.leavingEdge(start, c), mesh.arrivingEdge(start, c) };
    for (int side = 0; side < 2; ++side) {
        FaceId face = start;
        EdgeId edge = sides[side];
        while (true) {
            if (edge == mesh.noEdge())
                return false;
            const int faces = mesh.faceCount(edge);
            if (faces > 2)
                return false;
            if (faces < 2)
                break;
            const FaceId next = mesh.otherFace(edge, face);
            if (next == start)
                return side == 0; // a closed fan is whole; met again from the other side, it is not a fan
            const int k = next == face ? -1 : onlyCornerOf(mesh, next, vertex);
            if (k < 0 || fan.count >= kLongestFan)
                return false;
            const EdgeId leaving = mesh.leavingEdge(next, k);
            const EdgeId arriving = mesh.arrivingEdge(next, k);
            const EdgeId onward = leaving == edge ? arriving : (arriving == edge ? leaving : mesh.noEdge());
            if (onward == mesh.noEdge() || onward == edge)
                return false;
            fan.append(next);
            face = next;
            edge = onward;
        }
    }
    return true;
}

} // namespace face_fans
