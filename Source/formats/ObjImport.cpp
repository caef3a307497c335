// Reads a Wavefront OBJ file into new shapes: one pass over the lines with
// words taken in place, faces built as they are read, and each object's
// edges derived in one pass at the end.
#include "formats/ObjFormat.h"

#include "core/FreshMesh.h"
#include "core/ObjectPool.h"
#include "formats/ObjOptions.h"
#include "formats/PartsLeftOut.h"
#include "formats/ReadModel.h"
#include "formats/TextLineScanner.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

struct TexturePair {
    float u = 0;
    float v = 0;
};

// The decimal integer at the front of text, with an optional sign; false
// when no digit stands there. Values past the range of any list saturate.
bool takeIndex(const char*& text, const char* end, long long& value)
{
    const bool negative = text < end && *text == '-';
    const char* digit = text < end && (*text == '-' || *text == '+') ? text + 1 : text;
    const char* first = digit;
    long long read = 0;
    for (; digit < end && *digit >= '0' && *digit <= '9'; ++digit)
        read = read < (1LL << 40) ? read * 10 + (*digit - '0') : read;
    if (digit == first)
        return false;
    text = digit;
    value = negative ? -read : read;
    return true;
}

// OBJ numbers from 1 onwards, or back from the last element read (-1);
// -1 for a number that names nothing in a list of count.
int resolveIndex(long long number, int count)
{
    const long long index = number > 0 ? number - 1 : count + number;
    return number != 0 && index >= 0 && index < count ? static_cast<int>(index) : -1;
}

class ObjReading {
public:
    ObjReading(const ObjOptions& options, const String& path)
        : options(options)
        , folder(path.directory())
    {
        startShape();
    }

    // Reads to the end of the file or up to a malformed coordinate.
    void read(TextLineScanner& scanner)
    {
        TextSpan line;
        while (nextJoinedLine(scanner, line))
            if (!readLine(line))
                break;
        if (scanner.cutLines())
            note(ObjProblem::LineTooLong);
    }

    // Gives every object the vertices its faces use, finishes it, and hands
    // objects and materials over, naming what was passed over. An object
    // that received no face (named, then the reading stopped, or points
    // alone) is dropped; libraries alone are no model, so a file that
    // yields no face hands over nothing.
    void finish(ReadModel& made)
    {
        dropObjectsWithoutFaces();
        if (objects.isEmpty())
            dropMaterials();
        shareOutVertices();
        releaseFileLists();
        for (Shape* shape : objects) {
            const FreshMesh finished(*shape);
        }
        made.shapes.appendAll(objects);
        made.materials.appendAll(materials);
        made.leftOut = leftOut.text();
    }

    ObjProblem problem = ObjProblem::None;

private:
    void note(ObjProblem found)
    {
        if (problem == ObjProblem::None)
            problem = found;
    }

    // A line whose last word ends in '\\' goes on in the next one; the
    // backslash stands for a blank. A joined line is held in joined, cut at
    // the scanner's own line limit.
    bool nextJoinedLine(TextLineScanner& scanner, TextSpan& line)
    {
        if (!scanner.nextLine(line))
            return false;
        if (!continues(line))
            return true;
        joined.clear();
        for (bool more = true; more;) {
            const TextSpan part = line.trimmed();
            more = continues(part);
            const size_t room = TextLineScanner::kMaxLine - joined.size();
            if (part.size() > room)
                note(ObjProblem::LineTooLong);
            joined.append(part.begin, part.size() < room ? part.size() : room);
            if (more && !joined.empty())
                joined.back() = ' ';
            more = more && scanner.nextLine(line);
        }
        line = { joined.data(), joined.data() + joined.size() };
        return true;
    }

    static bool continues(const TextSpan& line)
    {
        const TextSpan text = line.trimmed();
        return !text.isEmpty() && text.end[-1] == '\\';
    }

    bool readLine(TextSpan line)
    {
        const TextSpan keyword = line.takeWord();
        if (keyword.size() == 1 && *keyword.begin == 'v')
            return readVertex(line);
        if (keyword.size() == 1 && *keyword.begin == 'f')
            readFace(line);
        else if (keyword.equals("vt") && options.importUvs)
            return readTexturePair(line);
        else if (keyword.equals("o") || (keyword.equals("g") && options.groupsAsObjects))
            nameObject(line.trimmed());
        else if (keyword.equals("usemtl"))
            useMaterial(line.trimmed());
        else if (keyword.equals("mtllib"))
            readLibrary(line.trimmed());
        // Guides and markers other modelers write; their points are named
        // with the others no face uses.
        else if (keyword.equals("l"))
            leftOut.count("loose edge", "loose edges");
        else if (keyword.equals("p"))
            leftOut.count("point object", "point objects");
        // Normals are computed anew from the faces; comments and other
        // keywords are skipped.
        return true;
    }

