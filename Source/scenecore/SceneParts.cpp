// Which of the parts some formats lose a scene holds, and their names.
#include "scenecore/SceneParts.h"

#include "core/ShapeKind.h"
#include "formats/ExportedMesh.h"
#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <string>
#include <unordered_set>

namespace {

unsigned partsOfShape(const Shape& shape)
{
    unsigned parts = shape.currentLevel() > 0 ? unsigned(kScenePartLevels) : 0u;
    // Levels stepped away from stay built, and so does what was painted on them.
    if (shape.hasDisplacement())
        parts |= kScenePartDisplacement;
    // A level's texture pairs follow its base's.
    if (hasTexturePairs(shape.levelView(0)))
        parts |= kScenePartUvs;
    for (const Edge* edge : shape.edges)
        if (edge->hasFlag(kCrease)) {
            parts |= kScenePartCreases;
            break;
        }
    for (const Face* face : shape.faces) {
        if (!face->holes.isEmpty())
            parts |= kScenePartHoles;
        if (face->material && face->material != defaultMaterial())
            parts |= kScenePartMaterials;
    }
    return parts;
}

bool holdsPins(const Shape& proxy)
{
    for (const Vertex* vertex : proxy.vertices)
        if (vertex->hasFlag(kPinned))
            return true;
    return false;
}

bool namesShared(const Array<Shape*>& shapes, ObjectNameInFile nameInFile)
{
    std::unordered_set<std::string> names;
    for (const Shape* shape : shapes)
        if (!names.insert(nameInFile ? nameInFile(shape->name).c_str() : shape->name.c_str()).second)
            return true;
    return false;
}

} // namespace

unsigned scenePartsOf(const SceneObjectManager& objects, ObjectNameInFile nameInFile)
{
    unsigned parts = objects.shapes3D().count > 1 ? unsigned(kScenePartObjects) : 0u;
    if (namesShared(objects.shapes3D(), nameInFile))
        parts |= kScenePartSharedNames;
    // An instance holds no mesh of its own: its source is on the list too.
    for (const Shape* shape : objects.shapes3D())
        if (shape->shapeKind() != kInstanceKind)
            parts |= partsOfShape(*shape);
    if (!objects.lights().isEmpty())
        parts |= kScenePartLights;
    for (const Shape* proxy : objects.uvProxies())
        if (holdsPins(*proxy))
            parts |= kScenePartPins;
    return parts;
}

String scenePartNames(unsigned parts)
{
    static const struct {
        ScenePart part;
        const char* name;
    } kNames[] = {
        { kScenePartCreases, "creases" },
        { kScenePartLevels, "subdivision levels" },
        { kScenePartDisplacement, "painted displacement" },
        { kScenePartHoles, "faces with holes" },
        { kScenePartUvs, "texture coordinates" },
        { kScenePartPins, "pinned UVs" },
        { kScenePartObjects, "separate objects" },
        { kScenePartSharedNames, "objects that share a name in the file" },
        { kScenePartMaterials, "materials" },
        { kScenePartLights, "lights" },
    };
    String names;
    int listed = 0;
    int left = 0;
    for (const auto& entry : kNames)
        left += (parts & entry.part) != 0;
    for (const auto& entry : kNames) {
        if (!(parts & entry.part))
            continue;
        --left;
        if (listed++ > 0)
            names = names.concat(left == 0 ? " and " : ", ");
        names = names.concat(entry.name);
    }
    return names;
}
