// Reads the faces, lines, polyface meshes, M x N polygon meshes and
// subdivision meshes of a DXF file into one new shape per layer, group code
// line and value line in turn, in place, placing the blocks INSERTs name,
// and dissolves the diagonals a polyface mesh marked invisible once each
// shape's edges are built. What it passes over is counted for the user.
#include "formats/DxfFormat.h"

#include "core/FreshMesh.h"
#include "core/ObjectPool.h"
#include "formats/DxfBlocks.h"
#include "formats/DxfSubdivisionMesh.h"
#include "formats/FormatOptions.h"
#include "formats/PartsLeftOut.h"
#include "formats/ReadModel.h"
#include "formats/TextLineScanner.h"
#include "shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A decimal group code or index, C's atoi: what follows the digits is
// ignored, a word without leading digits reads 0, and values past any
// count saturate.
long long integerOf(const TextSpan& word)
{
    const char* at = word.begin;
    const bool negative = at < word.end && *at == '-';
    if (at < word.end && (*at == '-' || *at == '+'))
        ++at;
    long long value = 0;
    for (; at < word.end && *at >= '0' && *at <= '9'; ++at)
        value = value < (1LL << 40) ? value * 10 + (*at - '0') : value;
    return negative ? -value : value;
}

bool startsWithGroupCode(const TextSpan& word)
{
    const char* at = word.begin < word.end && *word.begin == '-' ? word.begin + 1 : word.begin;
    return at < word.end && *at >= '0' && *at <= '9';
}

enum class EntityState {
    Ignored,
    Line,
    Face,
    PolyfaceVertex,
    FaceRecord,
    PolylineHeader,
    SectionHeader,
    BlockHeader,
    Insert,
    SubdivisionMesh
};

// What the header of a POLYLINE made it: its vertices are read as a
// polyface mesh's, as an M x N mesh's, or (a line of points) not at all.
enum class PolylineKind { None, Polyface, PolygonMesh, Plain };

// The POLYLINE header's flags (code 70) and a VERTEX's.
constexpr long long kClosedInM = 1;
constexpr long long kPolygonMesh = 16;
constexpr long long kClosedInN = 32;
constexpr long long kPolyface = 64;
constexpr long long kSplineFitVertex = 8;
constexpr long long kPolyfaceVertex = 128;

// Nested INSERTs deeper than this, or one within its own block, are left
// out; so is every copy past the budget of block pairs read again, which
// keeps a file of blocks inserting each other many times from growing
// without end.
constexpr int kDeepestInsert = 16;
constexpr long long kMostPlacedPairs = 1LL << 22;

// Entity names that only frame or end others, never counted as left out.
bool isFraming(const TextSpan& name)
{
    for (const char* framing : { "SECTION", "ENDSEC", "EOF", "SEQEND", "BLOCK", "ENDBLK", "VIEWPORT" })
        if (name.equals(framing))
            return true;
    return false;
}

// A hidden side of a polyface face: the corner its edge starts at.
struct HiddenSide {
    Shape* shape;
    Face* face;
    int corner;
};

class DxfReading {
public:
    explicit DxfReading(const DxfImportOptions& options)
        : scale(options.scale)
    {
        startShape(String());
    }

    ~DxfReading()
    {
        dropEntityVertices();
        for (Vertex* vertex : polyline.meshVertices)
            vertex->recycle();
    }

    // Reads to the end of the file or up to a malformed coordinate; false,
    // having read nothing, when the file does not start with a group code.
    // Every value takes its whole line, blanks and emptiness included:
    // a layer "Layer 1" or an empty text must not shift the pairs after it.
    bool read(TextLineScanner& lines)
    {
        // A line is good only until the next is taken, so each code is
        // read before its value line.
        TextSpan line;
        if (!lines.nextLine(line) || !startsWithGroupCode(line.trimmed()))
            return false;
        bool endsWithName = false;
        do {
            endsWithName = false;
            const long long code = integerOf(line.trimmed());
            if (!lines.nextLine(line))
                break;
            endsWithName = code == 0;
            if (!readPair(code, line.trimmed()))
                break;
        } while (lines.nextLine(line));
        // Every writer closes the file with EOF outside any section: without
        // it the file was cut short, and a name on its last line may be the
        // cut end of a longer one.
        if (!ended) {
            note(DxfProblem::Truncated);
            if (endsWithName)
                leftOutKind.clear();
        }
        endEntity();
        endPolyline();
        return true;
    }

