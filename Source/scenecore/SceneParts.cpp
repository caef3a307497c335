// Which of the parts some formats lose a scene holds, and their names.
#include "scenecore/SceneParts.h"

#include "core/ShapeKind.h"
#include "formats/ExportedMesh.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"
#include "shapes/ShapeInstance.h"

#include <string>
#include <unordered_set>

namespace {

// Whether a point of a mesh with edges is an end of none; the points' scratch
// keys are the marks.
bool holdsUnusedVertices(const Shape& shape)
{
    // An object of points alone is reported as kScenePartPoints instead, not as unused vertices
    // too.
    if (shape.edges.isEmpty())
        return false;
    // The keys may hold marks of an earlier walk, so all are cleared before any edge sets its
    // ends. In a triangle with a fourth, unconnected point three keys become 1 and the fourth
    // stays 0. Marks another pass left in these keys are lost.
    for (Vertex* vertex : shape.vertices)
        vertex->key = 0;
    for (const Edge* edge : shape.edges)
        edge->vertex1->key = edge->vertex2->key = 1;
    for (const Vertex* vertex : shape.vertices)
        if (vertex->key == 0)
            return true;
    return false;
}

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
    if ((wanted & kScenePartUnusedVertices) && holdsUnusedVertices(shape))
        parts |= kScenePartUnusedVertices;
    // The walk ends once both wanted bits are set; with neither wanted the mask is 0 and the walk
    // never starts.
    const unsigned onEdges = wanted & (kScenePartCreases | kScenePartLooseEdges);
    for (int e = 0; e < shape.edges.count && (parts & onEdges) != onEdges; ++e) {
        const Edge& edge = *shape.edges[e];
        // The walk also runs when only one of its two parts is wanted, so the mask with wanted
        // keeps the other out of the answer.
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
        // A face without a material counts as one on the default.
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

bool namesShared(const Array<const Shape*>& shapes, ObjectNameInFile nameInFile)
{
    std::unordered_set<std::string> names;
    // The name is copied into the set within this expression, while the temporary String behind
    // c_str() still lives. An insert that adds nothing means the name was met before.
    for (const Shape* shape : shapes)
        if (!names.insert(nameInFile ? nameInFile(shape->name).c_str() : shape->name.c_str()).second)
            return true;
    return false;
}

// What a save writes: its 3D objects and lights, and the meshes they show,
// each once (an instance shows its source's).
class WrittenObjects {
public:
    WrittenObjects(const SceneObjectManager& scene, bool selectedOnly)
        : selectedOnly(selectedOnly)
    {
        for (const Shape* shape : scene.shapes3D())
            if (written(*shape))
                objects.append(shape);
        for (const Shape* light : scene.lights())
            holdsLights = holdsLights || written(*light);
        // A box and two instances of it make three objects but one mesh. A selected instance
        // brings in its source's mesh even when the source is not selected; an instance without a
        // source adds no mesh.
        std::unordered_set<const Shape*> met;
        for (const Shape* shape : objects) {
            const Shape* mesh = shape->shapeKind() == kInstanceKind
                ? static_cast<const ShapeInstance*>(shape)->sourceShape()
                : shape;
            if (mesh && met.insert(mesh).second)
                meshes.append(mesh);
        }
    }

    bool written(const Shape& shape) const { return !selectedOnly || shape.isSelected(); }

    // Set in the initialiser list because the constructor's body already calls written(), which
    // reads it.
    const bool selectedOnly;
    Array<const Shape*> objects;
    Array<const Shape*> meshes;
    bool holdsLights = false;
};

} // namespace

unsigned scenePartsOf(
    const SceneObjectManager& scene, bool selectedOnly, ObjectNameInFile nameInFile, unsigned wanted)
{
    const WrittenObjects written(scene, selectedOnly);
    unsigned parts = 0;
    if ((wanted & kScenePartObjects) && written.objects.count > 1)
        parts |= kScenePartObjects;
    // Names are compared over the objects, not the meshes, since an instance has a name of its
    // own.
    if ((wanted & kScenePartSharedNames) && namesShared(written.objects, nameInFile))
        parts |= kScenePartSharedNames;
    if ((wanted & kScenePartLights) && written.holdsLights)
        parts |= kScenePartLights;
    // These four are answered outside the meshes. Left in the mask, they could keep the loop below
    // from ending early, as no mesh ever sets them.
    const unsigned inShapes
        = wanted & ~(kScenePartObjects | kScenePartSharedNames | kScenePartLights | kScenePartPins);
    for (const Shape* mesh : written.meshes) {
        if ((parts & inShapes) == inShapes)
            break;
        // Parts already found are not looked for again: with creases and holes wanted and creases
        // in the first mesh, the second is searched for holes only.
        parts |= partsOfShape(*mesh, inShapes & ~parts);
    }
    // A proxy is written with its source alone.
    if (wanted & kScenePartPins)
        for (const Shape* proxy : scene.uvProxies()) {
            // The source's selection decides, not the proxy's, so with selectedOnly an instance
            // selected without its source brings no pins. A proxy without a source is passed over.
            const Shape* source = static_cast<const TextureProxy*>(proxy)->source;
            if (source && written.written(*source) && holdsPins(*proxy)) {
                parts |= kScenePartPins;
                break;
            }
        }
    return parts;
}

// Lights do not count, nor does an instance without a source, as only meshes are walked. Bits of
// keeps other than points and loose edges have no effect.
bool holdsWhatAFileKeeps(const SceneObjectManager& scene, bool selectedOnly, unsigned keeps)
{
    const WrittenObjects written(scene, selectedOnly);
    for (const Shape* mesh : written.meshes) {
        if (!mesh->faces.isEmpty() || ((keeps & kScenePartPoints) && !mesh->vertices.isEmpty()))
            return true;
        // Only meshes without faces come this far, as a single face has already answered.
        if (keeps & kScenePartLooseEdges)
            for (const Edge* edge : mesh->edges)
                if (edge->faces.isEmpty())
                    return true;
    }
    return false;
}

String scenePartNames(unsigned parts)
{
    // The rows set the order of the names, whatever the bit values. A part without a row would be
    // missing from both the count and the list.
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
        { kScenePartUnusedVertices, "unused vertices" },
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
    // Counted beforehand so that the loop below knows which name is the last.
    for (const auto& entry : kNames)
        left += (parts & entry.part) != 0;
    for (const auto& entry : kNames) {
        if (!(parts & entry.part))
            continue;
        --left;
        // For creases, holes and lights left falls from 3 to 2, 1 and 0, giving "creases, faces
        // with holes and lights". A single name also brings left to 0, but listed is still 0, so
        // no "and" precedes it.
        if (listed++ > 0)
            names = names.concat(left == 0 ? " and " : ", ");
        names = names.concat(entry.name);
    }
    return names;
}
