#include "formats/ThreeDsFormat.h"

#include "core/AtomicFile.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "formats/SceneForExport.h"
#include "scene/Material.h"
#include "scenecore/FormatRecords.h"
#include "support/ExchangeFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/ReadMeshChecks.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <unistd.h>

using namespace exchange_fixtures;

namespace {

using FileOf3ds = std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)>;

FileOf3ds loaded(const std::string& path)
{
    return FileOf3ds(lib3ds_file_load(path.c_str()), lib3ds_file_free);
}

// A number as the little-endian bytes of a 3DS file.
std::string littleEndianBytes(uint32_t value, int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i));
    return bytes;
}

// A chunk as a 3DS file holds it: its id, its whole length, then its body.
std::string threeDsChunk(uint16_t id, const std::string& body)
{
    return littleEndianBytes(id, 2) + littleEndianBytes(uint32_t(6 + body.size()), 4) + body;
}

// The mesh data chunk of a unit box of 8 points and 12 triangles.
std::string boxMeshData()
{
    std::string points = littleEndianBytes(8, 2);
    for (int p = 0; p < 8; ++p)
        for (int axis = 0; axis < 3; ++axis) {
            const float coordinate = float(p >> axis & 1);
            points += std::string(reinterpret_cast<const char*>(&coordinate), 4);
        }
    const int sides[6][4]
        = { { 0, 4, 6, 2 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 2, 3, 1 }, { 4, 5, 7, 6 } };
    std::string faces = littleEndianBytes(12, 2);
    for (const auto& side : sides) {
        const int triangles[2][3] = { { side[0], side[1], side[2] }, { side[0], side[2], side[3] } };
        for (const auto& triangle : triangles) {
            for (const int corner : triangle)
                faces += littleEndianBytes(uint32_t(corner), 2);
            faces += littleEndianBytes(0x07, 2);
        }
    }
    const std::string mesh = threeDsChunk(0x4100, threeDsChunk(0x4110, points) + threeDsChunk(0x4120, faces));
    return threeDsChunk(0x3D3D, threeDsChunk(0x4000, std::string("Box", 4) + mesh));
}

// A keyframer chunk of object nodes, numbered in order, each naming the
// given node as its parent.
std::string keyframerOfNodes(const std::vector<int>& parents)
{
    std::string nodes;
    for (const int parent : parents) {
        const std::string header = std::string("Box", 4) + littleEndianBytes(0, 2) + littleEndianBytes(0, 2)
            + littleEndianBytes(uint32_t(parent), 2);
        nodes += threeDsChunk(0xB002, threeDsChunk(0xB010, header));
    }
    return threeDsChunk(0xB000, nodes);
}

class ThreeDs : public ExchangeScene {
protected:
    ThreeDs()
        : ExchangeScene(SettingsGroup::ThreeDsOptions)
    {
    }

    // A mesh as another program writes it: faces as point triples, each
    // face's side flags (every side visible unless given) and smoothing
    // groups, and a texture coordinate per point when given.
    struct PeerMesh {
        std::vector<std::array<float, 3>> points;
        std::vector<std::array<int, 3>> faces;
        std::vector<Lib3dsWord> flags;
        Lib3dsDword smoothing = 0;
        std::vector<std::array<float, 2>> texels;
    };

    std::string fileOf(const PeerMesh& peer) { return fileOfMeshes({ peer }); }

    std::string fileOfMeshes(const std::vector<PeerMesh>& peers)
    {
        Lib3dsFile* file = lib3ds_file_new();
        for (const PeerMesh& peer : peers) {
            Lib3dsMesh* mesh = lib3ds_mesh_new("Mesh");
            lib3ds_mesh_new_point_list(mesh, Lib3dsDword(peer.points.size()));
            for (size_t p = 0; p < peer.points.size(); ++p)
                memcpy(mesh->pointL[p].pos, peer.points[p].data(), sizeof(Lib3dsVector));
            if (!peer.texels.empty())
                lib3ds_mesh_new_texel_list(mesh, Lib3dsDword(peer.texels.size()));
            for (size_t t = 0; t < peer.texels.size(); ++t)
                memcpy(mesh->texelL[t], peer.texels[t].data(), sizeof(Lib3dsTexel));
            lib3ds_mesh_new_face_list(mesh, Lib3dsDword(peer.faces.size()));
            for (size_t f = 0; f < peer.faces.size(); ++f) {
                for (int k = 0; k < 3; ++k)
                    mesh->faceL[f].points[k] = Lib3dsWord(peer.faces[f][size_t(k)]);
                mesh->faceL[f].flags = f < peer.flags.size() ? peer.flags[f] : 0x07;
                mesh->faceL[f].smoothing = peer.smoothing;
            }
            lib3ds_file_insert_mesh(file, mesh);
        }
        const std::string path = scene.documents.file("made.3ds");
        EXPECT_TRUE(lib3ds_file_save(file, path.c_str()));
        lib3ds_file_free(file);
        return readWholeFile(path);
    }

