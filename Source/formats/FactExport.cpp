// Writes the scene's shapes and instances as a FACT file: big-endian chunks
// whose lengths are patched in once their content is written. A shown
// subdivision level is streamed from its level arrays.
#include "formats/FactFormat.h"

#include "core/AtomicFile.h"
#include "formats/ExportedMesh.h"
#include "formats/FormatOptions.h"
#include "formats/ModelStream.h"
#include "formats/SceneForExport.h"
#include "shapes/ShapeInstance.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

FactExportOptions::FactExportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Export Scale Factor"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

namespace {

constexpr int kGroupInfoBytes = 858;
constexpr int kTextureMapBytes = 840;

// The bytes of an index: fewest that hold the largest entry number.
int indexWidth(long long entries)
{
    return entries <= 0xFF ? 1 : entries <= 0xFFFF ? 2 : entries <= 0xFFFFFF ? 3 : 4;
}

// The low bytes of value, most significant first.
void putBigEndian(unsigned char* at, uint32_t value, int bytes)
{
    const unsigned char word[4] = { static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value) };
    memcpy(at, word + 4 - bytes, size_t(bytes));
}

uint32_t floatBits(float value)
{
    if (value != value)
        value = 0;
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return bits;
}

class BigEndianOutput {
public:
    explicit BigEndianOutput(ModelOutputStream& stream)
        : out(stream)
    {
    }

    void tag(const char* name) { out.write(name, 4); }
    void number(uint32_t value, int bytes = 4)
    {
        unsigned char word[4];
        putBigEndian(word, value, bytes);
        out.write(word, size_t(bytes));
    }
    void real(float value) { number(floatBits(value)); }
    // The big chunks hold millions of points and records: each goes to the
    // stream in one write.
    void point(const Point3D& at)
    {
        unsigned char words[12];
        putBigEndian(words, floatBits(at.x), 4);
        putBigEndian(words + 4, floatBits(at.y), 4);
        putBigEndian(words + 8, floatBits(at.z), 4);
        out.write(words, sizeof words);
    }
    // A polygon record: no flags, no material (-1), then four indices of
    // width bytes each.
    void polygon(const int (&indices)[4], int width)
    {
        unsigned char record[6 + 4 * 4] = { 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
        unsigned char* at = record + 6;
        for (int index : indices) {
            putBigEndian(at, uint32_t(index), width);
            at += width;
        }
        out.write(record, size_t(at - record));
    }
    void zeros(int bytes)
    {
        static const unsigned char none[64] = {};
        for (; bytes > 0; bytes -= 64)
            out.write(none, size_t(std::min(bytes, 64)));
    }
    void patchNumber(uint64_t at, uint32_t value)
    {
        unsigned char word[4];
        putBigEndian(word, value, 4);
        out.patch(at, word, 4);
    }
    void patchPoint(uint64_t at, const Point3D& value)
    {
        const float xyz[3] = { value.x, value.y, value.z };
        for (int i = 0; i < 3; ++i)
            patchNumber(at + 4 * uint64_t(i), floatBits(xyz[i]));
    }

    // A chunk's header with its length to come; answers where the length goes.
    uint64_t open(const char* name)
    {
        tag(name);
        const uint64_t at = out.position();
        number(0);
        return at;
    }
    uint64_t openForm(const char* type)
    {
        const uint64_t at = open("FORM");
        tag(type);
        return at;
    }
    void close(uint64_t lengthAt) { patchNumber(lengthAt, uint32_t(out.position() - lengthAt - 4)); }
    uint64_t position() const { return out.position(); }

private:
    ModelOutputStream& out;
};

struct Box {
    Point3D low;
    Point3D high;
    void grow(const Point3D& at)
    {
        low = Point3D(std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z));
        high = Point3D(std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z));
    }
};

// One written entry per distinct texture point of a vertex slot. The
// entries of one vertex are chained, most vertices holding one.
struct Entry {
    int vertex;
    int nextOfVertex; // the vertex's next entry plus one; 0 ends the chain
    float u, v, w;

    Point3D uvw() const { return Point3D(u, v, w); }
};

// A texture coordinate compared by value, 0 and -0 alike, so that the
// corners of one point share its entry.
uint32_t coordinateKey(float value)
{
    return value == 0 ? 0 : floatBits(value);
}

