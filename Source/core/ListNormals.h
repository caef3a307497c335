// Normals of vertex, face and edge lists, each with a fallback for
// degenerate input so that callers always get a usable direction.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class Edge;
class Face;
class Vertex;

// The normal of an ordered vertex list, facing up or sideways (y >= 0):
// - one vertex: its own vertex normal, as it is;
// - two: perpendicular to the segment;
// - three or more: the sum of the cross products at the inner vertices
//   (the list is not closed); a collinear or empty list gives (0, 1, 0).
Point3D normalOfPointList(const Array<Vertex*>& vertices);
// The normalised sum of the face normals; when they cancel, the last face's
// normal wins, and (0, 1, 0) when that is zero too. (0, 0, 0) for no faces.
Point3D averageNormalOfFaces(const Array<Face*>& faces);
// The normal of an edge list such as a border loop: the normals of the
// faces of its two-faced edges, plus the cross products of its other edges
// with the first of them.
Point3D averageNormalOfEdges(const Array<Edge*>& edges);
