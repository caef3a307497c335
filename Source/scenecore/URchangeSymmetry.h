// The undo step of the shape state that mirroring changes beside the mesh:
// the symmetry plane, the symmetry switch and the re-centred axis frame.
#pragma once

#include "core/AxisFrame.h"
#include "core/MirrorPlane.h"
#include "scenecore/UndoCommand.h"

class Shape;

// Build it before the change and record it after; undo and redo trade the
// stored plane and switch with the live ones. The frame goes back (or
// forth) only while it stands where the step left it: setting an object's
// axis records no step of its own, and an axis the user set after the step
// is theirs to keep. The geometry record of the same edit restores the
// elements.
class URchangeSymmetry : public UndoCommand {
public:
    explicit URchangeSymmetry(Shape& shape);

    // Takes the frame the change left.
    bool execute() override;
    bool undo() override;
    bool redo() override;

private:
    void tradeSymmetry();

    Shape* shape;
    AxisFrame frameBefore;
    AxisFrame frameAfter;
    MirrorPlane plane;
    bool symmetryOn;
};