bool sameBits(float a, float b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// Most corners repeat their entry's very bits; only the others need the key.
bool samePoint(const Entry& entry, const Point3D& uvw)
{
    if (sameBits(entry.u, uvw.x) && sameBits(entry.v, uvw.y) && sameBits(entry.w, uvw.z))
        return true;
    return coordinateKey(entry.u) == coordinateKey(uvw.x) && coordinateKey(entry.v) == coordinateKey(uvw.y)
        && coordinateKey(entry.w) == coordinateKey(uvw.z);
}

// The entries in blocks of a fixed size: the list holds what it was given
// and never moves it, where a doubling array would hold up to twice that
// and both copies while it grows, on a level of millions of entries.
class EntryList {
public:
    void clear()
    {
        blocks.clear();
        total = 0;
    }

    int count() const { return total; }
    const Entry& operator[](int i) const { return blocks[i >> kBlockBits].items[i & kBlockMask]; }
    Entry& operator[](int i) { return blocks[i >> kBlockBits].items[i & kBlockMask]; }

    void append(const Entry& entry)
    {
        if ((total & kBlockMask) == 0)
            blocks.append(Array<Entry>()).reserveUninitialized(kBlockMask + 1);
        blocks[total >> kBlockBits].append(entry);
        ++total;
    }

private:
    static constexpr int kBlockBits = 16;
    static constexpr int kBlockMask = (1 << kBlockBits) - 1;

    Array<Array<Entry>> blocks;
    int total = 0;
};

// A vertex's texture point by its coordinate keys, for the vertices past
// the chain's length.
struct TextureKey {
    int vertex;
    uint32_t u, v, w;

    bool operator==(const TextureKey& other) const
    {
        return vertex == other.vertex && u == other.u && v == other.v && w == other.w;
    }
};

struct TextureKeyHash {
    size_t operator()(const TextureKey& key) const
    {
        size_t hash = size_t(key.vertex);
        for (uint32_t bits : { key.u, key.v, key.w })
            hash = hash * 1000003u ^ bits;
        return hash;
    }
};

// Numbers the entries of one object in first-use order: an int per vertex
// slot and the entries themselves, so that a level of millions of vertices
// costs little beside the level it writes. A vertex chains its first few
// entries; the points of a vertex with more (the hub of a fan of texture
// islands) go to a map, so that no vertex costs a walk per corner that
// grows with its faces.
class EntryNumbers {
public:
    void start(int vertexSlots)
    {
        entries.clear();
        firstOfVertex.clear();
        firstOfVertex.reserve(vertexSlots);
        firstOfVertex.resize(vertexSlots);
        others.clear();
    }

    // The entry of the corner, added when it is new.
    int numberOf(int vertex, const Point3D& uvw)
    {
        int* link = &firstOfVertex[vertex];
        for (int chained = 0; chained < kChainLength; ++chained) {
            if (*link == 0) {
                *link = append(vertex, uvw) + 1;
                return *link - 1;
            }
            Entry& entry = entries[*link - 1];
            if (samePoint(entry, uvw))
                return *link - 1;
            link = &entry.nextOfVertex;
        }
        return numberOfOther(vertex, uvw);
    }

    const EntryList& list() const { return entries; }

private:
    static constexpr int kChainLength = 8;

    int numberOfOther(int vertex, const Point3D& uvw)
    {
        const TextureKey key { vertex, coordinateKey(uvw.x), coordinateKey(uvw.y), coordinateKey(uvw.z) };
        const auto found = others.emplace(key, entries.count());
        if (found.second)
            append(vertex, uvw);
        return found.first->second;
    }

    int append(int vertex, const Point3D& uvw)
    {
        entries.append(Entry { vertex, 0, uvw.x, uvw.y, uvw.z });
        return entries.count() - 1;
    }

    EntryList entries;
    // Each vertex slot's first entry plus one; 0 while the vertex has none.
    Array<int> firstOfVertex;
    std::unordered_map<TextureKey, int, TextureKeyHash> others;
};

// The object an entry writes, read in place: the base mesh, faces with
// their holes, or a shown level's quads by slot, live ones only.
class FactSurface {
public:
    FactSurface(Shape& source, int level)
        : base(level == 0 ? &source : nullptr)
        , view(source.levelView(level))
    {
        if (base)
            source.renumberElements();
    }

    bool onBase() const { return base != nullptr; }
    const InnerShape& baseMesh() const { return *base; }
    int vertexSlots() const { return base ? base->vertices.count : view.vertexCount(); }
    Point3D position(int slot) const { return base ? Point3D(*base->vertices[slot]) : view.position(slot); }
    Point3D normal(int slot) const { return base ? base->vertices[slot]->normalVector() : view.normal(slot); }
    int faceSlots() const { return base ? base->faces.count : view.faceCount(); }
    bool isLiveFace(int f) const { return base || !view.isDeadFace(f); }

    // Calls visit(vertex slot, texture point) for each corner of the face,
    // outer loop first, then its holes.
    template <class Visit> void forEachCorner(int f, const Visit& visit) const
    {
        if (!base) {
            for (int k = 0; k < 4; ++k)
                visit(view.faceVertex(f, k), view.cornerUv(f, k));
            return;
        }
        const Face& face = *base->faces[f];
        auto loop = [&visit](const Face& corners) {
            for (const FaceCorner& corner : corners.corners)
                visit(corner.vertex->index, Point3D(corner.u, corner.v, corner.w));
        };
        loop(face);
        for (const Face& hole : face.holes)
            loop(hole);
    }

private:
    const InnerShape* base;
    LevelView view;
};

class FactWriting {
public:
    FactWriting(BigEndianOutput& output, const FactExportOptions& exportOptions)
        : out(output)
        , options(exportOptions)
    {
    }

    void writeHeader()
    {
        fileForm = out.openForm("3DFL");
        const uint64_t header = out.openForm("FHDR");
        out.tag("TVER");
        out.number(8);
        out.number(uint32_t(-1));
        out.number(0);
        out.tag("FINF");
        out.number(52);
        fileInfo = out.position();
        out.zeros(52);
        out.close(header);
    }

    // A shown level is streamed from its arrays: the first pass numbers
    // the entries, the second writes the records.
    void writeObject(Shape& entry)
    {
        instance = exportedInstance(entry);
        Shape* source = instance ? instance->sourceShape() : &entry;
        if (!source)
            return;
        const bool smooth = source->isSmoothShaded();
        const int level = options.subdivisionMesh ? source->currentLevel() : 0;
        source->updateSmoothNormalsForExport(level);
        const FactSurface surface(*source, level);
        writeGroup(surface, smooth, !instance && level == 0);
    }

    void finish()
    {
        out.patchNumber(fileInfo, uint32_t(totalEntries));
        out.patchNumber(fileInfo + 4, uint32_t(totalRecords));
        out.patchNumber(fileInfo + 8, uint32_t(groups));
        out.patchPoint(fileInfo + 12, fileBox.low);
        out.patchPoint(fileInfo + 24, fileBox.high);
        out.close(fileForm);
    }

private:
    void writeGroup(const FactSurface& surface, bool smooth, bool ownPolygons)
    {
        if (surface.vertexSlots() == 0)
            return;
        gatherEntries(surface);
        const EntryList& entries = numbers.list();
        const uint64_t group = out.openForm("GRUP");
        const uint64_t header = out.openForm("GHDR");
        out.tag("MAMA");
        out.number(4);
        out.number(0);
        out.tag("GINF");
        out.number(kGroupInfoBytes);
        const uint64_t info = out.position();
        writeGroupInfo(smooth);
        out.close(header);

        Box box { Point3D(0, 0, 0), Point3D(0, 0, 0) };
        const uint64_t positions = out.open("CORD");
        for (int i = 0; i < entries.count(); ++i) {
            const Point3D at = filePosition(surface.position(entries[i].vertex));
            box = i == 0 ? Box { at, at } : box;
            box.grow(at);
            out.point(at);
        }
        out.close(positions);
        const uint64_t textures = out.open("TVRT");
        for (int i = 0; i < entries.count(); ++i)
            out.point(entries[i].uvw());
        out.close(textures);
        if (smooth) {
            const uint64_t normals = out.open("NVRT");
            for (int i = 0; i < entries.count(); ++i)
                out.point(fileNormal(surface.normal(entries[i].vertex)));
            out.close(normals);
        }
        const uint64_t map = out.open("TMAP");
        writeTextureMap();
        out.close(map);
        const long long records = writeElements(surface, ownPolygons);

        out.patchNumber(info, uint32_t(entries.count()));
        out.patchNumber(info + 4, uint32_t(records));
        out.patchPoint(info + 12, box.low);
        out.patchPoint(info + 24, box.high);
        out.close(group);
        fileBox.grow(box.low);
        fileBox.grow(box.high);
        totalEntries += entries.count();
        totalRecords += records;
        ++groups;
    }

    // Entries come in the order the faces first use them, corner by corner.
    // An object without faces is its points, each an entry: the reader
    // keeps a group of points alone.
    void gatherEntries(const FactSurface& surface)
    {
        numbers.start(surface.vertexSlots());
        for (int f = 0; f < surface.faceSlots(); ++f)
            if (surface.isLiveFace(f))
                surface.forEachCorner(f, [this](int vertex, const Point3D& uvw) { numbers.numberOf(vertex, uvw); });
        if (numbers.list().count() == 0 && surface.onBase())
            for (int vertex = 0; vertex < surface.vertexSlots(); ++vertex)
                numbers.numberOf(vertex, Point3D(0, 0, 0));
    }

    void writeGroupInfo(bool smooth)
    {
        out.zeros(36);
        out.number(smooth ? 0x00400001u : 0x00000001u);
        out.number(5, 1);
        out.tag("Shap");
        out.number('e', 1);
        out.zeros(26 + 4);
        out.number(1, 2);
        out.zeros(768 + 12);
    }

    void writeTextureMap()
    {
        out.zeros(386);
        out.number(0x3FF00000u); // the double 1.0
        out.number(0);
        out.zeros(594 - 394);
        out.real(1.0f);
        out.zeros(kTextureMapBytes - 598);
    }

    // Records of a face of the object's own base mesh keep the face; others
    // are triangulated, a level's quads on the diagonal from their first
    // corner. Corners go from the last to the first.
    long long writeElements(const FactSurface& surface, bool ownPolygons)
    {
        const uint64_t elements = out.open("ELEM");
        const int width = indexWidth(numbers.list().count());
        long long records = 0;
        Array<int> corners;
        Array<int> triangles;
        for (int f = 0; f < surface.faceSlots(); ++f) {
            if (!surface.isLiveFace(f))
                continue;
            corners.count = 0;
            surface.forEachCorner(
                f, [&](int vertex, const Point3D& uvw) { corners.append(numbers.numberOf(vertex, uvw) + 1); });
            if (!surface.onBase()) {
                out.polygon({ corners[2], corners[1], corners[0], 0 }, width);
                out.polygon({ corners[3], corners[2], corners[0], 0 }, width);
                records += 2;
                continue;
            }
            const Face& face = *surface.baseMesh().faces[f];
            if (ownPolygons && face.corners.count <= 4 && face.holes.isEmpty()) {
                int indices[4] = {};
                for (int k = 0; k < face.corners.count; ++k)
                    indices[face.corners.count - 1 - k] = corners[k];
                out.polygon(indices, width);
                ++records;
                continue;
            }
            records += writeTriangles(face, corners, width);
        }
        out.close(elements);
        return records;
    }

    // The triangulation reports each corner by its vertex's number word,
    // which takes the corner's entry (the last corner of a vertex the face
    // visits twice).
    long long writeTriangles(const Face& face, const Array<int>& corners, int width)
    {
        int corner = 0;
        for (const FaceCorner& each : face.corners)
            each.vertex->number = corners[corner++];
        for (const Face& hole : face.holes)
            for (const FaceCorner& each : hole.corners)
                each.vertex->number = corners[corner++];
        triangles.count = 0;
        face.triangulate(triangles);
        for (int t = 0; t + 2 < triangles.count; t += 3)
            out.polygon({ triangles[t + 2], triangles[t + 1], triangles[t], 0 }, width);
        return triangles.count / 3;
    }

    Point3D filePosition(Point3D at) const
    {
        if (instance)
            at = instance->transformPoint(at);
        at = at.scaled(options.scale);
        return Point3D(at.x, at.y, -at.z);
    }

    Point3D fileNormal(Point3D direction) const
    {
        if (instance)
            direction = instance->transformDirection(direction);
        return Point3D(direction.x, direction.y, -direction.z);
    }

    BigEndianOutput& out;
    const FactExportOptions& options;
    ShapeInstance* instance = nullptr;
    EntryNumbers numbers;
    Array<int> triangles;
    uint64_t fileForm = 0;
    uint64_t fileInfo = 0;
    Box fileBox { Point3D(0, 0, 0), Point3D(0, 0, 0) };
    long long totalEntries = 0;
    long long totalRecords = 0;
    int groups = 0;
};

} // namespace

bool exportFact(AtomicFile& file, const String&, const SceneForExport& scene, const FactExportOptions& options)
{
    ModelOutputStream stream(file);
    BigEndianOutput out(stream);
    FactWriting writing(out, options);
    writing.writeHeader();
    for (Shape* entry : scene.objects) {
        if (isExportedObject(*entry, scene.selectedOnly))
            writing.writeObject(*entry);
    }
    writing.finish();
    return stream.flush();
}
