// Walking the fan of faces around a vertex of the base mesh.
#include "shapes/FaceFans.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"

namespace {

// The base mesh's objects as the fan walk names them.
struct MeshObjects {
    using FaceId = Face*;
    using EdgeId = Edge*;
    using VertexId = const Vertex*;

    int cornerCount(const Face* face) const { return face->corners.count; }
    const Vertex* cornerVertex(const Face* face, int c) const { return face->corners[c].vertex; }
    Edge* leavingEdge(const Face* face, int c) const { return face->corners[c].edge; }
    Edge* arrivingEdge(const Face* face, int c) const
    {
        const int n = face->corners.count;
        return face->corners[(c + n - 1) % n].edge;
    }
    Edge* noEdge() const { return nullptr; }
    int faceCount(const Edge* edge) const { return edge->faces.count; }
    Face* otherFace(const Edge* edge, const Face* face) const
    {
        return edge->faces[0] == face ? edge->faces[1] : edge->faces[0];
    }
};

} // namespace

bool collectFacesAround(const Vertex* vertex, Face* start, Array<Face*>& fan)
{
    return face_fans::walkFan(MeshObjects(), vertex, start, fan);
}
