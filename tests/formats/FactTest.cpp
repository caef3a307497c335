/*
 * Checks the bytes of exported FACT files and the meshes read from written, hand-built and damaged
 * ones. For the bytes, chunksOf lists a file's chunks, only picks one, and numbers are read
 * big-endian at offsets from its payload; for hand-built files, bigEndianBytes, chunk and
 * positionsChunk go the other way. Point numbers start at 1, corners are stored last to first and
 * z is negated, so a round trip comes out unchanged only if writer and reader both turn them
 * round. Where the source stays in the scene during an import, the shape read comes after it.
 */
#include "formats/FactFormat.h"

#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"
#include "support/ExchangeFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/GridShapes.h"
#include "support/MeshFixtures.h"
#include "support/ReadMeshChecks.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace exchange_fixtures;

namespace {

// Where each chunk's payload starts and how long it is, FORMs entered.
struct ChunkSpan {
    size_t payload;
    uint32_t length;
};

// Chunks with the same tag stay in file order in the multimap, which lets a test tell the first
// ELEM from the second. The walk takes the stored lengths as they are and ends when fewer than 8
// bytes, a tag and a length, are left.
std::multimap<std::string, ChunkSpan> chunksOf(const std::string& bytes)
{
    std::multimap<std::string, ChunkSpan> chunks;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const std::string tag = bytes.substr(at, 4);
        const uint32_t length = bigEndianAt(bytes, at + 4);
        chunks.emplace(tag, ChunkSpan { at + 8, length });
        // A FORM is entered by stepping over its tag, length and 4-byte type, so the chunks inside
        // it are listed too. Another chunk is passed whole: one at offset 100 with 96 payload
        // bytes leads to 204, with no padding after it.
        at += tag == "FORM" ? 12 : 8 + length;
    }
    return chunks;
}

// Fills the string from its last byte to its first with the low 8 bits of what is left of the
// value, so 300 in two bytes becomes 0x01 0x2C. High bytes that do not fit in the size are
// dropped.
std::string bigEndianBytes(uint32_t value, int size = 4)
{
    std::string bytes(size_t(size), '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[size_t(i)] = char(value);
    return bytes;
}

// The length counts the payload without the 8 header bytes. The payload of a FORM has to begin
// with its 4-letter type, which the length then includes.
std::string chunk(const std::string& tag, const std::string& payload)
{
    return tag + bigEndianBytes(uint32_t(payload.size())) + payload;
}

// Each point takes 12 bytes, x, y and z. The z values go in as given, so a shape read from this
// chunk has them negated.
std::string positionsChunk(const std::vector<std::array<float, 3>>& points)
{
    std::string payload;
    for (const auto& point : points)
        for (const float value : point) {
            // The float's bits are copied into an integer so that shifts, not the machine's own
            // byte order, decide how they are stored.
            uint32_t bits;
            memcpy(&bits, &value, 4);
            payload += bigEndianBytes(bits);
        }
    return chunk("CORD", payload);
}

// A wrong count is a non-fatal failure, so the function goes on; for a missing tag it returns an
// empty span at 0 instead of reading through end().
ChunkSpan only(const std::multimap<std::string, ChunkSpan>& chunks, const std::string& tag)
{
    EXPECT_EQ(chunks.count(tag), 1u) << tag;
    const auto found = chunks.find(tag);
    return found == chunks.end() ? ChunkSpan { 0, 0 } : found->second;
}

class Fact : public ExchangeScene {
protected:
    Fact()
        : ExchangeScene(SettingsGroup::FactOptions)
    {
    }

    // A cube with one texture island per face, side by side: 24 distinct texture points.
    Shape* addTexturedCube()
    {
        Shape* cube = scene.addCube();
        const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        for (int f = 0; f < cube->faces.count; ++f)
            for (int k = 0; k < 4; ++k) {
                // Islands are 1 wide and start 2 apart, face 0 at u 0 to 1 and face 1 at u 2 to 3,
                // so no two faces share a texture point and each of the 8 vertices needs three
                // entries.
                cube->faces[f]->corners[k].u = uv[k][0] + 2 * float(f);
                cube->faces[f]->corners[k].v = uv[k][1];
            }
        return cube;
    }
};

} // namespace