    // A file of one mesh whose faces are given as point triples (flags 0x07).
    std::string fileOfMesh(const std::vector<std::array<float, 3>>& points, const std::vector<std::array<int, 3>>& faces)
    {
        return fileOf(PeerMesh { points, faces, {}, 0, {} });
    }

    static bool everyEdgeBetweenTwoFaces(const Shape& shape)
    {
        for (const Edge* edge : shape.edges)
            if (edge->faces.count != 2)
                return false;
        return true;
    }

    Shape* addQuad()
    {
        Shape* quad = ObjectPool<Shape>::create();
        const float corners[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, -1 }, { 0, 0, -1 } };
        Vertex* vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i] = ObjectPool<Vertex>::create(corners[i][0], corners[i][1], corners[i][2]);
            quad->addVertex(vertices[i]);
        }
        quad->addFace(ObjectPool<Face>::create(vertices[0], vertices[1], vertices[2], vertices[3]));
        quad->buildEdgesFromFaces();
        quad->renewNormals();
        objects().addShape(quad);
        return quad;
    }
};

} // namespace

TEST_F(ThreeDs, AFilePointBecomesYUpAndIsWrittenBackAsItWas)
{
    const std::vector<std::array<float, 3>> points { { 1, 2, 3 }, { 4, 2, 3 }, { 1, 5, 3 } };
    EXPECT_EQ(imported(fileOfMesh(points, { { 0, 1, 2 } }), "point.3ds"), "");
    ASSERT_EQ(objects().shapes3D().count, 1);
    const Shape* shape = objects().shapes3D()[0];
    ASSERT_EQ(shape->vertices.count, 3);
    const Vertex& first = *shape->vertices[0];
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.y, 3);
    EXPECT_EQ(first.z, -2);

    exported("back.3ds");
    const FileOf3ds file = loaded(scene.documents.file("back.3ds"));
    ASSERT_TRUE(file && file->meshes);
    ASSERT_EQ(file->meshes->points, 3u);
    const float* written = file->meshes->pointL[0].pos;
    EXPECT_FLOAT_EQ(written[0], 1);
    EXPECT_FLOAT_EQ(written[1], 2);
    EXPECT_FLOAT_EQ(written[2], 3);
}

TEST_F(ThreeDs, AQuadIsWrittenAsTwoTrianglesWithAHiddenDiagonalAndReadBackAsAQuad)
{
    addQuad();
    exported("quad.3ds");
    const FileOf3ds file = loaded(scene.documents.file("quad.3ds"));
    ASSERT_TRUE(file && file->meshes);
    const Lib3dsMesh& mesh = *file->meshes;
    ASSERT_EQ(mesh.faces, 2u);
    for (Lib3dsDword f = 0; f < 2; ++f) {
        const Lib3dsFace& face = mesh.faceL[f];
        // Exactly one side is hidden: the one whose ends are opposite quad corners.
        int hidden = 0;
        const Lib3dsWord sideBits[3] = { 0x04, 0x02, 0x01 };
        for (int k = 0; k < 3; ++k) {
            const int from = face.points[k];
            const int to = face.points[(k + 1) % 3];
            const bool diagonal = (from + 2) % 4 == to;
            EXPECT_EQ((face.flags & sideBits[k]) == 0, diagonal) << "face " << f << " side " << k;
            hidden += diagonal;
        }
        EXPECT_EQ(hidden, 1);
    }

    scene_file_fixtures::emptyScene(objects());
    const std::string bytes = readWholeFile(scene.documents.file("quad.3ds"));
    imported(bytes, "quad back.3ds");
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->faces.count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->faces[0]->corners.count, 4);

    option("De-Triangulate On Import") = false;
    imported(bytes, "quad triangles.3ds");
    EXPECT_EQ(objects().shapes3D()[1]->faces.count, 2);
}

