// The brush functions of displacement painting: each moves the vertices one
// sample of a stroke gathered, by their weights, and honours the shape's
// symmetry (the partner of a moved vertex takes the mirrored movement).
// Bodies: DisplacementPush.cpp, DisplacementSmooth.cpp, DisplacementMove.cpp,
// DisplacementFunctions.cpp (pinch, smudge, flatten).
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

class DisplacementStroke;
class DisplacementSurface;

// Where the cursor is in one sample, at the depth of the stroke's surface
// point.
struct BrushSample {
    int face = -1;   // the level face under the cursor
    Point3D point;   // the cursor's point
    Point3D travel;  // the cursor's travel since the previous event
    float radius = 1; // the brush's world radius
    Point3D normal;  // the brush normal: the face's normal at its first touch
    bool invert = false; // Ctrl-left and right strokes
};

// A weight already holds the brush falloff or stamp, its strength, the
// function's strengthScale and the pen pressure. Functions add to the
// present values at each sample, except Move, which works from the values
// it captured.
class DisplacementFunction {
public:
    virtual ~DisplacementFunction() = default;
    // At the press, before the stroke's first sample.
    virtual void beginStroke() {}
    virtual void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) = 0;
    virtual float strengthScale() const { return 0.5f; }
    // Whether every sample gathers the vertices under the brush afresh;
    // otherwise those of the stroke's first sample stay.
    virtual bool stampsAlongStroke() const { return true; }
    // Whether the stroke goes on with its last face while the cursor is off
    // the surface.
    virtual bool followsOffSurface() const { return false; }
};

// Along the brush normal, or against it inverted; near the mirror plane the
// part across the plane fades and the rest grows, up to twice, keeping the
// seam on the plane.
class DisplacementPush : public DisplacementFunction {
public:
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
    float strengthScale() const override { return 0.0025f; }
};

// Towards the mean of the centroids of each vertex's faces, at most all the
// way; inverted, random noise scaled by the size of the vertex's first face.
class DisplacementSmooth : public DisplacementFunction {
public:
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
    float strengthScale() const override { return 0.4f; }

private:
    Point3D smoothingStep(const DisplacementSurface& surface, int v, int face, bool noise);
    Array<int> fan;
};

// Towards the cursor's point, or away from it inverted.
class DisplacementPinch : public DisplacementFunction {
public:
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
    float strengthScale() const override { return 0.01f; }
};

// Along with the cursor's travel.
class DisplacementSmudge : public DisplacementFunction {
public:
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
};

// Towards the plane of a reference face: the face under the previous
// sample, or inverted the stroke's first face all along.
class DisplacementFlatten : public DisplacementFunction {
public:
    void beginStroke() override { referenceFace = -1; }
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
    float strengthScale() const override { return 0.05f; }

private:
    int referenceFace = -1;
};

// Grabs the vertices of the first sample and sets them at their captured
// values plus the cursor's offset from the grab point, so the result
// follows the cursor's place, not its path; it goes on off the surface.
class DisplacementMove : public DisplacementFunction {
public:
    void beginStroke() override;
    void apply(DisplacementSurface& surface, const DisplacementStroke& stroke, const BrushSample& sample) override;
    float strengthScale() const override { return 1.0f; }
    bool stampsAlongStroke() const override { return false; }
    bool followsOffSurface() const override { return true; }

private:
    Array<int> capturedVertices;
    Array<float> capturedWeights;
    Array<Point3D> capturedStarts;
    Point3D grabPoint;
};
