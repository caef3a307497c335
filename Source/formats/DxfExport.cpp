// Writes the scene's shapes and instances as a minimal DXF file: 3DFACE
// entities or one polyface mesh per object, then a LINE per loose edge. A
// shown subdivision level is streamed straight from its level arrays.
#include "formats/DxfFormat.h"

#include "core/AtomicFile.h"
#include "formats/ExportedMesh.h"
#include "formats/FormatOptions.h"
#include "formats/SceneForExport.h"
#include "formats/TextOutput.h"
#include "prefs/PrefGroup.h"
#include "shapes/ShapeInstance.h"

namespace {

String choiceOf(const PrefGroup& group, const char* name)
{
    const PrefItem* item = group.findItem(name);
    // A missing item gives an empty string. For "Face Export" that is not "Face", so the polyface
    // mesh is then the form written.
    return item ? item->choiceText() : String();
}

} // namespace

DxfExportOptions::DxfExportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Export Scale Factor"))
    , threeDFaces(choiceOf(group, "Face Export") == "Face")
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

String dxfLayerName(const String& objectName)
{
    const String layer = singleWordName(objectName);
    // An entity needs some layer name; "0" is the layer that every DXF drawing has.
    return layer.isEmpty() ? String("0") : layer;
}

namespace {

class DxfWriting {
public:
    DxfWriting(TextOutput& output, const DxfExportOptions& exportOptions)
        : out(output)
        , options(exportOptions)
    {
    }

    void writeFaces(Shape& entry)
    {
        // begin sets the source, instance and layer that all the writers below read, so it must
        // run before exportedLevel, which looks at the source.
        if (!begin(entry))
            return;
        if (exportedLevel() > 0)
            writeLevelFaces(source->levelView(exportedLevel()));
        else
            writeBaseFaces();
    }

    void writeLooseEdges(Shape& entry)
    {
        if (!begin(entry))
            return;
        // Level 0 is read through a view as well, so one loop serves the base mesh and the
        // subdivision levels.
        const LevelView view = source->levelView(exportedLevel());
        // Only edges without a face are written, since the others already appear as sides of the
        // faces.
        for (int e = 0; e < view.edgeCount(); ++e)
            if (!view.isDeadEdge(e) && view.edgeFaceCount(e) == 0)
                line(view.position(view.edgeVertex(e, 0)), view.position(view.edgeVertex(e, 1)));
    }

private:
    // An instance is written as its source's mesh, placed as it shows it;
    // its layer is its own name.
    bool begin(Shape& entry)
    {
        instance = exportedInstance(entry);
        // The instance stays null for an ordinary shape, and point() uses that to decide whether
        // to transform. An instance without a source makes begin answer false, and nothing is
        // written for it.
        source = instance ? instance->sourceShape() : &entry;
        layer = dxfLayerName(entry.name);
        return source != nullptr;
    }

    // The base's polygons, holes included, are triangulated; a level's
    // quads are written as they are.
    int exportedLevel() const { return options.subdivisionMesh ? source->currentLevel() : 0; }

    // Starts an entity and puts it on the current layer; the pairs written next belong to it until
    // the next group 0.
    void entity(const char* name) { out.text("0\n").text(name).text("\n8\n").text(layer).character('\n'); }

    // Only float and long long are offered, so a plain int argument would be ambiguous; that is
    // why the constants below carry LL.
    void pair(int code, float value) { out.integer(code).character('\n').general(value).character('\n'); }
    void pair(int code, long long value) { out.integer(code).character('\n').integer(value).character('\n'); }

    // The file's axes: the program's y up is the file's z up.
    void point(int slot, Point3D at)
    {
        // Order matters: the instance places the point in the scene first, and the export scale
        // then also scales that placement.
        if (instance)
            at = instance->transformPoint(at);
        at = at.scaled(options.scale);
        // The slot picks the group codes: slot 1 writes 11, 21 and 31. With scale 1 the point (1,
        // 2, 3) becomes (1, -3, 2), a quarter turn about x and not a mirroring, so faces keep
        // their winding.
        pair(10 + slot, at.x);
        pair(20 + slot, -at.z);
        pair(30 + slot, at.y);
    }

