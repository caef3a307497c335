/*
 * Checks the DXF reader and writer against each other and against hand-built files. Exports are
 * split back into group-code/value pairs and compared pair by pair or counted. Imports run the
 * other way: small builders return the pairs of one entity or block, these are strung together
 * between a preamble and an end, turned to text, read into the scene and compared as shapes,
 * points, faces and problem messages. The tests work on one scene held by the fixture, so a test
 * that reads after exporting, or reads several cases in turn, empties the scene between reads.
 * Otherwise shapes of an earlier step would be counted with the new ones.
 */
#include "formats/DxfFormat.h"

#include "core/AtomicFile.h"
#include "support/MeshFixtures.h"
#include "support/ReadMeshChecks.h"
#include "support/TextExchangeFixtures.h"

#include <array>
#include <cmath>
#include <set>
#include <utility>

using namespace text_exchange_fixtures;
using obj_fixtures::linesOf;

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// The group-code/value pairs of a DXF text.
Pairs pairsOf(const std::string& text)
{
    // Lines are taken strictly two by two, so one missing or extra line shifts every later pair.
    // std::stoi accepts the leading blanks of a right-aligned code, but throws on a line without a
    // number, which makes a text that fell out of step fail the test.
    const std::vector<std::string> lines = linesOf(text);
    Pairs pairs;
    // The bound i + 1 leaves out a last line that has no partner, so the value can be read without
    // a check.
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.emplace_back(std::stoi(lines[i]), lines[i + 1]);
    return pairs;
}

// Code and value must both match. The value is compared as text, so "192" does not match "192.0"
// or a padded number.
size_t countPairs(const Pairs& pairs, int code, const std::string& value)
{
    return size_t(std::count(pairs.begin(), pairs.end(), std::make_pair(code, value)));
}

// The values of the codes after each entity of that name, up to the next entity.
std::vector<Pairs> entities(const Pairs& pairs, const std::string& name)
{
    // Each result holds the pairs after the (0, name) pair, which is itself left out, so index 0
    // is the first property of the entity. Because code 0 ends the run, a POLYLINE gives only its
    // header here; its VERTEX entities have to be asked for by their own name.
    std::vector<Pairs> found;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i] != std::make_pair(0, name))
            continue;
        found.emplace_back();
        // The outer loop goes on from i + 1, not from j. That costs a second look at the same
        // pairs but finds the same entities, since no pair inside the run has code 0.
        for (size_t j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j)
            found.back().push_back(pairs[j]);
    }
    return found;
}

// A DXF text in the shape other modelers' exporters write: each group code
// right-aligned in three columns on its own line, its value on the next.
std::string peerText(const Pairs& pairs, const char* lineEnd)
{
    std::string text;
    for (const auto& [code, value] : pairs) {
        const std::string number = std::to_string(code);
        // Code 0 becomes two blanks and a 0, code 10 one blank and 10, and code 999 stays as it
        // is. The size test comes before the subtraction because the sizes are unsigned: for a
        // code of four digits, 3 - 4 would wrap to a huge count of blanks.
        text += std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + lineEnd + value + lineEnd;
    }
    return text;
}

// What such exporters write before the entities: header variables holding
// points, a line type described with a blank, a layer whose name holds
// one, and a text style whose big-font file is an empty value line.
const Pairs kPeerPreamble {
    { 0, "SECTION" }, { 2, "HEADER" }, { 9, "$ACADVER" }, { 1, "AC1009" }, { 9, "$INSBASE" }, { 10, "0.0" },
    { 20, "0.0" }, { 30, "0.0" }, { 9, "$EXTMIN" }, { 10, "-1.0" }, { 20, "-1.0" }, { 30, "-1.0" }, { 9, "$EXTMAX" },
    { 10, "1.0" }, { 20, "1.0" }, { 30, "1.0" }, { 0, "ENDSEC" }, { 0, "SECTION" }, { 2, "TABLES" }, { 0, "TABLE" },
    { 2, "LTYPE" }, { 70, "1" }, { 0, "LTYPE" }, { 2, "CONTINUOUS" }, { 70, "64" }, { 3, "Solid line" }, { 72, "65" },
    { 73, "0" }, { 40, "0.0" }, { 0, "ENDTAB" }, { 0, "TABLE" }, { 2, "LAYER" }, { 70, "1" }, { 0, "LAYER" },
    { 2, "Layer 1" }, { 70, "0" }, { 62, "7" }, { 6, "CONTINUOUS" }, { 0, "ENDTAB" }, { 0, "TABLE" }, { 2, "STYLE" },
    { 70, "1" }, { 0, "STYLE" }, { 2, "STANDARD" }, { 70, "0" }, { 40, "0.0" }, { 41, "1.0" }, { 50, "0.0" },
    { 71, "0" }, { 42, "1.0" }, { 3, "txt" }, { 4, "" }, { 0, "ENDTAB" }, { 0, "ENDSEC" }, { 0, "SECTION" },
    { 2, "BLOCKS" }, { 0, "ENDSEC" }, { 0, "SECTION" }, { 2, "ENTITIES" }
};

// Closes the ENTITIES section that the preamble leaves open, then ends the file. Entities
// therefore belong between the two constants.
const Pairs kPeerEnd { { 0, "ENDSEC" }, { 0, "EOF" } };

using Point = std::array<int, 3>;

// One point of an entity, whole numbers written as such exporters do.
void addPoint(Pairs& pairs, int slot, const Point& at)
{
    // The slot is the last digit of the code and the axis its tens. Slot 0 gives codes 10, 20 and
    // 30; slot 3 with the point (1, 1, 0) gives 13 "1.0", 23 "1.0" and 33 "0.0".
    for (int axis = 0; axis < 3; ++axis)
        pairs.emplace_back(10 * (axis + 1) + slot, std::to_string(at[axis]) + ".0");
}

// The corners are taken by value because a triangle is padded in place to four. Corner k goes to
// slot k, so the list must hold three or four points for the codes to stay within 10 to 13, 20 to
// 23 and 30 to 33.
Pairs threeDFace(const std::string& layer, std::vector<Point> corners)
{
    Pairs pairs { { 0, "3DFACE" }, { 8, layer }, { 62, "256" } };
    // A triangle repeats its last corner.
    if (corners.size() == 3)
        corners.push_back(corners.back());
    for (size_t k = 0; k < corners.size(); ++k)
        addPoint(pairs, int(k), corners[k]);
    return pairs;
}

