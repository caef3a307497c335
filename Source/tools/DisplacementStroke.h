// What one displacement stroke keeps: the vertices and faces it touched on
// the level it paints, with what each held at its first touch, and the
// vertices one sample gathers under the brush with their weights. Every
// table is the stroke's own and indexed by slot, so nothing another pass
// writes into the mesh's elements can change what the stroke reads; its
// marks are cleared over the lists that set them, so a stroke costs what
// it touches, not the level.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "shapes/ScratchBuffer.h"
#include "shapes/SlotMarks.h"
#include "tools/DisplacementSurface.h"

#include <cstdint>

class Brush;
class Shape;
class URpaintDisplacement;

// Where one sample sits and how it weighs the vertices it gathers.
struct SampleFootprint {
    int face = -1;      // the level face under the cursor, where the walk starts
    Point3D centre;     // the brush centre on that face
    Point3D normal;     // the brush frame's z
    Point3D up;         // the screen's up direction in the world
    float fill = 1;     // faces are walked while a corner lies within it
    float radiusPressure = 1;
    float factor = 1;   // the function's strength scale times the strength pressure
};

class DisplacementStroke {
public:
    DisplacementStroke() = default;
    DisplacementStroke(const DisplacementStroke&) = delete;
    DisplacementStroke& operator=(const DisplacementStroke&) = delete;

    // A new stroke on the shape's shown level: nothing touched. A stroke
    // still running is dropped without a record.
    void begin(Shape& shape);
    bool isRunning() const { return running; }
    DisplacementSurface& surface() { return painted; }
    const DisplacementSurface& surface() const { return painted; }

    // Gathers and weighs the vertices under the brush, walking the faces
    // from the footprint's face while one of their corners lies within the
    // fill radius; with symmetry on each vertex's partner comes too. Each
    // vertex and face met for the first time in the stroke is touched.
    void gather(const Brush& brush, const SampleFootprint& footprint);
    // The gathered vertices and their weights, index for index, the
    // partners gathered with them, and the faces visited, of the last
    // gather (kept while no other gather runs).
    const Array<int>& vertices() const { return affected; }
    const Array<float>& weights() const { return affectedWeights; }
    const Array<int>& partners() const { return mirrors; }
    const Array<float>& partnerWeights() const { return mirrorWeights; }
    const Array<int>& visitedFaces() const { return visited; }
    // A face of a gathered vertex (-1 where none was found).
    int faceOfGathered(int v) const { return gatheredFace[size_t(v)]; }

    // Where a vertex stood at its first touch; where it stands, untouched.
    Point3D startPosition(int v) const;
    // A face's normal at its first touch; its normal, untouched.
    Point3D startFaceNormal(int f) const;
    bool isTouched(int v) const { return vertexTouched.isMarked(v); }
    int touchedCount() const { return touchedVertices.count; }

    // Ends the stroke: the undo step of what it touched, or null when it
    // touched no vertex (the caller records it).
    URpaintDisplacement* end();

private:
    // Every write to the surface touches its vertex first.
    friend class DisplacementSurface;
    int touchVertex(int v);
    void touchFace(int f);
    void visitFace(int f);
    float weigh(const Brush& brush, const SampleFootprint& footprint, int v);
    void clearSample();
    void clearTouches();
    // The brush frame's axes: offsets from the centre are read along them.
    void setFrame(const SampleFootprint& footprint);
    Point3D frameOffset(const Point3D& p, const Point3D& centre) const;

    DisplacementSurface painted;
    bool running = false;

    // The stroke: touched slots in order of first touch, with their start
    // position and their displacement (position on level 0) at that touch.
    Array<int> touchedVertices;
    Array<Point3D> startPositions;
    Array<Point3D> startValues;
    Array<uint8_t> startHeld;
    Array<int> touchedFaces;
    Array<Point3D> startFaceNormals;
    SlotMarks vertexTouched;
    SlotMarks faceTouched;
    // Where a touched slot's entry lies in the lists above; read only where
    // the touched bit is set, so never filled.
    ScratchBuffer<int> vertexEntry;
    ScratchBuffer<int> faceEntry;

    // The sample.
    Array<int> faceQueue;
    Array<int> affected;
    Array<float> affectedWeights;
    Array<int> mirrors;
    Array<float> mirrorWeights;
    Array<int> visited;
    SlotMarks vertexSampled;
    SlotMarks faceSampled;
    ScratchBuffer<int> gatheredFace;
    Point3D frameX, frameY, frameZ;
};
