// The scale manipulator: a centre cube that scales uniformly by horizontal
// mouse travel, three axis cubes and, with planar handles shown, three
// plane handles.
#pragma once

#include "tools/DragPlane.h"
#include "tools/TransformManipulator.h"

// Handles: 3 uniform, 0..2 along the X, Y, Z axis, 4 in the XY plane, 5 in
// the YZ plane, 6 in the XZ plane. Every factor is weighted per vertex by its
// soft-selection weight.
class ScaleManipulator : public TransformManipulator {
public:
    explicit ScaleManipulator(ManipulationContext* shared);

    bool mouseRelease(int x, int y, Viewport* viewport) override;
    void activateHandle(int handle) override;
    int transformKind() override { return 1; }
    void drawHandles() override;
    void drawHandlesForPicking() override;

    // Also remembers where the press was across the window.
    void beginDrag(int x, int y, Viewport* viewport) override;
    // Scaling knows no snapping.
    void dragTo(int x, int y, Viewport* viewport, float snap) override;

    // The uniform factor for a horizontal travel: 1.01 per pixel from the
    // press, counting the press pixel itself, inverted leftwards.
    static float uniformFactor(int x, int startX);

private:
    // What the drag scales, set by the handle at the drag's start.
    enum Scaling : int {
        kScaleNothing = 0,
        kAlongX,
        kAlongY,
        kAlongZ,
        kUniform,
        kInXY,
        kInYZ,
        kInXZ,
    };
    void scaleAlong(int axis, bool inPlane, const Point3D& travel, float reach);

    int startMouseX = 0;
    DragPlane plane;
    Point3D start;
    Point3D startPivot;
    int scaling = kScaleNothing;
};
