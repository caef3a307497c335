// The binary scene file as a whole: the top-level order of chunks, the
// numbering by which chunks refer to materials and objects, and the loop
// that dispatches the chunks of a file.
#include "formats/SceneFileBinary.h"

#include "core/AtomicFile.h"
#include "core/ObjectPool.h"
#include "core/ShapeKind.h"
#include "formats/ReadScene.h"
#include "formats/SceneFileBinaryChunks.h"
#include "formats/SceneForExport.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "shapes/ShapeInstance.h"

#include <utility>

namespace {

constexpr int kFileVersion = 1;

// Faces name their material by its list position; the default material,
// which the list never holds, is -1.
void numberMaterials(const Array<Material*>& materials)
{
    for (int i = 0; i < materials.count; ++i)
        materials[i]->index = i;
    defaultMaterial()->index = -1;
}

void writeObjects(ModelOutputStream& out, const SceneForExport& scene)
{
    const Array<Shape*>& candidates = scene.everyObject;
    const bool selectedOnly = scene.selectedOnly;
    // Keys left by any earlier pass must not pass for object numbers.
    for (Shape* shape : candidates)
        shape->key = -1;
    int nextNumber = 0;
    for (Shape* shape : candidates) {
        if (shape->shapeKind() != kShapeKind || (selectedOnly && !shape->isSelected()))
            continue;
        shape->key = nextNumber++;
        writeShapeChunk(out, *shape, scene.materials);
    }
    // An instance whose source is not in the file could only be bound to
    // some other shape on reading, so it is left out.
    for (Shape* shape : candidates) {
        if (shape->shapeKind() != kInstanceKind || (selectedOnly && !shape->isSelected()))
            continue;
        ShapeInstance* instance = static_cast<ShapeInstance*>(shape);
        if (!instance->sourceShape() || instance->sourceShape()->key < 0)
            continue;
        instance->key = nextNumber++;
        writeInstanceChunk(out, *instance);
    }
    for (Shape* shape : candidates) {
        if (shape->shapeKind() != kLightKind || (selectedOnly && !shape->isSelected()))
            continue;
        shape->key = nextNumber++;
        writeLightChunk(out, *static_cast<Light*>(shape));
    }
    // A proxy is only written with its source, which it cannot do without.
    for (Shape* shape : scene.uvProxies) {
        TextureProxy* proxy = static_cast<TextureProxy*>(shape);
        if (!proxy->source || proxy->source->key < 0)
            continue;
        proxy->key = nextNumber++;
        writeShapeChunk(out, *proxy, scene.materials);
    }
}

void readHead(BinarySceneReading& reading, uint64_t end, ReadScene& made)
{
    const uint32_t version = static_cast<uint32_t>(readInt(reading.in));
    if (version > kFileVersion)
        made.newerVersion = true;
    reading.finishChunk(end);
}

void readShape(BinarySceneReading& reading, uint64_t end)
{
    Shape* shape = ObjectPool<Shape>::create();
    readShapeSubChunks(reading, end, *shape);
    reading.shapes.append(shape);
    reading.objects.append(shape);
}

void readInstance(BinarySceneReading& reading, uint64_t end)
{
    // The entry stands even without an instance, so later chunks that
    // name objects by number still find the right ones.
    reading.objects.append(readInstanceChunk(reading, end));
    reading.finishChunk(end);
}

void readProxy(BinarySceneReading& reading, uint64_t end)
{
    // A proxy has no subdivision levels: displacement inside its chunk asks
    // for none, and a refused proxy must leave no request naming it.
    const int requestsBefore = reading.levelRequests.count;
    TextureProxy* proxy = readProxyChunk(reading, end);
    reading.levelRequests.resize(requestsBefore);
    if (proxy)
        reading.objects.append(proxy);
    reading.finishChunk(end);
}

void readChunk(BinarySceneReading& reading, const ChunkHeader& header, ReadScene& made)
{
    if (header.is("HEAD"))
        readHead(reading, header.end, made);
    else if (header.is("MATR"))
        reading.materials.append(readMaterialChunk(reading, header.end));
    else if (header.is("SHAP"))
        readShape(reading, header.end);
    else if (header.is("INST"))
        readInstance(reading, header.end);
    else if (header.is("LGHT"))
        // Even a chunk that made no light takes its object number.
        reading.objects.append(readLightChunk(reading, header.end));
    else if (header.is("TEXP"))
        readProxy(reading, header.end);
    else if (header.is("GRPS"))
        readGroupsChunk(reading, header.end);
    else if (header.is("CIMG"))
        readReferenceImageChunk(reading, header.end);
    else
        reading.finishChunk(header.end);
}

bool refuse(BinarySceneProblem why, BinarySceneProblem* problem)
{
    if (problem)
        *problem = why;
    return false;
}

} // namespace

bool writeBinaryScene(AtomicFile& file, const String& scenePath, const SceneForExport& scene,
    const Array<StoredReferenceImage>& referenceImages)
{
    ModelOutputStream out(file);
    const uint64_t head = beginChunk(out, "HEAD");
    writeInt(out, kFileVersion);
    endChunk(out, head);

    numberMaterials(scene.materials);
    const String folder = scenePath.directory();
    for (const Material* material : scene.materials)
        writeMaterialChunk(out, *material, folder);
    writeObjects(out, scene);
    writeGroupsChunk(out, scene.groups);
    for (const StoredReferenceImage& image : referenceImages)
        writeReferenceImageChunk(out, image);
    return out.flush();
}

bool readBinaryScene(const char* path, ReadScene& made, BinarySceneProblem* problem, uint64_t levelFaceBudget)
{
    ModelInputStream in;
    if (!in.open(path))
        return refuse(BinarySceneProblem::CannotOpen, problem);
    BinarySceneReading reading(in, String(path));
    ChunkHeader header;
    // An empty or cut-off save, or a file of another kind, must not open as
    // an empty scene: the header chunk stands first and whole.
    if (!reading.readHeader(header) || !header.is("HEAD") || reading.problem != BinarySceneProblem::None)
        return refuse(BinarySceneProblem::NotASceneFile, problem);
    do
        readChunk(reading, header, made);
    while (reading.readHeader(header));

    const uint64_t levelFaces = levelFacesAskedFor(reading.levelRequests);
    if (levelFaces > levelFaceBudget) {
        reading.discardRead();
        return refuse(BinarySceneProblem::LevelBudgetExceeded, problem);
    }
    switch (buildAskedLevels(reading.levelRequests, levelFaces)) {
    case LevelBuildProblem::LevelTooDeep:
        reading.note(BinarySceneProblem::LevelTooDeep);
        break;
    case LevelBuildProblem::BadIndex:
        reading.note(BinarySceneProblem::BadIndex);
        break;
    case LevelBuildProblem::None:
        break;
    }
    made.objects = std::move(reading.objects);
    made.materials = std::move(reading.materials);
    made.groups = std::move(reading.groups);
    made.referenceImages = std::move(reading.referenceImages);
    made.folder = reading.folder;
    made.joinsOneByOne = true;
    if (problem)
        *problem = reading.problem;
    return true;
}