TEST_F(ThreeDs, HiddenSidesOnTheBorderKeepTheirFaces)
{
    // Every side of a lone triangle hidden: none has a face on its other side.
    fileOfMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { { 0, 1, 2 } });
    const FileOf3ds check = loaded(scene.documents.file("made.3ds"));
    check->meshes->faceL[0].flags = 0;
    ASSERT_TRUE(lib3ds_file_save(check.get(), scene.documents.file("hidden.3ds").c_str()));
    imported(readWholeFile(scene.documents.file("hidden.3ds")), "hidden read.3ds");
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->faces.count, 1);
}

// Files in the shapes other programs write: some flag every side hidden,
// some only the diagonals; smoothing groups and texture coordinates ride
// along. De-triangulating keeps every point and merges only into faces that
// pass each point once.
TEST_F(ThreeDs, PeerWrittenFilesReadWithTheirPointsFacesAndCorners)
{
    // A 2 x 2 grid of unit quads, each cut along its a-c diagonal.
    PeerMesh grid;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
            grid.points.push_back({ float(i), float(j), 0 });
            grid.texels.push_back({ float(i) / 2, float(j) / 2 });
        }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int a = 3 * j + i;
            grid.faces.push_back({ a, a + 1, a + 4 });
            grid.faces.push_back({ a, a + 4, a + 3 });
        }
    PeerMesh allHidden = grid;
    allHidden.flags.assign(grid.faces.size(), 0);
    PeerMesh smoothAllHidden = allHidden;
    smoothAllHidden.smoothing = 1;
    PeerMesh diagonalsHidden = grid;
    diagonalsHidden.texels.clear();
    for (size_t f = 0; f < grid.faces.size(); ++f)
        diagonalsHidden.flags.push_back(f % 2 == 0 ? 0x06 : 0x03);
    // Four triangles around a centre point, only the outline visible: the
    // last merge would close the ring and lose the centre.
    const PeerMesh fan { { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 }, { 1, 1, 0 } },
        { { 4, 0, 1 }, { 4, 1, 2 }, { 4, 2, 3 }, { 4, 3, 0 } }, { 0x02, 0x02, 0x02, 0x02 }, 0, {} };

    struct Case {
        const char* name;
        PeerMesh mesh;
        int points;
        int faces;
        int corners;
    };
    const Case cases[] = {
        { "every side hidden", allHidden, 9, 8, 24 },
        { "every side hidden, smoothing groups and texture coordinates", smoothAllHidden, 9, 8, 24 },
        { "the diagonals hidden", diagonalsHidden, 9, 4, 16 },
        { "a fan whose inner sides are hidden", fan, 5, 2, 8 },
    };
    for (const Case& test : cases) {
        scene_file_fixtures::emptyScene(objects());
        EXPECT_EQ(imported(fileOf(test.mesh), "peer.3ds"), "") << test.name;
        ASSERT_EQ(objects().shapes3D().count, 1) << test.name;
        const Shape& shape = *objects().shapes3D()[0];
        EXPECT_EQ(shape.vertices.count, test.points) << test.name;
        EXPECT_EQ(shape.faces.count, test.faces) << test.name;
        int corners = 0;
        for (const Face* face : shape.faces)
            corners += face->corners.count;
        EXPECT_EQ(corners, test.corners) << test.name;
        EXPECT_TRUE(read_mesh_checks::soundlyRead(shape)) << test.name;
    }
}

