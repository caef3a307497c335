// The undo step of the shape state that mirroring changes beside the mesh:
// the symmetry plane, the symmetry switch and the re-centred axis frame.
#pragma once

#include "core/AxisFrame.h"
#include "core/MirrorPlane.h"
#include "scenecore/UndoCommand.h"

class Shape;

// Build it before the change and record it after; undo and redo trade the
// stored state with the live one. The geometry record of the same edit
// restores the elements.
class URchangeSymmetry : public UndoCommand {
public:
    explicit URchangeSymmetry(Shape& shape);

    bool execute() override { return true; }
    bool undo() override;
    bool redo() override { return undo(); }

private:
    Shape* shape;
    AxisFrame frame;
    MirrorPlane plane;
    bool symmetryOn;
};