    // A refused file's initial shape goes back to its pool.
    void discard()
    {
        for (Shape* shape : shapes)
            shape->recycle();
        shapes.count = 0;
    }

    // Builds each shape's edges, keeping its lines apart from the face
    // sides, dissolves the hidden diagonals, and hands over the shapes that
    // received anything, finished.
    void finish(ReadModel& made)
    {
        for (Shape* shape : shapes)
            shape->rebuildEdges();
        dissolveHiddenSides();
        markCreases();
        // Points alone are what is left of a mesh cut before its faces.
        for (Shape* shape : shapes) {
            if (shape->faces.isEmpty() && shape->edges.isEmpty()) {
                shape->recycle();
                continue;
            }
            // rebuildEdges leaves a mesh without faces as it found it: a layer
            // of lines alone has its edges derived at the close, as a curve
            // has, so that they carry their border flags and indices.
            const FreshMesh finished(
                *shape, shape->faces.isEmpty() ? FreshMesh::Edges::Derive : FreshMesh::Edges::DerivedByReader);
            made.shapes.append(shape);
        }
    }

    void note(DxfProblem found)
    {
        if (problem == DxfProblem::None)
            problem = found;
    }

    DxfProblem problem = DxfProblem::None;
    PartsLeftOut leftOut;

private:
    bool readPair(long long code, const TextSpan& value)
    {
        if (code == 0) {
            endEntity();
            // A definition's entities wait for the INSERTs that place them.
            if (blocks.isRecording()) {
                if (!endsDefinition(value)) {
                    blocks.record(code, value);
                    return true;
                }
                blocks.end();
            }
            // An entity of a placed block without a layer is on the INSERT's.
            if (placing)
                current = placing->layer;
            beginEntity(value);
            return true;
        }
        if (blocks.isRecording()) {
            // Coordinates are checked here: a placed block reads them again.
            float number = 0;
            if (isCoordinate(code) && !value.toFloat(number)) {
                note(DxfProblem::MalformedNumber);
                return false;
            }
            blocks.record(code, value);
            return true;
        }
        switch (state) {
        case EntityState::SectionHeader:
            if (code == 2)
                section = value.toString().c_str();
            return true;
        case EntityState::BlockHeader:
            readBlockHeader(code, value);
            return true;
        case EntityState::Insert:
            if (code == 8)
                useLayer(value.toString());
            else
                insert.readPair(code, value);
            return true;
        case EntityState::SubdivisionMesh:
            if (code != 8 && !isCoordinate(code)) {
                subdivisionMesh.readPair(code, value, integerOf(value));
                return true;
            }
            break;
        case EntityState::PolylineHeader:
            if (code == 70)
                polyline.flags = integerOf(value);
            else if (code == 71 || code == 72)
                (code == 71 ? polyline.m : polyline.n) = integerOf(value);
            else if (code == 8)
                useLayer(value.toString());
            return true;
        default:
            break;
        }
        if (code == 8) {
            useLayer(value.toString());
        } else if (code == 70) {
            const long long flags = integerOf(value);
            vertexFlags = flags;
            polyline.polyfaceVertices = polyline.polyfaceVertices || (flags & kPolyfaceVertex);
            if (flags == 192)
                state = EntityState::PolyfaceVertex;
            else if (flags == 128)
                state = EntityState::FaceRecord;
        } else if (code >= 71 && code <= 74 && state == EntityState::FaceRecord) {
            indices.append(integerOf(value));
        } else if (isCoordinate(code)) {
            return readCoordinate(code, value);
        }
        return true;
    }

    static bool isCoordinate(long long code) { return code >= 10 && code <= 37 && code % 10 <= (code >= 30 ? 7 : 8); }

    static bool endsDefinition(const TextSpan& name)
    {
        for (const char* end : { "ENDBLK", "BLOCK", "ENDSEC", "SECTION", "EOF" })
            if (name.equals(end))
                return true;
        return false;
    }

