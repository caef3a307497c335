// Move and rotate with snapping: the axis cones move by multiples of
// "Distance Snapping Amount", the bars turn by multiples of "Rotation
// Snapping Angle", and the spheres carry the drags that snap to the scene.
#pragma once

#include "tools/CompositeManipulator.h"
#include "tools/ReferenceManipulator.h"

// Handles: 3 the centre (screen-plane move, sets vertex snapping); 0..2 the
// cones (move along the axis, length snapped); 100..102 the spheres at the
// axes' ends (move along the axis, sets point snapping); 4..6 the bars
// (turn, angle snapped); 104..106 the spheres past the bars (turn, sets
// point snapping). While dragging, a marker stays where the drag began and
// a label gives the distance or the angle.
class SnappingManipulator : public CompositeManipulator {
public:
    explicit SnappingManipulator(ManipulationContext* shared);

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool forcesVertexSnapping() override { return vertexSnapping; }
    bool forcesPointSnapping() override { return pointSnapping; }
    int transformKind() override { return 4; }
    void drawOverlay() override;
    void drawHandles() override { drawShapes(false); }
    void drawHandlesForPicking() override;

private:
    TransformManipulator* memberOf(int handle, int& memberHandle) override;
    // The handle solids, coloured for display or named for picking.
    void drawShapes(bool picking);
    void drawLabel();

    ReferenceManipulator marker; // where the drag began
    bool vertexSnapping = false;
    bool pointSnapping = false;
    Point3D startPivot;
    Point3D startAxes[3];
};