// A polyface mesh: its header with the counts and the unused origin, a
// vertex entity per point, a face record per face (numbers from 1, a
// negative one hiding the side that starts there), and its end.
Pairs polyfaceMesh(const std::string& layer, const std::vector<Point>& points,
    const std::vector<std::vector<int>>& faces)
{
    // Flag 64 in the header marks the POLYLINE as a polyface mesh; codes 71 and 72 hold the
    // numbers of points and of faces. In the face records further down the same two codes mean
    // corner numbers, so their meaning depends on the entity they stand in.
    Pairs pairs { { 0, "POLYLINE" }, { 8, layer }, { 66, "1" }, { 10, "0.0" }, { 20, "0.0" }, { 30, "0.0" },
        { 70, "64" }, { 71, std::to_string(points.size()) }, { 72, std::to_string(faces.size()) } };
    for (const auto& point : points) {
        pairs.insert(pairs.end(), { { 0, "VERTEX" }, { 8, layer } });
        addPoint(pairs, 0, point);
        // Points and face records are both VERTEX entities and differ by this flag: 192, which is
        // 128 + 64, for a point and 128 alone for a face record.
        pairs.emplace_back(70, "192");
    }
    for (const std::vector<int>& face : faces) {
        pairs.insert(pairs.end(), { { 0, "VERTEX" }, { 8, layer } });
        // A face record carries coordinates as well, all zero. They are not a point of the mesh,
        // and a reader that counted them would shift the numbering of the corners.
        addPoint(pairs, 0, { 0, 0, 0 });
        pairs.emplace_back(70, "128");
        // Corners go to codes 71, 72, 73 and 74, so a face may have at most four of them. A larger
        // polygon has to be passed as several faces with negative numbers at the shared sides.
        for (size_t k = 0; k < face.size(); ++k)
            pairs.emplace_back(71 + int(k), std::to_string(face[k]));
    }
    pairs.insert(pairs.end(), { { 0, "SEQEND" }, { 8, layer } });
    return pairs;
}

// Corners at -1 and 1 on each axis, numbered from 1. The faces are wound with their normals
// outward, so the two faces at an edge run along it in opposite directions: the first goes from 2
// to 1, the third from 1 to 2.
Pairs polyfaceCube(const std::string& layer)
{
    return polyfaceMesh(layer,
        { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 },
            { -1, 1, 1 } },
        { { 1, 4, 3, 2 }, { 5, 6, 7, 8 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 3, 4, 8, 7 }, { 4, 1, 5, 8 } });
}

