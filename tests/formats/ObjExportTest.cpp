/*
 * Exports small scenes to OBJ and checks the text line by line, together with the material library
 * written beside it. Most tests build shapes in the fixture's scene, call exported() and pick out
 * lines by their keyword with linesWith(). The later ones go through exportObj() or exportFile()
 * directly to see what is left on disk when the library or the OBJ file cannot be written, or when
 * links lie on the way. Options set by a test have to be in place before the export that should
 * use them.
 */
#include "formats/ObjFormat.h"

#include "core/AtomicFile.h"
#include "shapes/ShapeInstance.h"
#include "support/LevelDeadSlots.h"
#include "support/ObjFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace obj_fixtures;

namespace {

using ObjExport = ObjScene;

// The vertex numbers of every corner of the face lines.
std::vector<int> cornerVertexNumbers(const std::string& text)
{
    std::vector<int> numbers;
    // The middle number may be missing, so both 1/2/3 and 1//3 match; a corner without a normal is
    // not counted.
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
    Material* paint = new Material(0, 0, 1, 1);
    paint->name = "paint";
    objects().addMaterial(paint, false);
    for (Face* face : cube->faces)
        face->material = paint;
    const std::string text = exported("my model.obj");
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 2u);
    // The space becomes an underscore in the library's name, while the object line keeps the file
    // name as it is.
    EXPECT_EQ(lines[0], "mtllib my_model.mtl");
    EXPECT_EQ(lines[1], "o my model.obj");
    EXPECT_EQ(linesWith(text, "v").size(), 8u);
    EXPECT_EQ(linesWith(text, "vn").size(), 6u);
    const TextureProxy* proxy = static_cast<const TextureProxy*>(objects().uvProxies()[0]);
    // Texture pairs are written from the vertices of the flat mesh, not one for every face corner.
    EXPECT_EQ(linesWith(text, "vt").size(), size_t(proxy->vertices.count));
    EXPECT_EQ(linesWith(text, "g"), std::vector<std::string> { "g Cube" });
    const std::vector<std::string> faces = linesWith(text, "f");
    ASSERT_EQ(faces.size(), 6u);
    // The pattern ends in a space because the writer puts one after each corner, the last
    // included, and regex_match has to cover the whole line.
    const std::regex textured("f( \\d+/\\d+/\\d+){4} ");
    for (const std::string& face : faces)
        EXPECT_TRUE(std::regex_match(face, textured)) << face;
    for (int number : cornerVertexNumbers(text)) {
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 8);
    }
    // One usemtl line serves the whole run of faces that share a material.
    EXPECT_EQ(linesWith(text, "usemtl"), std::vector<std::string> { "usemtl paint" });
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
    // Two cubes of 6 faces with 4 corners each give 48 numbers; the first 24 belong to First.
    ASSERT_EQ(numbers.size(), 48u);
    // Numbering goes on across objects: First takes 1 to 8, so Second must use exactly 9 to 16.
    EXPECT_EQ(*std::min_element(numbers.begin() + 24, numbers.end()), 9);
    EXPECT_EQ(*std::max_element(numbers.begin() + 24, numbers.end()), 16);
    // Without texture pairs every corner has the form vertex//normal.
    const std::regex untextured("f( \\d+//\\d+){4} ");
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
    // A usemtl line is written whenever the material changes from one face to the next: faces 0
    // and 1 use Default, face 2 the red one, and faces 3 to 5 Default again.
    EXPECT_EQ(linesWith(text, "usemtl"),
        (std::vector<std::string> { "usemtl Default", "usemtl red_plastic", "usemtl Default" }));
    // Each material is defined once, and Default comes last although the first face uses it.
    EXPECT_EQ(readWholeFile(scene.documents.file("boxes.mtl")),
        "newmtl red_plastic\nKa 1 0 0\nKd 1 0 0\nKs 0 0 0\nNs 40\n"
        "newmtl Default\nKa 0.8 0.8 0.8\nKd 0.8 0.8 0.8\nKs 0 0 0\nNs 1\n");
}

