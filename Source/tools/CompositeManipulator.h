// What the universal and snapping manipulators share: move and rotate
// members on the same context, to which their handles pass each drag.
#pragma once

#include "tools/RotateManipulator.h"
#include "tools/TranslateManipulator.h"

class CompositeManipulator : public Manipulator {
public:
    // The member of the dragged handle ends its drag.
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    // The screen-plane move of the centre.
    void selectDefaultHandle() override;
    bool isDragging() override { return dragging; }
    // While a move handle is dragged: its axis.
    bool snapsHandle() override;
    Point3D handlePosition() override;
    bool isTransformManipulator() override { return true; }

protected:
    explicit CompositeManipulator(ManipulationContext* shared);
    ~CompositeManipulator() = default;

    // The member a handle drives and the member's own handle; null for
    // handles that have no member.
    virtual TransformManipulator* memberOf(int handle, int& memberHandle) = 0;
    // The drag of the dragged handle's member, with its snapping.
    bool dragMember(int x, int y, Viewport* viewport, float snap);

    TranslateManipulator translate;
    RotateManipulator rotate;
    int memberHandle = -1; // this manipulator's handle being dragged
    bool dragging = false;
};
