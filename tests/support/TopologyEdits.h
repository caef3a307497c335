// Every kind of shape edit once, each as a case that picks its own
// elements off the mirror plane of a small sphere, so that symmetry has
// partners to follow: the edits whose levels must end as a rebuild gives.
#pragma once

#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <iterator>
#include <ostream>

namespace topology_edits {

// Holds a table of shape edits that tests can run by index or by a drawn number. Each case finds
// its elements by position, taking the one nearest a fixed point with x = 0.7, so it needs no
// stored indices and picks afresh on a shape that earlier edits have changed. The small helpers
// wrap the pick in the list or the new vertices that the edit takes. The shape must have vertices,
// edges and faces, since the pick is null on an empty list and the helpers don't check for it.
template <class Element>
inline Element* nearest(const Array<Element*>& list, const Point3D& to, Point3D (*at)(const Element*))
{
    Element* best = nullptr;
    float bestDistance = 0;
    for (Element* element : list) {
        const float distance = at(element).distanceTo(to);
        // Strictly less, so of equally near elements the first in the list wins and the choice is
        // repeatable.
        if (!best || distance < bestDistance) {
            best = element;
            bestDistance = distance;
        }
    }
    return best;
}

inline Point3D vertexAt(const Vertex* vertex)
{
    return *vertex;
}

inline Point3D edgeAt(const Edge* edge)
{
    return edge->vertex1->plus(*edge->vertex2).scaled(0.5f);
}

inline Point3D faceAt(const Face* face)
{
    return face->centroid();
}

// Elements off the mirror plane, so that symmetry has partners to follow.
inline Vertex* someVertex(Shape& shape)
{
    return nearest(shape.vertices, Point3D(0.7f, 0.5f, 0.5f), vertexAt);
}

inline Edge* someEdge(Shape& shape)
{
    return nearest(shape.edges, Point3D(0.7f, 0.3f, 0.2f), edgeAt);
}

inline Face* someFace(Shape& shape)
{
    return nearest(shape.faces, Point3D(0.7f, 0.3f, 0.2f), faceAt);
}

inline Array<Vertex*> oneVertex(Shape& shape)
{
    Array<Vertex*> list;
    list.append(someVertex(shape));
    return list;
}

inline Array<Edge*> oneEdge(Shape& shape)
{
    Array<Edge*> list;
    list.append(someEdge(shape));
    return list;
}

// The chosen face and its neighbour across its first side.
inline Array<Face*> twoFaces(Shape& shape)
{
    Array<Face*> list;
    Face* face = someFace(shape);
    list.append(face);
    // The side's face list holds the chosen face too, so appendUnique keeps it from entering
    // twice. The edges must be built, as the corner's edge is followed here.
    for (Face* other : face->corners[0].edge->faces)
        list.appendUnique(other);
    return list;
}

// New vertices for a split: evenly along the edge, or around the face's centre.
inline Array<Vertex*> pointsAlong(const Edge* edge, int count)
{
    Array<Vertex*> list;
    for (int i = 1; i <= count; ++i) {
        // Dividing by count + 1 keeps both ends out: two points fall at t = 1/3 and 2/3, running
        // from vertex1 to vertex2.
        const float t = float(i) / float(count + 1);
        list.append(ObjectPool<Vertex>::create(edge->vertex1->scaled(1 - t).plus(edge->vertex2->scaled(t))));
    }
    return list;
}

inline Array<Vertex*> pointsInside(const Face* face)
{
    const Point3D centre = face->centroid();
    Array<Vertex*> list;
    // One point per corner, in corner order, at 0.4 of the way from the centre: a corner 1 away
    // gives a point 0.4 away.
    for (const FaceCorner& corner : face->corners)
        list.append(ObjectPool<Vertex>::create(centre.plus(vertexAt(corner.vertex).minus(centre).scaled(0.4f))));
    return list;
}

struct EditCase {
    const char* name;
    void (*edit)(Shape&);
};

// GoogleTest finds this by its name and argument type, and so shows a parameter as the edit's
// name.
inline void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

inline const EditCase kEdits[] = {
    { "ReverseFewFaces", [](Shape& s) { s.reverseFaces(twoFaces(s)); } },
    { "ReverseMostFaces", [](Shape& s) { s.reverseFaces(Array<Face*>(s.faces)); } },
    { "RemoveDegenerateFaces",
        [](Shape& s) {
            Face* face = someFace(s);
            // Two corners enclose no area, which gives the removal a face to find. The edges are
            // rebuilt first so that they match the shortened face.
            face->corners.resize(2);
            s.buildEdgesFromFaces();
            s.removeDegenerateFaces();
        } },
    { "DissolveEdges", [](Shape& s) { s.dissolveEdges(oneEdge(s)); } },
    { "MergeComponents", [](Shape& s) { s.mergeComponents(oneEdge(s), Array<Face*>()); } },
    { "ExtrudeFacesTogether", [](Shape& s) { s.extrudeFacesTogether(twoFaces(s)); } },
    { "ExtrudeFacesSeparately", [](Shape& s) { s.extrudeFacesSeparately(twoFaces(s)); } },
    { "ExtrudeEdges",
        [](Shape& s) {
            Array<Edge*> made;
            s.extrudeEdges(oneEdge(s), made);
        } },
    { "Bevel", [](Shape& s) { s.bevel(oneEdge(s), nullptr); } },
    { "Shell", [](Shape& s) { s.shell(nullptr); } },
    { "SplitEdgeWithMirror",
        [](Shape& s) {
            Edge* edge = someEdge(s);
            // The new points must lie on the very edge being split, so one pick serves both
            // arguments.
            s.splitEdgeWithMirror(edge, pointsAlong(edge, 2));
        } },
    { "CutWithQuad",
        [](Shape& s) {
            // A square in the plane z = 0.1, reaching from -2 to 2 in x and y.
            s.cutWithQuad(Point3D(-2, -2, 0.1f), Point3D(2, -2, 0.1f), Point3D(2, 2, 0.1f), Point3D(-2, 2, 0.1f));
        } },
    { "CutHoleInFace",
        [](Shape& s) {
            Face* face = someFace(s);
            s.cutHoleInFace(pointsInside(face), face);
        } },
    { "BreakVertices", [](Shape& s) { s.breakVertices(oneVertex(s)); } },
    { "BreakEdges", [](Shape& s) { s.breakEdges(oneEdge(s)); } },
    { "BevelVertices",
        [](Shape& s) {
            Array<VertexSlide> slides;
            s.bevelVertices(oneVertex(s), slides);
        } },
    { "CombineShapes",
        [](Shape& s) {
            Shape* other = ObjectPool<Shape>::create();
            mesh_fixtures::buildCube(*other);
            for (Vertex* vertex : other->vertices)
                vertex->setCoordinates(vertex->x * 0.3f + 2, vertex->y * 0.3f, vertex->z * 0.3f);
            Array<InnerShape*> list;
            list.append(other);
            s.combineShapes(list);
            // The case made this shape and gives it back itself once the shapes are combined.
            other->recycle();
        } },
    { "UnifyAllNormals",
        [](Shape& s) {
            // Turns one face against its neighbours so that there is a normal to unify.
            someFace(s)->reverse();
            s.unifyAllNormals();
        } },
    { "SplitFacesAcross", [](Shape& s) { s.splitFacesAcross(twoFaces(s), nullptr, nullptr); } },
    { "SplitEdgeRing", [](Shape& s) { s.splitEdgeRing(oneEdge(s), nullptr, 2); } },
    { "CutFacesBetweenVertices",
        [](Shape& s) {
            Face* face = someFace(s);
            Array<Vertex*> list;
            // Corners 0 and 2 are opposite each other in a quad, so the cut runs along its
            // diagonal.
            list.append(face->corners[0].vertex);
            list.append(face->corners[2].vertex);
            s.cutFacesBetweenVertices(list);
        } },
    { "SpinEdges", [](Shape& s) { s.spinEdges(someEdge(s), true); } },
};

// One of the table's edits, drawn by pick (pick(n) answers 0 .. n - 1), run
// on the shape; answers its name.
template <class Pick> const char* runDrawnEdit(Shape& shape, Pick pick)
{
    // The drawn number indexes the table unchecked. The name returned is a string literal and
    // outlives the call.
    const EditCase& edit = kEdits[pick(int(std::size(kEdits)))];
    edit.edit(shape);
    return edit.name;
}

} // namespace topology_edits
