// Reads the sub-chunks of a SHAP chunk into a new shape. Every index is
// checked against its list and every count against the bytes its chunk
// holds, so a damaged file builds a smaller shape, never a broken one.
#include "formats/SceneFileBinaryChunks.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <cmath>
#include <cstring>

namespace {

Point3D readPoint(ModelInputStream& in)
{
    const float x = readFloat(in);
    const float y = readFloat(in);
    const float z = readFloat(in);
    return Point3D(x, y, z);
}

// A run of numbers whose count is known to fit its chunk, taken from the
// stream a block at a time: the big chunks (vertices, edges, faces, UVs,
// displacement) hold millions, and one stream read each would cost more
// than the rest of their reading.
// A block cut short (the file shrank while being read) reads as zeros.
class RecordNumbers {
public:
    RecordNumbers(ModelInputStream& stream, uint64_t numbers)
        : in(stream)
        , left(numbers)
    {
    }

    int nextInt()
    {
        if (next == filled)
            refill();
        return intFromFileBytes(bytes + 4 * next++);
    }

    float nextFloat() { return floatFromFileBits(nextInt()); }

private:
    static constexpr size_t kBlockNumbers = 4096;

    void refill()
    {
        filled = static_cast<size_t>(left < kBlockNumbers ? left : kBlockNumbers);
        left -= filled;
        next = 0;
        if (!in.read(bytes, 4 * filled))
            memset(bytes, 0, 4 * filled);
    }

    ModelInputStream& in;
    uint64_t left;
    size_t filled = 0;
    size_t next = 0;
    unsigned char bytes[4 * kBlockNumbers];
};

Point3D nextPoint(RecordNumbers& numbers)
{
    const float x = numbers.nextFloat();
    const float y = numbers.nextFloat();
    const float z = numbers.nextFloat();
    return Point3D(x, y, z);
}

void readDisplayInfo(BinarySceneReading& reading, uint64_t end, Shape& shape)
{
    int values[5] = { kShadeFlat, 1, 1, 0, 0 };
    for (int& value : values)
        if (reading.within(end))
            value = readInt(reading.in);
    if (values[0] >= kShadeFlat && values[0] <= kShadeWireframe)
        shape.setShadingMode(values[0]);
    else
        reading.note(BinarySceneProblem::BadValue);
    shape.setDisplayFlag(kWireOverlay, values[1] != 0);
    shape.setShowsTexture(values[2] != 0);
    shape.setDisplayFlag(kShowNormals, values[3] != 0);
    shape.setFlag(kHidden, values[4] != 0);
}

void readAxisFrame(ModelInputStream& in, Shape& shape)
{
    const Point3D origin = readPoint(in);
    const Point3D x = readPoint(in);
    const Point3D y = readPoint(in);
    readPoint(in);
    const Point3D z = x.cross(y);
    shape.setAxisOrigin(origin);
    shape.axisFrame.xAxis.setCoordinates(x.x, x.y, x.z);
    shape.axisFrame.yAxis.setCoordinates(y.x, y.y, y.z);
    shape.axisFrame.zAxis.setCoordinates(z.x, z.y, z.z);
}

// Hands out the corners of a face's outer loop, then of each hole, in order.
class CornerWalk {
public:
    explicit CornerWalk(Face* walked)
        : face(walked)
    {
    }

    FaceCorner* next()
    {
        while (face) {
            Face& loop = hole < 0 ? *face : face->holes[hole];
            if (corner < loop.corners.count)
                return &loop.corners[corner++];
            if (++hole >= face->holes.count)
                face = nullptr;
            corner = 0;
        }
        return nullptr;
    }

private:
    Face* face;
    int hole = -1;
    int corner = 0;
};

class ShapeChunkReader {
public:
    ShapeChunkReader(BinarySceneReading& state, Shape& newShape, ExtraSubChunkReader extraReader)
        : reading(state)
        , in(state.in)
        , shape(newShape)
        , extra(extraReader)
    {
    }

