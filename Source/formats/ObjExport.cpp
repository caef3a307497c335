// Writes the scene's shapes and instances as a Wavefront OBJ file, with
// their materials in an MTL library beside it. A shown subdivision level is
// streamed straight from its level arrays.
#include "formats/ObjFormat.h"

#include "core/AtomicFile.h"
#include "formats/ObjOptions.h"
#include "formats/TextOutput.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/ShapeInstance.h"

namespace {

// The library's name: the target's, spaces made "_", so that the "mtllib"
// line reads as one word.
String mtlFileName(const String& target)
{
    return singleWordName(target.fileName().withoutExtension().concat(".mtl"));
}

class ObjWriting {
public:
    ObjWriting(TextOutput& output, const SceneObjectManager& sceneObjects, const ObjOptions& exportOptions)
        : out(output)
        , scene(sceneObjects)
        , options(exportOptions)
    {
    }

    // An instance is written as its source's mesh, placed as it shows it.
    void writeObject(Shape& entry)
    {
        instance = entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
        Shape* mesh = instance ? instance->sourceShape() : &entry;
        if (!mesh)
            return;
        const int level = options.subdivisionMesh ? mesh->currentLevel() : 0;
        mesh->renumberElements();
        mesh->updateSmoothNormalsForExport(level);
        writeMesh(*mesh, mesh->levelView(level), level == 0);
    }

private:
    void point(const char* keyword, Point3D value)
    {
        out.text(keyword).fixed(value.x).character(' ').fixed(value.y).character(' ').fixed(value.z).character('\n');
    }

    void position(Point3D at)
    {
        if (instance)
            at = instance->transformPoint(at);
        point("v ", at.scaled(options.exportScale));
    }

    void normal(Point3D direction) { point("vn ", instance ? instance->transformDirection(direction) : direction); }

    void nameLine(const char* keyword, const Shape& mesh)
    {
        out.text(keyword).text(singleLineText(mesh.name)).character('\n');
    }

    void materialBefore(const Material* material, bool firstOfRun)
    {
        if (!firstOfRun && material == lastMaterial)
            return;
        out.text("usemtl ").text(singleWordName((material ? material : defaultMaterial())->name)).character('\n');
        lastMaterial = material;
    }

    // Corners "v/t/v" where the texture number is known, "v//v" otherwise.
    void corner(long long vertexNumber, long long textureNumber)
    {
        out.integer(vertexNumber).character('/');
        if (textureNumber > 0)
            out.integer(textureNumber);
        out.character('/').integer(vertexNumber).character(' ');
    }

    // One "vt" line per vertex of each proxy of the mesh, numbered in the
    // proxy vertices' keys; paired gets the proxy face of each mesh face
    // (by face index), the first proxy's where several have one.
    void writeTexturePairs(const Shape& mesh, Array<Face*>& paired)
    {
        for (Shape* shape : scene.uvProxies()) {
            TextureProxy* proxy = static_cast<TextureProxy*>(shape);
            if (proxy->source != &mesh)
                continue;
            if (paired.isEmpty())
                paired.resize(mesh.faces.count);
            for (Vertex* vertex : proxy->vertices) {
                vertex->key = ++textureCount;
                out.text("vt ").fixed(vertex->x).character(' ').fixed(vertex->y).character('\n');
            }
            for (const TextureProxy::FacePair& pair : proxy->facePairs) {
                const Face* source = pair.source;
                if (pair.proxy && source && mesh.faces.isValidIndex(source->index) && mesh.faces[source->index] == source
                    && !paired[source->index])
                    paired[source->index] = pair.proxy;
            }
        }
    }

    // Live slots only; numbers are given to the live vertices in slot order,
    // through a map only when a local update left dead slots. Texture pairs
    // come from the proxies of base faces, so only the base (onBase) takes them.
    void writeMesh(Shape& mesh, const LevelView& view, bool onBase)
    {
        if (!options.objectsAsGroups)
            nameLine("o ", mesh);
        const int slots = view.vertexCount();
        const bool compact = view.liveVertexCount() == slots;
        Array<int> numbers;
        if (!compact)
            numbers.resize(slots);
        int live = 0;
        for (int v = 0; v < slots; ++v) {
            if (view.isDeadVertex(v))
                continue;
            if (!compact)
                numbers[v] = live;
            ++live;
            position(view.position(v));
        }
        for (int v = 0; v < slots; ++v)
            if (!view.isDeadVertex(v))
                normal(view.normal(v));
        Array<Face*> paired;
        if (options.exportUvs && onBase)
            writeTexturePairs(mesh, paired);
        nameLine("g ", mesh);
        // Faces whose proxy face gives each corner a texture pair first, then the rest.
        for (bool textured : { true, false }) {
            bool first = true;
            for (int f = 0; f < view.faceCount(); ++f) {
                if (view.isDeadFace(f))
                    continue;
                const Face* proxyFace = paired.isEmpty() ? nullptr : paired[f];
                const int corners = view.faceCornerCount(f);
                if (textured != (proxyFace && proxyFace->corners.count >= corners))
                    continue;
                materialBefore(view.faceMaterial(f), first);
                first = false;
                out.text("f ");
                for (int k = 0; k < corners; ++k) {
                    const int v = view.faceVertex(f, k);
                    corner(vertexOffset + (compact ? v : numbers[v]) + 1,
                        textured ? proxyFace->corners[k].vertex->key : 0);
                }
                out.character('\n');
            }
        }
        vertexOffset += live;
    }

    TextOutput& out;
    const SceneObjectManager& scene;
    const ObjOptions& options;
    ShapeInstance* instance = nullptr;
    long long vertexOffset = 0;
    long long textureCount = 0;
    const Material* lastMaterial = defaultMaterial();
};

// The library goes beside the target; when it cannot be made there the
// OBJ file is written without it.
bool libraryStarted(AtomicFile& library, const String& target, const SceneObjectManager& scene, bool& written)
{
    written = false;
    if (!library.open())
        return true;
    if (!writeMtl(library, target.directory(), scene.materials()))
        return false;
    written = true;
    return true;
}

} // namespace

bool exportObj(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly)
{
    const ObjOptions options(applicationManagerOf(managers));
    const SceneObjectManager& scene = objectManagerOf(managers);
    const String libraryName = mtlFileName(target);
    AtomicFile library(target.directory().concat(libraryName));
    bool withLibrary = false;
    if (!libraryStarted(library, target, scene, withLibrary))
        return false;

    TextOutput out(file);
    if (withLibrary)
        out.text("mtllib ").text(libraryName).character('\n');
    if (options.objectsAsGroups)
        out.text("o ").text(singleLineText(target.fileName())).character('\n');
    ObjWriting writing(out, scene, options);
    for (Shape* entry : scene.shapes3D()) {
        const int kind = entry->shapeKind();
        if ((kind == kShapeKind || kind == kInstanceKind) && (!selectedOnly || entry->isSelected()))
            writing.writeObject(*entry);
    }
    // The library replaces the old one only once the whole OBJ file is written.
    return out.flush() && (!withLibrary || library.commit());
}