// An entry is a position with its texture point, so CORD and TVRT have the same 24 entries of 12
// bytes. A quad's record is a 6-byte head and four indices, one byte each while 24 entries are
// numbered. FINF and GINF both begin with the entry count and the polygon count.
TEST_F(Fact, ACubeWithTwentyFourTexturePointsWritesTwentyFourEntriesAndSixReversedQuads)
{
    Shape* cube = addTexturedCube();
    const bool smooth = cube->isSmoothShaded();
    const std::string bytes = exported("cube.fac");
    const auto chunks = chunksOf(bytes);
    EXPECT_EQ(bytes.substr(8, 4), "3DFL");
    EXPECT_EQ(bigEndianAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(only(chunks, "CORD").length, 24u * 12);
    EXPECT_EQ(only(chunks, "TVRT").length, 24u * 12);
    EXPECT_EQ(chunks.count("NVRT"), smooth ? 1u : 0u);
    EXPECT_EQ(only(chunks, "TMAP").length, 840u);
    const ChunkSpan info = only(chunks, "FINF");
    EXPECT_EQ(bigEndianAt(bytes, info.payload), 24u);
    EXPECT_EQ(bigEndianAt(bytes, info.payload + 4), 6u);
    EXPECT_EQ(bigEndianAt(bytes, info.payload + 8), 1u);
    const ChunkSpan group = only(chunks, "GINF");
    EXPECT_EQ(group.length, 858u);
    EXPECT_EQ(bigEndianAt(bytes, group.payload), 24u);
    EXPECT_EQ(bigEndianAt(bytes, group.payload + 4), 6u);
    const ChunkSpan elements = only(chunks, "ELEM");
    ASSERT_EQ(elements.length, 6u * (6 + 4));

    // The first record names the first face's corners from the last to the first.
    const Face* first = cube->faces[0];
    const size_t record = elements.payload + 6;
    for (int k = 0; k < 4; ++k) {
        // Corner 0 is the last index of the record, at record + 3, and 1 is taken off because
        // numbers start at 1. The cast keeps a byte of 128 or more from turning negative where
        // char is signed.
        const uint32_t entry = uint32_t(static_cast<unsigned char>(bytes[record + size_t(3 - k)])) - 1;
        const size_t at = only(chunks, "CORD").payload + 12 * entry;
        const Vertex* vertex = first->corners[k].vertex;
        EXPECT_FLOAT_EQ(floatFromBits(bigEndianAt(bytes, at)), vertex->x);
        // The third float of the entry, 8 bytes in, is z, stored with its sign changed.
        EXPECT_FLOAT_EQ(floatFromBits(bigEndianAt(bytes, at + 8)), -vertex->z);
    }
}

TEST_F(Fact, IndicesTakeTheBytesTheEntryCountNeeds)
{
    struct Case {
        int gridSide;
        uint32_t width;
    };
    // The sides lie on both sides of the limits 255 and 65535: 14 gives 15 * 15 = 225 entries and
    // one byte, 16 gives 289 and two, 264 gives 70225 and three. The scene is emptied for each
    // case because a second group would add another CORD.
    for (const Case& test : { Case { 14, 1 }, Case { 16, 2 }, Case { 264, 3 } }) {
        scene_file_fixtures::emptyScene(objects());
        // Without texture points: one entry per vertex.
        for (Face* face : addGridShape(objects(), test.gridSide, 2, 0)->faces)
            for (FaceCorner& corner : face->corners)
                corner.u = corner.v = corner.w = 0;
        const std::string bytes = exported("grid.fact");
        const auto chunks = chunksOf(bytes);
        const uint32_t entries = uint32_t((test.gridSide + 1) * (test.gridSide + 1));
        EXPECT_EQ(only(chunks, "CORD").length, entries * 12);
        const uint32_t records = uint32_t(test.gridSide * test.gridSide);
        EXPECT_EQ(only(chunks, "ELEM").length, records * (6 + 4 * test.width)) << entries;
    }
}

TEST_F(Fact, ExportThenImportBringsBackPositionsPolygonsAndTexturePoints)
{
    const Shape* cube = addTexturedCube();
    const std::string bytes = exported("round.fac");
    imported(bytes, "round read.fac");
    ASSERT_EQ(objects().shapes3D().count, 2);
    const Shape* read = objects().shapes3D()[1];
    // The reader makes one vertex per entry, so the cube's 8 vertices come back as 24, split where
    // the texture points differ. Corners are therefore compared by position and not by vertex
    // number.
    EXPECT_EQ(read->vertices.count, 24);
    ASSERT_EQ(read->faces.count, 6);
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            const FaceCorner& was = cube->faces[f]->corners[k];
            const FaceCorner& is = read->faces[f]->corners[k];
            EXPECT_FLOAT_EQ(is.vertex->x, was.vertex->x);
            EXPECT_FLOAT_EQ(is.vertex->y, was.vertex->y);
            EXPECT_FLOAT_EQ(is.vertex->z, was.vertex->z);
            EXPECT_EQ(is.u, was.u);
            EXPECT_EQ(is.v, was.v);
        }
}