    bool readCoordinate(long long code, const TextSpan& value)
    {
        float read = 0;
        if (!value.toFloat(read)) {
            note(DxfProblem::MalformedNumber);
            return false;
        }
        if (code < 20) {
            lastX = read;
        } else if (code < 30) {
            lastY = read;
        } else {
            const double point[3] = { lastX, lastY, read };
            double at[3] = { lastX, lastY, read };
            if (placing)
                placing->placement.apply(point, at);
            for (double& coordinate : at) {
                coordinate *= scale;
                if (!std::isfinite(float(coordinate)))
                    coordinate = 0;
            }
            // The file's z up is the program's y up.
            entityVertices.append(ObjectPool<Vertex>::create(float(at[0]), float(at[2]), float(-at[1])));
        }
        return true;
    }

    void readBlockHeader(long long code, const TextSpan& value)
    {
        if (code == 2) {
            blockName = value.toString().c_str();
        } else if (code == 10 || code == 20 || code == 30) {
            float read = 0;
            if (value.toFloat(read))
                blockBase[code / 10 - 1] = read;
        }
    }

    void beginEntity(const TextSpan& name)
    {
        const bool vertex = name.equals("VERTEX");
        if (!vertex)
            endPolyline();
        if (name.equals("SECTION")) {
            state = EntityState::SectionHeader;
            sectionOpen = true;
        } else if (name.equals("ENDSEC")) {
            section.clear();
            sectionOpen = false;
            state = EntityState::Ignored;
        } else if (name.equals("EOF")) {
            ended = !sectionOpen;
            state = EntityState::Ignored;
        } else if (name.equals("BLOCK")) {
            state = EntityState::BlockHeader;
            blockName.clear();
            for (double& coordinate : blockBase)
                coordinate = 0;
        } else if (name.equals("INSERT")) {
            state = EntityState::Insert;
            insert = DxfInsert();
        } else if (name.equals("MESH")) {
            state = EntityState::SubdivisionMesh;
            subdivisionMesh = DxfSubdivisionMesh();
        } else if (name.equals("3DFACE")) {
            state = EntityState::Face;
        } else if (name.equals("3DLINE") || name.equals("LINE")) {
            state = EntityState::Line;
        } else if (name.equals("POLYLINE")) {
            state = EntityState::PolylineHeader;
            startShape(String());
            polyfaceMap.count = 0;
            polyfaceOwners.count = 0;
            polyline = Polyline();
        } else if (vertex) {
            state = EntityState::PolyfaceVertex;
            indices.count = 0;
            vertexFlags = 0;
        } else {
            state = EntityState::Ignored;
            // Only drawn entities count, not tables, objects or definitions.
            const bool drawn = placing || section.empty() || section == "ENTITIES";
            if (drawn && !isFraming(name))
                leftOutKind.assign(name.begin, std::min<size_t>(name.size(), 32));
            return;
        }
        dropEntityVertices();
    }

    void endEntity()
    {
        switch (state) {
        case EntityState::Face:
            endFace();
            break;
        case EntityState::Line:
            endLine();
            break;
        case EntityState::PolyfaceVertex:
            endPolyfaceVertex();
            break;
        case EntityState::FaceRecord:
            endFaceRecord();
            break;
        case EntityState::PolylineHeader:
            // The mesh's vertices and faces go to the header's layer, whatever
            // layers its vertex entities name.
            polyfaceShape = current;
            polyline.kind = polyline.flags & kPolygonMesh ? PolylineKind::PolygonMesh
                : polyline.flags & kPolyface              ? PolylineKind::Polyface
                                                          : PolylineKind::Plain;
            break;
        case EntityState::BlockHeader:
            blocks.begin(blockName, blockBase);
            break;
        case EntityState::Insert:
            placeInsert();
            break;
        case EntityState::SubdivisionMesh:
            endSubdivisionMesh();
            break;
        case EntityState::Ignored:
            // Counted at its end, once it is known to be whole.
            if (!leftOutKind.empty())
                leftOut.count(leftOutKind + " entity", leftOutKind + " entities");
            leftOutKind.clear();
            break;
        case EntityState::SectionHeader:
            break;
        }
        state = EntityState::Ignored;
        dropEntityVertices();
    }

    void endFace()
    {
        if (entityVertices.count < 3)
            return;
        if (entityVertices.count == 4 && samePosition(*entityVertices[2], *entityVertices[3])) {
            entityVertices[3]->recycle();
            --entityVertices.count;
        }
        Face* face = ObjectPool<Face>::create(entityVertices);
        current->addFace(face);
        for (Vertex* vertex : entityVertices)
            current->addVertex(vertex);
        entityVertices.count = 0;
    }

