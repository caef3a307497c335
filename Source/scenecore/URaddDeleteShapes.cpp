// Handing objects between the scene and an add or delete record.
#include "scenecore/URaddDeleteShapes.h"

#include "core/InnerShape.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

namespace {

// The objects of list whose scratch key does not carry the mark of the
// other list, in list order.
Array<Shape*> shapesNotIn(const Array<Shape*>& list, const Array<Shape*>& other)
{
    const int mark = takeFreshMarks();
    for (Shape* shape : other)
        shape->key = mark;
    Array<Shape*> out;
    for (Shape* shape : list)
        if (shape->key != mark)
            out.append(shape);
    return out;
}

} // namespace

URshapeTransfer::URshapeTransfer(SceneObjectManager& objectManager, bool ownsShapeElements)
    : objects(objectManager)
    , ownsElements(ownsShapeElements)
{
}

URshapeTransfer::~URshapeTransfer()
{
    // An object listed twice is recycled once.
    const int done = takeFreshMarks();
    for (Shape* shape : outsideShapes) {
        if (shape->key == done)
            continue;
        shape->key = done;
        if (!ownsElements) {
            shape->vertices.clear();
            shape->edges.clear();
            shape->faces.clear();
        }
        shape->recycle();
    }
}

void URshapeTransfer::restoreShapes()
{
    insideShapes.clear();
    for (Shape* shape : outsideShapes) {
        objects.addShape(shape);
        insideShapes.append(shape);
    }
    outsideShapes.clear();
    memberships.restore(objects.groups());
}

void URshapeTransfer::removeShapes()
{
    outsideShapes.clear();
    memberships.capture(objects.groups(), insideShapes);
    objects.removeShapes(insideShapes, false);
    outsideShapes = insideShapes;
    insideShapes.clear();
}

URaddShapes::URaddShapes(SceneObjectManager& objectManager, bool ownsShapeElements)
    : URshapeTransfer(objectManager, ownsShapeElements)
{
    insideShapes = objects.allShapesList();
}

bool URaddShapes::execute()
{
    insideShapes = shapesNotIn(objects.allShapesList(), insideShapes);
    return true;
}

bool URaddShapes::undo()
{
    removeShapes();
    return true;
}

bool URaddShapes::redo()
{
    restoreShapes();
    return true;
}

URdeleteShapes::URdeleteShapes(SceneObjectManager& objectManager, bool ownsShapeElements)
    : URshapeTransfer(objectManager, ownsShapeElements)
{
    outsideShapes = objects.allShapesList();
    // The deletion that follows drops the memberships before execute runs.
    memberships.capture(objects.groups(), outsideShapes);
}

bool URdeleteShapes::execute()
{
    outsideShapes = shapesNotIn(outsideShapes, objects.allShapesList());
    memberships.keepOnly(outsideShapes);
    return true;
}

bool URdeleteShapes::undo()
{
    restoreShapes();
    return true;
}

bool URdeleteShapes::redo()
{
    removeShapes();
    return true;
}
