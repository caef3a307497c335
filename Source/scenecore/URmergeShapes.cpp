// A merge undone and redone by copying the shapes' element arrays back.
#include "core/TopologyEdit.h"
#include "scenecore/URmergeShapes.h"

#include "core/ObjectPool.h"
#include "shapes/Shape.h"

namespace {

void copyShapes(const Array<Shape*>& shapes, Array<Shape*>& copies)
{
    for (const Shape* shape : shapes) {
        Shape* copy = ObjectPool<Shape>::create();
        copy->copyFrom(*shape);
        copies.append(copy);
    }
}

void releaseCopies(Array<Shape*>& copies)
{
    for (Shape* copy : copies) {
        copy->vertices.clear();
        copy->edges.clear();
        copy->faces.clear();
        copy->recycle();
    }
    copies.clear();
}

} // namespace

URmergeShapes::URmergeShapes(const Array<Shape*>& list)
{
    shapes.assign(list);
    copyShapes(shapes, beforeShapes);
}

URmergeShapes::~URmergeShapes()
{
    releaseCopies(beforeShapes);
    releaseCopies(afterShapes);
}

bool URmergeShapes::execute()
{
    copyShapes(shapes, afterShapes);
    return true;
}

// The frame goes with the arrays only where the merge moved it: an axis
// set since the step is the user's to keep.
bool URmergeShapes::restore(const Array<Shape*>& copies, const Array<Shape*>& left)
{
    if (copies.count != shapes.count || left.count != shapes.count)
        return false;
    for (int i = 0; i < shapes.count; ++i) {
        Shape* shape = shapes[i];
        TopologyEdit edit(*shape);
        const AxisFrame live = shape->axisFrame;
        shape->copyFrom(*copies[i]);
        shape->axisFrame = live;
        shape->axisFrame.moveIfStillAt(left[i]->axisFrame, copies[i]->axisFrame);
        shape->renumberElements();
    }
    return true;
}
