// The undo step of a merge: the shapes' element arrays before and after,
// copied back whole.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Shape;

// Build it before the merge and record it after. The copies share the
// elements with the live shapes (pointer arrays only), so the record never
// recycles an element. Each shape's axis frame moves back (or forth) only
// while it stands where the step left it.
class URmergeShapes : public UndoCommand {
public:
    explicit URmergeShapes(const Array<Shape*>& shapes);
    ~URmergeShapes() override;

    bool execute() override;
    // false when the shape list and the copies disagree in length.
    bool undo() override { return restore(beforeShapes, afterShapes); }
    bool redo() override { return restore(afterShapes, beforeShapes); }

private:
    // The copies' arrays; left: the copies of what the step left.
    bool restore(const Array<Shape*>& copies, const Array<Shape*>& left);

    Array<Shape*> shapes;
    Array<Shape*> beforeShapes;
    Array<Shape*> afterShapes;
};
