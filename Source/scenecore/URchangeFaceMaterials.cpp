// Face materials traded between the faces and the record.
#include "scenecore/URchangeFaceMaterials.h"

#include "core/Face.h"
#include "scene/TextureProxy.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <utility>

URchangeFaceMaterials::URchangeFaceMaterials(SceneObjectManager& objectManager, const Array<Shape*>& targets)
    : objects(objectManager)
{
    Array<Shape*> sources;
    // A proxy selected along with its source adds that source once. Listed twice, a redo would
    // give each face its new material and then trade the old one back in from the second entry.
    for (Shape* shape : targets)
        sources.appendUnique(shape->shapeKind() == kUvProxyKind ? static_cast<TextureProxy*>(shape)->source : shape);
    for (Shape* shape : sources) {
        // A proxy's source can be null, so that is tested before the faces are read.
        if (!shape || shape->faces.isEmpty())
            continue;
        ShapeFaces& entry = shapes.append(ShapeFaces());
        entry.shape = shape;
        for (Face* face : shape->faces) {
            entry.faces.append(face);
            entry.materials.append(face->material);
        }
    }
}

bool URchangeFaceMaterials::execute()
{
    Array<ShapeFaces> changed;
    for (ShapeFaces& entry : shapes) {
        ShapeFaces kept;
        kept.shape = entry.shape;
        for (int i = 0; i < entry.faces.count; ++i) {
            // Compares pointers, so a face whose material only had its values edited counts as
            // unchanged.
            if (entry.faces[i]->material == entry.materials[i])
                continue;
            kept.faces.append(entry.faces[i]);
            kept.materials.append(entry.materials[i]);
        }
        if (!kept.faces.isEmpty())
            changed.append(kept);
    }
    shapes = std::move(changed);
    return !shapes.isEmpty();
}

bool URchangeFaceMaterials::undo()
{
    for (ShapeFaces& entry : shapes) {
        // With a face showing B and A kept, undo leaves the face with A and B kept, which is what
        // redo then trades back.
        for (int i = 0; i < entry.faces.count; ++i)
            std::swap(entry.faces[i]->material, entry.materials[i]);
        objects.followFaceMaterials(*entry.shape);
    }
    objects.materialsChanged();
    return true;
}
