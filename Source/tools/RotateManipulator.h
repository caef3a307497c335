// The rotate manipulator: a centre sphere for free rotation, a screen ring
// for rotation about the view direction and three bars, each turning the
// selection about the axis its bar runs around.
#pragma once

#include "tools/DragPlane.h"
#include "tools/TransformManipulator.h"

// Handles: 3 free rotation, 7 the screen ring, 0..2 the bars on X, Y and Z,
// which turn about Z, X and Y. Every event turns from the start state.
class RotateManipulator : public TransformManipulator {
public:
    explicit RotateManipulator(ManipulationContext* shared);

    void activateHandle(int handle) override { armHandle(handle); }
    void selectDefaultHandle() override;
    int transformKind() override { return 2; }
    void drawHandles() override;
    void drawHandlesForPicking() override;

    void beginDrag(int x, int y, Viewport* viewport) override;
    // With snap above 0, an angle within min(snap / 3, 5) degrees of a
    // multiple of snap (or of 0) becomes that multiple.
    void dragTo(int x, int y, Viewport* viewport, float snap) override;

    static float snapTolerance(float snap);
    static float snappedAngle(float degrees, float snap);

private:
    // The axis and angle (degrees) of each kind of handle; false: this
    // event turns nothing.
    bool barRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const;
    bool freeRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const;
    bool ringRotation(int x, int y, Viewport* viewport, Point3D& axis, float& degrees) const;

    DragPlane ringPlane;
    Point3D start;
    Point3D startAxes[3];
    int pressX = 0, pressY = 0;
};
