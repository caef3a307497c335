// Writes the scene's shapes and instances as a Wavefront OBJ file, with the
// materials their faces use in an MTL library saved together with it. A
// shown subdivision level is streamed straight from its level arrays.
#include "formats/ObjFormat.h"

#include "core/AtomicFile.h"
#include "formats/ExportedMesh.h"
#include "formats/ObjOptions.h"
#include "formats/SceneForExport.h"
#include "formats/TextOutput.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "shapes/ShapeInstance.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// The library's name: the written file's, spaces made "_", so that the
// "mtllib" line reads as one word.
String mtlFileName(const String& written)
{
    return singleWordName(written.fileName().withoutExtension().concat(".mtl"));
}

// The mesh an entry writes (an instance's source) and the level it shows
// in the file; null for an instance without source.
Shape* writtenMesh(Shape& entry, const ObjOptions& options, int& level)
{
    ShapeInstance* instance = exportedInstance(entry);
    Shape* mesh = instance ? instance->sourceShape() : &entry;
    level = mesh && options.subdivisionMesh ? mesh->currentLevel() : 0;
    return mesh;
}

// The numbers of recently met texture pairs, one per slot of a small
// table indexed by the pair's bits; a new pair takes its slot over. The
// table grows with the object's corners up to 2^16 slots, so that a scene
// of many small objects clears little.
class RecentPairs {
public:
    struct Slot {
        unsigned long long key = 0;
        long long number = 0; // 0 while the slot is empty
    };

    explicit RecentPairs(int corners)
    {
        while (slotBits < kMostSlotBits && (1 << slotBits) < corners)
            ++slotBits;
        slots.resize(1 << slotBits);
    }
    Slot& slotOf(unsigned long long key) { return slots[int((key * 0x9E3779B97F4A7C15ull) >> (64 - slotBits))]; }

private:
    static constexpr int kMostSlotBits = 16;
    int slotBits = 4;
    Array<Slot> slots;
};

// The corners of the holes of base face f; 0 above the base (base null).
int holeCornerCount(const Shape* base, int f)
{
    int count = 0;
    if (base)
        for (const Face& hole : base->faces[f]->holes)
            count += hole.corners.count;
    return count;
}

// Whether the proxy face has a corner at every place of the face: of its
// outer loop's corners and, for a face with holes, of each hole's.
bool pairsEveryPlace(const Face& proxyFace, int corners, const Face* holed)
{
    if (proxyFace.corners.count < corners)
        return false;
    if (!holed)
        return true;
    if (proxyFace.holes.count != holed->holes.count)
        return false;
    for (int h = 0; h < holed->holes.count; ++h)
        if (proxyFace.holes[h].corners.count < holed->holes[h].corners.count)
            return false;
    return true;
}

class ObjWriting {
public:
    ObjWriting(TextOutput& output, const SceneForExport& sceneObjects, const ObjOptions& exportOptions,
        bool namesMaterials)
        : out(output)
        , scene(sceneObjects)
        , options(exportOptions)
        , withMaterials(namesMaterials)
    {
    }

    // An instance is written as its source's mesh, placed as it shows it.
    void writeObject(Shape& entry)
    {
        instance = exportedInstance(entry);
        int level = 0;
        Shape* mesh = writtenMesh(entry, options, level);
        if (!mesh)
            return;
        mesh->renumberElements();
        mesh->updateSmoothNormalsForExport(level);
        writeMesh(*mesh, mesh->levelView(level), level == 0);
    }

private:
    // Positions and texture pairs read back as the same floats, at any
    // scale; unit normals need no more than six decimals.
    void position(Point3D at)
    {
        if (instance)
            at = instance->transformPoint(at);
        at = at.scaled(options.exportScale);
        out.text("v ").general(at.x).character(' ').general(at.y).character(' ').general(at.z).character('\n');
    }

    void normal(Point3D direction)
    {
        if (instance)
            direction = instance->transformDirection(direction);
        out.text("vn ").fixed(direction.x).character(' ').fixed(direction.y).character(' ').fixed(direction.z);
        out.character('\n');
    }

    void texturePair(float u, float v) { out.text("vt ").general(u).character(' ').general(v).character('\n'); }

    void nameLine(const char* keyword, const Shape& mesh)
    {
        out.text(keyword).text(singleLineText(mesh.name)).character('\n');
    }

    // Without a library the faces name no material at all.
    void materialBefore(const Material* material, bool firstOfRun)
    {
        if (!withMaterials || (!firstOfRun && material == lastMaterial))
            return;
        out.text("usemtl ").text(singleWordName((material ? material : defaultMaterial())->name)).character('\n');
        lastMaterial = material;
    }

    // Corners "v/t/n" where the texture number is known, "v//n" otherwise.
    void corner(long long vertexNumber, long long textureNumber, long long normalNumber)
    {
        out.integer(vertexNumber).character('/');
        if (textureNumber > 0)
            out.integer(textureNumber);
        out.character('/').integer(normalNumber).character(' ');
    }