    void endLine()
    {
        if (entityVertices.count != 2)
            return;
        current->addEdge(ObjectPool<Edge>::create(entityVertices[0], entityVertices[1]));
        current->addVertex(entityVertices[0]);
        current->addVertex(entityVertices[1]);
        entityVertices.count = 0;
    }

    Shape* polyfaceTarget() const { return polyfaceShape ? polyfaceShape : current; }

    void endPolyfaceVertex()
    {
        if (entityVertices.count != 1)
            return;
        if (polyline.kind == PolylineKind::PolygonMesh) {
            // Points a smoothed mesh adds are its drawing, not its frame.
            if (!(vertexFlags & kSplineFitVertex)) {
                polyline.meshVertices.append(entityVertices[0]);
                entityVertices.count = 0;
            }
            return;
        }
        Shape* owner = polyfaceTarget();
        owner->addVertex(entityVertices[0]);
        polyfaceMap.append(entityVertices[0]);
        polyfaceOwners.append(owner);
        entityVertices.count = 0;
    }

    // Corners naming no vertex of the map, or a vertex of another shape's
    // mesh, are left out; so is a corner repeating the one before.
    void endFaceRecord()
    {
        if (entityVertices.count != 1 || indices.count < 3)
            return;
        Shape* owner = polyfaceTarget();
        corners.count = 0;
        hiddenFrom.count = 0;
        for (long long index : indices) {
            const long long number = index < 0 ? -index : index;
            if (number < 1 || number > polyfaceMap.count || polyfaceOwners[int(number - 1)] != owner) {
                note(DxfProblem::BadIndex);
                continue;
            }
            Vertex* vertex = polyfaceMap[int(number - 1)];
            if (corners.count > 0 && corners.last() == vertex)
                continue;
            corners.append(vertex);
            hiddenFrom.append(index < 0);
        }
        while (corners.count > 1 && corners.last() == corners[0]) {
            --corners.count;
            --hiddenFrom.count;
        }
        if (corners.count < 3)
            return;
        Face* face = ObjectPool<Face>::create(corners);
        owner->addFace(face);
        for (int k = 0; k < corners.count; ++k)
            if (hiddenFrom[k])
                hiddenSides.append({ owner, face, k });
    }

    void endSubdivisionMesh()
    {
        int facesLeftOut = 0;
        if (!subdivisionMesh.build(entityVertices, *current, creasedEnds, facesLeftOut))
            leftOut.count("MESH without a face", "MESH entities without a face");
        leftOut.count("MESH face naming a point twice or none of its mesh's",
            "MESH faces naming a point twice or none of their mesh's", facesLeftOut);
        for (int i = creasedShapes.count; i < creasedEnds.count / 2; ++i)
            creasedShapes.append(current);
    }

    // Ends the POLYLINE whose vertices came last, if any: an M x N mesh
    // becomes its quads; a line of points is left out.
    void endPolyline()
    {
        if (polyline.kind == PolylineKind::PolygonMesh)
            endPolygonMesh();
        else if (polyline.kind == PolylineKind::Plain && !polyline.polyfaceVertices)
            dropPlainPolyline();
        for (Vertex* vertex : polyline.meshVertices)
            vertex->recycle();
        polyline = Polyline();
        polyfaceShape = nullptr;
    }