TEST_F(ThreeDs, CoordinatesThatAreNotFiniteRefuseTheFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::array<float, 3> point;
        std::array<float, 2> texel;
    };
    const Case cases[] = {
        { "a point not a number", { nan, 0, 0 }, { 0, 0 } },
        { "an infinite point", { 0, 0, -infinity }, { 0, 0 } },
        { "a point too far to scale", { 3e38f, 0, 0 }, { 0, 0 } },
        { "a texture coordinate not a number", { 1, 1, 0 }, { 0, nan } },
    };
    *scene.controller->applicationManager().preferences().prefFloatAddress(
        SettingsGroup::ThreeDsOptions, "Import Scale Factor")
        = 2;
    for (const Case& test : cases) {
        PeerMesh mesh { { { 0, 0, 0 }, { 1, 0, 0 }, test.point }, { { 0, 1, 2 } }, {}, 0, { { 0, 0 }, { 1, 0 }, test.texel } };
        EXPECT_EQ(imported(fileOf(mesh), "not finite.3ds", false), threeDsProblemText(ThreeDsProblem::NotFinite))
            << test.name;
        EXPECT_EQ(objects().shapes3D().count, 0) << test.name;
    }
}

// A point holds one texture coordinate: a vertex on a seam goes out as one
// point per coordinate its corners carry, and every corner reads back with
// its own.
TEST_F(ThreeDs, PointsSplitAtTextureSeams)
{
    Shape* cube = scene.addCube();
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    std::set<std::tuple<float, float, float, float, float>> written;
    for (int f = 0; f < cube->faces.count; ++f)
        for (int k = 0; k < 4; ++k) {
            FaceCorner& corner = cube->faces[f]->corners[k];
            corner.u = uv[k][0] + 2 * float(f);
            corner.v = uv[k][1];
            written.insert({ corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
        }
    exported("seams.3ds");
    const FileOf3ds file = loaded(scene.documents.file("seams.3ds"));
    ASSERT_TRUE(file && file->meshes);
    EXPECT_EQ(file->meshes->points, 24u);
    EXPECT_EQ(file->meshes->texels, 24u);

    scene_file_fixtures::emptyScene(objects());
    imported(readWholeFile(scene.documents.file("seams.3ds")), "seams back.3ds");
    ASSERT_EQ(objects().shapes3D().count, 1);
    const Shape& read = *objects().shapes3D()[0];
    std::set<std::tuple<float, float, float, float, float>> back;
    for (const Face* face : read.faces)
        for (const FaceCorner& corner : face->corners)
            back.insert({ corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
    EXPECT_EQ(back.size(), written.size());
    for (const auto& corner : written)
        EXPECT_TRUE(back.count(corner)) << std::get<3>(corner) << ", " << std::get<4>(corner);
    // The points split at the seams join again: the cube comes back closed.
    EXPECT_EQ(read.vertices.count, 8);
    EXPECT_EQ(read.faces.count, 6);
    EXPECT_TRUE(everyEdgeBetweenTwoFaces(read));
}

// A unit cube as assimp writes it: four points of its own per side, each
// with its texture coordinate, and every triangle side flagged hidden.
TEST_F(ThreeDs, PointsSplitByAPeerJoinAndKeepEachCornersTextureCoordinate)
{
    const int sides[6][4]
        = { { 0, 4, 6, 2 }, { 1, 3, 7, 5 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 2, 3, 1 }, { 4, 5, 7, 6 } };
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    PeerMesh peer;
    std::set<std::tuple<float, float, float, float, float>> written;
    for (int f = 0; f < 6; ++f) {
        const int first = int(peer.points.size());
        for (int k = 0; k < 4; ++k) {
            const int corner = sides[f][k];
            const std::array<float, 3> at { float(corner & 1), float(corner >> 1 & 1), float(corner >> 2 & 1) };
            peer.points.push_back(at);
            peer.texels.push_back({ uv[k][0] + 2 * float(f), uv[k][1] });
            // Read y up: the file's (x, y, z) is the program's (x, z, -y).
            written.insert({ at[0], at[2], -at[1], uv[k][0] + 2 * float(f), uv[k][1] });
        }
        peer.faces.push_back({ first, first + 1, first + 2 });
        peer.faces.push_back({ first, first + 2, first + 3 });
    }
    peer.flags.assign(peer.faces.size(), 0);

    EXPECT_EQ(imported(fileOf(peer), "peer cube.3ds"), "");
    ASSERT_EQ(objects().shapes3D().count, 1);
    const Shape& read = *objects().shapes3D()[0];
    EXPECT_EQ(read.vertices.count, 8);
    EXPECT_EQ(read.faces.count, 12);
    EXPECT_TRUE(everyEdgeBetweenTwoFaces(read));
    EXPECT_TRUE(read_mesh_checks::soundlyRead(read));
    std::set<std::tuple<float, float, float, float, float>> back;
    for (const Face* face : read.faces)
        for (const FaceCorner& corner : face->corners)
            back.insert({ corner.vertex->x, corner.vertex->y, corner.vertex->z, corner.u, corner.v });
    EXPECT_EQ(back, written);
}

TEST_F(ThreeDs, FacesOfTheDefaultMaterialNameNoMaterialTheFileLacks)
{
    Shape* cube = scene.addCube();
    Material* red = new Material(1, 0, 0, 1);
    red->name = "Red";
    objects().addMaterial(red, false);
    cube->faces[0]->material = red;
    exported("materials.3ds");
    const FileOf3ds file = loaded(scene.documents.file("materials.3ds"));
    ASSERT_TRUE(file && file->meshes);
    std::set<std::string> materials;
    for (const Lib3dsMaterial* material = file->materials; material; material = material->next)
        materials.insert(material->name);
    int redFaces = 0;
    for (Lib3dsDword f = 0; f < file->meshes->faces; ++f) {
        const std::string name = file->meshes->faceL[f].material;
        EXPECT_TRUE(name.empty() || materials.count(name)) << name;
        redFaces += name == "Red";
    }
    EXPECT_EQ(redFaces, 2);

    scene_file_fixtures::emptyScene(objects());
    imported(readWholeFile(scene.documents.file("materials.3ds")), "materials back.3ds");
    ASSERT_EQ(objects().shapes3D().count, 1);
    int defaultFaces = 0;
    for (const Face* face : objects().shapes3D()[0]->faces)
        defaultFaces += face->material == defaultMaterial();
    EXPECT_EQ(defaultFaces, 5);
}

TEST_F(ThreeDs, AMeshOfMorePointsThanAFaceCanNameIsRefusedAndTheTargetKept)
{
    // One face, so that the file holds something the reader takes.
    Shape* many = ObjectPool<Shape>::create();
    for (int i = 0; i < 65536; ++i)
        many->addVertex(ObjectPool<Vertex>::create(float(i), float(i == 1), 0));
    many->addFace(ObjectPool<Face>::create(many->vertices[0], many->vertices[1], many->vertices[2]));
    objects().addShape(many);
    const std::string target = scene.documents.file("many.3ds");
    writeWholeFile(target, "previous content");
    {
        AtomicFile file(String(target.c_str()));
        ASSERT_TRUE(file.open());
        const SceneForExport all = sceneForExport(objects(), false);
        EXPECT_EQ(write3ds(file, all, ThreeDsExportOptions()), ThreeDsProblem::TooManyPoints);
    }
    EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite);
    EXPECT_EQ(readWholeFile(target), "previous content");
    EXPECT_NE(std::string(threeDsProblemText(ThreeDsProblem::TooManyPoints)).find("65,535"), std::string::npos);

    many->vertices[65535]->recycle();
    many->vertices.count = 65535;
    exported("just enough.3ds");
}

TEST_F(ThreeDs, HostileFilesAreRefusedOrReadWithoutTheirBadFaces)
{
    const std::vector<std::array<float, 3>> points { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    EXPECT_EQ(imported(fileOfMesh(points, { { 0, 1, 2 }, { 0, 1, 7 } }), "bad index.3ds", false),
        threeDsProblemText(ThreeDsProblem::DamagedChunks));
    const std::string sound = fileOfMesh(points, { { 0, 1, 2 }, { 0, 1, 1 } });
    EXPECT_EQ(imported(sound, "point twice.3ds"), threeDsProblemText(ThreeDsProblem::BadIndex));
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->faces.count, 1);

    struct Case {
        const char* name;
        size_t at; // where a 32-bit length is overwritten
        uint32_t length;
    };
    // The file chunk, then the mesh data chunk after the version chunk.
    const Case cases[] = {
        { "file past its end", 2, uint32_t(sound.size() + 1) },
        { "chunk past its parent", 6 + 10 + 2, uint32_t(sound.size()) },
        { "zero length", 6 + 10 + 2, 0 },
    };
    for (const Case& test : cases) {
        std::string bytes = sound;
        for (int i = 0; i < 4; ++i)
            bytes[test.at + size_t(i)] = char(test.length >> (8 * i));
        EXPECT_EQ(imported(bytes, "hostile.3ds", false), threeDsProblemText(ThreeDsProblem::DamagedChunks))
            << test.name;
    }
    EXPECT_EQ(imported(std::string(), "empty.3ds", false), threeDsProblemText(ThreeDsProblem::DamagedChunks));
    EXPECT_EQ(objects().shapes3D().count, 1);

    // Copies of one triangle on points of their own, one turned over, and a
    // sliver whose corners meet: welded, they share three vertices and the
    // sliver has no area left.
    scene_file_fixtures::emptyScene(objects());
    const std::string stacked = fileOfMesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 },
                                               { 0, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } },
        { { 0, 1, 2 }, { 3, 4, 5 }, { 8, 7, 6 }, { 0, 1, 9 } });
    EXPECT_EQ(imported(stacked, "stacked.3ds"), "");
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->vertices.count, 3);
    EXPECT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D()));
}

