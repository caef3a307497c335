// The move manipulator: a centre that drags in the screen plane, three axis
// cones and, with planar handles shown, three plane handles.
#pragma once

#include "tools/DragPlane.h"
#include "tools/TransformManipulator.h"

// Handles: 3 centre, 0..2 along the X, Y, Z axis, 4 in the XY plane, 5 in
// the YZ plane, 6 in the XZ plane. A drag records its undo step at its first
// drag event and measures every event from where the drag began.
class TranslateManipulator : public TransformManipulator {
public:
    // hidden: draws and picks nothing, and moves only through activateHandle
    // (the tool of "No Manipulator Tool", driven by the axis constraints).
    TranslateManipulator(ManipulationContext* shared, bool hidden);

    void activateHandle(int handle) override { armHandle(handle); }
    void selectDefaultHandle() override;
    bool snapsHandle() override { return true; }
    Point3D handlePosition() override;
    int transformKind() override { return 0; }
    void drawHandles() override;
    void drawHandlesForPicking() override;

    void beginDrag(int x, int y, Viewport* viewport) override;
    // With snap above 0, a travel within 5 pixels of a multiple of snap (or
    // of 0) becomes that multiple.
    void dragTo(int x, int y, Viewport* viewport, float snap) override;

private:
    bool handlesHidden;
    DragPlane plane;
    Point3D start;
};

// The length of travel after snapping to multiples of snap, with the
// tolerance given in world units.
float snappedLength(float length, float snap, float tolerance);