TEST_F(ObjExport, AnInstanceIsItsSourcePlacedAsItShowsIt)
{
    Shape* cube = scene.addCube();
    cube->name = "Cube";
    ShapeInstance* copy = ObjectPool<ShapeInstance>::create(cube, false);
    // The matrix is stored column by column, so the 5 at index 12 is a shift along x.
    const float shift[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 };
    copy->setScaleMatrix(shift);
    objects().addShape(copy);
    const std::string text = exported();
    EXPECT_EQ(linesWith(text, "g"), (std::vector<std::string> { "g Cube", "g Cube" }));
    const std::vector<std::string> positions = linesWith(text, "v");
    ASSERT_EQ(positions.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        const Point3D placed = copy->transformPoint(*cube->vertices[i]);
        Point3D written;
        ASSERT_EQ(sscanf(positions[8 + i].c_str(), "v %f %f %f", &written.x, &written.y, &written.z), 3);
        EXPECT_TRUE(written.x == placed.x && written.y == placed.y && written.z == placed.z) << positions[8 + i];
    }
}

TEST_F(ObjExport, ScaleMultipliesPositionsAndNothingAtZero)
{
    scene.addCube();
    scaleOption("Export Scale Factor") = 2.5f;
    EXPECT_EQ(linesWith(exported(), "v")[0], "v -2.5 -2.5 -2.5");
    // A factor of 0 is taken as no scaling; multiplying by it would put all the vertices at the
    // origin.
    scaleOption("Export Scale Factor") = 0;
    EXPECT_EQ(linesWith(exported(), "v")[0], "v -1 -1 -1");
}

TEST_F(ObjExport, ALevelAfterALocalEditWritesItsLiveFacesAndVerticesOnly)
{
    option("Export Subdivision Mesh") = true;
    const LevelView view = cubeWithDeadLevelSlots();
    // This guards the premise of the test: the level's slots must be out of creation order, or
    // walking them plainly could give the right answer too.
    ASSERT_FALSE(levelsOf(*objects().shapes3D()[0]).slotsInCreationOrder());

    const std::string text = exported();
    EXPECT_EQ(linesWith(text, "f").size(), size_t(view.liveFaceCount()));
    EXPECT_EQ(linesWith(text, "v").size(), size_t(view.liveVertexCount()));
    // A flat shape's level writes a normal per live face.
    EXPECT_EQ(linesWith(text, "vn").size(), size_t(view.liveFaceCount()));
    const std::vector<int> numbers = cornerVertexNumbers(text);
    EXPECT_EQ(numbers.size(), size_t(4 * view.liveFaceCount()));
    // With dead vertices left out, the numbers must close up. A corner numbered by its slot could
    // exceed the count of v lines, and the lowest number must still be 1.
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), view.liveVertexCount());
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
}

TEST_F(ObjExport, AFailedLibraryLeavesTheOldFileAndTheExportFails)
{
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red";
    objects().addMaterial(red, false);
    scene.addCube()->faces[0]->material = red;
    const std::string library = scene.documents.file("kept.mtl");
    writeWholeFile(library, "newmtl old\n");
    // A folder in the library's place cannot be replaced by a file.
    const std::string target = scene.documents.file("kept.obj");
    writeWholeFile(target, "old obj\n");
    AtomicFile file(String(target.c_str()));
    ASSERT_TRUE(file.open());
    ASSERT_EQ(std::remove(library.c_str()), 0);
    ASSERT_EQ(mkdir(library.c_str(), 0700), 0);
    // The commit runs only if the export succeeded. Either step may be the one that fails; what
    // counts is that the pair does not succeed and the target keeps its old text.
    EXPECT_FALSE(exportObj(file, String(target.c_str()), wholeScene(), readOptions()) && file.commit());
    EXPECT_EQ(readWholeFile(target), "old obj\n");
    rmdir(library.c_str());
}

