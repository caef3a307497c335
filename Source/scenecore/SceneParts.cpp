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

// The wanted parts the shape holds, each walk ending at its first answer.
unsigned partsOfShape(const Shape& shape, unsigned wanted)
{
    unsigned parts = 0;
    if ((wanted & kScenePartLevels) && shape.currentLevel() > 0)
        parts |= kScenePartLevels;
    // Levels stepped away from stay built, and so does what was painted on them.
    if ((wanted & kScenePartDisplacement) && shape.hasDisplacement())
        parts |= kScenePartDisplacement;
    // A level's texture pairs follow its base's.
    if ((wanted & kScenePartUvs) && hasTexturePairs(shape.levelView(0)))
        parts |= kScenePartUvs;
    // A light is a point of the scene's too, but no object of points.
    if ((wanted & kScenePartPoints) && shape.shapeKind() == kShapeKind && shape.edges.isEmpty()
        && !shape.vertices.isEmpty())
        parts |= kScenePartPoints;
    const unsigned onEdges = wanted & (kScenePartCreases | kScenePartLooseEdges);
    for (int e = 0; e < shape.edges.count && (parts & onEdges) != onEdges; ++e) {
        const Edge& edge = *shape.edges[e];
        if (edge.hasFlag(kCrease))
            parts |= kScenePartCreases & wanted;
        if (edge.faces.isEmpty())
            parts |= kScenePartLooseEdges & wanted;
    }
    const unsigned onFaces = wanted & (kScenePartHoles | kScenePartMaterials);
    for (int f = 0; f < shape.faces.count && (parts & onFaces) != onFaces; ++f) {
        const Face& face = *shape.faces[f];
        if (!face.holes.isEmpty())
            parts |= kScenePartHoles & wanted;
        if (face.material && face.material != defaultMaterial())
            parts |= kScenePartMaterials & wanted;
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

unsigned scenePartsOf(const SceneObjectManager& objects, ObjectNameInFile nameInFile, unsigned wanted)
{
    unsigned parts = 0;
    if ((wanted & kScenePartObjects) && objects.shapes3D().count > 1)
        parts |= kScenePartObjects;
    if ((wanted & kScenePartSharedNames) && namesShared(objects.shapes3D(), nameInFile))
        parts |= kScenePartSharedNames;
    if ((wanted & kScenePartLights) && !objects.lights().isEmpty())
        parts |= kScenePartLights;
    // An instance holds no mesh of its own: its source is on the list too.
    const unsigned inShapes
        = wanted & ~(kScenePartObjects | kScenePartSharedNames | kScenePartLights | kScenePartPins);
    for (const Shape* shape : objects.shapes3D()) {
        if ((parts & inShapes) == inShapes)
            break;
        if (shape->shapeKind() != kInstanceKind)
            parts |= partsOfShape(*shape, inShapes & ~parts);
    }
    if (wanted & kScenePartPins)
        for (const Shape* proxy : objects.uvProxies())
            if (holdsPins(*proxy)) {
                parts |= kScenePartPins;
                break;
            }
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
        { kScenePartLooseEdges, "loose edges" },
        { kScenePartPoints, "objects made only of points" },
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
