// The surface a displacement stroke paints: one shape's shown level, its
// vertices and faces by slot (level 0 is the base mesh by list position).
// Moving a vertex changes its displacement vector on a level above 0 and
// its position on level 0; every slot written is remembered until the
// normals follow.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "shapes/LevelView.h"
#include "shapes/SlotMarks.h"

class DisplacementStroke;
class Face;
class MirrorPlane;
class Shape;

class DisplacementSurface {
public:
    // From now on the shape's shown level, for the stroke, which takes
    // every vertex before it is first written; every slot count is taken
    // now, so the level must keep its topology until the next paint. The
    // marks and lists are kept from one shape to the next, growing only.
    void paint(Shape& shape, DisplacementStroke& stroke);

    Shape& shape() const { return *painted; }
    int level() const { return levelShown; }
    LevelView view() const;
    int vertexCount() const { return vertices; }
    int faceCount() const { return faces; }

    Point3D position(int v) const { return view().position(v); }
    // The displacement vector above level 0, the position on level 0.
    Point3D displacementOrPosition(int v) const;
    // Whether vertex v holds a displacement vector; always on level 0.
    bool holdsValue(int v) const;
    void setDisplacementOrPosition(int v, const Point3D& value);
    void moveBy(int v, const Point3D& d) { setDisplacementOrPosition(v, displacementOrPosition(v).plus(d)); }

    // Symmetry: whether it is on, the plane, and the partner of a vertex or
    // face (-1 for none; a vertex on the plane may be its own).
    bool isSymmetric() const;
    const MirrorPlane& mirrorPlane() const;
    // A displacement vector (position on level 0) mirrored across the plane.
    Point3D mirroredValue(const Point3D& value) const;
    int vertexPartner(int v) const { return view().vertexMirror(v); }
    int facePartner(int f) const { return view().faceMirror(f); }

    Point3D faceCentroid(int f) const;
    Point3D faceNormal(int f) const { return view().faceNormal(f); }
    // Whether the face can be painted: a live face of three or more corners
    // whose base face is neither hidden nor locked.
    bool isPaintable(int f) const;
    // The faces around vertex v, found by turning across its edges from
    // face f, which must have it as a corner; f first.
    void facesAround(int v, int f, Array<int>& out) const;

    // The slots written since the last follow, each once.
    const Array<int>& movedSlots() const { return moved; }
    // The normals around the moved slots follow (the listed level faces
    // hold each of them as a corner), and the moved list empties.
    void followMoves(const Array<int>& levelFaces);

private:
    // Turns from face f across edge e, away from it, appending each face
    // met; answers whether it came back to the first face.
    bool turnAround(const LevelView& levelView, int v, int f, int e, int first, Array<int>& out) const;

    Shape* painted = nullptr;
    DisplacementStroke* owner = nullptr;
    int levelShown = 0;
    int vertices = 0;
    int faces = 0;
    Array<int> moved;
    SlotMarks movedMarks;
    SlotMarks baseFaceMarks;
};