    // One "vt" line per vertex of each proxy of the mesh, numbered in the
    // proxy vertices' keys; paired gets the proxy face of each mesh face
    // (by face index), the first proxy's where several have one.
    void writeProxyTexturePairs(const Shape& mesh, Array<Face*>& paired)
    {
        for (Shape* shape : scene.uvProxies) {
            TextureProxy* proxy = static_cast<TextureProxy*>(shape);
            if (proxy->source != &mesh)
                continue;
            if (paired.isEmpty())
                paired.resize(mesh.faces.count);
            for (Vertex* vertex : proxy->vertices) {
                vertex->key = ++textureCount;
                texturePair(vertex->x, vertex->y);
            }
            for (const TextureProxy::FacePair& pair : proxy->facePairs) {
                const Face* source = pair.source;
                if (pair.proxy && source && mesh.faces.isValidIndex(source->index) && mesh.faces[source->index] == source
                    && !paired[source->index])
                    paired[source->index] = pair.proxy;
            }
        }
    }

    // Without a proxy the faces' own corners give the texture pairs, one
    // "vt" line per distinct pair, numbered from firstCorner on by face
    // corner in cornerNumbers (a base face's hole corners after its outer
    // loop's, by place). Neighbouring faces share most pairs, so a small
    // table of recent pairs answers most corners before the map.
    void writeCornerTexturePairs(
        const LevelView& view, const Shape* base, Array<long long>& cornerNumbers, Array<int>& firstCorner)
    {
        // Most meshes have about one pair per vertex; the corners are
        // counted first so that their numbers are never moved.
        std::unordered_map<unsigned long long, long long> numberOfPair;
        numberOfPair.reserve(size_t(view.vertexCount()));
        int corners = 0;
        for (int f = 0; f < view.faceCount(); ++f)
            corners += view.isDeadFace(f) ? 0 : view.faceCornerCount(f) + holeCornerCount(base, f);
        cornerNumbers.reserveUninitialized(corners);
        RecentPairs recent(corners);
        auto number = [&](float u, float v) {
            const float pair[2] = { u, v };
            unsigned long long key = 0;
            memcpy(&key, pair, sizeof key);
            RecentPairs::Slot& slot = recent.slotOf(key);
            if (slot.number == 0 || slot.key != key) {
                const auto found = numberOfPair.emplace(key, textureCount + 1);
                if (found.second) {
                    ++textureCount;
                    texturePair(u, v);
                }
                slot = RecentPairs::Slot { key, found.first->second };
            }
            cornerNumbers.append(slot.number);
        };
        firstCorner.resize(view.faceCount());
        for (int f = 0; f < view.faceCount(); ++f) {
            firstCorner[f] = cornerNumbers.count;
            if (view.isDeadFace(f))
                continue;
            for (int k = 0; k < view.faceCornerCount(f); ++k) {
                const Point3D uv = view.cornerUv(f, k);
                number(uv.x, uv.y);
            }
            if (holeCornerCount(base, f) > 0)
                for (const Face& hole : base->faces[f]->holes)
                    for (const FaceCorner& corner : hole.corners)
                        number(corner.u, corner.v);
        }
    }

    // Smooth shapes write a normal per live vertex; flat ones one per live
    // face, numbered by face slot in faceNormals, so that their edges stay
    // hard wherever the file is opened. Answers the normals written.
    int writeNormals(const LevelView& view, bool smooth, Array<long long>& faceNormals)
    {
        int written = 0;
        for (int v = 0; smooth && v < view.vertexCount(); ++v)
            if (!view.isDeadVertex(v)) {
                normal(view.normal(v));
                ++written;
            }
        if (!smooth)
            faceNormals.resize(view.faceCount());
        for (int f = 0; !smooth && f < view.faceCount(); ++f)
            if (!view.isDeadFace(f)) {
                normal(view.faceNormal(f));
                faceNormals[f] = normalOffset + ++written;
            }
        return written;
    }