// A triangle whose three points weld into one is left out, and so is that
// point, used by no other face; so is a point no face names.
TEST_F(ThreeDs, PointsNoFaceUsesAfterTheWeldAreLeftOut)
{
    const std::string file = fileOfMesh(
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 5, 5 }, { 5, 5, 5 }, { 5, 5, 5 }, { 7, 7, 7 } },
        { { 0, 1, 2 }, { 3, 4, 5 } });
    EXPECT_EQ(imported(file, "welded.3ds"), "");
    ASSERT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(objects().shapes3D()[0]->vertices.count, 3);
    EXPECT_TRUE(read_mesh_checks::everyPointUsed(objects().shapes3D()));
}

TEST_F(ThreeDs, ALevelAfterALocalEditWritesItsLiveFacesOnly)
{
    option("Export Subdivision Mesh") = true;
    const Shape* cube = addCubeWithDeadLevelSlots();
    const LevelView view = cube->levelView(2);
    ASSERT_LT(view.liveFaceCount(), view.faceCount());
    exported("level.3ds");
    const FileOf3ds file = loaded(scene.documents.file("level.3ds"));
    ASSERT_TRUE(file && file->meshes);
    EXPECT_EQ(file->meshes->faces, Lib3dsDword(2 * view.liveFaceCount()));
    EXPECT_EQ(file->meshes->points, Lib3dsDword(view.liveVertexCount()));
}

