// One exported object as the writers of triangles see it: its base mesh or
// its shown subdivision level, an instance's source placed where the
// instance shows it. Either is read in place through its level view, live
// slots only, so exporting a level copies nothing of it.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "shapes/LevelView.h"

class Face;
class Material;
struct FaceCorner;
class Shape;
class ShapeInstance;

// A triangle corner: the vertex by slot and the face corner's texture pair.
struct ExportedCorner {
    int vertex = 0;
    float u = 0;
    float v = 0;
};

// A face's corners counted in one run, the outer loop's first, then each
// hole's: its places. Writers that cannot hold a hole write such a face as
// its triangles, and each place leads back to its corner's data.
// Appends three places per triangle of the face, holes cut out; a vertex
// the face visits twice answers its last place. The corner vertices'
// number words are kept.
void appendTrianglePlaces(const Face& face, Array<int>& places);
// The corner at a place; needs 0 <= place < the face's corners, holes included.
const FaceCorner& cornerAtPlace(const Face& face, int place);

// Whether any live face corner of the level holds a texture pair other
// than (0, 0), which is what a mesh that was never mapped holds.
bool hasTexturePairs(const LevelView& view);

// The writers export plain shapes and instances, with selectedOnly only the
// selected ones; lights and UV proxies never.
bool isExportedObject(const Shape& entry, bool selectedOnly);
// The instance the entry is; null for any other object.
ShapeInstance* exportedInstance(Shape& entry);

class ExportedMesh {
public:
    // entry is a plain shape or an instance. With shownLevel a shape shown
    // above level 0 gives that level, otherwise its base mesh, whose
    // vertices then get their list positions as numbers (the triangulation
    // reports them by that word). An instance without a source gives no
    // slots at all.
    ExportedMesh(Shape& entry, bool shownLevel);

    // The shape whose mesh is exported; null for an instance without source.
    const Shape* meshShape() const { return mesh; }

    // Slots include those a local update left dead; the live vertices are
    // numbered 0, 1, ... in slot order.
    int vertexSlots() const;
    bool isLiveVertex(int slot) const;
    int liveVertexCount() const;
    int vertexNumber(int slot) const { return numbers.isEmpty() ? slot : numbers[slot]; }
    Point3D position(int slot) const;
    Point3D vertexNormal(int slot) const;

    int faceSlots() const;
    bool isLiveFace(int slot) const;
    Point3D faceNormal(int slot) const;
    // The face's own material; null stands for the default one.
    const Material* faceMaterial(int slot) const;
    // Appends three corners per triangle of a live face, holes cut out; a
    // base face notes its corners in its vertices' key words for it.
    void appendTriangles(int slot, Array<ExportedCorner>& corners) const;
    // Triangles over every live face; the base mesh is triangulated for it.
    long long triangleCount() const;

private:
    const Shape* mesh = nullptr;
    ShapeInstance* instance = nullptr;
    // The base's faces may be any polygon with holes and are triangulated
    // as such; a level's are quads.
    bool baseShown = true;
    // Empty for an instance without source.
    LevelView view;
    // Slot to number, only when the level holds dead vertex slots.
    Array<int> numbers;
};