TEST_F(ObjExport, FlatShapesWriteANormalPerFaceAndSmoothOnesPerVertex)
{
    Shape* cube = scene.addCube();
    const std::string flat = exported();
    EXPECT_EQ(linesWith(flat, "vn").size(), 6u);
    // The \2 repeats the normal number caught at the first corner, so the other three corners must
    // name the same normal.
    const std::regex oneNormal("f( \\d+//(\\d+))( \\d+//\\2){3} ");
    std::set<std::string> sides;
    for (const std::string& face : linesWith(flat, "f")) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(face, match, oneNormal)) << face;
        sides.insert(match[2]);
    }
    EXPECT_EQ(sides.size(), 6u);
    // A normal along an axis, such as "0 0 -1", holds the digit 1 exactly once; a slanted or
    // missing one would not fit.
    for (const std::string& normal : linesWith(flat, "vn"))
        EXPECT_EQ(std::count(normal.begin(), normal.end(), '1'), 1) << normal;

    cube->setShadingMode(kShadeSmooth);
    // Smooth shading shares one normal among the faces that meet at a vertex, so the count goes
    // from 6 faces to 8 vertices.
    EXPECT_EQ(linesWith(exported(), "vn").size(), 8u);
}

TEST_F(ObjExport, TheLibraryHoldsTheMaterialsTheFacesUseOrIsNotWritten)
{
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red";
    Material* unused = new Material(0, 1, 0, 1);
    unused->name = "unused";
    objects().addMaterial(red, false);
    objects().addMaterial(unused, false);
    Shape* cube = scene.addCube();
    std::string text = exported("plain.obj");
    // The scene has two materials, but no face uses either. With nothing but the default material
    // in use, the file names no material and no library is made.
    EXPECT_TRUE(linesWith(text, "usemtl").empty());
    EXPECT_TRUE(linesWith(text, "mtllib").empty());
    EXPECT_FALSE(fileExists(String(scene.documents.file("plain.mtl").c_str())));

    for (Face* face : cube->faces)
        face->material = red;
    text = exported("red.obj");
    EXPECT_EQ(linesWith(text, "usemtl"), std::vector<std::string> { "usemtl red" });
    EXPECT_EQ(linesWith(readWholeFile(scene.documents.file("red.mtl")), "newmtl"),
        std::vector<std::string> { "newmtl red" });

    cube->faces[0]->material = defaultMaterial();
    exported("mixed.obj");
    // Once another material is in use, a face on the default one needs a definition too, so
    // Default joins the library.
    EXPECT_EQ(linesWith(readWholeFile(scene.documents.file("mixed.mtl")), "newmtl"),
        (std::vector<std::string> { "newmtl red", "newmtl Default" }));
}

TEST_F(ObjExport, TheLibraryCommitsWithTheFileInTheFolderOfTheFileALinkNames)
{
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red";
    objects().addMaterial(red, false);
    scene.addCube()->faces[0]->material = red;

    // The OBJ file cannot take its place (a folder holds it): the old library stays.
    ASSERT_EQ(mkdir(scene.documents.file("blocked.obj").c_str(), 0700), 0);
    writeWholeFile(scene.documents.file("blocked.mtl"), "newmtl old\n");
    EXPECT_EQ(exportFile(scene.documents.file("blocked.obj").c_str(), managers(), false), ExportProblem::CannotWrite);
    // The library must not be replaced ahead of the OBJ file; otherwise the old OBJ would be left
    // beside a library that does not belong to it.
    EXPECT_EQ(readWholeFile(scene.documents.file("blocked.mtl")), "newmtl old\n");
    rmdir(scene.documents.file("blocked.obj").c_str());

    TemporaryFolder elsewhere;
    writeWholeFile(elsewhere.file("real.obj"), "old\n");
    ASSERT_EQ(symlink(elsewhere.file("real.obj").c_str(), scene.documents.file("link.obj").c_str()), 0);
    ASSERT_EQ(exportFile(scene.documents.file("link.obj").c_str(), managers(), false), ExportProblem::None);
    // The library takes both its folder and its name from the file the link leads to, real.obj,
    // and not from link.obj.
    EXPECT_EQ(linesWith(readWholeFile(elsewhere.file("real.obj")), "mtllib"),
        std::vector<std::string> { "mtllib real.mtl" });
    EXPECT_EQ(linesWith(readWholeFile(elsewhere.file("real.mtl")), "newmtl"),
        (std::vector<std::string> { "newmtl red", "newmtl Default" }));
    EXPECT_FALSE(fileExists(String(scene.documents.file("link.mtl").c_str())));
}

