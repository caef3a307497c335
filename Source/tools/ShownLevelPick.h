// The face of a shape's shown subdivision level under a window point. The
// colour-ID pick picture names the base face there (it draws each base
// face's children in the base face's colour); the pick ray then chooses
// among that face's children.
#pragma once

#include "core/Point3D.h"

class Face;
class LevelView;
class Shape;
class Viewport;

// The centroid of face f of the level; the origin for a face without corners.
Point3D levelFaceCentroid(const LevelView& view, int f);

//   needs  a face of the shape's base mesh, as the pick picture gives it;
//          the viewport the point is in (only a level above 0, or onFace,
//          needs it).
//   gives  the face's slot on the shown level: on level 0 the base face's
//          own, above it the child that the pick ray meets first, else the
//          child whose centroid lies nearest the ray, of those facing the
//          eye if any do (the picture and the ray may differ by a pixel at
//          a child's edge). With onFace, where the ray meets that face: on
//          level 0 the plane of its first three corners; above it the
//          child's triangles, else the point of its sides nearest the ray,
//          so the point stays on the shown surface.
//   -1 for a base face not of the shape, one without live children, a ray
//   that cannot be formed, or (onFace, level 0) a face of fewer than three
//   corners or a ray along its plane.
int shownFaceUnder(
    const Shape& shape, const Face& baseFace, const Viewport* viewport, int x, int y, Point3D* onFace = nullptr);
