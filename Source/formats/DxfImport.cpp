// Reads the faces, lines and polyface meshes of a DXF file into one new
// shape per layer, group code line and value line in turn, in place, and
// dissolves the diagonals a polyface mesh marked invisible once each
// shape's edges are built.
#include "formats/DxfFormat.h"

#include "core/FreshMesh.h"
#include "core/ObjectPool.h"
#include "formats/FormatOptions.h"
#include "formats/ReadModel.h"
#include "formats/TextLineScanner.h"
#include "shapes/Shape.h"

#include <cmath>
#include <string>
#include <unordered_map>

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

enum class EntityState { Ignored, Line, Face, PolyfaceVertex, FaceRecord, PolylineHeader };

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

    ~DxfReading() { dropEntityVertices(); }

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
        do {
            const long long code = integerOf(line.trimmed());
            if (!lines.nextLine(line) || !readPair(code, line.trimmed()))
                break;
        } while (lines.nextLine(line));
        endEntity();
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
        for (Shape* shape : shapes) {
            if (shape->vertices.isEmpty()) {
                shape->recycle();
                continue;
            }
            const FreshMesh finished(*shape, FreshMesh::Edges::DerivedByReader);
            made.shapes.append(shape);
        }
    }

    void note(DxfProblem found)
    {
        if (problem == DxfProblem::None)
            problem = found;
    }

    DxfProblem problem = DxfProblem::None;

private:
    bool readPair(long long code, const TextSpan& value)
    {
        if (code == 0) {
            endEntity();
            beginEntity(value);
        } else if (code == 8) {
            useLayer(value.toString());
        } else if (code == 70) {
            const long long flags = integerOf(value);
            if (flags == 192)
                state = EntityState::PolyfaceVertex;
            else if (flags == 128)
                state = EntityState::FaceRecord;
        } else if (code >= 71 && code <= 74 && state == EntityState::FaceRecord) {
            indices.append(integerOf(value));
        } else if (code >= 10 && code <= 37) {
            return readCoordinate(code, value);
        }
        return true;
    }

    bool readCoordinate(long long code, const TextSpan& value)
    {
        if (code % 10 > (code >= 30 ? 7 : 8))
            return true;
        float read = 0;
        if (!value.toFloat(read)) {
            note(DxfProblem::MalformedNumber);
            return false;
        }
        double scaled = double(read) * scale;
        if (!std::isfinite(float(scaled)))
            scaled = 0;
        if (code < 20)
            lastX = scaled;
        else if (code < 30)
            lastY = scaled;
        else // the file's z up is the program's y up
            entityVertices.append(ObjectPool<Vertex>::create(float(lastX), float(scaled), float(-lastY)));
        return true;
    }

    void beginEntity(const TextSpan& name)
    {
        const bool vertex = name.equals("VERTEX");
        if (!vertex)
            polyfaceShape = nullptr;
        if (name.equals("3DFACE")) {
            state = EntityState::Face;
        } else if (name.equals("3DLINE") || name.equals("LINE")) {
            state = EntityState::Line;
        } else if (name.equals("POLYLINE")) {
            state = EntityState::PolylineHeader;
            startShape(String());
            polyfaceMap.count = 0;
            polyfaceOwners.count = 0;
        } else if (vertex) {
            state = EntityState::PolyfaceVertex;
            indices.count = 0;
        } else {
            state = EntityState::Ignored;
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
            break;
        case EntityState::Ignored:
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
    }
    if (problem)
        *problem = reading.problem;
    return read;
}