// A group's polygons may come in several ELEM chunks, every one of them
// numbering the group's points as the file lists them; past 255 points
// they take two bytes. Four rings of 75 points give four polygons of 75
// corners (variable records) that use all 300 points.
TEST_F(Fact, AGroupWhosePolygonsComeInSeveralChunksOpensWhole)
{
    using Polygon = std::vector<uint32_t>; // point numbers from 1, in corner order
    // Builds one polygon record, with the corner numbers stored from last to first as the writer
    // does.
    auto record = [](const Polygon& corners, int width) {
        std::string indices;
        for (auto corner = corners.rbegin(); corner != corners.rend(); ++corner)
            indices += bigEndianBytes(*corner, width);
        // The short form has no corner count and fits four one-byte indices. The string lengths
        // are given outright because the bytes contain zeros, at which a plain literal would end.
        if (corners.size() == 4 && width == 1)
            return std::string("\0\0\xff\xff\xff\xff", 6) + indices;
        // The variable form has 1 in its second byte and then a length that counts what follows
        // it: two 4-byte words and the indices. For 75 corners of two bytes that is 8 + 150 = 158,
        // and the whole record takes 164 bytes.
        return std::string("\0\1", 2) + bigEndianBytes(uint32_t(8 + indices.size())) + bigEndianBytes(0xFFFFFFFF)
            + bigEndianBytes(0) + indices;
    };
    std::vector<std::array<float, 3>> box;
    // The bits of the corner number are x, y and z: corner 5, binary 101, is (1, 0, 1) and has
    // point number 6.
    for (int corner = 0; corner < 8; ++corner)
        box.push_back({ float(corner & 1), float(corner >> 1 & 1), float(corner >> 2) });
    // The bottom uses points 1 to 4 and the top 5 to 8. With the top first in the file, order of
    // use differs from order of listing, so a reader that numbered points by use would put corners
    // in the wrong places.
    const Polygon bottom { 1, 2, 4, 3 }, top { 5, 6, 8, 7 }, side { 1, 2, 6, 5 };
    std::vector<std::array<float, 3>> rings;
    std::vector<Polygon> ringPolygons(4);
    for (int ring = 0; ring < 4; ++ring)
        for (int k = 0; k < 75; ++k) {
            const float angle = 6.2831853f * float(k) / 75;
            rings.push_back({ std::cos(angle), std::sin(angle), float(ring) });
            // The point has just been added, so the size is its number counted from 1: ring 0 has
            // 1 to 75 and ring 1 begins at 76.
            ringPolygons[size_t(ring)].push_back(uint32_t(rings.size()));
        }
    struct Case {
        const char* name;
        // Refers to box or rings, which must be filled before the cases are made and outlive them.
        const std::vector<std::array<float, 3>>& points;
        std::vector<std::vector<Polygon>> chunks;
    };
    const Case cases[] = {
        { "8 points, the top quad first", box, { { top }, { bottom } } },
        { "8 points in three chunks", box, { { top }, { side }, { bottom } } },
        { "300 points, the last rings first", rings,
            { { ringPolygons[2], ringPolygons[3] }, { ringPolygons[0], ringPolygons[1] } } },
        { "300 points in three chunks", rings,
            { { ringPolygons[3] }, { ringPolygons[1] }, { ringPolygons[0], ringPolygons[2] } } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        scene_file_fixtures::emptyScene(objects());
        const int width = test.points.size() > 255 ? 2 : 1;
        std::string group = positionsChunk(test.points);
        // Collects the polygons in file order across the chunks, the order in which the faces are
        // expected to come back.
        std::vector<Polygon> written;
        for (const std::vector<Polygon>& polygons : test.chunks) {
            std::string records;
            for (const Polygon& polygon : polygons) {
                records += record(polygon, width);
                written.push_back(polygon);
            }
            group += chunk("ELEM", records);
        }
        // The group has positions and polygons but no FINF or GINF, so the reader has to manage
        // without the stored counts.
        const std::string file = chunk("FORM", "3DFL" + chunk("FORM", "GRUP" + group));
        EXPECT_EQ(imported(file, "split.fac"), "");
        // Fatal failures end this case only.
        [&] {
            ASSERT_EQ(objects().shapes3D().count, 1);
            const Shape& read = *objects().shapes3D()[0];
            EXPECT_EQ(read.vertices.count, int(test.points.size()));
            ASSERT_EQ(read.faces.count, int(written.size()));
            for (int f = 0; f < read.faces.count; ++f) {
                const Array<FaceCorner>& corners = read.faces[f]->corners;
                ASSERT_EQ(corners.count, int(written[size_t(f)].size())) << "face " << f;
                // Wrong corners are counted and reported once per face, so a shifted ring gives
                // one failure and not 75.
                int misplaced = 0;
                for (int k = 0; k < corners.count; ++k) {
                    const std::array<float, 3>& point = test.points[written[size_t(f)][size_t(k)] - 1];
                    const Vertex& vertex = *corners[k].vertex;
                    // The file was built with z as given, so the reader's change of sign shows
                    // here.
                    misplaced += vertex.x != point[0] || vertex.y != point[1] || vertex.z != -point[2];
                }
                EXPECT_EQ(misplaced, 0) << "corners of face " << f << " away from the points they name";
            }
            EXPECT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D()));
        }();
    }
}

