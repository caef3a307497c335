#include "formats/ThreeDsFormat.h"

#include "core/AtomicFile.h"
#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "support/ExchangeFixtures.h"
#include "support/FileSizeLimit.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <array>
#include <cstring>
#include <memory>

using namespace exchange_fixtures;

namespace {

using FileOf3ds = std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)>;

FileOf3ds loaded(const std::string& path)
{
    return FileOf3ds(lib3ds_file_load(path.c_str()), lib3ds_file_free);
}

class ThreeDs : public ExchangeScene {
protected:
    ThreeDs()
        : ExchangeScene(SettingsGroup::ThreeDsOptions)
    {
    }

    // A file of one mesh whose faces are given as point triples (flags 0x07).
    std::string fileOfMesh(const std::vector<std::array<float, 3>>& points, const std::vector<std::array<int, 3>>& faces)
    {
        Lib3dsFile* file = lib3ds_file_new();
        Lib3dsMesh* mesh = lib3ds_mesh_new("Mesh");
        lib3ds_mesh_new_point_list(mesh, Lib3dsDword(points.size()));
        for (size_t p = 0; p < points.size(); ++p)
            memcpy(mesh->pointL[p].pos, points[p].data(), sizeof(Lib3dsVector));
        lib3ds_mesh_new_face_list(mesh, Lib3dsDword(faces.size()));
        for (size_t f = 0; f < faces.size(); ++f) {
            for (int k = 0; k < 3; ++k)
                mesh->faceL[f].points[k] = Lib3dsWord(faces[f][size_t(k)]);
            mesh->faceL[f].flags = 0x07;
        }
        lib3ds_file_insert_mesh(file, mesh);
        const std::string path = scene.documents.file("made.3ds");
        EXPECT_TRUE(lib3ds_file_save(file, path.c_str()));
        lib3ds_file_free(file);
        return readWholeFile(path);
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
        quad->updateNormals(true, false, -1);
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

TEST_F(ThreeDs, AMeshOfMorePointsThanAFaceCanNameIsRefusedAndTheTargetKept)
{
    Shape* many = ObjectPool<Shape>::create();
    for (int i = 0; i < 65536; ++i)
        many->addVertex(ObjectPool<Vertex>::create(float(i), 0, 0));
    objects().addShape(many);
    const std::string target = scene.documents.file("many.3ds");
    writeWholeFile(target, "previous content");
    {
        AtomicFile file(String(target.c_str()), String(scene.documents.file("direct.tmp").c_str()));
        ASSERT_TRUE(file.open());
        EXPECT_EQ(write3ds(file, managers(), false), ThreeDsProblem::TooManyPoints);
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
    application.setFileName(String("kept.vnb"));
    const std::string path = scene.documents.file("refused.3ds");
    writeWholeFile(path, std::string("\x4d\x4d\xff\xff\xff\x7f", 6));
    String problem;
    EXPECT_FALSE(openFile(path.c_str(), managers(), &problem));
    EXPECT_EQ(std::string(problem.c_str()), threeDsProblemText(ThreeDsProblem::DamagedChunks));
    EXPECT_EQ(objects().shapes3D().count, 1);
    EXPECT_EQ(std::string(application.fileName().c_str()), "kept.vnb");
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
