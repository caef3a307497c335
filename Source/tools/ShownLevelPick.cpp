// Choosing the shown level's face under a window point from the base face
// the pick picture names, and the point the pick ray meets on it.
#include "tools/ShownLevelPick.h"

#include "core/Face.h"
#include "core/Intersections.h"
#include "display/Viewport.h"
#include "shapes/Shape.h"

#include <cfloat>

namespace {

// The pick ray through a window point, from the near plane outwards.
bool pickRayThrough(const Viewport& viewport, int x, int y, Point3D& origin, Point3D& direction)
{
    Point3D far;
    if (!viewport.unproject(float(x), float(y), 0, origin) || !viewport.unproject(float(x), float(y), 1, far))
        return false;
    direction = far.minus(origin);
    return true;
}

float distanceToRay(const Point3D& p, const Point3D& origin, const Point3D& direction)
{
    const Point3D unit = direction.normalized();
    const Point3D offset = p.minus(origin);
    return offset.minus(unit.scaled(offset.dot(unit))).length();
}

Point3D cornerOf(const LevelView& view, int f, int k)
{
    return view.position(view.faceVertex(f, k));
}

// The child in the run that the ray meets first, and where (from the hit's
// barycentric coordinates, which keeps the point on the triangle however
// long the ray); else the one whose centroid lies nearest the ray, met
// false. Around a silhouette a child turned away from the eye lies as near
// the ray as the one in front of it, so children facing the eye come first.
int childUnderRay(
    const LevelView& view, LevelRun run, const Point3D& origin, const Point3D& direction, Point3D& hitPoint, bool& met)
{
    int hit = -1;
    int nearest = -1;
    float hitT = FLT_MAX;
    float nearestDistance = FLT_MAX;
    bool nearestTurnedAway = true;
    for (int f = run.first; f < run.first + run.count; ++f) {
        if (view.isDeadFace(f))
            continue;
        const int n = view.faceCornerCount(f);
        const Point3D c0 = cornerOf(view, f, 0);
        for (int k = 1; k + 1 < n; ++k) {
            const Point3D c1 = cornerOf(view, f, k);
            const Point3D c2 = cornerOf(view, f, k + 1);
            float t, u, v;
            if (intersectRayTriangle(origin, direction, c0, c1, c2, t, u, v) && t >= 0 && t < hitT) {
                hitT = t;
                hit = f;
                hitPoint = c0.plus(c1.minus(c0).scaled(u)).plus(c2.minus(c0).scaled(v));
            }
        }
        const bool turnedAway = view.faceNormal(f).dot(direction) >= 0;
        const float distance = distanceToRay(levelFaceCentroid(view, f), origin, direction);
        if (nearest < 0 || turnedAway < nearestTurnedAway
            || (turnedAway == nearestTurnedAway && distance < nearestDistance)) {
            nearestDistance = distance;
            nearestTurnedAway = turnedAway;
            nearest = f;
        }
    }
    met = hit >= 0;
    return met ? hit : nearest;
}

// The point of the face's sides nearest the ray: where a ray through a
// side meets no triangle by rounding, that side's point under it; false
// when every side has no length.
bool nearestOnSides(const LevelView& view, int f, const Point3D& origin, const Point3D& direction, Point3D& nearest)
{
    Vertex rayStart(origin), rayEnd(origin.plus(direction));
    const Edge ray(&rayStart, &rayEnd);
    const int n = view.faceCornerCount(f);
    float nearestDistance = FLT_MAX;
    for (int k = 0; k < n; ++k) {
        Vertex sideStart(cornerOf(view, f, k)), sideEnd(cornerOf(view, f, (k + 1) % n));
        const Edge side(&sideStart, &sideEnd);
        Point3D across, onSide;
        const float distance = closestPointsBetweenEdges(side, ray, across, &onSide, nullptr);
        if (distance >= 0 && distance < nearestDistance) {
            nearestDistance = distance;
            nearest = onSide;
        }
    }
    return nearestDistance < FLT_MAX;
}

int baseFaceUnder(const Shape& shape, const Face& baseFace, const Viewport* viewport, int x, int y, Point3D* onFace)
{
    const int face = shape.faces.isValidIndex(baseFace.index) && shape.faces[baseFace.index] == &baseFace
        ? baseFace.index
        : shape.faces.indexOf(const_cast<Face*>(&baseFace));
    if (face < 0 || !onFace)
        return face;
    if (!viewport || baseFace.corners.count < 3)
        return -1;
    return viewport->pickRayPlaneIntersection(float(x), float(y), *baseFace.corners[0].vertex,
               *baseFace.corners[1].vertex, *baseFace.corners[2].vertex, *onFace)
        ? face
        : -1;
}

} // namespace

Point3D levelFaceCentroid(const LevelView& view, int f)
{
    const int n = view.faceCornerCount(f);
    Point3D sum;
    for (int k = 0; k < n; ++k)
        sum = sum.plus(cornerOf(view, f, k));
    return n > 0 ? sum.scaled(1.0f / float(n)) : sum;
}

int shownFaceUnder(const Shape& shape, const Face& baseFace, const Viewport* viewport, int x, int y, Point3D* onFace)
{
    const int level = shape.currentLevel();
    if (level == 0)
        return baseFaceUnder(shape, baseFace, viewport, x, y, onFace);
    Point3D origin, direction;
    if (!viewport || !pickRayThrough(*viewport, x, y, origin, direction))
        return -1;
    const LevelView view = shape.levelView(level);
    Point3D hitPoint;
    bool met = false;
    const LevelRun children = view.faceRunOf(&baseFace);
    const int face = childUnderRay(view, children, origin, direction, hitPoint, met);
    if (face < 0 || !onFace)
        return face;
    if (met) {
        *onFace = hitPoint;
        return face;
    }
    return nearestOnSides(view, face, origin, direction, *onFace) ? face : -1;
}