TEST_F(ThreeDs, AFailedWriteKeepsThePreviousFile)
{
    for (int i = 0; i < 20; ++i)
        scene.addCube();
    const std::string target = scene.documents.file("kept.3ds");
    writeWholeFile(target, "previous content");
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active);
        EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite);
    }
    EXPECT_EQ(readWholeFile(target), "previous content");
}

TEST_F(ThreeDs, ARefusedFileThroughOpenLeavesTheSceneAndItsName)
{
    scene.addCube();
    SceneApplicationManager& application = scene.controller->applicationManager();
    application.sceneDocument().setFileName(String("kept.vnb"));
    const std::string path = scene.documents.file("refused.3ds");
    writeWholeFile(path, std::string("\x4d\x4d\xff\xff\xff\x7f", 6));
    String problem;
    EXPECT_FALSE(openFile(path.c_str(), managers(), &problem));
    EXPECT_EQ(std::string(problem.c_str()), threeDsProblemText(ThreeDsProblem::DamagedChunks));
    EXPECT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(std::string(application.sceneDocument().fileName().c_str()), "kept.vnb");
}

TEST_F(ThreeDs, NamesLongerThanTheFileHoldsAreCutTo63Characters)
{
    const std::string longName(100, 'n');
    scene.addCube()->name = longName.c_str();
    Material* material = new Material(1, 0, 0, 1);
    material->name = longName.c_str();
    objects().addMaterial(material, false);
    exported("long.3ds");
    const FileOf3ds file = loaded(scene.documents.file("long.3ds"));
    ASSERT_TRUE(file && file->meshes && file->materials);
    EXPECT_EQ(std::string(file->meshes->name), longName.substr(0, 63));
    EXPECT_EQ(std::string(file->materials->name), longName.substr(0, 63));
}

