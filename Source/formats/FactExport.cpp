// Writes the scene's shapes and instances as a FACT file: big-endian chunks
// whose lengths are patched in once their content is written.
#include "formats/FactFormat.h"

#include "core/AtomicFile.h"
#include "core/ObjectPool.h"
#include "formats/ModelStream.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/ShapeInstance.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>

namespace {

struct FactExportOptions {
    float scale;
    bool subdivisionMesh;

    explicit FactExportOptions(SceneApplicationManager& application)
        : scale(application.prefFloat(SettingsGroup::FactOptions, "Export Scale Factor"))
        , subdivisionMesh(application.prefBool(SettingsGroup::FactOptions, "Export Subdivision Mesh"))
    {
        if (!(scale > 0))
            scale = 1;
    }
};

constexpr int kGroupInfoBytes = 858;
constexpr int kTextureMapBytes = 840;

// The bytes of an index: fewest that hold the largest entry number.
int indexWidth(long long entries)
{
    return entries <= 0xFF ? 1 : entries <= 0xFFFF ? 2 : entries <= 0xFFFFFF ? 3 : 4;
}

void putBigEndian(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        at[i] = static_cast<unsigned char>(value);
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
    void point(const Point3D& at)
    {
        real(at.x);
        real(at.y);
        real(at.z);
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

// One written entry per distinct texture point of a mesh vertex.
struct Entry {
    const Vertex* vertex;
    Point3D uvw;
};

struct EntryKey {
    const Vertex* vertex;
    float u, v, w;
    bool operator==(const EntryKey& other) const
    {
        return std::tie(vertex, u, v, w) == std::tie(other.vertex, other.u, other.v, other.w);
    }
};

struct EntryKeyHash {
    size_t operator()(const EntryKey& key) const
    {
        size_t hash = std::hash<const void*>()(key.vertex);
        for (float value : { key.u, key.v, key.w })
            hash = hash * 1000003u ^ std::hash<float>()(value);
        return hash;
    }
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

    void writeObject(Shape& entry)
    {
        instance = entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
        Shape* source = instance ? instance->sourceShape() : &entry;
        if (!source)
            return;
        const bool smooth = source->isSmoothShaded();
        const int level = options.subdivisionMesh ? source->currentLevel() : 0;
        source->updateSmoothNormalsForExport(level);
        // A shown level is copied for the length of this object alone.
        const Shape::LevelSurface surface(*source, level);
        writeGroup(surface.mesh(), smooth, !instance && level == 0);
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
    void writeGroup(const InnerShape& mesh, bool smooth, bool ownPolygons)
    {
        if (mesh.vertices.count == 0)
            return;
        gatherEntries(mesh);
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
        for (int i = 0; i < entries.count; ++i) {
            const Point3D at = filePosition(*entries[i].vertex);
            box = i == 0 ? Box { at, at } : box;
            box.grow(at);
            out.point(at);
        }
        out.close(positions);
        const uint64_t textures = out.open("TVRT");
        for (const Entry& entry : entries)
            out.point(entry.uvw);
        out.close(textures);
        if (smooth) {
            const uint64_t normals = out.open("NVRT");
            for (const Entry& entry : entries)
                out.point(fileNormal(entry.vertex->normalVector()));
            out.close(normals);
        }
        const uint64_t map = out.open("TMAP");
        writeTextureMap();
        out.close(map);
        const long long records = writeElements(mesh, ownPolygons);

        out.patchNumber(info, uint32_t(entries.count));
        out.patchNumber(info + 4, uint32_t(records));
        out.patchPoint(info + 12, box.low);
        out.patchPoint(info + 24, box.high);
        out.close(group);
        fileBox.grow(box.low);
        fileBox.grow(box.high);
        totalEntries += entries.count;
        totalRecords += records;
        ++groups;
    }

    // Numbers each corner (in the vertex's number word, per face as it is
    // written) by its entry; entries come in first-use order.
    void gatherEntries(const InnerShape& mesh)
    {
        entries.count = 0;
        cornerEntries.count = 0;
        std::unordered_map<EntryKey, int, EntryKeyHash> numbers;
        auto number = [&](const FaceCorner& corner) {
            const EntryKey key { corner.vertex, corner.u, corner.v, corner.w };
            const auto found = numbers.emplace(key, entries.count);
            if (found.second)
                entries.append(Entry { corner.vertex, Point3D(corner.u, corner.v, corner.w) });
            cornerEntries.append(found.first->second);
        };
        for (const Face* face : mesh.faces) {
            for (const FaceCorner& corner : face->corners)
                number(corner);
            for (const Face& hole : face->holes)
                for (const FaceCorner& corner : hole.corners)
                    number(corner);
        }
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
    // are triangulated. Corners go from the last to the first.
    long long writeElements(const InnerShape& mesh, bool ownPolygons)
    {
        const uint64_t elements = out.open("ELEM");
        const int width = indexWidth(entries.count);
        long long records = 0;
        int corner = 0;
        Array<int> triangles;
        for (const Face* face : mesh.faces) {
            const int first = corner;
            for (const FaceCorner& each : face->corners)
                each.vertex->number = cornerEntries[corner++];
            for (const Face& hole : face->holes)
                for (const FaceCorner& each : hole.corners)
                    each.vertex->number = cornerEntries[corner++];
            if (ownPolygons && face->corners.count <= 4 && face->holes.isEmpty()) {
                int indices[4] = {};
                for (int k = 0; k < face->corners.count; ++k)
                    indices[face->corners.count - 1 - k] = cornerEntries[first + k] + 1;
                writeRecord(indices, width);
                ++records;
                continue;
            }
            triangles.count = 0;
            face->triangulate(triangles);
            for (int t = 0; t + 2 < triangles.count; t += 3) {
                const int indices[4] = { triangles[t + 2] + 1, triangles[t + 1] + 1, triangles[t] + 1, 0 };
                writeRecord(indices, width);
                ++records;
            }
        }
        out.close(elements);
        return records;
    }

    void writeRecord(const int (&indices)[4], int width)
    {
        out.number(0, 2);
        out.number(uint32_t(-1));
        for (int index : indices)
            out.number(uint32_t(index), width);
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
    Array<Entry> entries;
    Array<int> cornerEntries;
    uint64_t fileForm = 0;
    uint64_t fileInfo = 0;
    Box fileBox { Point3D(0, 0, 0), Point3D(0, 0, 0) };
    long long totalEntries = 0;
    long long totalRecords = 0;
    int groups = 0;
};

} // namespace

bool exportFact(AtomicFile& file, const String&, const ManagerTable& managers, bool selectedOnly)
{
    const FactExportOptions options(applicationManagerOf(managers));
    const SceneObjectManager& scene = objectManagerOf(managers);
    ModelOutputStream stream(file);
    BigEndianOutput out(stream);
    FactWriting writing(out, options);
    writing.writeHeader();
    for (Shape* entry : scene.shapes3D()) {
        const int kind = entry->shapeKind();
        if ((kind == kShapeKind || kind == kInstanceKind) && (!selectedOnly || entry->isSelected()))
            writing.writeObject(*entry);
    }
    writing.finish();
    return stream.flush();
}