// Keeps the order of the parts, which matters to the tests: shapes are expected in the order in
// which their layers first appear in the file.
Pairs joined(std::initializer_list<Pairs> parts)
{
    Pairs all;
    for (const Pairs& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A block definition as such exporters write it in the BLOCKS section: its
// header with name and base point, its entities, its end.
Pairs blockDefinition(const std::string& name, const Point& base, const Pairs& entities)
{
    // The block's own layer is 0 and its name is written under code 2 and again under 3. The base
    // point is the spot in block coordinates that lands on the insertion point, so a block with
    // base (1, 0, 0) draws its point (1, 0, 0) exactly where the INSERT stands.
    Pairs pairs { { 0, "BLOCK" }, { 8, "0" }, { 2, name }, { 70, "0" } };
    addPoint(pairs, 0, base);
    pairs.emplace_back(3, name);
    pairs.insert(pairs.end(), entities.begin(), entities.end());
    pairs.insert(pairs.end(), { { 0, "ENDBLK" }, { 8, "0" } });
    return pairs;
}

// An INSERT at a point, with the codes it sets beyond that.
Pairs insertOf(const std::string& block, const std::string& layer, const Point& at, const Pairs& more = {})
{
    // The extra codes follow the point. The tests use 41 to 43 for the scale on each axis, 50 for
    // the turn in degrees, 70 and 71 for the counts of columns and rows, 44 for the distance
    // between columns, and 210, 220 and 230 for the normal of the INSERT's frame.
    Pairs pairs { { 0, "INSERT" }, { 8, layer }, { 2, block } };
    addPoint(pairs, 0, at);
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

// The preamble with the definitions in its BLOCKS section, then the entities.
Pairs fileWithBlocks(const Pairs& definitions, const Pairs& entities)
{
    // Copies the preamble up to and including the name BLOCKS; the + 1 keeps that name. The pair
    // must be present in the preamble, since stepping past the end iterator would be undefined.
    // The rest of the preamble is then written anew after the definitions, so they fall inside the
    // section.
    Pairs pairs(kPeerPreamble.begin(),
        std::find(kPeerPreamble.begin(), kPeerPreamble.end(), std::make_pair(2, std::string("BLOCKS"))) + 1);
    pairs.insert(pairs.end(), definitions.begin(), definitions.end());
    pairs.insert(pairs.end(), { { 0, "ENDSEC" }, { 0, "SECTION" }, { 2, "ENTITIES" } });
    pairs.insert(pairs.end(), entities.begin(), entities.end());
    pairs.insert(pairs.end(), kPeerEnd.begin(), kPeerEnd.end());
    return pairs;
}

// An M x N polygon mesh: its header with the counts, vertex (i, j) at
// (i, j, i * j), row by row.
Pairs polygonMesh(const std::string& layer, int m, int n, int closedFlags, int vertices = -1)
{
    // Flag 16 marks a polygon mesh; the closed flags are added to it, 1 for the M direction and 32
    // for the N direction. A mesh closed both ways is thus written as 49.
    Pairs pairs { { 0, "POLYLINE" }, { 8, layer }, { 66, "1" }, { 10, "0.0" }, { 20, "0.0" }, { 30, "0.0" },
        { 70, std::to_string(16 | closedFlags) }, { 71, std::to_string(m) }, { 72, std::to_string(n) } };
    // A negative count means the full m * n vertices. Passing another number makes a header that
    // disagrees with its list, such as 11 vertices for a 3 x 4 mesh.
    for (int v = 0; v < (vertices < 0 ? m * n : vertices); ++v) {
        pairs.insert(pairs.end(), { { 0, "VERTEX" }, { 8, layer } });
        // Row and column come from one running number: with n = 4, vertex 7 is row 1, column 3 and
        // lies at (1, 3, 3). The column runs fastest, which is the order the mesh is defined by.
        addPoint(pairs, 0, { v / n, v % n, v / n * (v % n) });
        pairs.emplace_back(70, "64");
    }
    pairs.insert(pairs.end(), { { 0, "SEQEND" }, { 8, layer } });
    return pairs;
}

// A subdivision MESH entity as such exporters write it: its points, its
// faces as counts followed by point numbers from 0, its edges as pairs of
// point numbers with a crease value each, and an empty list of overrides.
Pairs subdivisionMesh(const std::string& layer, const std::vector<Point>& points,
    const std::vector<std::vector<int>>& faces, const std::vector<std::pair<std::array<int, 2>, float>>& edges)
{
    // Faces, edges and overrides all use code 90, so only the counts before them tell where one
    // list ends and the next begins. That makes the order of the blocks below part of the format:
    // points after 92, faces after 93, edges after 94, creases after 95, overrides last.
    Pairs pairs { { 0, "MESH" }, { 5, "2F" }, { 100, "AcDbEntity" }, { 8, layer }, { 100, "AcDbSubDMesh" }, { 71, "2" },
        { 72, "0" }, { 91, "0" }, { 92, std::to_string(points.size()) } };
    for (const Point& at : points)
        addPoint(pairs, 0, at);
    // Code 93 holds the length of the whole face list, not the number of faces. Each face adds its
    // corners plus one entry for its own size, so a single quad gives 5 and the six quads of a
    // cube give 30.
    size_t faceList = 0;
    for (const std::vector<int>& face : faces)
        faceList += face.size() + 1;
    pairs.emplace_back(93, std::to_string(faceList));
    for (const std::vector<int>& face : faces) {
        pairs.emplace_back(90, std::to_string(face.size()));
        for (int number : face)
            pairs.emplace_back(90, std::to_string(number));
    }
    // Counts edges, although each of them is written as two entries: four edges give 94 "4"
    // followed by eight point numbers.
    pairs.emplace_back(94, std::to_string(edges.size()));
    for (const auto& edge : edges)
        pairs.insert(pairs.end(), { { 90, std::to_string(edge.first[0]) }, { 90, std::to_string(edge.first[1]) } });
    // The crease values are matched to the edges by position, so both loops must walk the same
    // list in the same order, with a value of 0 for a smooth edge rather than a gap.
    pairs.emplace_back(95, std::to_string(edges.size()));
    for (const auto& edge : edges)
        pairs.emplace_back(140, std::to_string(edge.second));
    pairs.emplace_back(90, "0");
    return pairs;
}

// A unit square of one face with all creases 0. The points are numbered 0 to 3, so passing 7 as
// the fourth gives a face that names a point the mesh lacks.
Pairs subdivisionQuad(const std::string& layer, int fourthPoint = 3)
{
    return subdivisionMesh(layer, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { { 0, 1, 2, fourthPoint } },
        { { { 0, 1 }, 0 }, { { 1, 2 }, 0 }, { { 2, 3 }, 0 }, { { 3, 0 }, 0 } });
}

// Gives the tests access to the DXF preferences and to the scene's shapes. The preferences are
// changed in place, so a setting made halfway through a test applies to the exports and imports
// that come after it.
class DxfFormat : public TextExchangeScene {
protected:
    // Returns a reference to the stored preference, so assigning to the call changes the scale
    // used next.
    float& scaleOf(const char* name) { return number(SettingsGroup::DxfOptions, name); }
    // Choice 1 makes the exporter write each face as 3DFACE entities. Tests that expect polyface
    // meshes leave the preference alone, and a test that checks both forms exports the mesh first.
    void faceMode(int choice)
    {
        *application().preferences().findPrefItem(SettingsGroup::DxfOptions, "Face Export")->choiceIndexPtr() = choice;
    }

    // A triangle with its first corner at (1, 2, 3), named Point.
    void addTriangleAtOneTwoThree()
    {
        // The three coordinates of the first corner differ in size, so a swapped axis, a lost sign
        // or a wrong scale shows in the result. The shape gets its vertices first, then the face
        // over them, then edges derived from that face, and joins the scene when it is complete.
        Shape* shape = ObjectPool<Shape>::create();
        Vertex* a = ObjectPool<Vertex>::create(1, 2, 3);
        Vertex* b = ObjectPool<Vertex>::create(0, 0, 0);
        Vertex* c = ObjectPool<Vertex>::create(1, 0, 0);
        for (Vertex* vertex : { a, b, c })
            shape->addVertex(vertex);
        Array<Vertex*> corners;
        for (Vertex* vertex : { a, b, c })
            corners.append(vertex);
        shape->addFace(ObjectPool<Face>::create(corners));
        shape->buildEdgesFromFaces();
        shape->name = "Point";
        objects().addShape(shape);
    }

    // A snapshot that allows indexing and std::vector comparisons. It does not follow the scene,
    // so it has to be asked for again after an import or after the scene is emptied.
    std::vector<Shape*> shapes()
    {
        std::vector<Shape*> list;
        for (Shape* shape : objects().shapes3D())
            list.push_back(shape);
        return list;
    }
};

} // namespace

// The program has y up and the file z up, so (x, y, z) is written as (x, -z, y). With the export
// factor 2 the corner (1, 2, 3) becomes (2, -6, 4). Reading halves this to (1, -3, 2) and turns it
// back to (1, 2, 3).
TEST_F(DxfFormat, APointIsScaledAndTurnedToTheFileAxesAndReadBack)
{
    addTriangleAtOneTwoThree();
    scaleOf("Export Scale Factor") = 2;
    const Pairs pairs = pairsOf(exported("point.dxf"));
    const std::vector<Pairs> vertices = entities(pairs, "VERTEX");
    ASSERT_FALSE(vertices.empty());
    // The whole entity is compared, so an additional code, another order or a number written as
    // "2.0" fails as well.
    const Pairs expected { { 8, "Point" }, { 10, "2" }, { 20, "-6" }, { 30, "4" }, { 70, "192" } };
    EXPECT_EQ(vertices[0], expected);

    // The exported triangle is still in the scene. Without this step the test could pass on the
    // original shape instead of the one read back.
    scene_file_fixtures::emptyScene(objects());
    scaleOf("Import Scale Factor") = 0.5f;
    ASSERT_TRUE(importFile(scene.documents.file("point.dxf").c_str(), managers()));
    ASSERT_EQ(shapes().size(), 1u);
    const Shape* read = shapes()[0];
    EXPECT_EQ(read->name, "Point");
    ASSERT_EQ(read->faces.count, 1);
    const Vertex& first = *read->faces[0]->corners[0].vertex;
    // Exact comparison is possible because the factors 2 and 0.5 are powers of two and lose no
    // bits.
    EXPECT_EQ(std::vector<float>({ first.x, first.y, first.z }), std::vector<float>({ 1, 2, 3 }));
}

TEST_F(DxfFormat, ACubeIsOnePolyfaceMeshOrSixFaceEntities)
{
    scene.addCube()->name = "Cube";
    const Pairs mesh = pairsOf(exported("cube.dxf"));
    EXPECT_EQ(entities(mesh, "POLYLINE").size(), 1u);
    EXPECT_EQ(countPairs(mesh, 70, "192"), 8u);
    EXPECT_EQ(countPairs(mesh, 70, "128"), 6u);
    // The count runs over the whole file, not just the face records. Six of each code means that
    // every quad names four corners and that no other entity, the POLYLINE header included, writes
    // these codes.
    for (int code = 71; code <= 74; ++code)
        EXPECT_EQ(std::count_if(mesh.begin(), mesh.end(), [code](const auto& pair) { return pair.first == code; }), 6);
    EXPECT_EQ(entities(mesh, "SEQEND").size(), 1u);
    EXPECT_TRUE(entities(mesh, "LINE").empty());
    EXPECT_EQ(mesh.back(), std::make_pair(0, std::string("EOF")));

    faceMode(1);
    const Pairs faces = pairsOf(exported("faces.dxf"));
    const std::vector<Pairs> found = entities(faces, "3DFACE");
    ASSERT_EQ(found.size(), 6u);
    for (const Pairs& face : found)
        EXPECT_EQ(face.size(), 13u); // the layer and four points
}

// A face record holds at most four corners, so a pentagon has to be split. Five corners give 5 - 2
// = 3 triangles and 5 - 3 = 2 diagonals, and a diagonal is marked by a negative number in both
// triangles beside it. Reading uses these marks to join the triangles again.
TEST_F(DxfFormat, APentagonIsSplitWithHiddenDiagonalsAndComesBackWhole)
{
    addPolygon(5)->name = "Pentagon";
    const Pairs mesh = pairsOf(exported("pentagon.dxf"));
    std::vector<Pairs> records;
    // The points of the mesh are VERTEX entities too; only those flagged 128 are face records.
    for (const Pairs& vertex : entities(mesh, "VERTEX"))
        if (std::count(vertex.begin(), vertex.end(), std::make_pair(70, std::string("128"))))
            records.push_back(vertex);
    ASSERT_EQ(records.size(), 3u);
    int hidden = 0;
    for (const Pairs& record : records)
        for (const auto& pair : record)
            hidden += pair.first >= 71 && pair.first <= 73 && pair.second[0] == '-';
    EXPECT_EQ(hidden, 4); // two diagonals, each hidden from both of its triangles

    scene_file_fixtures::emptyScene(objects());
    ASSERT_TRUE(importFile(scene.documents.file("pentagon.dxf").c_str(), managers()));
    ASSERT_EQ(shapes().size(), 1u);
    ASSERT_EQ(shapes()[0]->faces.count, 1);
    EXPECT_EQ(shapes()[0]->faces[0]->corners.count, 5);

    // This exports the pentagon that was just read back, so the 3DFACE path also runs on a face
    // that was merged by the reader.
    faceMode(1);
    const std::vector<Pairs> triangles = entities(pairsOf(exported("triangles.dxf")), "3DFACE");
    ASSERT_EQ(triangles.size(), 3u);
    // Index 0 is the layer and three coordinates follow for each point, so 7 to 9 is the third
    // corner and 10 to 12 the fourth. Both must be equal, since a 3DFACE has room for four points
    // and a triangle repeats its last.
    for (const Pairs& face : triangles)
        EXPECT_EQ(std::vector<std::string>({ face[7].second, face[8].second, face[9].second }),
            std::vector<std::string>({ face[10].second, face[11].second, face[12].second }));
}

// A face 0.005 wide with holes of 1 % of it, 100 widths from the origin,
// one hole corner on the line between two outline corners: the polyface
// mesh's triangles merge back into the face with its outline outer and its
// normal as it was.
TEST_F(DxfFormat, AFaceWithSmallHolesFarOutComesBackWithItsOutlineAndNormal)
{
    // The outline below is drawn in quarters of this width: 4 units make 0.005. A hole side of
    // 0.16 units is therefore only 0.0002 long at coordinates around 0.4, which leaves few
    // significant digits for deciding which loop is the outer one and which way the face looks.
    const float width = 0.005f;
    const float outline[6][2] = { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 4, 4 }, { 2, 4 }, { 0, 4 } };
    // The first hole's corner (2, 1) lies on the line between the outline corners (2, 0) and (2,
    // 4), a case where a diagonal could run through a hole's corner. The second hole has no corner
    // on that line.
    const float holes[2][3][2] = { { { 2, 1 }, { 2.16f, 1.32f }, { 2.16f, 1 } },
        { { 1, 2.5f }, { 1.16f, 2.82f }, { 1.16f, 2.5f } } };
    Shape* shape = ObjectPool<Shape>::create();
    // Adds each vertex to the shape as it is made and returns it for the loop. All points share y
    // = 0.3, so the face is flat and its normal runs along the y axis.
    auto corner = [shape, width](const float (&at)[2]) {
        Vertex* vertex = ObjectPool<Vertex>::create(0.4f + at[0] * width / 4, 0.3f, -0.3f + at[1] * width / 4);
        shape->addVertex(vertex);
        return vertex;
    };
    Array<Vertex*> loop;
    for (const auto& at : outline)
        loop.append(corner(at));
    Face* face = ObjectPool<Face>::create(loop);
    for (const auto& hole : holes) {
        Array<Vertex*> holeLoop;
        for (const auto& at : hole)
            holeLoop.append(corner(at));
        // The holes are attached before the face joins the shape, so the edges and normals built
        // afterwards see the complete face.
        face->holes.append(Face(holeLoop));
    }
    shape->addFace(face);
    shape->buildEdgesFromFaces();
    shape->renewNormals();
    shape->name = "Holed";
    objects().addShape(shape);
    // Copied by value, as are the outline points below, because the original face is gone once the
    // scene is emptied.
    const Point3D normal = face->normal;
    // A set ignores which corner the loop starts at and its direction. Points are compared bit for
    // bit apart from zero signs, so the written text has to carry enough digits to give back the
    // same float.
    std::set<std::array<float, 3>> outlinePoints;
    for (const FaceCorner& c : face->corners)
        outlinePoints.insert({ c.vertex->x, c.vertex->y, c.vertex->z });
    exported("holed.dxf");

    scene_file_fixtures::emptyScene(objects());
    ASSERT_TRUE(importFile(scene.documents.file("holed.dxf").c_str(), managers()));
    ASSERT_EQ(shapes().size(), 1u);
    ASSERT_EQ(shapes()[0]->faces.count, 1);
    const Face& read = *shapes()[0]->faces[0];
    std::set<std::array<float, 3>> readOutline;
    for (const FaceCorner& c : read.corners)
        readOutline.insert({ c.vertex->x, c.vertex->y, c.vertex->z });
    EXPECT_TRUE(readOutline == outlinePoints) << "a hole came back as the outline";
    EXPECT_EQ(read.holes.count, 2);
    // A reversed normal would give a negative product, while small rounding in the points stays
    // above the limit.
    EXPECT_GT(read.normal.dot(normal), 0.99f) << "the normal turned";
}

// A hidden side on the border has one face: deleting its edge would take
// the face with it.
TEST_F(DxfFormat, AHiddenSideWithOneFaceKeepsItsFace)
{
    // The -1 hides the side from point 1 to point 2, which no second face shares, so there is
    // nothing to merge with. The text also has no sections and no counts in its header, and the
    // reader is expected to accept that.
    const std::string file = "0\nPOLYLINE\n8\nA\n66\n1\n70\n64\n"
                             "0\nVERTEX\n8\nA\n10\n0\n20\n0\n30\n0\n70\n192\n"
                             "0\nVERTEX\n8\nA\n10\n1\n20\n0\n30\n0\n70\n192\n"
                             "0\nVERTEX\n8\nA\n10\n0\n20\n1\n30\n0\n70\n192\n"
                             "0\nVERTEX\n8\nA\n10\n0\n20\n0\n30\n0\n70\n128\n71\n-1\n72\n2\n73\n3\n"
                             "0\nSEQEND\n0\nEOF";
    ASSERT_TRUE(importedText(file, "border.dxf"));
    ASSERT_EQ(shapes().size(), 1u);
    EXPECT_EQ(shapes()[0]->faces.count, 1);
}

// A face record naming fewer than three points is left out, and so are its
// point and the vertex entities no face names.
TEST_F(DxfFormat, PolyfacePointsNoFaceUsesAreLeftOut)
{
    // The second record names point 4 twice and point 1 once, which makes two distinct points and
    // no face. Point 5 is named by no record. Only the first three points remain, and the good
    // face keeps its right corners although later points were dropped.
    const Pairs mesh = polyfaceMesh("A", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 5, 5 }, { 7, 7, 7 } },
        { { 1, 2, 3 }, { 4, 4, 1 } });
    ASSERT_TRUE(importedText(peerText(joined({ kPeerPreamble, mesh, kPeerEnd }), "\n"), "unused.dxf"));
    ASSERT_EQ(shapes().size(), 1u);
    EXPECT_EQ(shapes()[0]->faces.count, 1);
    EXPECT_EQ(shapes()[0]->vertices.count, 3);
    Array<Shape*> read;
    read.append(shapes()[0]);
    EXPECT_TRUE(read_mesh_checks::everyPointUsed(read));
}

