// Move, rotate and scale in one manipulator: its handles pass each drag on
// to a move, a rotate or a scale member working on the same context.
#pragma once

#include "tools/RotateManipulator.h"
#include "tools/ScaleManipulator.h"
#include "tools/TranslateManipulator.h"

// Handles and the member handle each drives: 0..2 the axis cones and 3 (no
// shape, the default handle) move; 4..6 the bars and 11 the screen ring
// rotate (handles 0..2 and 7); 7..9 the axis cubes and 10 the centre cube
// scale (handles 0..2 and 3).
class UniversalManipulator : public Manipulator {
public:
    explicit UniversalManipulator(ManipulationContext* shared);

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    void activateHandle(int handle) override;
    void selectDefaultHandle() override;
    bool isDragging() override { return dragging; }
    bool snapsHandle() override;
    Point3D handlePosition() override;
    int transformKind() override { return 3; }
    bool isTransformManipulator() override { return true; }
    void drawHandles() override;
    void drawHandlesForPicking() override;

private:
    // The member a handle drives and the member's own handle; null for
    // handles that have no member.
    Manipulator* memberOf(int handle, int& memberHandle);

    TranslateManipulator translate;
    RotateManipulator rotate;
    ScaleManipulator scale;
    int memberHandle = -1; // this manipulator's handle being dragged
    bool dragging = false;
};