// An object of points alone (a modeler's markers) is written as a group
// of positions without polygons, which reads back as those points.
TEST_F(Fact, AnObjectOfPointsAloneComesBackAsItsPoints)
{
    Shape* markers = ObjectPool<Shape>::create();
    for (int i = 0; i < 3; ++i)
        mesh_fixtures::addVertex(*markers, 1, float(i), 2);
    objects().addShape(markers);
    const std::string bytes = exported("markers.fac");
    // Three points of 12 bytes make 36, and the chunk is there although no polygon uses them.
    EXPECT_EQ(only(chunksOf(bytes), "CORD").length, 3u * 12);
    scene_file_fixtures::emptyScene(objects());
    EXPECT_EQ(imported(bytes, "markers read.fac"), "");
    ASSERT_EQ(objects().shapes3D().count, 1);
    const Shape& read = *objects().shapes3D()[0];
    ASSERT_EQ(read.vertices.count, 3);
    EXPECT_TRUE(read.faces.isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(read.vertices[i]->x, 1);
        EXPECT_FLOAT_EQ(read.vertices[i]->y, float(i));
        EXPECT_FLOAT_EQ(read.vertices[i]->z, 2);
    }
}

TEST_F(Fact, AnInstanceWritesTrianglesWhereItsSourceWritesQuads)
{
    Shape* cube = scene.addCube();
    objects().addShape(ObjectPool<ShapeInstance>::create(cube, false));
    const auto chunks = chunksOf(exported("instance.fac"));
    ASSERT_EQ(chunks.count("ELEM"), 2u);
    // The source cube was added first, so its ELEM comes first. Both kinds of record are 10 bytes
    // long, since a triangle also has four index places: 6 quads give 60 bytes and 12 triangles
    // 120. The range is used because find may return any of the equal tags.
    auto element = chunks.equal_range("ELEM").first;
    EXPECT_EQ(element->second.length, 6u * (6 + 4));
    EXPECT_EQ((++element)->second.length, 12u * (6 + 4));
}