    void read(uint64_t end)
    {
        ChunkHeader sub;
        while (reading.readSubHeader(sub, end)) {
            readSubChunk(sub);
            reading.finishChunk(sub.end);
        }
        // Edges no face was read for still take their border flags.
        if (!edgesLinked && !shape.edges.isEmpty())
            linkEdges();
        // A shape that asks for levels has its normals made once they are
        // built, and a proxy, whose requests are dropped, makes its own.
        if (levelRequest.levels.isEmpty() && levelRequest.shownLevel <= 0) {
            shape.renewPositionsAndNormals();
            return;
        }
        levelRequest.shape = &shape;
        // Moved, not copied: the entries can run to many megabytes.
        reading.levelRequests.append(ShapeLevelRequest()) = std::move(levelRequest);
    }

private:
    void readSubChunk(const ChunkHeader& sub)
    {
        const uint64_t end = sub.end;
        if (readObjectStateChunk(reading, sub, shape))
            return;
        if (sub.is("MIRP"))
            readMirrorPlane();
        else if (sub.is("IMRP"))
            readInstanceMirror();
        else if (sub.is("VRTS") && topologyStillOpen())
            readVertices(end);
        else if (sub.is("VMIR"))
            readVertexMirrors(end);
        else if (sub.is("EDGS") && topologyStillOpen() && edgesBeforeFaces())
            readEdges(end);
        else if (sub.is("ECRS"))
            flagEdges(end, kCrease);
        else if (sub.is("TXSM"))
            readSeams(end);
        else if (sub.is("FACS") && topologyStillOpen())
            readFaces(end);
        else if (sub.is("FAHS") && topologyStillOpen())
            readHoles(end);
        else if (sub.is("FTVS"))
            readFaceUvs(end);
        else if (sub.is("FMIR"))
            readFaceMirrors(end);
        else if (sub.is("FAMA"))
            readFaceMaterials(end);
        else if (sub.is("SLEV"))
            readShownLevel(end);
        else if (sub.is("DISP"))
            readDisplacement(end);
        else if (extra)
            extra(reading, sub, shape);
    }

    // Levels are built from the mesh as it stands when displacement is
    // read; mesh data after it would leave the levels out of step.
    bool topologyStillOpen()
    {
        if (displacementRead)
            reading.note(BinarySceneProblem::OutOfOrder);
        return !displacementRead;
    }

    // Edges are linked to faces when the faces are read.
    bool edgesBeforeFaces()
    {
        if (!fileFaces.isEmpty())
            reading.note(BinarySceneProblem::OutOfOrder);
        return fileFaces.isEmpty();
    }

    void readInstanceMirror()
    {
        const int type = readInt(in);
        const bool on = readInt(in) != 0;
        if (type < 0 || type > 5) {
            reading.note(BinarySceneProblem::BadValue);
            return;
        }
        shape.mirrorType = type;
        if (on)
            shape.setInstanceMirroring(true, type);
    }

    void readMirrorPlane()
    {
        const Point3D point = readPoint(in);
        const Point3D normal = readPoint(in);
        const bool on = readInt(in) != 0;
        MirrorPlane plane;
        plane.set(point, normal);
        if (on)
            shape.setSymmetry(true);
        shape.setMirrorPlane(plane);
    }

    void readVertices(uint64_t end)
    {
        const uint64_t count = reading.bytesLeft(end) / 12;
        shape.vertices.ensureCapacity(shape.vertices.count + static_cast<int>(count));
        RecordNumbers numbers(in, 3 * count);
        for (uint64_t i = 0; i < count; ++i) {
            const Point3D position = nextPoint(numbers);
            shape.addVertex(
                ObjectPool<Vertex>::create(finite(position.x), finite(position.y), finite(position.z)));
        }
    }

    // A number that is infinite or not a number reads as 0: no later step
    // (normals, levels, the tessellator) can take it.
    float finite(float value)
    {
        if (std::isfinite(value))
            return value;
        reading.note(BinarySceneProblem::BadValue);
        return 0;
    }

    Vertex* vertexAt(int index)
    {
        if (shape.vertices.isValidIndex(index))
            return shape.vertices[index];
        reading.note(BinarySceneProblem::BadIndex);
        return nullptr;
    }

    template <class Element> Element* fileElementAt(const Array<Element*>& list, int index)
    {
        Element* element = list.isValidIndex(index) ? list[index] : nullptr;
        if (!element)
            reading.note(BinarySceneProblem::BadIndex);
        return element;
    }

    void readVertexMirrors(uint64_t end)
    {
        shape.noteMirrorPartners();
        for (uint64_t pairs = reading.bytesLeft(end) / 8; pairs > 0; --pairs) {
            Vertex* vertex = vertexAt(readInt(in));
            Vertex* partner = vertexAt(readInt(in));
            if (!vertex || !partner)
                continue;
            vertex->mirrorPartner = partner;
            if (partner == vertex)
                vertex->setFlag(kOnMirrorPlane);
        }
    }