    void line(Point3D from, Point3D to)
    {
        entity("LINE");
        point(0, from);
        point(1, to);
    }

    void threeDFace(Point3D a, Point3D b, Point3D c, Point3D d)
    {
        entity("3DFACE");
        point(0, a);
        point(1, b);
        point(2, c);
        point(3, d);
    }

    // Opens a polyface mesh. The position vertices must follow first, then the face records that
    // refer to them by number, then SEQEND.
    void polylineHeader()
    {
        entity("POLYLINE");
        pair(66, 1LL);
        pair(70, 64LL);
        pair(62, 256LL);
    }

    void polyfaceVertex(Point3D at)
    {
        entity("VERTEX");
        point(0, at);
        pair(70, 192LL);
    }

    // Vertex numbers count from 1; a negative one hides the edge from its
    // vertex to the next.
    void faceRecord(const long long* numbers, int count)
    {
        // A face is a VERTEX entity too, but has no position: its zeros are written directly,
        // because point() would move them by the instance's placement.
        entity("VERTEX");
        pair(10, 0LL);
        pair(20, 0LL);
        pair(30, 0LL);
        pair(70, 128LL);
        // Corner numbers go to codes 71 to 74, so count must be at most 4.
        for (int k = 0; k < count; ++k)
            pair(71 + k, numbers[k]);
    }

    void writeBaseFaces()
    {
        // Each vertex gets its list position as its number. The face records and the triangulation
        // both read it, so this must come before any face, and in 3DFACE output too.
        int position = 0;
        for (Vertex* vertex : source->vertices)
            vertex->number = position++;
        if (!options.threeDFaces) {
            polylineHeader();
            // Written in list order, so the vertex at position 0 is number 1 in the file.
            for (const Vertex* vertex : source->vertices)
                polyfaceVertex(*vertex);
        }
        for (const Face* face : source->faces) {
            const int corners = face->corners.count;
            if (corners < 3)
                continue;
            // A DXF face holds at most four corners and no holes. A plain quad goes out as one
            // record, a pentagon as triangles.
            if (corners <= 4 && face->holes.isEmpty())
                writeSimpleFace(*face);
            else
                writeTriangulated(*face);
        }
        if (!options.threeDFaces)
            entity("SEQEND");
    }

    void writeSimpleFace(const Face& face)
    {
        const int corners = face.corners.count;
        if (options.threeDFaces) {
            // A 3DFACE needs four corners: for a triangle this is the third corner again, for a
            // quad the fourth.
            const Point3D last = *face.corners[corners - 1].vertex;
            threeDFace(*face.corners[0].vertex, *face.corners[1].vertex, *face.corners[2].vertex, last);
            return;
        }
        long long numbers[4];
        for (int k = 0; k < corners; ++k)
            numbers[k] = face.corners[k].vertex->number + 1;
        faceRecord(numbers, corners);
    }

    // Triangulation reads the vertices' number words, which hold list
    // positions here; holes are cut out.
    void writeTriangulated(const Face& face)
    {
        // The array is kept between faces to reuse its memory, so it is emptied here.
        triangles.count = 0;
        face.triangulate(triangles);
        for (int t = 0; t + 2 < triangles.count; t += 3) {
            const Vertex* corner[3];
            // The triangulation names corners by their position in the source's vertex list.
            for (int k = 0; k < 3; ++k)
                corner[k] = source->vertices[triangles[t + k]];
            if (options.threeDFaces) {
                threeDFace(*corner[0], *corner[1], *corner[2], *corner[2]);
                continue;
            }
            long long numbers[3];
            for (int k = 0; k < 3; ++k) {
                const long long number = corner[k]->number + 1;
                // In a pentagon with corners 0 to 4, the triangle 0, 2, 3 is written as -1, 3, -4:
                // 0-2 and 3-0 are diagonals and hidden, 2-3 is a side and drawn.
                numbers[k] = isSideOfFace(face, corner[k], corner[(k + 1) % 3]) ? number : -number;
            }
            faceRecord(numbers, 3);
        }
    }

