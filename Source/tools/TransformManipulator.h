// The drag that the move, scale and rotate manipulators share: armed by a
// press on a handle (or by activateHandle), set up at the first drag event,
// which records the undo step, and measured from there to the release.
#pragma once

#include "tools/Manipulator.h"

class TransformManipulator : public Manipulator {
public:
    // Arms the current handle; false while manipulators are hidden, without
    // a handle, or (where it refuses) with nothing to move.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    // Ends the drag and disarms the handle until the pointer moves again;
    // the scene bounds follow what moved.
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    bool isDragging() override { return dragging; }
    bool isTransformManipulator() override { return true; }

    // The drag event: the first one sets the drag up and records the undo
    // step with the positions of the press; every one then moves from there.
    // snap: the move's length or the rotation's angle snapping, 0 none.
    bool dragWithSnap(int x, int y, Viewport* viewport, float snap);
    // Sets up the drag plane and start point; the context captures its start.
    virtual void beginDrag(int x, int y, Viewport* viewport) = 0;
    virtual void dragTo(int x, int y, Viewport* viewport, float snap) = 0;

protected:
    // withDisplacement: the undo step keeps the displacement of whole
    // objects; emptyContextRefuses: nothing is armed without vertices.
    TransformManipulator(ManipulationContext* shared, bool withDisplacement, bool emptyContextRefuses);
    ~TransformManipulator() = default;

    // Arms the handle without a press; -1 arms nothing.
    void armHandle(int handle);

    int dragHandle = -1;
    bool dragging = false;
    bool dragPending = false; // the next drag event sets the drag up

private:
    bool recordsDisplacement;
    bool needsVertices;
};
