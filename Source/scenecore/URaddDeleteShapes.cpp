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
    // In list order, each going back before the objects that followed it.
    for (int i = 0; i < outsideShapes.count; ++i) {
        objects.addShape(outsideShapes[i], outsidePlaces[i]);
        insideShapes.append(outsideShapes[i]);
    }
    outsideShapes.clear();
    outsidePlaces.clear();
    memberships.restore(objects.groups());
}

void URshapeTransfer::removeShapes()
{
    outsideShapes.clear();
    outsidePlaces.clear();
    // An object something else has taken out since (the UV upkeep retires
    // proxies) belongs to that owner, not to this record.
    for (Shape* shape : insideShapes) {
        const SceneObjectManager::ShapePlace place = objects.placeOf(shape);
        if (place.all < 0)
            continue;
        outsideShapes.append(shape);
        outsidePlaces.append(place);
    }
    memberships.capture(objects.groups(), outsideShapes);
    objects.removeShapes(outsideShapes, false);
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
    for (Shape* shape : outsideShapes)
        outsidePlaces.append(objects.placeOf(shape));
    // The deletion that follows drops the memberships before execute runs.
    memberships.capture(objects.groups(), outsideShapes);
}

bool URdeleteShapes::execute()
{
    const int mark = takeFreshMarks();
    for (Shape* shape : objects.allShapesList())
        shape->key = mark;
    Array<Shape*> left;
    Array<SceneObjectManager::ShapePlace> leftPlaces;
    for (int i = 0; i < outsideShapes.count; ++i)
        if (outsideShapes[i]->key != mark) {
            left.append(outsideShapes[i]);
            leftPlaces.append(outsidePlaces[i]);
        }
    outsideShapes = left;
    outsidePlaces = leftPlaces;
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