// Vertex entities naming another layer than their mesh's header still
// belong to the mesh, so that no face uses another shape's vertices.
TEST_F(DxfFormat, APolyfaceMeshKeepsItsVerticesInTheShapeOfItsLayer)
{
    // The header, the points and the face record each name a different layer. Taking the layer
    // from each VERTEX would spread one mesh over the shapes Mesh, Other and Third; the header's
    // layer has to win.
    std::string file = "0\nPOLYLINE\n8\nMesh\n66\n1\n70\n64\n";
    for (const char* corner : { "10\n0\n20\n0\n", "10\n1\n20\n0\n", "10\n0\n20\n1\n" })
        file += std::string("0\nVERTEX\n8\nOther\n") + corner + "30\n0\n70\n192\n";
    file += "0\nVERTEX\n8\nThird\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQEND\n0\nEOF";
    ASSERT_TRUE(importedText(file, "layers.dxf"));
    ASSERT_EQ(shapes().size(), 1u);
    const Shape* mesh = shapes()[0];
    EXPECT_EQ(mesh->name, "Mesh");
    ASSERT_EQ(mesh->faces.count, 1);
    // indexOf gives a negative number for a vertex the shape does not hold, so this checks that
    // the corners refer to the shape's own vertices.
    for (const FaceCorner& corner : mesh->faces[0]->corners)
        EXPECT_GE(mesh->vertices.indexOf(corner.vertex), 0);
}