    // Vertex (i, j) of the mesh is the (i * N + j)th; a closed direction
    // joins its last row or column to its first.
    void endPolygonMesh()
    {
        Array<Vertex*>& points = polyline.meshVertices;
        const long long m = polyline.m;
        const long long n = polyline.n;
        if (m < 2 || n < 2 || m > points.count || n > points.count || m * n != points.count) {
            leftOut.count("polygon mesh whose vertices do not match its size",
                "polygon meshes whose vertices do not match their size");
            return;
        }
        Shape* owner = polyfaceTarget();
        for (Vertex* vertex : points)
            owner->addVertex(vertex);
        const long long rows = polyline.flags & kClosedInM && m > 2 ? m : m - 1;
        const long long columns = polyline.flags & kClosedInN && n > 2 ? n : n - 1;
        auto at = [&](long long i, long long j) { return points[int(i % m * n + j % n)]; };
        for (long long i = 0; i < rows; ++i)
            for (long long j = 0; j < columns; ++j)
                owner->addFace(ObjectPool<Face>::create(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)));
        points.count = 0;
    }

    // Its vertices were the last its shape took.
    void dropPlainPolyline()
    {
        leftOut.count("POLYLINE line (no mesh)", "POLYLINE lines (no mesh)");
        Shape* owner = polyfaceShape;
        const int count = polyfaceMap.count;
        if (!owner || owner->vertices.count < count)
            return;
        for (int i = 0; i < count; ++i)
            if (owner->vertices[owner->vertices.count - count + i] != polyfaceMap[i])
                return;
        for (Vertex* vertex : polyfaceMap)
            vertex->recycle();
        owner->vertices.count -= count;
        polyfaceMap.count = 0;
        polyfaceOwners.count = 0;
    }

    // Reads the named block again once for every copy the INSERT makes,
    // each point through the copy's placement after the placements of the
    // INSERTs around it.
    void placeInsert()
    {
        const DxfBlocks::Block* block = blocks.find(insert.block);
        if (!block) {
            leftOut.count("INSERT of a block not defined", "INSERT entities of blocks not defined");
            return;
        }
        for (const Placing* outer = placing; outer; outer = outer->outer)
            if (outer->block == block) {
                leftOut.count("INSERT within its own block", "INSERT entities within their own block");
                return;
            }
        if (placing && placing->depth >= kDeepestInsert) {
            leftOut.count("INSERT nested too deep", "INSERT entities nested too deep");
            return;
        }
        for (long long row = 0; row < insert.rows; ++row)
            for (long long column = 0; column < insert.columns; ++column) {
                // Every copy costs, so that copies of an empty block end too.
                const long long cost = (long long)block->pairCount + 1;
                if (placedPairs + cost > kMostPlacedPairs) {
                    leftOut.count("INSERT copy past the reader's limit", "INSERT copies past the reader's limit");
                    return;
                }
                placedPairs += cost;
                const DxfPlacement copy = insert.placement(block->base, column, row);
                place(*block, placing ? placing->placement.after(copy) : copy);
            }
    }

    void place(const DxfBlocks::Block& block, const DxfPlacement& placement)
    {
        // The INSERT ended any POLYLINE before it: only the INSERT itself
        // and the last point read wait for the block's end.
        Placing here { &block, placement, current, placing, placing ? placing->depth + 1 : 1 };
        const DxfInsert outerInsert = insert;
        const double outerX = lastX;
        const double outerY = lastY;
        placing = &here;
        state = EntityState::Ignored;
        for (size_t pair = block.firstPair; pair < block.firstPair + block.pairCount; ++pair)
            readPair(blocks.code(pair), blocks.value(pair));
        endEntity();
        endPolyline();
        placing = here.outer;
        current = here.layer;
        insert = outerInsert;
        lastX = outerX;
        lastY = outerY;
    }

    // Only edges between two faces go: deleting an edge with one face
    // would delete that face.
    void dissolveHiddenSides()
    {
        for (Shape* shape : shapes)
            for (Edge* edge : shape->edges)
                edge->key = 0;
        std::unordered_map<Shape*, Array<Edge*>> hiddenEdges;
        for (const HiddenSide& side : hiddenSides) {
            Edge* edge = side.face->corners[side.corner].edge;
            if (!edge || edge->faces.count != 2 || edge->key != 0)
                continue;
            edge->key = 1;
            hiddenEdges[side.shape].append(edge);
        }
        for (Shape* shape : shapes) {
            const auto found = hiddenEdges.find(shape);
            if (found != hiddenEdges.end())
                shape->InnerShape::deleteEdges(found->second);
        }
    }

    // The edges joining the ends of each crease a MESH gave, looked up by
    // their ends in the shapes that have any.
    void markCreases()
    {
        std::unordered_map<Shape*, std::map<std::pair<const Vertex*, const Vertex*>, Edge*>> edgesByEnds;
        for (Shape* shape : creasedShapes)
            if (edgesByEnds.count(shape) == 0) {
                auto& edges = edgesByEnds[shape];
                for (Edge* edge : shape->edges)
                    edges[std::minmax<const Vertex*>(edge->vertex1, edge->vertex2)] = edge;
            }
        for (int c = 0; c < creasedShapes.count; ++c) {
            const auto& edges = edgesByEnds[creasedShapes[c]];
            const auto found = edges.find(std::minmax<const Vertex*>(creasedEnds[2 * c], creasedEnds[2 * c + 1]));
            if (found != edges.end())
                found->second->setFlag(kCrease);
        }
    }

    static bool samePosition(const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    void dropEntityVertices()
    {
        for (Vertex* vertex : entityVertices)
            vertex->recycle();
        entityVertices.count = 0;
    }

    // The last shape of that name takes what follows; an empty name is the
    // initial shape's.
    void useLayer(const String& name)
    {
        // A placed block's entities on layer 0 take the INSERT's layer.
        if (placing && name == String("0")) {
            current = placing->layer;
            return;
        }
        const auto found = shapesByLayer.find(std::string(name.c_str()));
        if (found != shapesByLayer.end())
            current = found->second;
        else
            startShape(name);
    }

    void startShape(const String& name)
    {
        current = ObjectPool<Shape>::create();
        if (!name.isEmpty())
            current->name = name;
        shapes.append(current);
        shapesByLayer[std::string(current->name.c_str())] = current;
    }

    // The POLYLINE being read: its header and the vertices of an M x N mesh,
    // kept until its size is known to match them.
    struct Polyline {
        PolylineKind kind = PolylineKind::None;
        long long flags = 0;
        long long m = 0;
        long long n = 0;
        bool polyfaceVertices = false; // a polyface mesh without its header's flag
        Array<Vertex*> meshVertices;
    };

    // A block being placed, within the ones placing it.
    struct Placing {
        const DxfBlocks::Block* block;
        DxfPlacement placement;
        Shape* layer; // the INSERT's
        const Placing* outer;
        int depth;
    };

    float scale;
    Array<Shape*> shapes;
    std::unordered_map<std::string, Shape*> shapesByLayer;
    Shape* current = nullptr;
    Shape* polyfaceShape = nullptr;
    EntityState state = EntityState::Ignored;
    Array<Vertex*> entityVertices;
    Array<Vertex*> polyfaceMap;
    Array<Shape*> polyfaceOwners;
    Array<long long> indices;
    Array<Vertex*> corners;
    Array<bool> hiddenFrom;
    Array<HiddenSide> hiddenSides;
    double lastX = 0;
    double lastY = 0;
    long long vertexFlags = 0;
    Polyline polyline;
    std::string section; // the SECTION being read, empty outside one
    bool sectionOpen = false;
    bool ended = false; // EOF was read outside any section
    std::string leftOutKind; // the entity being passed over, when it counts
    DxfBlocks blocks;
    std::string blockName;
    double blockBase[3] = { 0, 0, 0 };
    DxfInsert insert;
    const Placing* placing = nullptr;
    DxfSubdivisionMesh subdivisionMesh;
    Array<Vertex*> creasedEnds; // in pairs, one pair per entry of creasedShapes
    Array<Shape*> creasedShapes;
    long long placedPairs = 0;
};

} // namespace