    // Whether a and b follow each other on the face's outer loop or on one
    // of its holes: the sides to draw. The triangulation's diagonals do not.
    static bool isSideOfFace(const Face& face, const Vertex* a, const Vertex* b)
    {
        if (followEachOther(face, a, b))
            return true;
        // A cut that joins the outer loop to a hole has its ends on different loops, so no loop
        // claims it and it stays hidden.
        for (const Face& hole : face.holes)
            if (followEachOther(hole, a, b))
                return true;
        return false;
    }

    static bool followEachOther(const Face& loop, const Vertex* a, const Vertex* b)
    {
        const int at = loop.cornerIndexOfVertex(a);
        if (at < 0)
            return false;
        const int n = loop.corners.count;
        // Both neighbours are tested, so the triangle may run either way round the loop. Adding n
        // - 1 steps back without going negative: in a loop of 5, corner 0 has neighbours 1 and 4.
        return loop.corners[(at + 1) % n].vertex == b || loop.corners[(at + n - 1) % n].vertex == b;
    }

    // Live slots only; the live vertices are numbered in slot order, through
    // a map only when a local update left dead slots.
    void writeLevelFaces(const LevelView& view)
    {
        const int slots = view.vertexCount();
        // Without dead slots a slot index already is the vertex's position in the file, and no map
        // is needed.
        const bool compact = view.liveVertexCount() == slots;
        numbers.count = 0;
        if (!compact) {
            numbers.resize(slots);
            long long live = 0;
            // With slot 1 of four dead the map reads 0, 0, 1, 2. The 0 of the dead slot is only a
            // filler, as no vertex is written for it.
            for (int v = 0; v < slots; ++v)
                numbers[v] = view.isDeadVertex(v) ? 0 : live++;
        }
        if (!options.threeDFaces) {
            polylineHeader();
            // The same slot order and the same dead slots left out as in the map; otherwise the
            // face records would name the wrong vertices.
            for (int v = 0; v < slots; ++v)
                if (!view.isDeadVertex(v))
                    polyfaceVertex(view.position(v));
        }
        for (int f = 0; f < view.faceCount(); ++f) {
            if (view.isDeadFace(f))
                continue;
            if (options.threeDFaces) {
                threeDFace(view.position(view.faceVertex(f, 0)), view.position(view.faceVertex(f, 1)),
                    view.position(view.faceVertex(f, 2)), view.position(view.faceVertex(f, 3)));
                continue;
            }
            long long record[4];
            for (int k = 0; k < 4; ++k) {
                const int v = view.faceVertex(f, k);
                // Numbers in the file count from 1: in the example above slot 3 maps to 2 and is
                // written as 3. All stay positive, so every side of the quad is drawn.
                record[k] = (compact ? v : numbers[v]) + 1;
            }
            faceRecord(record, 4);
        }
        if (!options.threeDFaces)
            entity("SEQEND");
    }

    TextOutput& out;
    // Held by reference, like the output, so both must outlive the writer.
    const DxfExportOptions& options;
    ShapeInstance* instance = nullptr;
    Shape* source = nullptr;
    String layer;
    Array<int> triangles;
    Array<long long> numbers;
};

} // namespace

bool exportDxf(AtomicFile& file, const String&, const SceneForExport& scene, const DxfExportOptions& options)
{
    TextOutput out(file);
    out.text("0\nSECTION\n2\nHEADER\n999\nDXF File Generated With Vanto\n0\nENDSEC\n");
    out.text("0\nSECTION\n2\nTABLES\n0\nENDSEC\n");
    out.text("0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n");
    out.text("0\nSECTION\n2\nENTITIES\n");
    Array<Shape*> written;
    // The choice is made once, so both passes below cover the same objects in the same order.
    for (Shape* entry : scene.objects) {
        if (isExportedObject(*entry, scene.selectedOnly))
            written.append(entry);
    }
    DxfWriting writing(out, options);
    // All faces come before the first loose edge in the file. Each pass calls begin again for its
    // object, so nothing carries over from one pass to the next.
    for (Shape* entry : written)
        writing.writeFaces(*entry);
    for (Shape* entry : written)
        writing.writeLooseEdges(*entry);
    out.text("0\nENDSEC\n0\nEOF");
    // The answer of flush is the export's result, so it must come after the last text.
    return out.flush();
}