// The loose edge belongs to the first cube, yet its LINE must come after the last SEQEND, which
// ends the second cube's mesh. Writing lines shape by shape would put it between the two meshes.
TEST_F(DxfFormat, ALooseEdgeIsOneLineAfterEveryFaceAndReadsBackAsAnEdge)
{
    Shape* cube = scene.addCube();
    cube->name = "Cube";
    Vertex* end = ObjectPool<Vertex>::create(3, 0, 0);
    cube->addVertex(end);
    cube->addEdge(ObjectPool<Edge>::create(cube->vertices[0], end));
    scene.addCube()->name = "Second";
    const std::string text = exported("loose.dxf");
    EXPECT_EQ(occurrences(text, "\nLINE\n"), 1u);
    EXPECT_GT(text.find("\nLINE\n"), text.rfind("\nSEQEND\n"));

    scene_file_fixtures::emptyScene(objects());
    ASSERT_TRUE(importFile(scene.documents.file("loose.dxf").c_str(), managers()));
    ASSERT_EQ(shapes().size(), 2u);
    int loose = 0;
    // The edges of the closed cube have two faces each, so an edge without faces can only be the
    // one that came from the LINE. It must be found in the first shape, whose layer it names.
    for (const Edge* edge : shapes()[0]->edges)
        loose += edge->faces.count == 0;
    EXPECT_EQ(loose, 1);
}

// A layer of lines alone is a shape without faces, whose edges must still
// be flagged and numbered as every mesh's are.
TEST_F(DxfFormat, ALineOnALayerOfItsOwnIsASoundShapeOfOneBorderEdge)
{
    // A LINE has its start in slot 0 and its end in slot 1, codes 10 to 30 and 11 to 31.
    Pairs line { { 0, "LINE" }, { 8, "Wire" } };
    addPoint(line, 0, { 0, 0, 0 });
    addPoint(line, 1, { 3, 0, 0 });
    ASSERT_TRUE(
        importedText(peerText(joined({ kPeerPreamble, polyfaceCube("Cube"), line, kPeerEnd }), "\n"), "wire.dxf"));
    // Shapes follow the first appearance of their layers, so the cube comes first and the wire
    // second.
    ASSERT_EQ(shapes().size(), 2u);
    const Shape* wire = shapes()[1];
    EXPECT_EQ(wire->name, "Wire");
    ASSERT_EQ(wire->edges.count, 1);
    EXPECT_TRUE(wire->edges[0]->hasFlag(kBorder));
    EXPECT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D()));
}