const char* dxfProblemText(DxfProblem problem)
{
    switch (problem) {
    case DxfProblem::None:
        return "";
    case DxfProblem::CannotOpen:
        return "The file could not be opened.";
    case DxfProblem::NotDxf:
        return "The file is not a DXF text file.";
    case DxfProblem::MalformedNumber:
        return "A coordinate is not a number; the file was read up to it.";
    case DxfProblem::BadIndex:
        return "Some polyface corners name no vertex of their mesh; they were left out.";
    case DxfProblem::LineTooLong:
        return "A line is too long; its end was skipped.";
    case DxfProblem::Truncated:
        return "The file stops before its end; it was read as far as it goes.";
    }
    return "";
}

DxfImportOptions::DxfImportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Import Scale Factor"))
{
}

bool importDxf(const char* path, const DxfImportOptions& options, ReadModel& made, DxfProblem* problem)
{
    TextLineScanner scanner;
    if (!scanner.open(path)) {
        if (problem)
            *problem = DxfProblem::CannotOpen;
        return false;
    }
    DxfReading reading(options);
    const bool read = reading.read(scanner);
    if (!read) {
        reading.discard();
        reading.note(DxfProblem::NotDxf);
    } else {
        if (scanner.cutLines())
            reading.note(DxfProblem::LineTooLong);
        reading.finish(made);
        made.leftOut = reading.leftOut.text();
    }
    if (problem)
        *problem = reading.problem;
    return read;
}