    bool readVertex(TextSpan words)
    {
        float xyz[3];
        for (float& coordinate : xyz) {
            if (!words.takeWord().toFloat(coordinate)) {
                note(ObjProblem::MalformedNumber);
                return false;
            }
        }
        Vertex* vertex = ObjectPool<Vertex>::create(
            xyz[0] * options.importScale, xyz[1] * options.importScale, xyz[2] * options.importScale);
        // No object owns it yet; index is its place in the file.
        vertex->key = -1;
        vertex->index = fileVertices.count;
        fileVertices.append(vertex);
        return true;
    }

    // v may be left out (1D textures); w is not kept.
    bool readTexturePair(TextSpan words)
    {
        TexturePair pair;
        const TextSpan u = words.takeWord();
        const TextSpan v = words.takeWord();
        if (!u.toFloat(pair.u) || (!v.isEmpty() && !v.toFloat(pair.v))) {
            note(ObjProblem::MalformedNumber);
            return false;
        }
        texturePairs.append(pair);
        return true;
    }

    // Corners "v", "v/t", "v//n" or "v/t/n"; normal numbers are read past.
    // A corner whose vertex number names nothing is left out.
    bool readCorner(const TextSpan& word, Vertex*& vertex, int& pair)
    {
        const char* at = word.begin;
        long long number = 0;
        vertex = nullptr;
        pair = -1;
        if (!takeIndex(at, word.end, number))
            return false;
        const int index = resolveIndex(number, fileVertices.count);
        if (index < 0)
            return false;
        vertex = fileVertices[index];
        if (at < word.end && *at == '/') {
            ++at;
            if (takeIndex(at, word.end, number) && options.importUvs)
                pair = resolveIndex(number, texturePairs.count);
        }
        return true;
    }

    void readFace(TextSpan words)
    {
        cornerVertices.count = 0;
        cornerPairs.count = 0;
        for (TextSpan word = words.takeWord(); !word.isEmpty(); word = words.takeWord()) {
            Vertex* vertex;
            int pair;
            if (!readCorner(word, vertex, pair)) {
                note(ObjProblem::BadIndex);
                continue;
            }
            // A corner repeating the one before would make an edge from a
            // vertex to itself.
            if (cornerVertices.count > 0 && cornerVertices.last() == vertex)
                continue;
            cornerVertices.append(vertex);
            cornerPairs.append(pair);
        }
        while (cornerVertices.count > 1 && cornerVertices.last() == cornerVertices[0]) {
            --cornerVertices.count;
            --cornerPairs.count;
        }
        if (cornerVertices.count < 3) {
            note(ObjProblem::DegenerateFace);
            return;
        }
        Face* face = ObjectPool<Face>::create();
        face->material = currentMaterial;
        face->corners.reserve(cornerVertices.count);
        for (int i = 0; i < cornerVertices.count; ++i) {
            face->addVertex(cornerVertices[i]);
            if (cornerPairs[i] >= 0) {
                face->corners[i].u = texturePairs[cornerPairs[i]].u;
                face->corners[i].v = texturePairs[cornerPairs[i]].v;
            }
        }
        current->addFace(face);
    }

    void startShape()
    {
        current = ObjectPool<Shape>::create();
        objects.append(current);
    }

    // A name before any face names the object read so far.
    void nameObject(const TextSpan& name)
    {
        if (name.isEmpty())
            return;
        if (current->faces.count > 0)
            startShape();
        current->name = name.toString();
    }

    void useMaterial(const TextSpan& name)
    {
        const String text = name.toString();
        if (text == currentMaterialName)
            return;
        const auto found = materialsByName.find(std::string(text.c_str()));
        currentMaterial = found != materialsByName.end() ? found->second : defaultMaterial();
        currentMaterialName = text;
    }

    // Each library is read once, however often the file names it.
    void readLibrary(const TextSpan& name)
    {
        const String path = findExistingFile(name.toString(), folder);
        if (path.isEmpty() || !librariesRead.insert(std::string(path.c_str())).second) {
            if (path.isEmpty())
                note(ObjProblem::MaterialLibraryMissing);
            return;
        }
        const int before = materials.count;
        if (!readMtl(path.c_str(), materials)) {
            note(ObjProblem::MaterialLibraryMissing);
            return;
        }
        for (int i = before; i < materials.count; ++i)
            materialsByName.emplace(std::string(materials[i]->name.c_str()), materials[i]);
    }