    // Live slots only; numbers are given to the live vertices (and faces)
    // in slot order, through a map only when a local update left dead
    // slots. Proxy texture pairs belong to base faces, so only the base
    // (onBase) takes them.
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
        const bool smooth = mesh.isSmoothShaded();
        Array<long long> faceNormals;
        const int normals = writeNormals(view, smooth, faceNormals);
        Array<Face*> paired;
        if (options.exportUvs && onBase)
            writeProxyTexturePairs(mesh, paired);
        Array<long long> cornerPairs;
        Array<int> firstCorner;
        if (options.exportUvs && paired.isEmpty() && hasTexturePairs(view))
            writeCornerTexturePairs(view, onBase ? &mesh : nullptr, cornerPairs, firstCorner);
        nameLine("g ", mesh);
        // Faces whose proxy face gives each corner a texture pair first, then
        // the rest. A base face with holes is written as its triangles, so
        // that its holes stay open wherever the file is read.
        Array<int> places;
        for (bool proxyTextured : { true, false }) {
            bool first = true;
            for (int f = 0; f < view.faceCount(); ++f) {
                if (view.isDeadFace(f))
                    continue;
                const Face* proxyFace = paired.isEmpty() ? nullptr : paired[f];
                const int corners = view.faceCornerCount(f);
                const Face* holed = holeCornerCount(onBase ? &mesh : nullptr, f) > 0 ? mesh.faces[f] : nullptr;
                if (proxyTextured != (proxyFace && pairsEveryPlace(*proxyFace, corners, holed)))
                    continue;
                materialBefore(view.faceMaterial(f), first);
                first = false;
                auto writeCorner = [&](int place) {
                    const int v = holed ? cornerAtPlace(*holed, place).vertex->index : view.faceVertex(f, place);
                    const long long vertexNumber = vertexOffset + (compact ? v : numbers[v]) + 1;
                    const long long pair = proxyTextured ? cornerAtPlace(*proxyFace, place).vertex->key
                        : cornerPairs.isEmpty()          ? 0
                                                         : cornerPairs[firstCorner[f] + place];
                    corner(vertexNumber, pair, smooth ? vertexNumber - vertexOffset + normalOffset : faceNormals[f]);
                };
                if (!holed) {
                    out.text("f ");
                    for (int k = 0; k < corners; ++k)
                        writeCorner(k);
                    out.character('\n');
                    continue;
                }
                places.clear();
                appendTrianglePlaces(*holed, places);
                for (int t = 0; t + 2 < places.count; t += 3) {
                    out.text("f ");
                    for (int k = t; k < t + 3; ++k)
                        writeCorner(places[k]);
                    out.character('\n');
                }
            }
        }
        vertexOffset += live;
        normalOffset += normals;
    }

    TextOutput& out;
    const SceneForExport& scene;
    const ObjOptions& options;
    const bool withMaterials;
    ShapeInstance* instance = nullptr;
    long long vertexOffset = 0;
    long long normalOffset = 0;
    long long textureCount = 0;
    const Material* lastMaterial = defaultMaterial();
};

// The materials the written faces use, in the scene's order, the default
// one last; empty when the faces use the default material alone, which
// then needs no library.
Array<Material*> materialsInUse(const SceneForExport& scene, const ObjOptions& options)
{
    std::unordered_set<const Material*> used;
    for (Shape* entry : scene.objects) {
        int level = 0;
        Shape* mesh = isExportedObject(*entry, scene.selectedOnly) ? writtenMesh(*entry, options, level) : nullptr;
        if (!mesh)
            continue;
        const LevelView view = mesh->levelView(level);
        // Faces come in runs of one material; each run is noted once.
        const Material* last = nullptr;
        bool noted = false;
        for (int f = 0; f < view.faceCount(); ++f) {
            if (view.isDeadFace(f) || (noted && view.faceMaterial(f) == last))
                continue;
            last = view.faceMaterial(f);
            noted = true;
            used.insert(last ? last : defaultMaterial());
        }
    }
    Array<Material*> inUse;
    if (used.size() == 1 && used.count(defaultMaterial()))
        return inUse;
    for (Material* material : scene.materials)
        if (material != defaultMaterial() && used.count(material))
            inUse.append(material);
    if (used.count(defaultMaterial()))
        inUse.append(defaultMaterial());
    return inUse;
}

// The library goes beside the file the target names and commits with it;
// when it cannot be made there the OBJ file is written without it (and
// unwritten says so), unless its name is a link the file refused to follow.
bool libraryStarted(AtomicFile& file, const Array<Material*>& materials, bool& written, String* unwritten)
{
    written = false;
    if (materials.isEmpty())
        return true;
    const String name = mtlFileName(file.targetPath());
    AtomicFile* library = file.openCompanion(name);
    if (!library) {
        if (unwritten && !file.failed())
            *unwritten = String::format(
                "Its materials were not written: the library %s could not be made beside it.", name.c_str());
        return !file.failed();
    }
    written = true;
    return writeMtl(*library, file.targetPath().directory(), materials);
}

} // namespace

bool exportObj(
    AtomicFile& file, const String& target, const SceneForExport& scene, const ObjOptions& options, String* unwritten)
{
    bool withLibrary = false;
    if (!libraryStarted(file, materialsInUse(scene, options), withLibrary, unwritten))
        return false;

    TextOutput out(file);
    if (withLibrary)
        out.text("mtllib ").text(mtlFileName(file.targetPath())).character('\n');
    if (options.objectsAsGroups)
        out.text("o ").text(singleLineText(target.fileName())).character('\n');
    ObjWriting writing(out, scene, options, withLibrary);
    for (Shape* entry : scene.objects)
        if (isExportedObject(*entry, scene.selectedOnly))
            writing.writeObject(*entry);
    return out.flush();
}
