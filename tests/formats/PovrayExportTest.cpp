/*
 * Exports small scenes to POV-Ray scene text and checks the mesh2 lists, the texture names, the
 * default lights and the text framing the scene. Most tests set the options, add a cube, export,
 * and pick lists out of the text with listIn, which depends on the writer's exact tabs and line
 * breaks. Texture numbers in face_indices are positions in texture_list, so the two are checked
 * together. The last test runs the real renderer on an exported file and looks at the pixels, and
 * is skipped where povray is not installed.
 */
#include "formats/PovrayFormat.h"

#include "scene/Material.h"
#include "support/ExportFixtures.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <unistd.h>

using namespace export_fixtures;

namespace {

using PovrayExport = ExportScene;

// The entries of a mesh2 list: its count line, then one entry per line up
// to the closing brace.
struct ListSeen {
    // Stays -1 when the list is not in the text, which tells an absent list from one written with
    // a count of 0.
    long long count = -1;
    std::vector<std::string> entries;
};

// Finds the first line that is exactly a tab, the name and an opening brace. Entries keep their
// tabs and trailing comma, so tests can check the separators too; without a closing brace they run
// to the end of the text.
ListSeen listIn(const std::string& text, const std::string& name)
{
    ListSeen seen;
    const std::vector<std::string> lines = obj_fixtures::linesOf(text);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "\t" + name + " {")
            continue;
        // Drops the two leading tabs; stoll then stops at the first character that is no digit, so
        // a comma after the count does no harm.
        seen.count = std::stoll(lines[i + 1].substr(2));
        for (size_t k = i + 2; k < lines.size() && lines[k] != "\t\t}"; ++k)
            seen.entries.push_back(lines[k]);
        break;
    }
    return seen;
}

// The shell's "command -v" exits with 0 only when it finds the program, and its output is thrown
// away to keep the test log quiet.
bool onPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

TEST_F(PovrayExport, AFlatCubeWritesEightVerticesAndTwelveTrianglesInTheDefaultTexture)
{
    option(SettingsGroup::PovOptions, "Export Subdivision Mesh") = false;
    scene.addCube();
    const std::string text = exported("cube.pov");
    const ListSeen vertices = listIn(text, "vertex_vectors");
    EXPECT_EQ(vertices.count, 8);
    EXPECT_EQ(vertices.entries.size(), 8u);
    EXPECT_EQ(vertices.entries[0], "\t\t<-1, -1, -1>,");
    EXPECT_EQ(vertices.entries[7].back(), '>');
    EXPECT_EQ(listIn(text, "normal_vectors").count, -1);
    // Positions are shared between triangles but texture pairs are not: 12 triangles with 3
    // corners each give 36 pairs, numbered straight through from <0, 1, 2> to <33, 34, 35>.
    EXPECT_EQ(listIn(text, "uv_vectors").count, 36);
    EXPECT_EQ(listIn(text, "uv_vectors").entries.size(), 36u);
    EXPECT_EQ(listIn(text, "texture_list").entries, std::vector<std::string> { "\t\ttexture { Default }" });
    const ListSeen triangles = listIn(text, "face_indices");
    EXPECT_EQ(triangles.count, 12);
    ASSERT_EQ(triangles.entries.size(), 12u);
    for (const std::string& entry : triangles.entries)
        EXPECT_TRUE(std::regex_match(entry, std::regex("\t\t<[0-7], [0-7], [0-7]>, 0,?"))) << entry;
    const ListSeen uvIndices = listIn(text, "uv_indices");
    EXPECT_EQ(uvIndices.entries.front(), "\t\t<0, 1, 2>,");
    EXPECT_EQ(uvIndices.entries.back(), "\t\t<33, 34, 35>");
    EXPECT_NE(text.find("#declare Default =\ntexture{\n"), std::string::npos);
}

TEST_F(PovrayExport, DefaultMaterialFacesNameTheDefaultTextureBesideTheScenesMaterials)
{
    option(SettingsGroup::PovOptions, "Export Subdivision Mesh") = false;
    Material* red = new Material(1, 0, 0, 1);
    red->name = "Red Metal";
    objects().addMaterial(red, false);
    Shape* cube = scene.addCube();
    cube->faces[0]->material = red;
    const std::string text = exported("red.pov");
    // The scene's own material comes first and Default after it, so red faces must carry texture 0
    // and the rest texture 1.
    EXPECT_EQ(listIn(text, "texture_list").entries,
        (std::vector<std::string> { "\t\ttexture { Red_Metal }", "\t\ttexture { Default }" }));
    EXPECT_NE(text.find("#declare Red_Metal =\n"), std::string::npos);
    EXPECT_NE(text.find("#declare Default =\n"), std::string::npos);
    int red_triangles = 0, default_triangles = 0;
    for (const std::string& entry : listIn(text, "face_indices").entries) {
        red_triangles += std::regex_search(entry, std::regex(">, 0,?$"));
        default_triangles += std::regex_search(entry, std::regex(">, 1,?$"));
    }
    // Each square side is cut into two triangles: one red side gives 2, the other five give 10.
    EXPECT_EQ(red_triangles, 2);
    EXPECT_EQ(default_triangles, 10);
}

