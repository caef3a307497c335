// The shown level of a painted shape by slot: positions, displacement,
// symmetry partners, the faces around a vertex, and the normals that follow
// what a stroke moved.
#include "tools/DisplacementSurface.h"

#include "core/Face.h"
#include "core/MirrorPlane.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "tools/DisplacementStroke.h"
#include "tools/ShownLevelPick.h"

namespace {

// A fan on a paintable surface has a few faces; a walk that goes on longer
// is lost on a tangled mesh.
constexpr int kLongestFan = 64;

} // namespace

// Moves the surface to the shape's current level. Later calls read the level through view(), but
// range checks use the counts taken here.
void DisplacementSurface::paint(Shape& shape, DisplacementStroke& stroke)
{
    painted = &shape;
    owner = &stroke;
    levelShown = shape.currentLevel();
    const LevelView levelView = view();
    vertices = levelView.vertexCount();
    faces = levelView.faceCount();
    // The two mark sets are sized differently: movedMarks by vertex slot of the shown level,
    // baseFaceMarks by face of the base mesh, which followMoves marks.
    movedMarks.reserve(vertices);
    baseFaceMarks.reserve(shape.faces.count);
    moved.resize(0);
}

LevelView DisplacementSurface::view() const
{
    return painted->levelView(levelShown);
}

Point3D DisplacementSurface::displacementOrPosition(int v) const
{
    const LevelView levelView = view();
    return levelShown == 0 ? levelView.position(v) : levelView.displacement(v);
}

bool DisplacementSurface::holdsValue(int v) const
{
    return levelShown == 0 || view().holdsDisplacement(v);
}

void DisplacementSurface::setDisplacementOrPosition(int v, const Point3D& value)
{
    // This must come before the write: the stroke keeps what the vertex held at its first touch,
    // and afterwards that value is gone.
    owner->touchVertex(v);
    if (levelShown == 0)
        painted->vertices[v]->setCoordinates(value.x, value.y, value.z);
    else
        painted->setLevelDisplacement(levelShown, v, value);
    // A vertex written several times between two follows enters the list once.
    if (movedMarks.mark(v))
        moved.append(v);
}

bool DisplacementSurface::isSymmetric() const
{
    return painted->isSymmetryOn();
}

const MirrorPlane& DisplacementSurface::mirrorPlane() const
{
    return painted->symmetryPlane;
}

Point3D DisplacementSurface::mirroredValue(const Point3D& value) const
{
    const MirrorPlane& plane = painted->symmetryPlane;
    // A position depends on where the plane lies, a displacement only on its direction. Across the
    // plane x = 1, the point (3, 0, 0) goes to (-1, 0, 0), but the vector (3, 0, 0) goes to (-3,
    // 0, 0).
    return levelShown == 0 ? plane.reflectPoint(value) : plane.reflectDirection(value);
}

Point3D DisplacementSurface::faceCentroid(int f) const
{
    return levelFaceCentroid(view(), f);
}

bool DisplacementSurface::isPaintable(int f) const
{
    const LevelView levelView = view();
    // The range test stands first because the others index the level by f, so a face of -1 is
    // simply answered with false.
    if (f < 0 || f >= faces || levelView.isDeadFace(f) || levelView.faceCornerCount(f) < 3)
        return false;
    const int base = levelView.faceBase(f);
    if (!painted->faces.isValidIndex(base))
        return false;
    const Face* baseFace = painted->faces[base];
    return !baseFace->isHidden() && !baseFace->hasFlag(kLocked);
}

void DisplacementSurface::facesAround(int v, int f, Array<int>& out) const
{
    out.resize(0);
    const LevelView levelView = view();
    const int n = levelView.faceCornerCount(f);
    int k = 0;
    while (k < n && levelView.faceVertex(f, k) != v)
        ++k;
    // Without v as a corner of f there is no edge to turn across, and out stays empty.
    if (k == n)
        return;
    out.append(f);
    if (turnAround(levelView, v, f, levelView.faceEdge(f, k), f, out))
        return;
    // The first turn stopped before closing the ring, for example at a border, so the faces on the
    // other side of f are collected by turning the opposite way.
    turnAround(levelView, v, f, levelView.faceEdge(f, (k + n - 1) % n), f, out);
}

bool DisplacementSurface::turnAround(
    const LevelView& levelView, int v, int f, int e, int first, Array<int>& out) const
{
    for (int step = 0; step < kLongestFan && e >= 0; ++step) {
        if (levelView.edgeFaceCount(e) != 2)
            return false;
        const int next = levelView.edgeFace(e, 0) == f ? levelView.edgeFace(e, 1) : levelView.edgeFace(e, 0);
        if (next == first)
            return true;
        // A face already listed means the walk has run into itself without reaching the first
        // face; stopping keeps out free of duplicates.
        if (next < 0 || out.contains(next))
            return false;
        out.append(next);
        const int n = levelView.faceCornerCount(next);
        int k = 0;
        while (k < n && levelView.faceVertex(next, k) != v)
            ++k;
        if (k == n)
            return false;
        const int leaving = levelView.faceEdge(next, k);
        // Edges k and k - 1 of a face meet at its corner k. In a quad with v at corner 0 these are
        // edges 0 and 3: entered across 0, it is left across 3.
        e = leaving == e ? levelView.faceEdge(next, (k + n - 1) % n) : leaving;
        f = next;
    }
    return false;
}

void DisplacementSurface::followMoves(const Array<int>& levelFaces)
{
    Array<Face*> baseFaces;
    Array<int> marked;
    if (levelShown > 0) {
        const LevelView levelView = view();
        for (int f : levelFaces) {
            const int base = levelView.faceBase(f);
            // Many level faces share one base face, so the mark lets each base face into the list
            // once.
            if (painted->faces.isValidIndex(base) && baseFaceMarks.mark(base)) {
                marked.append(base);
                baseFaces.append(painted->faces[base]);
            }
        }
        baseFaceMarks.clear(marked);
    }
    if (!moved.isEmpty())
        painted->updateAfterPaint(moved, baseFaces);
    // The marks are cleared over the moved list, so this has to happen before the list is emptied.
    movedMarks.clear(moved);
    moved.resize(0);
}