    void readEdges(uint64_t end)
    {
        const uint64_t count = reading.bytesLeft(end) / 8;
        shape.edges.ensureCapacity(shape.edges.count + static_cast<int>(count));
        fileEdges.reserve(fileEdges.count + static_cast<int>(count));
        RecordNumbers numbers(in, 2 * count);
        for (uint64_t i = 0; i < count; ++i) {
            Vertex* first = vertexAt(numbers.nextInt());
            Vertex* second = vertexAt(numbers.nextInt());
            Edge* edge = first && second ? ObjectPool<Edge>::create(first, second) : nullptr;
            if (edge)
                shape.addEdge(edge);
            fileEdges.append(edge);
        }
    }

    // Answers whether any edge took the flag.
    bool flagEdges(uint64_t end, uint16_t flag)
    {
        bool any = false;
        for (uint64_t count = reading.bytesLeft(end) / 4; count > 0; --count) {
            if (Edge* edge = fileElementAt(fileEdges, readInt(in))) {
                edge->setFlag(flag);
                any = true;
            }
        }
        return any;
    }

    // A shape with seams shows them.
    void readSeams(uint64_t end)
    {
        if (flagEdges(end, kSeam))
            shape.setFlag(kSeam);
    }

    // Reads a loop's corner count and vertex indices into loop (the valid
    // ones); false when the count does not fit the chunk.
    bool readLoop(uint64_t end, Array<Vertex*>& loop)
    {
        int count = 0;
        if (!reading.readCount(end, 4, count))
            return false;
        loop.count = 0;
        RecordNumbers indices(in, uint64_t(count));
        for (int i = 0; i < count; ++i)
            if (Vertex* vertex = vertexAt(indices.nextInt()); vertex && !repeatsLast(loop, vertex))
                loop.append(vertex);
        while (loop.count > 1 && repeatsLast(loop, loop[0]))
            --loop.count;
        return true;
    }

    // A corner on the vertex of the corner before it would need an edge
    // from the vertex to itself.
    bool repeatsLast(const Array<Vertex*>& loop, const Vertex* vertex)
    {
        if (loop.isEmpty() || loop.last() != vertex)
            return false;
        reading.note(BinarySceneProblem::DegenerateFace);
        return true;
    }

    bool isUsableLoop(const Array<Vertex*>& loop)
    {
        if (loop.count >= 3)
            return true;
        reading.note(BinarySceneProblem::DegenerateFace);
        return false;
    }

    void readFaces(uint64_t end)
    {
        Array<Vertex*> loop;
        bool added = false;
        while (reading.within(end) && readLoop(end, loop)) {
            Face* face = nullptr;
            if (isUsableLoop(loop)) {
                face = ObjectPool<Face>::create(loop);
                shape.addFace(face);
                added = true;
            }
            fileFaces.append(face);
        }
        if (added)
            linkEdges();
    }

    void readHoles(uint64_t end)
    {
        Array<Vertex*> loop;
        bool added = false;
        while (reading.within(end)) {
            Face* face = fileElementAt(fileFaces, readInt(in));
            if (!readLoop(end, loop))
                break;
            if (face && isUsableLoop(loop)) {
                face->holes.append(Face(loop));
                added = true;
            }
        }
        if (added)
            linkEdges();
    }

    // Builds the edges the faces lack and links every edge to its faces.
    // Edges of the file that turn out to duplicate others are dropped, and
    // their file indices then name nothing.
    void linkEdges()
    {
        edgesLinked = true;
        for (int i = 0; i < fileEdges.count; ++i)
            if (fileEdges[i])
                fileEdges[i]->key = i;
        shape.buildEdgesFromFaces();
        Array<Edge*> kept(fileEdges.count);
        kept.resize(fileEdges.count);
        for (Edge* edge : shape.edges)
            if (fileEdges.isValidIndex(edge->key) && fileEdges[edge->key] == edge)
                kept[edge->key] = edge;
        fileEdges = std::move(kept);
    }

    void readFaceUvs(uint64_t end)
    {
        while (reading.within(end)) {
            Face* face = fileElementAt(fileFaces, readInt(in));
            int total = 0;
            if (!reading.readCount(end, 8, total))
                break;
            CornerWalk corners(face);
            RecordNumbers uvs(in, 2 * uint64_t(total));
            for (int i = 0; i < total; ++i) {
                const float u = finite(uvs.nextFloat());
                const float v = finite(uvs.nextFloat());
                if (FaceCorner* corner = corners.next()) {
                    corner->u = u;
                    corner->v = v;
                }
            }
        }
    }

    void readFaceMirrors(uint64_t end)
    {
        shape.noteMirrorPartners();
        for (uint64_t pairs = reading.bytesLeft(end) / 8; pairs > 0; --pairs) {
            Face* face = fileElementAt(fileFaces, readInt(in));
            Face* partner = fileElementAt(fileFaces, readInt(in));
            if (face && partner && face->corners.count == partner->corners.count)
                face->mirrorPartner = partner;
        }
    }

