// Move, rotate and scale in one manipulator: its handles pass each drag on
// to a move, a rotate or a scale member working on the same context.
#pragma once

#include "tools/CompositeManipulator.h"
#include "tools/ScaleManipulator.h"

// Handles and the member handle each drives: 0..2 the axis cones and 3 (no
// shape, the default handle) move; 4..6 the bars and 11 the screen ring
// rotate (handles 0..2 and 7); 7..9 the axis cubes and 10 the centre cube
// scale (handles 0..2 and 3).
class UniversalManipulator : public CompositeManipulator {
public:
    explicit UniversalManipulator(ManipulationContext* shared);

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override { return dragMember(x, y, viewport, 0); }
    void activateHandle(int handle) override;
    int transformKind() override { return 3; }
    void drawHandles() override;
    void drawHandlesForPicking() override;

private:
    TransformManipulator* memberOf(int handle, int& memberHandle) override;

    ScaleManipulator scale;
};
