// Writes the text scene file: the header, the materials, the objects in
// the order that gives them their numbers, and the groups.
#include "formats/SceneFileText.h"

#include "core/ShapeKind.h"
#include "formats/SceneFileTextBlocks.h"
#include "formats/SceneForExport.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "shapes/ShapeInstance.h"

namespace {

bool hasElements(const Shape& shape)
{
    return !shape.vertices.isEmpty() || !shape.edges.isEmpty() || !shape.faces.isEmpty();
}

class TextSceneWriter {
public:
    TextSceneWriter(TextSceneOutput& output, const SceneForExport& written)
        : out(output)
        , scene(written)
        , candidates(written.everyObject)
        , selectedOnly(written.selectedOnly)
    {
    }

    void write(const String& folder, const Array<StoredReferenceImage>& referenceImages)
    {
        out.line("-Version 1.0");
        for (const StoredReferenceImage& image : referenceImages)
            writeReferenceImageLine(out, image);
        numberMaterials();
        for (const Material* material : scene.materials)
            writeMaterialBlock(out, *material, folder);
        numberObjects();
        for (Shape* shape : candidates)
            if (isMesh(*shape) && shape->key >= 0)
                writeShapeBlock(out, *shape, scene.materials);
        for (Shape* shape : candidates)
            if (shape->shapeKind() == kShapeKind && shape->key >= 0 && shape->hasDisplacement())
                writeDisplacementBlock(out, *shape);
        for (Shape* shape : candidates)
            if (shape->shapeKind() == kInstanceKind && shape->key >= 0)
                writeInstanceBlock(out, *static_cast<ShapeInstance*>(shape));
        for (Shape* shape : candidates)
            if (shape->shapeKind() == kLightKind && shape->key >= 0)
                writeLightBlock(out, *static_cast<Light*>(shape));
        for (const Group* group : scene.groups)
            writeGroupBlock(out, *group);
    }

private:
    static bool isMesh(const Shape& shape)
    {
        return shape.shapeKind() == kShapeKind || shape.shapeKind() == kUvProxyKind;
    }

    bool chosen(const Shape& shape) const { return !selectedOnly || shape.isSelected(); }

    // A proxy goes with its source; one without a source could not be read back.
    bool holds(const Shape& shape) const
    {
        switch (shape.shapeKind()) {
        case kShapeKind:
            return chosen(shape) && hasElements(shape);
        case kUvProxyKind: {
            const Shape* source = static_cast<const TextureProxy&>(shape).source;
            return source && holds(*source) && hasElements(shape);
        }
        default:
            return false;
        }
    }

    // Faces name their material by its list position; the default material,
    // which the list never holds, is -1.
    void numberMaterials()
    {
        const Array<Material*>& materials = scene.materials;
        for (int i = 0; i < materials.count; ++i)
            materials[i]->index = i;
        defaultMaterial()->index = -1;
    }

    // Shapes and proxies first, then instances of written shapes, then
    // lights, each in scene order. An instance whose source is not in the
    // file is left out: it could only be bound to some other shape.
    void numberObjects()
    {
        // Keys left by any earlier pass must not pass for object numbers.
        for (Shape* shape : candidates)
            shape->key = -1;
        int next = 0;
        for (Shape* shape : candidates)
            if (holds(*shape))
                shape->key = next++;
        for (Shape* shape : candidates) {
            if (shape->shapeKind() != kInstanceKind || !chosen(*shape))
                continue;
            const Shape* source = static_cast<ShapeInstance*>(shape)->sourceShape();
            if (source && source->key >= 0)
                shape->key = next++;
        }
        for (Shape* shape : candidates)
            if (shape->shapeKind() == kLightKind && chosen(*shape))
                shape->key = next++;
    }

    TextSceneOutput& out;
    const SceneForExport& scene;
    const Array<Shape*>& candidates;
    const bool selectedOnly;
};

} // namespace

bool writeTextScene(AtomicFile& file, const String& scenePath, const SceneForExport& scene,
    const Array<StoredReferenceImage>& referenceImages, bool& textCut)
{
    TextSceneOutput out(file);
    TextSceneWriter(out, scene).write(scenePath.directory(), referenceImages);
    textCut = out.changedText();
    return out.flush();
}
