// Every writer of polygons or triangles keeps a face's hole open: what it
// writes reads back as the same surface, its corners keep their texture
// pairs, and no point is written that no face uses; a DXF polyface hides
// only the diagonals of the triangles it splits such a face into.
#include "support/TextExchangeFixtures.h"
#include "support/TopologyEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <utility>

using namespace text_exchange_fixtures;

namespace {

// The cube's area, 24, less the hole of side 0.8 cut in its top.
constexpr double kHoledCubeArea = 24 - 0.64;

// The texture pair every corner of the fixture carries at its vertex.
Point3D holedCubePair(const Vertex& at)
{
    return Point3D(0.25f * at.x + 0.5f, 0.25f * at.y + 0.5f, 0);
}

double triangleArea(const Point3D& a, const Point3D& b, const Point3D& c)
{
    return 0.5 * double(b.minus(a).cross(c.minus(a)).length());
}

// What a written file holds, read back: the area its faces cover and how
// many of its points no face uses.
struct HoledSurface {
    double area = 0;
    long long unusedPoints = 0;
};

// The numbers inside "<...>" or "[...]" of a text, in order.
std::vector<double> numbersIn(const std::string& text)
{
    std::vector<double> numbers;
    static const std::regex number("-?[0-9.]+(e[-+]?[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

// A triangle soup: points as x, y, z runs, triangles as point numbers.
HoledSurface surfaceOfTriangles(const std::vector<double>& xyz, const std::vector<double>& triangles)
{
    HoledSurface surface;
    const size_t points = xyz.size() / 3;
    std::vector<bool> used(points, false);
    auto point = [&](double n) {
        const size_t i = size_t(n);
        EXPECT_LT(i, points);
        used[std::min(i, points - 1)] = true;
        return Point3D(float(xyz[3 * i]), float(xyz[3 * i + 1]), float(xyz[3 * i + 2]));
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        surface.area += triangleArea(point(triangles[t]), point(triangles[t + 1]), point(triangles[t + 2]));
    surface.unusedPoints = std::count(used.begin(), used.end(), false);
    return surface;
}

// The text between the opening and the next closing brace or bracket.
std::string sectionAfter(const std::string& text, const std::string& opening, char closing)
{
    const size_t start = text.find(opening);
    EXPECT_NE(start, std::string::npos) << opening;
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + opening.size();
    return text.substr(from, text.find(closing, from) - from);
}

// mesh2: the count, then the vertices; the count, then each triangle's
// vertex numbers and its texture index.
HoledSurface povraySurface(const std::string& text)
{
    std::vector<double> xyz = numbersIn(sectionAfter(text, "vertex_vectors {", '}'));
    xyz.erase(xyz.begin());
    std::vector<double> faces = numbersIn(sectionAfter(text, "face_indices {", '}'));
    std::vector<double> triangles;
    for (size_t i = 1; i + 3 <= faces.size(); i += 4)
        triangles.insert(triangles.end(), faces.begin() + long(i), faces.begin() + long(i) + 3);
    return surfaceOfTriangles(xyz, triangles);
}

// PointsPolygons [3 3 ...] [a b c ...] "P" [x y z ...]
HoledSurface ribSurface(const std::string& text)
{
    const size_t polygons = text.find("PointsPolygons [");
    EXPECT_NE(polygons, std::string::npos);
    if (polygons == std::string::npos)
        return HoledSurface();
    const std::string rest = text.substr(polygons);
    for (double sides : numbersIn(sectionAfter(rest, "PointsPolygons [", ']')))
        EXPECT_EQ(sides, 3);
    const std::string afterSides = rest.substr(rest.find(']') + 1);
    return surfaceOfTriangles(
        numbersIn(sectionAfter(rest, "\"P\" [", ']')), numbersIn(sectionAfter(afterSides, "[", ']')));
}

// "v" lines no face line names.
long long unusedObjPoints(const std::string& text)
{
    const long long points = (long long)obj_fixtures::linesWith(text, "v").size();
    std::set<long long> named;
    for (const std::string& line : obj_fixtures::linesWith(text, "f")) {
        std::istringstream corners(line.substr(2));
        for (std::string corner; corners >> corner;)
            named.insert(std::stoll(corner));
    }
    return points - (long long)named.size();
}

using VertexPair = std::pair<long long, long long>;

// The sides the polyface records of a DXF text show and those they hide,
// each as the pair of its vertex numbers (from 1), smaller first.
struct PolyfaceSides {
    std::set<VertexPair> shown;
    std::set<VertexPair> hidden;
};

PolyfaceSides polyfaceSides(const std::string& text)
{
    const std::vector<std::string> lines = obj_fixtures::linesOf(text);
    PolyfaceSides sides;
    std::vector<long long> record;
    auto endRecord = [&] {
        for (size_t k = 0; k < record.size(); ++k) {
            const long long from = record[k];
            const long long to = record[(k + 1) % record.size()];
            (from < 0 ? sides.hidden : sides.shown).insert(std::minmax(std::llabs(from), std::llabs(to)));
        }
        record.clear();
    };
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        if (code == 0)
            endRecord();
        else if (code >= 71 && code <= 74)
            record.push_back(std::stoll(lines[i + 1]));
    }
    endRecord();
    return sides;
}

struct HoledFaceWriter {
    const char* file;
    // Null: read back through the program's own reader.
    HoledSurface (*parsed)(const std::string& text);
    // Whether the format keeps the corners' texture pairs.
    bool carriesPairs;
    // Points the text holds that its reader would drop unseen; null where
    // the reader keeps every point.
    long long (*unusedInText)(const std::string& text);
};

const HoledFaceWriter kHoledFaceWriters[] = {
    { "holed.obj", nullptr, true, unusedObjPoints },
    { "holed.dxf", nullptr, false, nullptr },
    { "holed.3ds", nullptr, true, nullptr },
    { "holed.fact", nullptr, true, nullptr },
    { "holed.pov", povraySurface, false, nullptr },
    { "holed.rib", ribSurface, false, nullptr },
};

class HoledFaceExport : public TextExchangeScene {
protected:
    // The cube with a hole cut in its top as the split tool cuts it, the
    // face that filled it taken out again; each corner's texture pair
    // follows from its vertex.
    Shape* addHoledCube()
    {
        Shape* cube = scene.addCube();
        cube->name = "Holed";
        Face* top = cube->faces[1];
        cube->cutHoleInFace(topology_edits::pointsInside(top), top);
        Array<Face*> fill;
        fill.append(cube->faces.last());
        cube->deleteFaces(fill);
        cube->renewNormals();
        for (Face* face : cube->faces) {
            setPairs(*face);
            for (Face& hole : face->holes)
                setPairs(hole);
        }
        EXPECT_EQ(top->holes.count, 1);
        EXPECT_EQ(cube->vertices.count, 12);
        return cube;
    }

    static void setPairs(Face& loop)
    {
        for (FaceCorner& corner : loop.corners) {
            const Point3D pair = holedCubePair(*corner.vertex);
            corner.u = pair.x;
            corner.v = pair.y;
        }
    }

    // The read shapes' faces, holes cut out, and the vertices no face uses;
    // with pairs, every corner's texture pair checked against its vertex.
    HoledSurface readBack(const HoledFaceWriter& writer)
    {
        const std::string path = scene.documents.file(writer.file);
        scene_file_fixtures::emptyScene(objects());
        EXPECT_TRUE(importFile(path.c_str(), managers()));
        HoledSurface surface;
        for (Shape* shape : objects().shapes3D()) {
            for (Vertex* vertex : shape->vertices)
                vertex->number = 0;
            for (Face* face : shape->faces) {
                surface.area += double(face->area());
                Array<FaceCorner> corners;
                face->collectCorners(corners, true);
                for (const FaceCorner& corner : corners) {
                    corner.vertex->number = 1;
                    if (writer.carriesPairs) {
                        const Point3D pair = holedCubePair(*corner.vertex);
                        EXPECT_NEAR(corner.u, pair.x, 1e-5) << writer.file;
                        EXPECT_NEAR(corner.v, pair.y, 1e-5) << writer.file;
                    }
                }
            }
            for (Vertex* vertex : shape->vertices)
                surface.unusedPoints += vertex->number == 0;
        }
        return surface;
    }

    // A 3DFACE entity per face instead of one polyface mesh per object.
    void useDxfFaceEntities()
    {
        *application().preferences().findPrefItem(SettingsGroup::DxfOptions, "Face Export")->choiceIndexPtr() = 1;
    }

    void expectHoleOpen(const HoledFaceWriter& writer, const std::string& text)
    {
        if (writer.unusedInText) {
            EXPECT_EQ(writer.unusedInText(text), 0);
        }
        const HoledSurface surface = writer.parsed ? writer.parsed(text) : readBack(writer);
        EXPECT_NEAR(surface.area, kHoledCubeArea, 1e-3);
        EXPECT_EQ(surface.unusedPoints, 0);
    }
};

} // namespace

TEST_F(HoledFaceExport, EveryWriterKeepsTheHoleOpenAndWritesNoPointUnused)
{
    for (const HoledFaceWriter& writer : kHoledFaceWriters) {
        SCOPED_TRACE(writer.file);
        scene_file_fixtures::emptyScene(objects());
        addHoledCube();
        expectHoleOpen(writer, exported(writer.file));
    }
}

TEST_F(HoledFaceExport, DxfFaceEntitiesKeepTheHoleOpen)
{
    addHoledCube();
    useDxfFaceEntities();
    expectHoleOpen(HoledFaceWriter { "entities.dxf", nullptr, false, nullptr }, exported("entities.dxf"));
}

TEST_F(HoledFaceExport, ObjTakesTheHoleCornersPairsFromTheUvProxy)
{
    Shape* cube = addHoledCube();
    objects().addShape(ObjectPool<TextureProxy>::create(cube, kUvKeep, Array<Face*>()));
    expectHoleOpen(HoledFaceWriter { "proxy.obj", nullptr, true, unusedObjPoints }, exported("proxy.obj"));
}

// A hole's sides are drawn like the outer ones: the records hide only the
// diagonals the triangulation added.
TEST_F(HoledFaceExport, DxfPolyfaceShowsTheHoleSidesAndHidesOnlyDiagonals)
{
    const Shape* cube = addHoledCube();
    const PolyfaceSides sides = polyfaceSides(exported("sides.dxf"));
    std::set<VertexPair> edges;
    for (const Edge* edge : cube->edges)
        edges.insert(std::minmax<long long>(
            cube->vertices.indexOf(edge->vertex1) + 1, cube->vertices.indexOf(edge->vertex2) + 1));
    EXPECT_EQ(sides.shown, edges);
    for (const VertexPair& hidden : sides.hidden)
        EXPECT_EQ(edges.count(hidden), 0u) << hidden.first << "-" << hidden.second;
}