TEST_F(Fact, HostileFilesEndTheReadingAtTheirFirstDamage)
{
    scene.addCube();
    scene.addCube();
    const std::string twoGroups = exported("two groups.fac");
    scene_file_fixtures::emptyScene(objects());
    scene.addCube();
    const std::string sound = exported("sound.fac");
    const auto chunks = chunksOf(sound);
    const ChunkSpan positions = only(chunks, "CORD");
    const ChunkSpan texturePoints = only(chunks, "TVRT");
    const ChunkSpan elements = only(chunks, "ELEM");
    // Each call patches a fresh copy of the sound file and replaces as many bytes as it takes out,
    // so the offsets found above stay valid and no case affects another.
    auto withNumber = [&](size_t at, uint32_t value, int size) {
        std::string bytes = sound;
        bytes.replace(at, size_t(size), bigEndianBytes(value, size));
        return bytes;
    };
    // One flipped byte: the second group's header no longer says GRUP.
    std::string damagedHeader = twoGroups;
    // Searching from the end finds the second group. Both cubes, 12 faces in all, must still be
    // read.
    damagedHeader[twoGroups.rfind("GRUP") + 3] = '@';
    // Corners 4, 3, 2, 1 (stored last to first) over two runs of positions.
    const std::string twoPositionRuns = positionsChunk({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } })
        + positionsChunk({ { 0, 1, 0 } }) + chunk("ELEM", std::string("\0\0\0\0\0\0\4\3\2\1", 10));
    // The shapes and faces are what must be in the scene afterwards. A bad index or a number that
    // is not finite leaves nothing, while a truncated file keeps what came before the damage.
    struct Case {
        const char* name;
        std::string bytes;
        FactProblem problem;
        int shapes;
        int faces;
        // The reader took the file but found nothing in it.
        bool nothingRead = false;
    };
    // Offsets count from a payload: elements + 6 is the first index, positions - 4 the chunk's
    // length field, positions + 4 the first y and positions + 20 the second z. Setting the second
    // byte of a record to 1 makes it variable, so the 0xFFFFFFFF after it becomes its length. The
    // cut at 15 leaves one whole 10-byte record and half of the next. In the two runs, index 4
    // names the point of the second run, so numbering goes on across them.
    const Case cases[] = {
        { "an index past the vertices", withNumber(elements.payload + 6, 9, 1), FactProblem::BadIndex, 0, 0 },
        // One-based: the last vertex is number 8, so this names it.
        { "the last vertex", withNumber(elements.payload + 6, 8, 1), FactProblem::None, 1, 6 },
        // The bytes after the positions read as positions, one of them not a number.
        { "positions longer than the file", withNumber(positions.payload - 4, 0x7FFFFFF0, 4), FactProblem::NotFinite, 0, 0 },
        { "a record longer than its chunk", withNumber(elements.payload + 1, 1, 1) , FactProblem::Truncated, 1, 0 },
        { "cut inside the polygons", sound.substr(0, elements.payload + 15), FactProblem::Truncated, 1, 1 },
        { "polygons before any vertices", std::string("ELEM\0\0\0\x0a\0\0\xff\xff\xff\xff\1\2\3\0", 18),
            FactProblem::NoGroup, 0, 0, true },
        { "two runs of positions in one group", twoPositionRuns, FactProblem::None, 1, 1 },
        { "a group header damaged", damagedHeader, FactProblem::None, 2, 12 },
        { "a position not a number", withNumber(positions.payload + 4, 0x7FC00000, 4), FactProblem::NotFinite, 0, 0 },
        { "an infinite position", withNumber(positions.payload + 20, 0xFF800000, 4), FactProblem::NotFinite, 0, 0 },
        { "an infinite texture point", withNumber(texturePoints.payload, 0x7F800000, 4), FactProblem::NotFinite, 0, 0 },
    };
    for (const Case& test : cases) {
        scene_file_fixtures::emptyScene(objects());
        // Truncated is not listed, because such a file gives a message but still counts as read.
        // Polygons before any vertices need the flag, as their problem is not listed either.
        const bool refused = test.nothingRead || test.problem == FactProblem::BadIndex
            || test.problem == FactProblem::NotFinite;
        const std::string problem = factProblemText(test.problem);
        EXPECT_EQ(imported(test.bytes, "hostile.fac", !refused),
            test.nothingRead ? "Nothing in the file could be read. " + problem : problem)
            << test.name;
        EXPECT_EQ(objects().shapes3D().count, test.shapes) << test.name;
        // Summed over all shapes, since the damaged group header leaves two cubes of 6 faces each.
        int faces = 0;
        for (const Shape* shape : objects().shapes3D())
            faces += shape->faces.count;
        EXPECT_EQ(faces, test.faces) << test.name;
        EXPECT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D())) << test.name;
        EXPECT_TRUE(read_mesh_checks::everyPointUsed(objects().shapes3D())) << test.name;
    }
}

