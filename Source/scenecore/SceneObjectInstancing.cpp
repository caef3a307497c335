// Array, Instance and De-Instantiate Instance: instances made from the
// selection, and instances turned into shapes of their own.
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/ShapeInstance.h"

namespace {

// The kind is tested first because the cast is valid only for an instance. An instance whose
// source is null answers false.
bool isInstanceWithSource(const Shape* shape)
{
    return shape->shapeKind() == kInstanceKind && static_cast<const ShapeInstance*>(shape)->sourceShape();
}

// A copy of the instance's source placed as the instance shows it. A
// mirrored instance shows its faces turned the other way, so the copy's
// faces are reversed to keep them facing out.
Shape* shapeFromInstance(ShapeInstance& instance)
{
    // The copy still has the source's own coordinates; the source itself is left unchanged.
    Shape* shape = ObjectPool<Shape>::create(*instance.sourceShape());
    {
        // The inner block limits the edit's lifetime: it ends before the faces are reversed.
        TopologyEdit edit(*shape);
        for (Vertex* vertex : shape->vertices) {
            // The whole point is computed before setCoordinates overwrites the vertex it was read
            // from.
            const Point3D at = instance.transformPoint(*vertex);
            vertex->setCoordinates(at.x, at.y, at.z);
        }
        // Without this the vertices would stand where the instance was while the axes stayed with
        // the source.
        shape->axisFrame = instance.axisFrame;
    }
    if (instance.isMirrored()) {
        // A copy, so that reverseFaces is not handed the shape's own live list.
        const Array<Face*> faces = shape->faces;
        shape->reverseFaces(faces);
    }
    return shape;
}

} // namespace

const char* SceneObjectManager::arrayRefusal() const
{
    if (selectionManagerOf(*managerTable()).selectedObjects().count != 2)
        return "You must select exactly two objects to create an array";
    return nullptr;
}

// The first selected object is repeated and the second only supplies places: eight vertices give
// eight instances. Both stay in the scene.
void SceneObjectManager::createArray()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Shape*> chosen = selection.selectedObjects();
    Shape* original = chosen[0];
    // A reference suffices, since the second object is not altered and nothing is added until the
    // loop ends.
    const Array<Vertex*>& places = chosen[1]->vertices;
    Array<Shape*> made;
    for (const Vertex* place : places) {
        ShapeInstance* instance = ObjectPool<ShapeInstance>::create(original, false);
        instance->axisFrame.origin.setPositionAndNormal(*place);
        made.append(instance);
    }
    addNewObjects(made);
}

const char* SceneObjectManager::instanceRefusal() const
{
    const SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    if (selection.selectionMode() != kObjectMode || selection.selectedObjects().isEmpty())
        return "You must select at least one object in object selection mode to create an instance";
    return nullptr;
}

void SceneObjectManager::createInstances()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Shape*> chosen = selection.selectedObjects();
    Array<Shape*> made;
    for (Shape* shape : chosen)
        made.append(ObjectPool<ShapeInstance>::create(shape, false));
    addNewObjects(made);
}

// One suitable instance is enough; deInstantiate applies the same test and passes over the other
// active shapes.
const char* SceneObjectManager::deInstantiateRefusal() const
{
    for (const Shape* shape : selectionManagerOf(*managerTable()).activeShapes())
        if (isInstanceWithSource(shape))
            return nullptr;
    return "You must select at least one instance object to de-instantiate";
}

void SceneObjectManager::deInstantiate()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    const Array<Shape*> chosen = selection.activeShapes();
    Array<Shape*> made;
    Array<Shape*> converted;
    for (Shape* shape : chosen) {
        if (!isInstanceWithSource(shape))
            continue;
        ShapeInstance* instance = static_cast<ShapeInstance*>(shape);
        made.append(shapeFromInstance(*instance));
        converted.append(instance);
    }
    // Adding comes first: it clears the old selection and flags the new shapes. removeShapes then
    // rebuilds the selection without clearing those flags, so the new shapes remain selected.
    addNewObjects(made);
    removeShapes(converted, false);
}
