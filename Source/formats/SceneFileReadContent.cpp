// Dropping what a refused scene file read.
#include "formats/SceneFileReadContent.h"

#include "scene/Group.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

void discardReadContent(Array<Shape*>& objects, Array<Group*>& groups, Array<Material*>& materials)
{
    // Later objects may refer to earlier ones (instances to their sources).
    for (int i = objects.count - 1; i >= 0; --i)
        if (objects[i])
            objects[i]->recycle();
    objects.clear();
    for (Group* group : groups)
        delete group;
    groups.clear();
    for (Material* material : materials)
        delete material;
    materials.clear();
}
