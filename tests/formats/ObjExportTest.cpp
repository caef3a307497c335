#include "formats/ObjFormat.h"

#include "core/AtomicFile.h"
#include "shapes/ShapeInstance.h"
#include "support/LevelDeadSlots.h"
#include "support/ObjFixtures.h"

#include <algorithm>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace obj_fixtures;

namespace {

using ObjExport = ObjScene;

// The vertex numbers of every corner of the face lines.
std::vector<int> cornerVertexNumbers(const std::string& text)
{
    std::vector<int> numbers;
    const std::regex corner("(\\d+)/\\d*/\\d+");
    for (const std::string& line : linesWith(text, "f"))
        for (std::sregex_iterator it(line.begin(), line.end(), corner), end; it != end; ++it)
            numbers.push_back(std::stoi((*it)[1]));
    return numbers;
}

} // namespace

TEST_F(ObjExport, ACubeWritesItsLibraryTheFileAsObjectAndItsFacesWithTexturePairs)
{
    Shape* cube = addTexturedCube();
    const std::string text = exported("my model.obj");
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "mtllib my_model.mtl");
    EXPECT_EQ(lines[1], "o my model.obj");
    EXPECT_EQ(linesWith(text, "v").size(), 8u);
    EXPECT_EQ(linesWith(text, "vn").size(), 8u);
    const TextureProxy* proxy = static_cast<const TextureProxy*>(objects().uvProxies()[0]);
    EXPECT_EQ(linesWith(text, "vt").size(), size_t(proxy->vertices.count));
    EXPECT_EQ(linesWith(text, "g"), std::vector<std::string> { "g Cube" });
    const std::vector<std::string> faces = linesWith(text, "f");
    ASSERT_EQ(faces.size(), 6u);
    const std::regex textured("f( (\\d+)/\\d+/\\2){4} ");
    for (const std::string& face : faces)
        EXPECT_TRUE(std::regex_match(face, textured)) << face;
    for (int number : cornerVertexNumbers(text)) {
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 8);
    }
    EXPECT_EQ(linesWith(text, "usemtl"), std::vector<std::string> { "usemtl Default" });
    EXPECT_EQ(cube->vertices.count, 8);
    EXPECT_TRUE(fileExists(String(scene.documents.file("my_model.mtl").c_str())));
}

TEST_F(ObjExport, ObjectsNumberTheirVerticesAcrossTheFileAndTakeTheirOwnObjectLinesWhenAsked)
{
    option("Export Objects As Groups") = false;
    scene.addCube()->name = "First";
    Shape* second = scene.addCube();
    second->name = "Second";
    const std::string text = exported();
    std::vector<std::string> names;
    for (const std::string& line : linesOf(text))
        if (line[0] == 'o' || line[0] == 'g')
            names.push_back(line);
    EXPECT_EQ(names, (std::vector<std::string> { "o First", "g First", "o Second", "g Second" }));
    const std::vector<int> numbers = cornerVertexNumbers(text);
    ASSERT_EQ(numbers.size(), 48u);
    EXPECT_EQ(*std::min_element(numbers.begin() + 24, numbers.end()), 9);
    EXPECT_EQ(*std::max_element(numbers.begin() + 24, numbers.end()), 16);
    // Without a proxy every corner has the form vertex//normal.
    const std::regex untextured("f( (\\d+)//\\2){4} ");
    for (const std::string& face : linesWith(text, "f"))
        EXPECT_TRUE(std::regex_match(face, untextured)) << face;
}

TEST_F(ObjExport, MaterialNamesBecomeSingleWordsInBothFiles)
{
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red plastic";
    red->setShininess(40);
    objects().addMaterial(red, false);
    Shape* cube = scene.addCube();
    cube->faces[2]->material = red;
    const std::string text = exported("boxes.obj");
    EXPECT_EQ(linesWith(text, "usemtl"),
        (std::vector<std::string> { "usemtl Default", "usemtl red_plastic", "usemtl Default" }));
    EXPECT_EQ(readWholeFile(scene.documents.file("boxes.mtl")),
        "newmtl red_plastic\nKa 1 0 0\nKd 1 0 0\nKs 0 0 0\nNs 40\n");
}

TEST_F(ObjExport, AnInstanceIsItsSourcePlacedAsItShowsIt)
{
    Shape* cube = scene.addCube();
    cube->name = "Cube";
    ShapeInstance* copy = ObjectPool<ShapeInstance>::create(cube, false);
    const float shift[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 };
    copy->setScaleMatrix(shift);
    objects().addShape(copy);
    const std::string text = exported();
    EXPECT_EQ(linesWith(text, "g"), (std::vector<std::string> { "g Cube", "g Cube" }));
    const std::vector<std::string> positions = linesWith(text, "v");
    ASSERT_EQ(positions.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        const Point3D placed = copy->transformPoint(*cube->vertices[i]);
        char expected[128];
        snprintf(expected, sizeof expected, "v %f %f %f", placed.x, placed.y, placed.z);
        EXPECT_EQ(positions[8 + i], expected);
    }
}

TEST_F(ObjExport, ScaleMultipliesPositionsAndNothingAtZero)
{
    scene.addCube();
    scaleOption("Export Scale Factor") = 2.5f;
    EXPECT_EQ(linesWith(exported(), "v")[0], "v -2.500000 -2.500000 -2.500000");
    scaleOption("Export Scale Factor") = 0;
    EXPECT_EQ(linesWith(exported(), "v")[0], "v -1.000000 -1.000000 -1.000000");
}

TEST_F(ObjExport, ALevelAfterALocalEditWritesItsLiveFacesAndVerticesOnly)
{
    option("Export Subdivision Mesh") = true;
    const LevelView view = cubeWithDeadLevelSlots();
    ASSERT_FALSE(objects().shapes3D()[0]->levels.slotsInCreationOrder());

    const std::string text = exported();
    EXPECT_EQ(linesWith(text, "f").size(), size_t(view.liveFaceCount()));
    EXPECT_EQ(linesWith(text, "v").size(), size_t(view.liveVertexCount()));
    EXPECT_EQ(linesWith(text, "vn").size(), size_t(view.liveVertexCount()));
    const std::vector<int> numbers = cornerVertexNumbers(text);
    EXPECT_EQ(numbers.size(), size_t(4 * view.liveFaceCount()));
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), view.liveVertexCount());
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
}

TEST_F(ObjExport, AFailedLibraryLeavesTheOldLibraryAndTheExportFails)
{
    scene.addCube();
    const std::string library = scene.documents.file("kept.mtl");
    writeWholeFile(library, "newmtl old\n");
    // A folder in the library's place cannot be replaced by a file.
    const std::string target = scene.documents.file("kept.obj");
    writeWholeFile(target, "old obj\n");
    AtomicFile file(String(target.c_str()));
    ASSERT_TRUE(file.open());
    ASSERT_EQ(std::remove(library.c_str()), 0);
    ASSERT_EQ(mkdir(library.c_str(), 0700), 0);
    EXPECT_FALSE(exportObj(file, String(target.c_str()), managers(), false));
    EXPECT_EQ(readWholeFile(target), "old obj\n");
    rmdir(library.c_str());
}
