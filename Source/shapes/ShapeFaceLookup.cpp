// Faces round a base vertex for fills: the vertex-face lookup as the run
// found it, and the faces the run has appended since.
#include "shapes/ShapeFaceLookup.h"

#include "shapes/Shape.h"

ShapeFaceLookup::ShapeFaceLookup(Shape& shape)
    : shape(shape)
{
    shape.ensureVertexFaces();
    stamp = shape.vertexFaces.stamp;
    // Faces from this index on count as appended: with 100 faces here and 103 later, the first
    // filing takes 100 to 102 and the next starts at 103.
    filedFaces = shape.faces.count;
}

int ShapeFaceLookup::placeOf(const Vertex* vertex) const
{
    const Shape::VertexFaces& lookup = shape.vertexFaces;
    const int at = vertex ? vertex->index : -1;
    // The owner check turns away a vertex whose index falls on a place the lookup holds for
    // another vertex.
    const bool held = lookup.stamp == stamp && lookup.owner.isValidIndex(at) && lookup.owner[at] == vertex
        && lookup.first.isValidIndex(at);
    return held ? at : -1;
}

bool ShapeFaceLookup::fileAppendedFaces()
{
    if (shape.faces.count < filedFaces)
        return false;
    for (; filedFaces < shape.faces.count; ++filedFaces) {
        Face* face = shape.faces[filedFaces];
        for (const FaceCorner& corner : face->corners)
            appended[corner.vertex].append(face);
    }
    return true;
}

bool ShapeFaceLookup::appendFacesAt(const Vertex* vertex, Array<Face*>& out)
{
    const int at = placeOf(vertex);
    // Both checks come before anything is appended, so on false the caller's list is left as it
    // was.
    if (at < 0 || !fileAppendedFaces())
        return false;
    const Shape::VertexFaces& lookup = shape.vertexFaces;
    Face* const* run = lookup.run(at);
    for (int k = 0; k < lookup.count[at]; ++k)
        out.append(run[k]);
    const auto made = appended.find(vertex);
    if (made != appended.end())
        out.appendAll(made->second);
    return true;
}

bool ShapeFaceLookup::mayEndLooseEdge(const Vertex* vertex)
{
    const int at = placeOf(vertex);
    // Unknown counts as yes: a vertex without a place or a loose entry answers true, and false
    // needs an entry that says so.
    return at < 0 || !shape.vertexFaces.loose.isValidIndex(at) || shape.vertexFaces.loose[at];
}