TEST(PovrayIdentifier, NamesBecomeIdentifiersNoKeywordCanBe)
{
    // Characters that are not allowed become underscores byte by byte: in UTF-8 "Ä-Öl" has five
    // such bytes before the l, which with the one in the M_ prefix makes six underscores. The last
    // name has 44 characters and is cut to 40.
    const struct {
        const char* name;
        const char* identifier;
    } cases[] = {
        { "Red Metal", "Red_Metal" },
        { "Material0", "Material0" },
        { "red", "M_red" }, // lowercase words may be keywords
        { "3D look", "M_3D_look" },
        { "", "M_" },
        { "Ä-Öl", "M______l" },
        { "Abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH", "Abcdefghijklmnopqrstuvwxyz0123456789ABCD" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(povrayIdentifier(c.name).c_str(), c.identifier) << c.name;
}

TEST_F(PovrayExport, MaterialsWhoseIdentifiersMeetAreNumbered)
{
    // All three names turn into Red_Metal. The first keeps it and later ones get _2 and _3 in
    // scene order, since a second #declare of the same name would replace the first texture. They
    // are listed although no face uses them.
    for (const char* name : { "Red Metal", "Red_Metal", "Red-Metal" }) {
        Material* material = new Material(1, 0, 0, 1);
        material->name = name;
        objects().addMaterial(material, false);
    }
    scene.addCube();
    EXPECT_EQ(listIn(exported("named.pov"), "texture_list").entries,
        (std::vector<std::string> { "\t\ttexture { Red_Metal }", "\t\ttexture { Red_Metal_2 }",
            "\t\ttexture { Red_Metal_3 }", "\t\ttexture { Default }" }));
}

TEST_F(PovrayExport, HeaderAndFooterFrameTheSceneAndNoLightGivesThreeAreaLights)
{
    SceneApplicationManager& application = scene.controller->applicationManager();
    const std::string header = scene.documents.file("header.inc");
    writeWholeFile(header, "#version 3.7;");
    application.preferences()
        .findPrefItem(SettingsGroup::PovOptions, "Header File")
        ->setStringValue(String(header.c_str()));
    const std::string footer = scene.documents.file("footer.inc");
    writeWholeFile(footer, "// end");
    application.preferences()
        .findPrefItem(SettingsGroup::PovOptions, "Footer File")
        ->setStringValue(String(footer.c_str()));
    scene.addCube();
    const std::string text = exported("framed.pov");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the header opens the file. Neither file written above ends in a line break, so the exporter
    // has to add them.
    EXPECT_EQ(text.rfind("#version 3.7;\n\nglobal_settings {\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "\t}\n\n// end\n");
    size_t lights = 0;
    for (size_t at = text.find("\tarea_light\n"); at != std::string::npos; at = text.find("\tarea_light\n", at + 1))
        ++lights;
    EXPECT_EQ(lights, 3u);
    EXPECT_NE(text.find("light_source {\n\t<0, 2, 0.1>\n"), std::string::npos);

    option(SettingsGroup::PovOptions, "Include Lights") = false;
    EXPECT_EQ(exported("dark.pov").find("light_source"), std::string::npos);
}

// POV-Ray itself reads the file: no parse error, and the cube shows.
TEST_F(PovrayExport, TheCubeSceneRendersWithPovray)
{
    if (!onPath("povray"))
        GTEST_SKIP() << "povray is not installed";
    Material* red = new Material(1, 0, 0, 1);
    red->name = "Red Metal";
    objects().addMaterial(red, false);
    Shape* cube = scene.addCube();
    cube->faces[0]->material = red;
    exported("render.pov");
    const std::string folder = scene.documents.path();
    // Running inside the folder lets the file names stay relative. +FP asks for PPM output, which
    // is parsed below, and the width and height must match the size asserted there.
    const std::string command = "cd '" + folder
        + "' && povray +Irender.pov +Orender.ppm +FP +W80 +H60 -D -V +A0.3 -GA Quality=3 >povray.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(folder + "/povray.log");

    std::ifstream image(folder + "/render.ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    image >> magic >> std::ws;
    // A PPM header may hold comment lines after the magic number; they are skipped before the
    // sizes are read as numbers.
    while (image.peek() == '#')
        image.ignore(1 << 16, '\n');
    image >> width >> height >> maximum;
    // Exactly one whitespace character separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like blanks.
    image.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width * height, 80 * 60);
    std::vector<unsigned char> pixels(size_t(width * height * 3));
    image.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    ASSERT_TRUE(image);
    // The background is dark grey; lit faces of the cube are not.
    const std::vector<unsigned char> background(pixels.begin(), pixels.begin() + 3);
    // The top left pixel stands for the background. More than 240 of the 4800 pixels, a twentieth,
    // must differ from it, so a few stray pixels do not pass for a cube.
    int different = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        different += !std::equal(background.begin(), background.end(), pixels.begin() + long(i));
    EXPECT_GT(different, 80 * 60 / 20);
}