    // Runs of faces: each run names its first face and its material; faces
    // before the first run keep the default material.
    void readFaceMaterials(uint64_t end)
    {
        Material* current = defaultMaterial();
        uint32_t next = 0;
        auto assignUpTo = [&](uint32_t stop) {
            for (; next < stop; ++next)
                if (Face* face = fileFaces[static_cast<int>(next)])
                    face->material = current;
        };
        const uint32_t faceCount = static_cast<uint32_t>(fileFaces.count);
        for (uint64_t runs = reading.bytesLeft(end) / 8; runs > 0; --runs) {
            const uint32_t start = static_cast<uint32_t>(readInt(in));
            const int number = readInt(in);
            if (start >= faceCount) {
                reading.note(BinarySceneProblem::BadIndex);
                continue;
            }
            assignUpTo(start);
            next = start;
            if (reading.materials.isValidIndex(number)) {
                current = reading.materials[number];
            } else {
                current = defaultMaterial();
                if (number != -1)
                    reading.note(BinarySceneProblem::BadIndex);
            }
        }
        assignUpTo(faceCount);
    }

    // The level is built once the whole file is known to fit; one above the
    // "Max Subdivision Level" setting is refused as stepping up would refuse it.
    void readShownLevel(uint64_t end)
    {
        if (reading.bytesLeft(end) < 4)
            return;
        const int level = readInt(in);
        if (level < 0)
            reading.note(BinarySceneProblem::BadValue);
        else if (level > coreSettings().maxSubdivisionLevel)
            reading.note(BinarySceneProblem::LevelTooDeep);
        else
            levelRequest.shownLevel = level;
    }

    void readDisplacement(uint64_t end)
    {
        displacementRead = true;
        ChunkHeader sub;
        while (reading.readSubHeader(sub, end)) {
            if (sub.is("DISL"))
                readLevelDisplacement(sub.end);
            reading.finishChunk(sub.end);
        }
    }

    // A level with entries will be shown and its vertices displaced once
    // the file's levels are known to fit; the shape ends showing the last
    // such level. Levels above the "Max Subdivision Level" setting are
    // refused as stepping up would refuse them.
    void readLevelDisplacement(uint64_t end)
    {
        const int level = readInt(in);
        if (reading.bytesLeft(end) == 0)
            return;
        if (level < 1) {
            reading.note(BinarySceneProblem::BadIndex);
            return;
        }
        if (level > coreSettings().maxSubdivisionLevel) {
            reading.note(BinarySceneProblem::LevelTooDeep);
            return;
        }
        LevelDisplacement& asked = levelRequest.levels.append(LevelDisplacement());
        asked.level = level;
        const int entries = static_cast<int>(reading.bytesLeft(end) / 16);
        // Taken at once: growing by doubling to millions of entries would
        // copy them over and over and hold the last two copies at its peak.
        asked.entries.reserveUninitialized(entries);
        asked.entries.resize(entries);
        RecordNumbers numbers(in, 4 * uint64_t(entries));
        for (LevelDisplacement::Entry& entry : asked.entries) {
            entry.index = static_cast<uint32_t>(numbers.nextInt());
            for (float& coordinate : entry.vector)
                coordinate = finite(numbers.nextFloat());
        }
    }

    BinarySceneReading& reading;
    ModelInputStream& in;
    Shape& shape;
    ExtraSubChunkReader extra;
    // Edges and faces by their position in the file; null where the file's
    // element was left out, so later indices still name the right element.
    Array<Edge*> fileEdges;
    Array<Face*> fileFaces;
    bool edgesLinked = false;
    bool displacementRead = false;
    ShapeLevelRequest levelRequest;
};

} // namespace

bool readObjectStateChunk(BinarySceneReading& reading, const ChunkHeader& sub, Shape& object)
{
    ModelInputStream& in = reading.in;
    if (sub.is("DINF"))
        readDisplayInfo(reading, sub.end, object);
    else if (sub.is("PINF") && reading.within(sub.end))
        object.setDisplayFlag(kShapeLocked, readInt(in) != 0);
    else if (sub.is("AXIS"))
        readAxisFrame(in, object);
    else if (sub.is("SNAM"))
        object.name = readWideString(in, static_cast<uint32_t>(reading.bytesLeft(sub.end) / 2));
    else
        return sub.is("PINF");
    return true;
}

void readShapeSubChunks(BinarySceneReading& reading, uint64_t end, Shape& shape, ExtraSubChunkReader extra)
{
    ShapeChunkReader(reading, shape, extra).read(end);
}
