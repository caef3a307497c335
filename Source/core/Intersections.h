// Lines, segments and rays against planes and triangles, and distances
// between points, lines and segments. Worked in double precision; every
// result is stored as float. A denominator below 1e-9 in magnitude counts
// as parallel, and no formula divides by zero. On a miss the out values are
// not meaningful unless stated.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"

// Möller-Trumbore without back-face culling. t is not limited in sign: a
// triangle behind the origin is reported with a negative t. A miss may
// already have written u and v.
bool intersectRayTriangle(const Point3D& origin, const Point3D& direction, const Point3D& c0, const Point3D& c1,
    const Point3D& c2, float& t, float& u, float& v);
// The same test on corners held as bare coordinates (compact copies of
// vertex positions); the results are bit for bit those of the above.
bool intersectRayTriangle(const float origin[3], const float direction[3], const float c0[3], const float c1[3],
    const float c2[3], float& t, float& u, float& v);

// The edge's whole line against the plane through point with the normal
// (normalised here); false when parallel.
bool intersectEdgeWithPlane(const Point3D& normal, const Point3D& point, const Edge& edge, Vertex& out);

// The line through l0 and l1 against the plane through a, b and c; false
// when parallel or when a, b and c fix no plane.
bool intersectLineWithPlane(
    const Point3D& l0, const Point3D& l1, const Point3D& a, const Point3D& b, const Point3D& c, Point3D& out);

// The edge as a segment against the plane of the face's first three
// corners; whether the point lies inside the face is not tested. False for
// fewer than three corners, parallel, or a hit off the segment.
bool intersectEdgeWithFace(const Face& face, const Edge& edge, Vertex& out);

// The edge's line against the plane of the face's first corner and stored
// normal, then inside the triangle of its first three corners (compared in
// the coordinate plane the normal faces most). The plane point is written
// whatever follows, and out.number gets the side the point lies exactly on
// (0 for c0-c1, 1 for c1-c2, 2 for c2-c0) or -1; a point on a side is not
// inside. False for fewer than three corners.
bool intersectEdgeWithFaceTriangle(const Face& face, const Edge& edge, Vertex& out);

// False when the face has no corners or both ends of the edge lie strictly
// on one side of its plane (first corner, stored normal); otherwise
// intersectEdgeWithFaceTriangle.
bool edgeCrossesFacePlane(const Face& face, const Edge& edge, Vertex& out);

// The first of the face's triangles (holes cut out) that the edge crosses,
// in triangulation order. Overwrites the number fields of the corner vertices.
bool intersectEdgeWithFaceTriangles(const Face& face, const Edge& edge, Vertex& out);

// Where the planes of the three faces meet, each moved offset along its
// own normal; the faces' normals are recomputed and stored. Planes that
// meet in no single point give the origin. Answers out.
Point3D& intersectThreeFacePlanes(Point3D& out, Face& a, Face& b, Face& c, float offset);

// The distance of b's centroid from a's plane (a's stored normal).
float distanceFromFacePlane(const Face& a, const Face& b);

// From the point to the infinite line of the edge; an edge without length
// stands for its one point.
float distancePointToLine(const Point3D& point, const Edge& edge);

// From the point to the edge as a segment; beyond an end the nearer end
// decides (equal distances pick the first end). closest may be null.
float distancePointToSegment(const Point3D& point, const Edge& edge, Point3D* closest);

// The shortest distance between two segments. When the nearest points of
// the two lines lie within both segments, they are written and direction
// points from the first to the second; otherwise the end points decide (in
// the order first edge's ends against the second edge, then the second's
// against the first; a later one only when strictly nearer) and direction
// is not written. Parallel edges take the first edge's far end. Answers -1
// and writes nothing when an edge has no length. The closest points may be null.
float closestPointsBetweenEdges(
    const Edge& first, const Edge& second, Point3D& direction, Point3D* closestOnFirst, Point3D* closestOnSecond);