// lib3ds links keyframer nodes by the parents they name and recursed for
// ever over a node that is its own ancestor; the program reads no
// animation, so the keyframer goes unread wherever it lies.
TEST_F(ThreeDs, AKeyframerIsLeftUnreadWhateverItsNodesName)
{
    const std::string version = threeDsChunk(0x0002, littleEndianBytes(3, 4));
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        { "a node its own parent", threeDsChunk(0x4D4D, version + boxMeshData() + keyframerOfNodes({ 0 })) },
        { "two nodes each the other's parent",
            threeDsChunk(0x4D4D, version + boxMeshData() + keyframerOfNodes({ 1, 0 })) },
        { "keyframers before and after the mesh",
            threeDsChunk(0x4D4D, version + keyframerOfNodes({ 0 }) + boxMeshData() + keyframerOfNodes({ 0 })) },
        { "a keyframer whose node runs past it",
            threeDsChunk(0x4D4D,
                version + boxMeshData()
                    + threeDsChunk(0xB000, littleEndianBytes(0xB002, 2) + littleEndianBytes(99, 4))) },
    };
    for (const Case& test : cases) {
        scene_file_fixtures::emptyScene(objects());
        EXPECT_EQ(imported(test.file, "keyframer.3ds"), "") << test.name;
        ASSERT_EQ(objects().shapes3D().count, 1) << test.name;
        EXPECT_EQ(objects().shapes3D()[0]->vertices.count, 8) << test.name;
        EXPECT_EQ(objects().shapes3D()[0]->faces.count, 12) << test.name;
        EXPECT_TRUE(read_mesh_checks::soundlyRead(*objects().shapes3D()[0])) << test.name;
    }
}

// A mesh keeps no face when its only triangle names a point twice, when
// its corners weld together, or when it has points alone: it is left out,
// so a file of nothing else is refused and the scene keeps what it held.
// Points alone (another modeler's marker) and triangles that all weld away
// are named as left out, so Save asks before writing the file without them.
TEST_F(ThreeDs, AMeshThatKeepsNoFaceIsLeftOut)
{
    const PeerMesh triangle { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { { 0, 1, 2 } }, {}, 0, {} };
    struct Case {
        const char* name;
        PeerMesh mesh;
        const char* problem;
    };
    const Case cases[] = {
        { "a point twice", { { { 0, 0, 0 }, { 1, 0, 0 } }, { { 0, 1, 1 } }, {}, 0, {} },
            threeDsProblemText(ThreeDsProblem::BadIndex) },
        { "corners that weld", { { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 } }, { { 0, 1, 2 } }, {}, 0, {} },
            "Left out: 1 mesh whose triangles all lack area." },
        { "points alone", { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, {}, {}, 0, {} },
            "Left out: 1 point object." },
    };
    for (const Case& test : cases) {
        scene_file_fixtures::emptyScene(objects());
        scene.addCube();
        const std::string problem(test.problem);
        EXPECT_EQ(imported(fileOf(test.mesh), "no face.3ds", false),
            "Nothing in the file could be read." + (problem.empty() ? "" : " " + problem))
            << test.name;
        EXPECT_EQ(objects().shapes3D().count, 1) << test.name;
        EXPECT_EQ(imported(fileOfMeshes({ triangle, test.mesh }), "beside.3ds"), problem) << test.name;
        ASSERT_EQ(objects().shapes3D().count, 2) << test.name;
        EXPECT_EQ(objects().shapes3D()[1]->faces.count, 1) << test.name;
    }
}

// A file read whole once grew its buffer by doubling past what an int
// counts and never returned; one longer than the reader holds is refused
// before anything is read. The file is sparse: it takes no disk.
TEST_F(ThreeDs, AFileLongerThanTheReaderHoldsIsRefusedUnread)
{
    scene.addCube();
    const std::string path = scene.documents.file("long.3ds");
    writeWholeFile(path, threeDsChunk(0x4D4D, boxMeshData()));
    ASSERT_EQ(truncate(path.c_str(), off_t(INT_MAX) + 1), 0);
    String problem;
    EXPECT_FALSE(importFile(path.c_str(), managers(), &problem));
    EXPECT_EQ(std::string(problem.c_str()), threeDsProblemText(ThreeDsProblem::TooLong));
    EXPECT_EQ(objects().shapes3D().count, 1);
}
