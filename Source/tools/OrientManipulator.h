// The orient tool: the selected faces follow the mouse and tilt away from
// the ring of quads around them, as if pulled out of the surface.
#pragma once

#include "core/Face.h"
#include "tools/Manipulator.h"

// One handle, 0, the sphere at the pivot. Once started the tool drags
// without a button held: motion moves and tilts the faces until a release
// or stopDragging. The first drag event records the undo step.
class OrientManipulator : public Manipulator {
public:
    explicit OrientManipulator(ManipulationContext* shared);

    // Loads the effective faces with their vertices and shapes and finds the
    // outline around them; without a face, says so and refuses.
    bool start() override;
    void end() override;
    // The right button ends the temporary tools.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    void stopDragging() override { dragging = false; }
    void onSelectionChanged() override;
    void selectDefaultHandle() override;
    bool isDragging() override { return dragging; }
    // The handles, and the tool's name beside the current handle.
    void drawOverlay() override;
    void drawHandles() override;
    void drawHandlesForPicking() override;

    void beginOrient();
    void dragTo(int x, int y, Viewport* viewport);

private:
    // The quad edges across the ring of faces that border the selection
    // from outside, their end vertices in order as the outline.
    void findOutline();

    Array<Face*> faces;
    Face outline;
    Point3D outlineCentre;
    Point3D startPoint;
    Point3D startDirection;
    Point3D currentDirection;
    bool dragging = false;
    bool recordPending = false;
    bool setupPending = false;
};