// In a folder others can write to, another user may make the library's
// name a link to a file of the user's, or a folder on the way a link to a
// folder of the user's; the export is then refused, naming the link, and
// writes nothing. A link of the user's own is followed.
TEST_F(ObjExport, ALinkAnotherUserMadeOnTheWayRefusesTheExportAndTheUsersOwnIsFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    // Root can give a link to any numeric id, so no account with this number has to exist; it only
    // has to differ from the user running the test.
    constexpr uid_t kOtherUser = 54321;
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red";
    objects().addMaterial(red, false);
    scene.addCube()->faces[0]->material = red;
    const std::string shared = scene.documents.file("shared/");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // The mode given to mkdir is narrowed by the umask, so the open permissions and the sticky bit
    // are set in a separate step.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    TemporaryFolder elsewhere;
    const std::string named = elsewhere.file("car.mtl");
    const struct {
        const char* name;
        const char* link; // in the shared folder
        std::string text;
        const char* exported;
        // Decides who owns the link and with it the expected outcome: refused when true, followed
        // when false.
        bool planted;
    } cases[] = {
        { "another user's link as the library", "car.mtl", named, "car.obj", true },
        { "another user's link to a folder on the way", "sub", elsewhere.path(), "sub/car.obj", true },
        { "the user's own link as the library", "car.mtl", named, "car.obj", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that an unchanged text proves this case left the file
        // alone.
        writeWholeFile(named, "newmtl precious\n");
        const std::string link = shared + c.link;
        ASSERT_EQ(symlink(c.text.c_str(), link.c_str()), 0);
        // lchown changes the owner of the link itself; chown would follow it and change the
        // target.
        ASSERT_EQ(lchown(link.c_str(), c.planted ? kOtherUser : geteuid(), 0), 0);
        String reason;
        const ExportProblem problem = exportFile((shared + c.exported).c_str(), managers(), false, &reason);
        // Holds for both outcomes: even a link that is followed stays a link, and the new text
        // goes into the file it names.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        if (c.planted) {
            EXPECT_NE(problem, ExportProblem::None);
            EXPECT_NE(strstr(reason.c_str(), link.c_str()), nullptr) << reason.c_str();
            EXPECT_EQ(readWholeFile(named), "newmtl precious\n");
            // Only the link itself may be in the shared folder and only car.mtl in the other, so
            // no partly written file is left behind in either.
            EXPECT_EQ(filesIn(shared), 1);
            EXPECT_EQ(filesIn(elsewhere.path()), 1);
        } else {
            EXPECT_EQ(problem, ExportProblem::None) << reason.c_str();
            EXPECT_EQ(linesWith(readWholeFile(named), "newmtl"),
                (std::vector<std::string> { "newmtl red", "newmtl Default" }));
            EXPECT_EQ(
                linesWith(readWholeFile(shared + "car.obj"), "mtllib"), std::vector<std::string> { "mtllib car.mtl" });
        }
        // The first and last cases use the same link name, and symlink fails on a name that
        // already exists.
        unlink(link.c_str());
    }
}