    void dropObjectsWithoutFaces()
    {
        int kept = 0;
        for (Shape* shape : objects) {
            if (shape->faces.isEmpty())
                shape->recycle();
            else
                objects[kept++] = shape;
        }
        objects.count = kept;
    }

    void dropMaterials()
    {
        for (Material* material : materials)
            delete material;
        materials.clear();
        materialsByName.clear();
    }

    // The first object to use a vertex takes it; every later object using it
    // gets one copy of its own, shared by all of that object's faces.
    // Vertices no face uses are recycled.
    void shareOutVertices()
    {
        Array<int> owned(objects.count);
        owned.resize(objects.count);
        for (int o = 0; o < objects.count; ++o)
            for (Face* face : objects[o]->faces)
                for (FaceCorner& corner : face->corners)
                    corner.vertex = vertexForObject(corner.vertex, o, owned);
        for (int o = 0; o < objects.count; ++o)
            objects[o]->vertices.reserve(owned[o]);
        long long unused = 0;
        for (Vertex* vertex : fileVertices) {
            if (vertex->key >= 0) {
                objects[vertex->key]->addVertex(vertex);
            } else {
                vertex->recycle();
                ++unused;
            }
        }
        leftOut.count("unused vertex", "unused vertices", unused);
        for (Vertex* copy : copies)
            objects[copy->key]->addVertex(copy);
    }

    // The lists that map the file's numbers are done with once the objects
    // own their vertices; finishing the meshes is where the import peaks.
    void releaseFileLists()
    {
        fileVertices.clear();
        texturePairs.clear();
        copyOwners.clear();
        copyOf.clear();
        copies.clear();
    }

    Vertex* vertexForObject(Vertex* vertex, int object, Array<int>& owned)
    {
        if (vertex->key == object)
            return vertex;
        if (vertex->key < 0) {
            vertex->key = object;
            ++owned[object];
            return vertex;
        }
        const int at = vertex->index;
        if (copyOwners.isEmpty()) {
            copyOwners.resize(fileVertices.count);
            copyOf.resize(fileVertices.count);
            for (int& owner : copyOwners)
                owner = -1;
        }
        if (copyOwners[at] != object) {
            Vertex* copy = ObjectPool<Vertex>::create(*vertex);
            copy->key = object;
            copyOf[at] = copy;
            copyOwners[at] = object;
            copies.append(copy);
            ++owned[object];
        }
        return copyOf[at];
    }

    const ObjOptions options;
    const String folder;
    Array<Shape*> objects;
    Shape* current = nullptr;
    Array<Vertex*> fileVertices;
    Array<TexturePair> texturePairs;
    Array<Material*> materials;
    std::unordered_map<std::string, Material*> materialsByName;
    std::unordered_set<std::string> librariesRead;
    Material* currentMaterial = defaultMaterial();
    String currentMaterialName = defaultMaterial()->name;
    // The corners of the face being read.
    Array<Vertex*> cornerVertices;
    Array<int> cornerPairs;
    // Per file vertex: the object its last copy was made for, and that copy.
    Array<int> copyOwners;
    Array<Vertex*> copyOf;
    Array<Vertex*> copies;
    std::string joined;
    PartsLeftOut leftOut;
};

} // namespace

const char* objProblemText(ObjProblem problem)
{
    switch (problem) {
    case ObjProblem::None:
        return "";
    case ObjProblem::CannotOpen:
        return "The file could not be opened.";
    case ObjProblem::MalformedNumber:
        return "A coordinate is not a number; the file was read up to it.";
    case ObjProblem::BadIndex:
        return "Some face corners name no vertex; they were left out.";
    case ObjProblem::DegenerateFace:
        return "Some faces have fewer than three corners; they were left out.";
    case ObjProblem::LineTooLong:
        return "A line is too long; its end was skipped.";
    case ObjProblem::MaterialLibraryMissing:
        return "A material library could not be read; its faces got the default material.";
    }
    return "";
}

bool importObj(const char* path, const ObjOptions& options, ReadModel& made, ObjProblem* problem)
{
    TextLineScanner scanner;
    if (!scanner.open(path)) {
        if (problem)
            *problem = ObjProblem::CannotOpen;
        return false;
    }
    ObjReading reading(options, String(path));
    reading.read(scanner);
    reading.finish(made);
    if (problem)
        *problem = reading.problem;
    return true;
}