TEST_F(DxfFormat, AFaceEntityWithARepeatedLastPointIsATriangle)
{
    // The third point is (1, 1, 0). A fourth point equal to it gives a triangle. The second case
    // puts the fourth point at (0, 0, 0), on the first corner, and still expects four corners:
    // only a repeat of the third point counts.
    const struct {
        const char* fourthPoint;
        int corners;
    } cases[] = { { "13\n1\n23\n1\n33\n0\n", 3 }, { "13\n0\n23\n0\n33\n0\n", 4 } };
    for (const auto& c : cases) {
        const std::string file = std::string("0\n3DFACE\n8\nF\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                             "12\n1\n22\n1\n32\n0\n")
            + c.fourthPoint + "0\nEOF";
        ASSERT_TRUE(importedText(file, "face.dxf"));
        ASSERT_EQ(shapes().size(), 1u);
        ASSERT_EQ(shapes()[0]->faces.count, 1);
        EXPECT_EQ(shapes()[0]->faces[0]->corners.count, c.corners);
        scene_file_fixtures::emptyScene(objects());
    }
}

// The shape holds slots that are no longer live, and they must neither be written nor counted.
// Both export modes are checked against the view's own counts.
TEST_F(DxfFormat, ALevelAfterALocalEditWritesItsLiveFacesOnly)
{
    const LevelView view = cubeWithDeadLevelSlots();
    const Pairs mesh = pairsOf(exported("level.dxf"));
    EXPECT_EQ(countPairs(mesh, 70, "128"), size_t(view.liveFaceCount()));
    EXPECT_EQ(countPairs(mesh, 70, "192"), size_t(view.liveVertexCount()));
    // Corner numbers count the written points from 1, so the highest one must equal the number of
    // live vertices. Numbers taken from raw slots would skip the dead ones and end higher.
    // Negative numbers, which mark hidden sides, cannot raise this maximum.
    int highest = 0;
    for (const auto& pair : mesh)
        if (pair.first >= 71 && pair.first <= 74)
            highest = std::max(highest, std::stoi(pair.second));
    EXPECT_EQ(highest, view.liveVertexCount());

    faceMode(1);
    EXPECT_EQ(entities(pairsOf(exported("level faces.dxf")), "3DFACE").size(), size_t(view.liveFaceCount()));
}

TEST_F(DxfFormat, HostileFilesAreRefusedOrReadAsFarAsTheyAreSound)
{
    // The binary text is given its length of 10 because it ends in two zero bytes, which a plain C
    // string would lose. 99999999999 does not fit into 32 bits, and -2147483648 has no positive
    // counterpart in a 32-bit int, so neither may wrap round to a valid vertex number. The corners
    // 1, 1, 2, 1 name two distinct points, which makes no face and gives no message of its own.
    const struct {
        const char* name;
        std::string text;
        bool read;
        // The exact message. When nothing was read it starts with that statement, and the
        // particular problem follows if there is one.
        const char* problem;
        int faces;
    } cases[] = {
        { "binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, "The file is not a DXF text file.", 0 },
        { "empty", "", false, "The file is not a DXF text file.", 0 },
        { "index past the map",
            "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n192\n"
            "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n99999999999\n73\n-2147483648\n0\nEOF",
            false,
            "Nothing in the file could be read. Some polyface corners name no vertex of their mesh; they were left "
            "out.",
            0 },
        { "word for a coordinate", "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\nx\n", false,
            "Nothing in the file could be read. A coordinate is not a number; the file was read up to it.", 0 },
        { "repeated corners",
            "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n10\n1\n20\n0\n30\n0\n70\n192\n"
            "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n1\n73\n2\n74\n1\n0\nEOF",
            false, "Nothing in the file could be read.", 0 },
        { "long line", "0\n3DFACE\n8\n" + std::string((1 << 24) + 10, 'L') + "\n0\nEOF", false,
            "Nothing in the file could be read. A line is too long; its end was skipped.", 0 },
    };
    for (const auto& c : cases) {
        String problem;
        // A case may be refused and still has to report why, so the message is checked whatever
        // the result.
        EXPECT_EQ(importedText(c.text, "hostile.dxf", &problem), c.read) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        int faces = 0;
        for (Shape* shape : shapes())
            faces += shape->faces.count;
        EXPECT_EQ(faces, c.faces) << c.name;
        scene_file_fixtures::emptyScene(objects());
    }
}

// Files in the shape other modelers write, read object by object: values
// holding blanks, empty value lines and right-aligned codes keep every
// later pair in step.
TEST_F(DxfFormat, FilesOfOtherModelersReadEveryObject)
{
    const std::vector<Point> square { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
    const struct {
        const char* name;
        Pairs pairs;
        const char* lineEnd;
        std::vector<std::string> objects;
        // Face entities bring their own points: two squares sharing a side give 8 vertices, not 6.
        // In a polyface mesh the points are shared, so the cube has 8, and with the separate
        // triangle 8 + 3 = 11. The square split by a hidden diagonal keeps its 4 points and
        // becomes 1 face again.
        int vertices;
        int faces;
    } cases[] = {
        { "face entities on a layer named with a blank",
            joined({ kPeerPreamble,
                threeDFace("Layer 1", square),
                threeDFace("Layer 1", { { 1, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 1, 1, 0 } }), kPeerEnd }),
            "\n", { "Layer 1" }, 8, 2 },
        { "a polyface cube", joined({ kPeerPreamble, polyfaceCube("Layer 1"), kPeerEnd }), "\n", { "Layer 1" }, 8,
            6 },
        { "a polyface cube with CR LF line ends", joined({ kPeerPreamble, polyfaceCube("Layer 1"), kPeerEnd }),
            "\r\n", { "Layer 1" }, 8, 6 },
        { "a square split by a hidden diagonal",
            joined({ kPeerPreamble, polyfaceMesh("Layer 1", square, { { 1, 2, -3 }, { 3, 4, -1 } }), kPeerEnd }), "\n",
            { "Layer 1" }, 4, 1 },
        { "a mesh and a triangle on two layers",
            joined({ kPeerPreamble, polyfaceCube("Layer 1"),
                threeDFace("Layer 2", { { 0, 0, 2 }, { 1, 0, 2 }, { 0, 1, 2 } }), kPeerEnd }),
            "\n", { "Layer 1", "Layer 2" }, 11, 7 },
        { "entities alone after comments, one empty",
            joined({ { { 999, "made by hand" }, { 999, "" }, { 0, "SECTION" }, { 2, "ENTITIES" } },
                threeDFace("Layer 1", square), kPeerEnd }),
            "\n", { "Layer 1" }, 4, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String problem;
        ASSERT_TRUE(importedText(peerText(c.pairs, c.lineEnd), "peer.dxf", &problem));
        // These files are complete and hold nothing the reader leaves out, so even a successful
        // read with a message is a failure.
        EXPECT_STREQ(problem.c_str(), "");
        std::vector<std::string> names;
        int vertices = 0;
        int faces = 0;
        for (const Shape* shape : shapes()) {
            names.emplace_back(shape->name.c_str());
            vertices += shape->vertices.count;
            faces += shape->faces.count;
        }
        EXPECT_EQ(names, c.objects);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(faces, c.faces);
        scene_file_fixtures::emptyScene(objects());
    }
}

// Blocks as other modelers write them: a definition is no geometry until an
// INSERT places it, at its position, turned, scaled and in its own frame,
// about the block's base point, nested and in arrays; what a block draws on
// layer 0 goes to the INSERT's layer.
TEST_F(DxfFormat, InsertsPlaceTheirBlocksAndADefinitionAloneIsNoGeometry)
{
    using Points = std::set<std::array<float, 3>>;
    // Away from the origin, so a placement that is lost or applied twice shows in the points.
    const std::vector<Point> square { { 5, 5, 0 }, { 6, 5, 0 }, { 6, 6, 0 }, { 5, 6, 0 } };
    // Relative to the base (1, 0, 0) the corners are (0, 0), (1, 0) and (0, 1). Scaled by 2,
    // turned by 90 degrees and moved to (10, 0, 0) they become (10, 0), (10, 2) and (8, 0) in the
    // file, which is (10, 0, 0), (10, 0, -2) and (8, 0, 0) in the program. With the normal (0, 0,
    // -1) the frame's x axis points the other way, so x = 10 and 11 become -10 and -11 while y
    // stays.
    const Pairs triangle
        = blockDefinition("Tri", { 1, 0, 0 }, threeDFace("0", { { 1, 0, 0 }, { 2, 0, 0 }, { 1, 1, 0 } }));
    // Places Tri at x = 1, once at y = 0 and once at y = 5, so an INSERT of Pair at x = 100 starts
    // its copies at 101. One case defines Pair ahead of Tri, so a block's name can be looked up
    // only after all definitions are read.
    const Pairs pair = blockDefinition(
        "Pair", { 0, 0, 0 }, joined({ insertOf("Tri", "0", { 1, 0, 0 }), insertOf("Tri", "0", { 1, 5, 0 }) }));
    // Its face names a layer other than 0, so it must stay on Kept and not move to the layer of
    // the INSERT.
    const Pairs ownLayer = blockDefinition("Own", { 0, 0, 0 }, threeDFace("Kept", square));
    const struct {
        const char* name;
        Pairs pairs;
        std::vector<std::string> objects;
        Points points; // the program's axes: the file's (x, y, z) is (x, z, -y)
    } cases[] = {
        { "a definition no INSERT places", fileWithBlocks(triangle, threeDFace("Layer 1", square)), { "Layer 1" },
            { { 5, 0, -5 }, { 6, 0, -5 }, { 6, 0, -6 }, { 5, 0, -6 } } },
        { "an INSERT turned a quarter and scaled twice",
            fileWithBlocks(triangle,
                insertOf(
                    "Tri", "Placed", { 10, 0, 0 }, { { 41, "2.0" }, { 42, "2.0" }, { 43, "2.0" }, { 50, "90.0" } })),
            { "Placed" }, { { 10, 0, 0 }, { 10, 0, -2 }, { 8, 0, 0 } } },
        { "twice, the second in a frame seen from below",
            fileWithBlocks(triangle,
                joined({ insertOf("Tri", "Placed", { 10, 0, 0 }),
                    insertOf("Tri", "Placed", { 10, 0, 0 }, { { 210, "0.0" }, { 220, "0.0" }, { 230, "-1.0" } }) })),
            { "Placed" }, { { 10, 0, 0 }, { 11, 0, 0 }, { 10, 0, -1 }, { -10, 0, 0 }, { -11, 0, 0 }, { -10, 0, -1 } } },
        { "a block placing another twice",
            fileWithBlocks(joined({ pair, triangle }), insertOf("Pair", "Placed", { 100, 0, 0 })), { "Placed" },
            { { 101, 0, 0 }, { 102, 0, 0 }, { 101, 0, -1 }, { 101, 0, -5 }, { 102, 0, -5 }, { 101, 0, -6 } } },
        { "an array of two columns",
            fileWithBlocks(triangle, insertOf("Tri", "Placed", { 0, 0, 0 }, { { 70, "2" }, { 44, "3.0" } })),
            { "Placed" }, { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, { 3, 0, 0 }, { 4, 0, 0 }, { 3, 0, -1 } } },
        { "a block entity on a layer of its own", fileWithBlocks(ownLayer, insertOf("Own", "Placed", { 0, 0, 1 })),
            { "Kept" }, { { 5, 1, -5 }, { 6, 1, -5 }, { 6, 1, -6 }, { 5, 1, -6 } } },
        { "an INSERT naming its block in another case",
            fileWithBlocks(triangle, insertOf("TRI", "Placed", { 10, 0, 0 })), { "Placed" },
            { { 10, 0, 0 }, { 11, 0, 0 }, { 10, 0, -1 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String problem;
        ASSERT_TRUE(importedText(peerText(c.pairs, "\n"), "blocks.dxf", &problem));
        EXPECT_STREQ(problem.c_str(), "");
        std::vector<std::string> names;
        Points points;
        for (const Shape* shape : shapes()) {
            names.emplace_back(shape->name.c_str());
            // Turning by 90 degrees leaves tiny remainders where a coordinate should be 0, so
            // values are rounded to four decimals before the exact comparison. Adding 0 turns a
            // negative zero into a plain one.
            for (const Vertex* vertex : shape->vertices)
                points.insert({ std::round(vertex->x * 1e4f) / 1e4f + 0.0f, std::round(vertex->y * 1e4f) / 1e4f + 0.0f,
                    std::round(vertex->z * 1e4f) / 1e4f + 0.0f });
        }
        EXPECT_EQ(names, c.objects);
        EXPECT_EQ(points, c.points);
        scene_file_fixtures::emptyScene(objects());
    }
}

// Vertex (i, j) joins (i + 1, j), (i + 1, j + 1) and (i, j + 1); a closed
// direction also joins its last row or column to its first.
TEST_F(DxfFormat, PolygonMeshesAreReadAsTheirQuads)
{
    // The mesh has 3 rows of 4. Open, it has 2 * 3 = 6 quads and a border of 2 * (2 + 3) = 10
    // edges. Closing M gives 3 * 3 = 9 quads and two rings of 3 border edges, closing N gives 2 *
    // 4 = 8 quads and two rings of 4. Closed both ways it has 3 * 4 = 12 quads and no border.
    const struct {
        const char* name;
        int closedFlags;
        int faces;
        int borderEdges;
    } cases[] = {
        { "open", 0, 6, 10 },
        { "closed in M", 1, 9, 6 },
        { "closed in N", 32, 8, 8 },
        { "closed both ways", 33, 12, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String problem;
        ASSERT_TRUE(
            importedText(peerText(joined({ kPeerPreamble, polygonMesh("Grid", 3, 4, c.closedFlags), kPeerEnd }), "\n"),
                "grid.dxf", &problem));
        EXPECT_STREQ(problem.c_str(), "");
        ASSERT_EQ(shapes().size(), 1u);
        const Shape& grid = *shapes()[0];
        // The same for every case: closing a direction reuses the first row or column and adds no
        // vertices.
        EXPECT_EQ(grid.vertices.count, 12);
        EXPECT_EQ(grid.faces.count, c.faces);
        int border = 0;
        for (const Edge* edge : grid.edges)
            border += edge->faces.count == 1;
        EXPECT_EQ(border, c.borderEdges);
        EXPECT_TRUE(read_mesh_checks::soundlyRead(grid));
        scene_file_fixtures::emptyScene(objects());
    }
}

// The open's message names what was not read, kind by kind with counts; a
// file holding nothing else is refused with that message.
TEST_F(DxfFormat, WhatIsLeftOutIsSaidAndAFileOfNothingElseIsRefused)
{
    const Pairs face = threeDFace("Layer 1", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } });
    const Pairs circle { { 0, "CIRCLE" }, { 8, "Layer 1" }, { 10, "0.0" }, { 20, "0.0" }, { 30, "0.0" },
        { 40, "1.0" } };
    // Flag 8 marks a 3D polyline, which is a line without faces. It shares its entity name with
    // the meshes, so the reader has to tell it apart by the flag and names it differently in the
    // message.
    const Pairs polyline3d { { 0, "POLYLINE" }, { 8, "Layer 1" }, { 66, "1" }, { 70, "8" }, { 0, "VERTEX" },
        { 10, "0.0" }, { 20, "0.0" }, { 30, "0.0" }, { 70, "32" }, { 0, "VERTEX" }, { 10, "1.0" }, { 20, "0.0" },
        { 30, "0.0" }, { 70, "32" }, { 0, "SEQEND" } };
    // Each block places the one before; the last is placed past the depth the reader follows.
    Pairs chain = blockDefinition("B0", { 0, 0, 0 }, face);
    // B20 places B19, and so on down to B0, which holds the only face of the chain. That face must
    // not appear, so the one face expected in this case is the one outside the blocks.
    for (int b = 1; b <= 20; ++b)
        chain = joined({ chain,
            blockDefinition(
                "B" + std::to_string(b), { 0, 0, 0 }, insertOf("B" + std::to_string(b - 1), "0", { 0, 0, 0 })) });
    // A block of 100000 comment pairs and no geometry. The array asks for 100000 * 10000, a
    // billion copies, so a limit on faces or vertices would not stop it, and the test would not
    // end in reasonable time unless the copying itself is limited.
    Pairs comments;
    for (int i = 0; i < 100000; ++i)
        comments.emplace_back(999, "padding");
    const struct {
        const char* name;
        Pairs pairs;
        bool read;
        // Compared word for word, with singular and plural, the order of the kinds and the counts.
        // The prefix about nothing being read appears exactly in the cases where the read is
        // refused.
        const char* problem;
        int faces;
    } cases[] = {
        { "a circle alone", fileWithBlocks({}, circle), false, "Nothing in the file could be read. Left out: 1 CIRCLE entity.",
            0 },
        { "two circles, a 3D polyline and a MESH",
            fileWithBlocks({}, joined({ circle, subdivisionQuad("Layer 1"), circle, polyline3d, face })), true,
            "Left out: 2 CIRCLE entities, 1 POLYLINE line (no mesh).", 2 },
        { "a MESH whose face names a point it lacks",
            fileWithBlocks({}, joined({ subdivisionQuad("Layer 1", 7), face })), true,
            "Left out: 1 MESH without a face, 1 MESH face naming a point twice or none of its mesh's.", 1 },
        { "an INSERT of a block not defined",
            fileWithBlocks({}, joined({ insertOf("None", "Layer 1", { 0, 0, 0 }), face })), true,
            "Left out: 1 INSERT of a block not defined.", 1 },
        { "a polygon mesh a vertex short", fileWithBlocks({}, polygonMesh("Grid", 3, 4, 0, 11)), false,
            "Nothing in the file could be read. Left out: 1 polygon mesh whose vertices do not match its size.",
            0 },
        { "a block placing itself",
            fileWithBlocks(blockDefinition("Loop", { 0, 0, 0 }, joined({ face, insertOf("Loop", "0", { 1, 0, 0 }) })),
                insertOf("Loop", "Layer 1", { 0, 0, 0 })),
            true, "Left out: 1 INSERT within its own block.", 1 },
        { "blocks nested past the depth followed",
            fileWithBlocks(chain, joined({ insertOf("B20", "Layer 1", { 0, 0, 0 }), face })), true,
            "Left out: 1 INSERT nested too deep.", 1 },
        { "an array of a billion copies of a long block",
            fileWithBlocks(blockDefinition("Long", { 0, 0, 0 }, comments),
                joined({ insertOf("Long", "Layer 1", { 0, 0, 0 }, { { 70, "100000" }, { 71, "10000" } }), face })),
            true, "Left out: 1 INSERT copy past the reader's limit.", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String problem;
        EXPECT_EQ(importedText(peerText(c.pairs, "\n"), "left out.dxf", &problem), c.read);
        EXPECT_STREQ(problem.c_str(), c.problem);
        // Shows that the sound entity beside the one left out is still read. For the block that
        // places itself, the face is drawn once and only the inner INSERT is dropped.
        int faces = 0;
        for (const Shape* shape : shapes())
            faces += shape->faces.count;
        EXPECT_EQ(faces, c.faces);
        scene_file_fixtures::emptyScene(objects());
    }
}

TEST_F(DxfFormat, AFileCutBeforeItsFirstFaceIsRefusedAndTheOpenSceneKept)
{
    scene.addCube()->name = "Cube";
    const std::string whole = exported("whole.dxf");
    // The flag 128 first appears in the first face record, so the cut leaves the points of the
    // mesh but no complete face.
    const std::string cut = whole.substr(0, whole.find("\n70\n128\n"));
    const std::string path = scene.documents.file("cut.dxf");
    writeWholeFile(path, cut);
    String problem;
    // Opening replaces the scene, unlike an import, so a refused file must be recognised before
    // the cube is given up. The checks below find the cube still there.
    EXPECT_FALSE(openFile(path.c_str(), managers(), &problem));
    EXPECT_EQ(problem, String("Nothing in the file could be read. ").concat(dxfProblemText(DxfProblem::Truncated)));
    ASSERT_EQ(shapes().size(), 1u);
    EXPECT_EQ(shapes()[0]->name, "Cube");
}

// Every writer ends the file with EOF outside any section; a file without
// it was cut short and reads as damaged, its last name not taken for an
// entity kind when it may be the cut end of one.
TEST_F(DxfFormat, AFileWithoutItsEndReadsAsDamaged)
{
    // Each 3DFACE carries its own points, so every one that lies before a cut can still be read. A
    // polyface mesh writes its faces after all its points and would give less to count.
    scene.addCube()->name = "Cube";
    faceMode(1);
    const std::string whole = exported("whole.dxf");
    const std::string endSection = "0\nENDSEC\n";
    const std::string end = endSection + "0\nEOF";
    // Pins down that the file ends in EOF without a line end. The case that drops one byte relies
    // on this, as it must leave EO and not a complete EOF.
    ASSERT_EQ(whole.substr(whole.size() - end.size()), end);
    std::string sectionOpen = whole;
    // Removes the ENDSEC before the EOF, so the end marker stands inside the ENTITIES section and
    // must not count as a proper end.
    sectionOpen.erase(whole.size() - end.size(), endSection.size());
    const std::string truncated = dxfProblemText(DxfProblem::Truncated);
    const struct {
        const char* name;
        std::string text;
        std::string problem;
        // Bounds rather than a number, because where the half falls depends on how long the
        // written numbers are. Some of the six faces must survive the cut at half, but not all.
        int fewestFaces;
        int mostFaces;
    } cases[] = {
        { "whole", whole, "", 6, 6 },
        { "cut at half", whole.substr(0, whole.size() / 2), truncated, 1, 5 },
        { "cut one byte short", whole.substr(0, whole.size() - 1), truncated, 6, 6 },
        { "a section left open", sectionOpen, truncated, 6, 6 },
        { "ended inside a block definition", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nEOF", truncated, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the import rather than after it, since the exported cube is still in the
        // scene when the first case starts.
        scene_file_fixtures::emptyScene(objects());
        String problem;
        // The result is not checked here: a file that gives no face is refused, while the others
        // are read with the same problem reported. The message and the face count below tell these
        // apart.
        importedText(c.text, "cut.dxf", &problem);
        // The prefix is expected only when there is a problem and no face could be read; a damaged
        // file that gave faces reports the damage alone.
        EXPECT_EQ(problem.c_str(),
            c.problem.empty() || c.mostFaces > 0 ? c.problem : "Nothing in the file could be read. " + c.problem);
        int faces = 0;
        for (const Shape* shape : shapes())
            faces += shape->faces.count;
        EXPECT_GE(faces, c.fewestFaces);
        EXPECT_LE(faces, c.mostFaces);
    }
}

// A MESH is a subdivision cage: its faces over its points, and its edges
// whose crease value is not 0 creased.
TEST_F(DxfFormat, SubdivisionMeshesAreReadWithTheirCreases)
{
    const std::vector<Point> corners { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, 1 },
        { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 } };
    // Point numbers start at 0 here, while a polyface mesh counts from 1. The faces are wound
    // alike, so the two faces at an edge name its ends in opposite order.
    const std::vector<std::vector<int>> sides { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 1, 2, 6, 5 },
        { 2, 3, 7, 6 }, { 3, 0, 4, 7 } };
    // Every side of the top face creased, the rest smooth.
    std::vector<std::pair<std::array<int, 2>, float>> edges;
    for (const std::vector<int>& side : sides)
        for (size_t k = 0; k < 4; ++k) {
            const int a = side[k];
            const int b = side[(k + 1) % 4];
            // Each edge is met twice, once in each direction, and this keeps the one that goes
            // from the lower number to the higher. The 24 sides of six quads thus give 12 edges.
            // Points 4 to 7 have z = 1, so an edge with both ends among them borders the top face
            // and gets crease 1.
            if (a < b)
                edges.push_back({ { a, b }, a >= 4 && b >= 4 ? 1.0f : 0.0f });
        }
    ASSERT_EQ(edges.size(), 12u);
    String problem;
    ASSERT_TRUE(importedText(
        peerText(fileWithBlocks({}, subdivisionMesh("Cage", corners, sides, edges)), "\n"), "cage.dxf", &problem));
    EXPECT_STREQ(problem.c_str(), "");
    ASSERT_EQ(shapes().size(), 1u);
    const Shape& cage = *shapes()[0];
    EXPECT_EQ(cage.name, "Cage");
    EXPECT_EQ(cage.vertices.count, 8);
    EXPECT_EQ(cage.faces.count, 6);
    int creased = 0;
    for (const Edge* edge : cage.edges) {
        // The cage is closed, so each edge has two faces. An edge made twice, or one added for its
        // crease beside the edge of the faces, would fail here.
        EXPECT_EQ(edge->faces.count, 2);
        if (edge->hasFlag(kCrease)) {
            ++creased;
            EXPECT_EQ(edge->vertex1->y, 1); // the file's top is the program's y up
            EXPECT_EQ(edge->vertex2->y, 1);
        }
    }
    // Together with the height check above, this leaves exactly the four sides of the top face.
    // The eight edges listed with crease 0 must not be flagged merely for being in the list.
    EXPECT_EQ(creased, 4);
    EXPECT_TRUE(read_mesh_checks::soundlyRead(cage));
}