TEST_F(Fact, ALevelAfterALocalEditWritesItsLiveFacesOnly)
{
    option("Export Subdivision Mesh") = true;
    const Shape* cube = addCubeWithDeadLevelSlots();
    const LevelView view = cube->levelView(2);
    // Without dead slots the live and total counts would be equal, and the checks below could not
    // show that dead faces are left out.
    ASSERT_LT(view.liveFaceCount(), view.faceCount());
    const std::string bytes = exported("level.fac");
    const ChunkSpan info = only(chunksOf(bytes), "FINF");
    EXPECT_EQ(bigEndianAt(bytes, info.payload), uint32_t(view.liveVertexCount()));
    // Level quads go out as two triangles each.
    EXPECT_EQ(bigEndianAt(bytes, info.payload + 4), uint32_t(2 * view.liveFaceCount()));
}

// The level is streamed from its arrays: each live quad comes back as two
// triangles over its own corners, a seam vertex once per texture point.
TEST_F(Fact, AShownLevelComesBackAsItsQuadsHalvedWithTheirTexturePoints)
{
    option("Export Subdivision Mesh") = true;
    Shape* cube = addTexturedCube();
    cube->setLevel(1);
    const LevelView view = cube->levelView(1);
    imported(exported("level.fac"), "level read.fac");
    ASSERT_EQ(objects().shapes3D().count, 2);
    const Shape* read = objects().shapes3D()[1];
    using Corner = std::array<float, 5>;
    // Holds for live quads only, so a level with 24 of them must come back as 48 triangles.
    ASSERT_EQ(read->faces.count, 2 * view.liveFaceCount());
    // Moves on by two for live quads alone, while f also counts dead slots; this keeps each quad
    // level with its own two triangles.
    int triangle = 0;
    for (int f = 0; f < view.faceCount(); ++f) {
        if (view.isDeadFace(f))
            continue;
        std::set<Corner> quad;
        for (int k = 0; k < 4; ++k) {
            const Point3D at = view.position(view.faceVertex(f, k));
            const Point3D uv = view.cornerUv(f, k);
            quad.insert({ at.x, at.y, at.z, uv.x, uv.y });
        }
        // The two triangles share two corners, so their six corners make a set of four. The sets
        // compare floats exactly, which works because changing the sign of z twice loses nothing.
        std::set<Corner> halves;
        for (const Face* half : { read->faces[triangle], read->faces[triangle + 1] })
            for (const FaceCorner& corner : half->corners)
                halves.insert({ corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
        EXPECT_EQ(halves, quad) << "level face " << f;
        triangle += 2;
    }
    std::set<Corner> entries;
    for (const Face* face : read->faces)
        for (const FaceCorner& corner : face->corners)
            entries.insert({ corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
    // As many vertices as distinct corners means that none is written twice. The next check makes
    // sure that seams did split some, as otherwise there would be no more than the live vertices.
    EXPECT_EQ(read->vertices.count, int(entries.size()));
    EXPECT_GT(read->vertices.count, view.liveVertexCount());
}

// The streamed level against a plain model of the file: entries in the
// order the live quads first use each (vertex, texture point), -0 sharing
// +0's entry, each quad two records from its first corner.
TEST_F(Fact, AShownLevelWritesItsEntriesInFirstUseOrder)
{
    struct Case {
        const char* name;
        bool islands; // one texture island per cube face: three points on each cube corner
    };
    for (const Case& test : { Case { "islands", true }, Case { "zeros of both signs", false } }) {
        scene_file_fixtures::emptyScene(objects());
        option("Export Subdivision Mesh") = true;
        Shape* cube = addTexturedCube();
        // Even faces get +0 and odd faces -0, so where two such faces meet, a vertex has texture
        // points that are equal as numbers but differ in their bits.
        if (!test.islands)
            for (int f = 0; f < cube->faces.count; ++f)
                for (FaceCorner& corner : cube->faces[f]->corners)
                    corner.u = corner.v = corner.w = f % 2 ? -0.0f : 0.0f;
        cube->setLevel(2);
        const LevelView view = cube->levelView(2);

        using Key = std::array<float, 4>; // vertex slot, u, v, w with -0 as +0
        std::map<Key, uint32_t> numbers;
        std::vector<std::pair<int, Point3D>> entries; // vertex slot and the first corner's point
        std::vector<std::array<uint32_t, 4>> quads;
        for (int f = 0; f < view.faceCount(); ++f) {
            if (view.isDeadFace(f))
                continue;
            std::array<uint32_t, 4> quad {};
            for (int k = 0; k < 4; ++k) {
                const int vertex = view.faceVertex(f, k);
                const Point3D uv = view.cornerUv(f, k);
                // Adding +0 turns -0 into +0 and changes no other number. A vertex slot is exact
                // as a float up to 16777216, far more than this level needs.
                const Key key { float(vertex), uv.x + 0.0f, uv.y + 0.0f, uv.z + 0.0f };
                // The number offered is the count so far plus 1, so the first entry is 1. If the
                // key is known, emplace keeps the old number and the offer is dropped.
                const auto found = numbers.emplace(key, uint32_t(entries.size()) + 1);
                // The entry keeps the texture point as its first corner has it, not the key,
                // because the file is expected to have that corner's sign of zero.
                if (found.second)
                    entries.emplace_back(vertex, uv);
                quad[size_t(k)] = found.first->second;
            }
            quads.push_back(quad);
        }

        const std::string bytes = exported("order.fac");
        const auto chunks = chunksOf(bytes);
        const ChunkSpan positions = only(chunks, "CORD");
        const ChunkSpan texture = only(chunks, "TVRT");
        ASSERT_EQ(positions.length, 12 * entries.size()) << test.name;
        ASSERT_EQ(texture.length, 12 * entries.size()) << test.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Point3D at = view.position(entries[i].first);
            const Point3D& uv = entries[i].second;
            const float expected[2][3] = { { at.x, at.y, -at.z }, { uv.x, uv.y, uv.z } };
            for (int c = 0; c < 3; ++c) {
                // Comparing bits and not floats tells -0 from +0, which are equal as floats. A
                // position with z = 0 must therefore be stored as 0x80000000.
                uint32_t bits[2];
                memcpy(&bits[0], &expected[0][c], 4);
                memcpy(&bits[1], &expected[1][c], 4);
                EXPECT_EQ(bigEndianAt(bytes, positions.payload + 12 * i + 4 * size_t(c)), bits[0]) << test.name;
                EXPECT_EQ(bigEndianAt(bytes, texture.payload + 12 * i + 4 * size_t(c)), bits[1]) << test.name;
            }
        }
        const ChunkSpan elements = only(chunks, "ELEM");
        // 255 entries still fit in one byte, as numbers run from 1 to 255; 256 need two. Records
        // are then 10 or 14 bytes.
        const int width = entries.size() <= 0xFF ? 1 : 2;
        const size_t recordBytes = 6 + 4 * size_t(width);
        ASSERT_EQ(elements.length, 2 * quads.size() * recordBytes) << test.name;
        for (size_t q = 0; q < quads.size(); ++q) {
            const std::array<uint32_t, 4>& c = quads[q];
            // The quad is cut into corners 0, 1, 2 and 0, 2, 3, each written last to first. The
            // unused fourth index is 0, which names no point as numbers start at 1.
            const uint32_t halves[2][4] = { { c[2], c[1], c[0], 0 }, { c[3], c[2], c[0], 0 } };
            for (int half = 0; half < 2; ++half) {
                // Quad 3 has records 6 and 7, so with one-byte indices its second half starts 70
                // bytes into the payload.
                const size_t record = elements.payload + (2 * q + size_t(half)) * recordBytes;
                EXPECT_EQ(bigEndianAt(bytes, record, 2), 0u);
                EXPECT_EQ(bigEndianAt(bytes, record + 2), 0xFFFFFFFFu);
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(bigEndianAt(bytes, record + 6 + size_t(i * width), width), halves[half][i])
                        << test.name << " quad " << q;
            }
        }
    }
}

// The hub of a fan of texture islands carries more points than a vertex
// chains; each is still written once and every corner finds its own.
TEST_F(Fact, AVertexWithManyTexturePointsWritesEachOnce)
{
    constexpr int kTriangles = 24;
    constexpr int kHubPoints = 12;
    Shape* fan = ObjectPool<Shape>::create();
    mesh_fixtures::buildFan(*fan, kTriangles);
    for (int f = 0; f < kTriangles; ++f) {
        Array<FaceCorner>& corners = fan->faces[f]->corners;
        for (FaceCorner& corner : corners)
            corner.u = corner.v = corner.w = 0;
        // Corner 0 is the hub. Its u runs from 0.5 to 11.5 and then starts again, so triangles 0
        // and 12 share a hub point while neighbours never do.
        corners[0].u = 0.5f + float(f % kHubPoints);
    }
    objects().addShape(fan);
    const std::string bytes = exported("fan.fac");
    // The hub takes 12 entries, one per texture point and not one per triangle, and the other 25
    // vertices one each: 37 entries, 444 bytes.
    EXPECT_EQ(only(chunksOf(bytes), "CORD").length, uint32_t(12 * (kHubPoints + kTriangles + 1)));
    imported(bytes, "fan read.fac");
    // The fan is still in the scene, so the shape read is the last one.
    const Shape* read = objects().shapes3D().last();
    ASSERT_EQ(read->faces.count, kTriangles);
    for (int f = 0; f < kTriangles; ++f)
        for (int k = 0; k < 3; ++k) {
            const FaceCorner& was = fan->faces[f]->corners[k];
            const FaceCorner& is = read->faces[f]->corners[k];
            EXPECT_EQ(is.u, was.u) << "face " << f << " corner " << k;
            EXPECT_FLOAT_EQ(is.vertex->x, was.vertex->x);
            EXPECT_FLOAT_EQ(is.vertex->y, was.vertex->y);
        }
}

TEST_F(Fact, AFailedWriteKeepsThePreviousFile)
{
    // Twenty cubes have 8 positions of 12 bytes each, 1920 bytes before anything else, so the
    // export cannot fit within the limit of 100.
    for (int i = 0; i < 20; ++i)
        scene.addCube();
    const std::string target = scene.documents.file("kept.fact");
    writeWholeFile(target, "previous content");
    {
        FileSizeLimit limit(100);
        // If no limit is in force the export would succeed, so the test stops here rather than
        // blame the writer.
        ASSERT_TRUE(limit.active);
        EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite);
    }
    EXPECT_EQ(readWholeFile(target), "previous content");
}
