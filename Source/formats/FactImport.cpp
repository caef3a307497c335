// Reads a FACT file's groups into new shapes: chunks are entered or skipped
// by their tags, and every count is bounded by the bytes its chunk holds.
#include "formats/FactFormat.h"

#include "core/FreshMesh.h"
#include "core/ObjectPool.h"
#include "formats/FormatOptions.h"
#include "formats/ModelStream.h"
#include "formats/ReadModel.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a chunked big-endian model file into shapes, one for each group, in one pass. importFact
// opens the stream and lets FactReading go from chunk to chunk; position, texture point and
// polygon chunks add to the shape begun last, so their order in the file matters. The first
// problem noted ends the pass and is the one reported. Shapes stay with the reader until finish,
// which must come after read and either hands all of them over or recycles them all.
constexpr uint64_t kChunkHeaderBytes = 8;

// Builds the value byte by byte, so the host's byte order does not matter: 01 02 gives 258. Takes
// 1 to 4 bytes; a failed read gives 0, which readPolygon takes as the end of a polygon.
uint32_t readBigEndian(ModelInputStream& in, int bytes)
{
    unsigned char word[4] = {};
    if (!in.read(word, size_t(bytes)))
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | word[i];
    return value;
}

float readBigEndianFloat(ModelInputStream& in)
{
    const uint32_t bits = readBigEndian(in, 4);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

double readBigEndianDouble(ModelInputStream& in)
{
    const uint64_t bits = uint64_t(readBigEndian(in, 4)) << 32 | readBigEndian(in, 4);
    double value;
    memcpy(&value, &bits, 8);
    return value;
}

// Indices are numbered from 1, so the highest one equals the entry count: 255 entries fit in one
// byte, 256 need two.
int storedIndexWidth(int entries)
{
    return entries <= 0xFF ? 1 : entries <= 0xFFFF ? 2 : entries <= 0xFFFFFF ? 3 : 4;
}

bool tagIs(const char (&tag)[4], const char* name)
{
    return memcmp(tag, name, 4) == 0;
}

class FactReading {
public:
    FactReading(ModelInputStream& input, const FactImportOptions& options)
        : in(input)
        , scale(options.scale)
    {
    }

    // Chunk after chunk until the file ends or a chunk cannot be read.
    void read()
    {
        char tag[4];
        while (problem == FactProblem::None && in.read(tag, 4)) {
            const uint32_t length = readBigEndian(in, 4);
            if (in.failed())
                break;
            const uint64_t end = in.position() + length;
            // What the chunk holds is still read, up to the file's end.
            cutShort = cutShort || end > in.size();
            if (!readChunk(tag, end))
                skipChunk(length);
        }
        // Noted only now, since noting it earlier would have stopped the loop before the chunks
        // inside a cut-short FORM were read; a problem found meanwhile takes precedence.
        if (cutShort)
            note(FactProblem::Truncated);
    }

    // False, handing over nothing, when the file is refused. A group's
    // polygons may come in several chunks that all number its points as
    // read, so a group is finished only once the file has ended.
    bool finish(ReadModel& made)
    {
        // Only these two problems discard the shapes; after a cut-short file or stray polygons,
        // what was read before is still handed over.
        if (problem == FactProblem::BadIndex || problem == FactProblem::NotFinite) {
            for (Shape* shape : shapes)
                shape->recycle();
            return false;
        }
        for (Shape* shape : shapes) {
            const FreshMesh finished(*shape);
        }
        made.shapes.appendAll(shapes);
        return true;
    }

    FactProblem problem = FactProblem::None;

private:
    // False for a chunk whose bytes are to be skipped.
    bool readChunk(const char (&tag)[4], uint64_t end)
    {
        if (tagIs(tag, "FORM")) {
            char type[4];
            if (in.read(type, 4) && tagIs(type, "GRUP"))
                startShape();
            // Only the type is consumed, so the chunks inside a FORM of any type are read by the
            // same loop in read, without nesting.
            return true;
        }
        if (tagIs(tag, "CORD") || tagIs(tag, "DCOR")) {
            // A group's polygons follow its positions: positions after them
            // belong to a group whose header was damaged.
            if (!current || !current->faces.isEmpty())
                startShape();
            readPositions(end, tagIs(tag, "DCOR"));
        } else if (tagIs(tag, "TVRT")) {
            // Texture points may come before the positions: the shape begun here has no faces, so
            // the positions that follow join it and the points are kept.
            if (!current)
                startShape();
            readTexturePoints(end);
        } else if (tagIs(tag, "ELEM")) {
            if (!current) {
                note(FactProblem::NoGroup);
                return false;
            }
            readElements(end);
        } else {
            return false;
        }
        if (in.failed() || in.position() > end)
            note(FactProblem::Truncated);
        return true;
    }

    // Odd lengths are padded to even.
    void skipChunk(uint32_t length)
    {
        // A length of 5 skips 6 bytes; the sum is made in 64 bits so that the largest length
        // cannot wrap to 0.
        const uint64_t padded = uint64_t(length) + (length & 1);
        if (in.bytesLeftBefore(UINT64_MAX) < padded)
            note(FactProblem::Truncated);
        in.skip(int64_t(padded));
    }

    void startShape()
    {
        current = ObjectPool<Shape>::create();
        shapes.append(current);
        // Texture points are matched to vertices by their place in the list, so those of the group
        // before must not carry over.
        texturePoints.count = 0;
    }

    // Keeps the first problem; noting one also ends the loops in read and readElements.
    void note(FactProblem found)
    {
        if (problem == FactProblem::None)
            problem = found;
    }

    void readPositions(uint64_t end, bool doubles)
    {
        const uint64_t entryBytes = doubles ? 24 : 12;
        const uint64_t entries = in.bytesLeftBefore(end) / entryBytes;
        current->vertices.reserve(current->vertices.count + int(std::min<uint64_t>(entries, INT32_MAX / 2)));
        for (uint64_t i = 0; i < entries && current->vertices.count < INT32_MAX / 2; ++i) {
            float xyz[3];
            for (float& value : xyz)
                value = doubles ? float(readBigEndianDouble(in)) : readBigEndianFloat(in);
            // Negating z mirrors the object and so reverses the winding of its polygons;
            // readPolygon stores corners last to first, which turns it back. Change both or
            // neither.
            const Point3D at(xyz[0] * scale, xyz[1] * scale, -xyz[2] * scale);
            if (!at.isFinite()) {
                note(FactProblem::NotFinite);
                return;
            }
            current->addVertex(ObjectPool<Vertex>::create(at));
        }
        in.skipTo(end);
    }

    void readTexturePoints(uint64_t end)
    {
        const uint64_t entries = in.bytesLeftBefore(end) / 12;
        texturePoints.reserve(texturePoints.count + int(std::min<uint64_t>(entries, INT32_MAX / 2)));
        for (uint64_t i = 0; i < entries && texturePoints.count < INT32_MAX / 2; ++i) {
            const float u = readBigEndianFloat(in);
            const float v = readBigEndianFloat(in);
            const Point3D uvw(u, v, readBigEndianFloat(in));
            if (!uvw.isFinite()) {
                note(FactProblem::NotFinite);
                return;
            }
            texturePoints.append(uvw);
        }
        in.skipTo(end);
    }

    // Steps through records of one skipped byte, a kind byte and a body. Kind 0 has a size fixed
    // by the index width, other kinds store theirs; those that are neither 0 nor 1 are passed over
    // by that size.
    void readElements(uint64_t end)
    {
        const int vertexCount = current->vertices.count;
        const int width = storedIndexWidth(vertexCount);
        // Texture points are used only when there is one for each vertex, which also keeps a valid
        // vertex index within their list.
        const bool ownTexturePoints = texturePoints.count == vertexCount;
        while (problem == FactProblem::None && in.bytesLeftBefore(end) >= 6) {
            in.skip(1);
            const int kind = int(readBigEndian(in, 1));
            // With 2-byte indices, kind 0 takes 4 * 2 + 4 = 12 bytes. A stored size is read as
            // signed, and the check below rejects a negative one before it is used.
            const int64_t recordBytes = kind == 0 ? 4 * width + 4 : int64_t(int32_t(readBigEndian(in, 4)));
            if (recordBytes < 0 || uint64_t(recordBytes) > in.bytesLeftBefore(end)) {
                note(FactProblem::Truncated);
                break;
            }
            const uint64_t recordEnd = in.position() + uint64_t(recordBytes);
            if (kind == 0) {
                in.skip(4);
                readPolygon(4, width, ownTexturePoints);
            } else if (kind == 1 && recordBytes >= 8) {
                in.skip(4);
                const uint32_t trailing = readBigEndian(in, 4);
                // A record of 20 bytes with 2-byte indices has (20 - 8) / 2 = 6 slots. These
                // polygons take their vertices' positions as texture coordinates.
                readPolygon(int((recordBytes - 8) / width), width, false);
                in.skipTo(recordEnd);
                in.skip(int64_t(std::min<uint64_t>(trailing, in.bytesLeftBefore(end))));
            }
            in.skipTo(recordEnd);
        }
        in.skipTo(end);
    }

    // Indices are numbered from 1; 0 ends a polygon short of its slots.
    // Corners are stored last to first.
    void readPolygon(int slots, int width, bool ownTexturePoints)
    {
        const int vertexCount = current->vertices.count;
        cornerIndices.count = 0;
        for (int slot = 0; slot < slots; ++slot) {
            const uint32_t number = readBigEndian(in, width);
            if (number == 0 || number > uint32_t(vertexCount)) {
                if (number != 0)
                    note(FactProblem::BadIndex);
                break;
            }
            const int index = int(number - 1);
            // A corner repeating the one before would make an edge to itself.
            if (cornerIndices.count == 0 || cornerIndices[cornerIndices.count - 1] != index)
                cornerIndices.append(index);
        }
        // Drops corners that close the polygon by repeating its first: 0, 1, 2, 0 becomes 0, 1, 2.
        // Stopping at one corner keeps the index from reaching -1.
        while (cornerIndices.count > 1 && cornerIndices[cornerIndices.count - 1] == cornerIndices[0])
            --cornerIndices.count;
        if (cornerIndices.count < 3)
            return;
        Face* face = ObjectPool<Face>::create();
        face->corners.reserve(cornerIndices.count);
        for (int k = cornerIndices.count - 1; k >= 0; --k) {
            Vertex* vertex = current->vertices[cornerIndices[k]];
            face->addVertex(vertex);
            const Point3D uvw = ownTexturePoints ? texturePoints[cornerIndices[k]] : Point3D(*vertex);
            FaceCorner& corner = *face->corners.lastItem();
            corner.u = uvw.x;
            corner.v = uvw.y;
            corner.w = uvw.z;
        }
        current->addFace(face);
    }

    ModelInputStream& in;
    float scale;
    bool cutShort = false;
    Array<Shape*> shapes;
    Shape* current = nullptr;
    Array<Point3D> texturePoints;
    Array<int> cornerIndices;
};

} // namespace

const char* factProblemText(FactProblem problem)
{
    switch (problem) {
    case FactProblem::None:
        return "";
    case FactProblem::CannotOpen:
        return "The file could not be opened.";
    case FactProblem::Truncated:
        return "The file is cut short or damaged; it was read up to the damage.";
    case FactProblem::BadIndex:
        return "A polygon names a vertex its group lacks; nothing was read.";
    case FactProblem::NotFinite:
        return "A coordinate is infinite or not a number; nothing was read.";
    case FactProblem::NoGroup:
        return "Polygons come before any vertices; they were skipped.";
    }
    return "";
}

FactImportOptions::FactImportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Import Scale Factor"))
{
}

// True does not mean undamaged: problem may then still say Truncated or NoGroup. On false, made is
// left as it was.
bool importFact(const char* path, const FactImportOptions& options, ReadModel& made, FactProblem* problem)
{
    ModelInputStream in;
    if (!in.open(path)) {
        if (problem)
            *problem = FactProblem::CannotOpen;
        return false;
    }
    FactReading reading(in, options);
    reading.read();
    const bool added = reading.finish(made);
    if (problem)
        *problem = reading.problem;
    return added;
}
