// The reference grid of a camera: a work grid through the world origin in
// the plane of two axes, or the UV grid over the unit square of texture space.
#pragma once

#include "core/Point3D.h"

struct GridSettings;

// Colours of the world axes (RGBA); the grids draw their red, green and blue
// with the grid's own alpha.
extern const float kAxisColorX[4];
extern const float kAxisColorY[4];
extern const float kAxisColorZ[4];

class ReferenceGrid {
public:
    // axisA and axisB are unit vectors spanning the grid's plane. A centred
    // grid is the UV grid, placed over the unit square at (0.5, 0.5, 0).
    ReferenceGrid(const Point3D& axisA, const Point3D& axisB, bool centred);

    // Line segments in the current matrices; the caller sets blending and
    // lighting. A spacing or width of 0 or less draws nothing, and each
    // direction draws at most kMaxGridLines lines whatever width and spacing ask.
    void draw(const GridSettings& settings) const;
    // A square of side "Work Grid Width" with 2n + 1 lines each way, every
    // heavy step drawn one pixel wider, the positive axis halves in the axis colours.
    void drawWorkGrid(const GridSettings& settings) const;
    // Lines at multiples of the spacing counted from the UV origin, with the
    // U and V axes of the unit square drawn wide in the axis colours.
    void drawUvGrid(const GridSettings& settings) const;

    Point3D origin;
    Point3D axisA;
    Point3D axisB;
    const float* colorA;
    const float* colorB;
    bool centred;
};

// Beyond this many lines in one direction a grid stops drawing lines: a
// width far larger than the spacing would otherwise stall every frame.
constexpr int kMaxGridLines = 2000;
