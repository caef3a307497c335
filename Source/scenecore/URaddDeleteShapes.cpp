// Handing objects between the scene and an add or delete record.
#include "scenecore/URaddDeleteShapes.h"

#include "core/InnerShape.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

namespace {

// The positions in list of the objects not also on other, in list order.
Array<int> positionsNotIn(const Array<Shape*>& list, const Array<Shape*>& other)
{
    const int mark = takeFreshMarks();
    for (Shape* shape : other)
        shape->key = mark;
    Array<int> out;
    for (int i = 0; i < list.count; ++i)
        if (list[i]->key != mark)
            out.append(i);
    return out;
}

template <class T> Array<T> entriesAt(const Array<T>& list, const Array<int>& positions)
{
    Array<T> out;
    for (int i : positions)
        out.append(list[i]);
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
        // A proxy's mesh is its own whoever owns its source's.
        if (!ownsElements && shape->shapeKind() != kUvProxyKind) {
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
    // proxies) belongs to that owner, not to this record. The proxies the
    // upkeep made for the objects since leave with them.
    for (Shape* shape : objects.withTheirProxies(insideShapes)) {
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
    const Array<Shape*>& all = objects.allShapesList();
    insideShapes = entriesAt(all, positionsNotIn(all, insideShapes));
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
    const Array<int> left = positionsNotIn(outsideShapes, objects.allShapesList());
    outsideShapes = entriesAt(outsideShapes, left);
    outsidePlaces = entriesAt(outsidePlaces, left);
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
