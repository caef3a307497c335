// What GL rasterises, read back through feedback mode: each point, line and
// polygon with its window-space vertices and their colours, and a probe that
// turns the normal sent with each vertex into that vertex's colour.
#pragma once

#include "support/GLTestContext.h"

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z; // window coordinates
    float r, g, b, a; // colour after lighting
};

struct FeedbackPrimitive {
    enum Kind { Point, Line, Polygon } kind;
    std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode and returns the primitives it produced.
std::vector<FeedbackPrimitive> recordFeedback(const std::function<void()>& draw);

// Counts the primitives of one kind.
int countPrimitives(const std::vector<FeedbackPrimitive>& primitives, FeedbackPrimitive::Kind kind);

// The back-buffer pixel under a point given in the test context's identity
// projection (-1 .. 1 across the window).
PixelRGBA pixelAt(float x, float y);

// Lighting set up so that a vertex's colour is (max(0, nx), max(0, ny),
// max(0, nz)) of the normal it was sent with: three directional lights along
// the axes, one per colour channel, and a white diffuse material with no
// ambient, specular or emission. Restores lighting off on destruction.
class NormalProbe {
public:
    NormalProbe();
    ~NormalProbe();
    // The white material of the probe, for code that applies its own.
    static void applyMaterial();
};
