/*
 * Imports OBJ texts and checks the shapes, corners, materials and the reported problem. Most cases
 * hand a text to imported(), look at the scene's 3D shapes and then empty the scene, since the
 * next import would add to what is there. The tables pair damaged or unusual lines with what
 * should still be read, because a problem may be reported while the sound part of the file is
 * kept.
 */
#include "formats/ObjFormat.h"

#include "formats/TextLineScanner.h"
#include "support/ObjFixtures.h"

#include <algorithm>

#include <cmath>

using namespace obj_fixtures;

namespace {

using ObjImport = ObjScene;

// Each corner's vertex position and texture pair, face by face.
std::vector<std::string> describeCorners(const Shape& shape)
{
    std::vector<std::string> corners;
    for (const Face* face : shape.faces) {
        std::string text;
        for (const FaceCorner& corner : face->corners) {
            char one[160];
            // Five decimals hide the last-digit differences that writing numbers as text may
            // bring.
            snprintf(one, sizeof one, "(%.5f %.5f %.5f | %.5f %.5f) ", corner.vertex->x, corner.vertex->y,
                corner.vertex->z, corner.u, corner.v);
            text += one;
        }
        // The material name closes the string, so that the round trip test can find and replace it
        // at the end.
        corners.push_back(text + face->material->name.c_str());
    }
    return corners;
}

// The text ends with a line end, so further lines can be put straight after it.
const char* const kThreeVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

} // namespace

TEST_F(ObjImport, ExportThenImportKeepsPositionsTexturePairsGroupsAndMaterials)
{
    Shape* cube = addTexturedCube();
    Material* red = new Material(1, 0, 0, 1);
    red->name = "red plastic";
    objects().addMaterial(red, false);
    cube->faces[3]->material = red;
    Shape* second = scene.addCube();
    second->name = "Second";
    // Moving the second cube keeps its corners distinct from the first one's; 3.25 has an exact
    // binary form, so the shift adds no rounding of its own.
    for (Vertex* vertex : second->vertices)
        vertex->x += 3.25f;
    // The descriptions are taken before the scene is emptied, as the shapes they are read from do
    // not outlast that.
    const std::vector<std::string> cubeCorners = describeCorners(*cube);
    const std::vector<std::string> secondCorners = describeCorners(*second);
    exported("round trip.obj");
    scene_file_fixtures::emptyScene(objects());

    const std::string text = readWholeFile(scene.documents.file("round trip.obj"));
    // The text is read under another file name, yet its mtllib line still names the library that
    // the export wrote.
    EXPECT_EQ(imported(text, "again.obj"), ObjProblem::None);
    const Array<Shape*>& read = objects().shapes3D();
    ASSERT_EQ(read.count, 2);
    EXPECT_STREQ(read[0]->name.c_str(), "Cube");
    EXPECT_STREQ(read[1]->name.c_str(), "Second");
    // Only the red material is added; faces on the default material do not bring in a second copy
    // of it.
    ASSERT_EQ(objects().materials().count, 1);
    EXPECT_STREQ(objects().materials()[0]->name.c_str(), "red_plastic");
    // The red face was written in a run of its own; names follow the file's
    // single-word form.
    std::vector<std::string> expected = cubeCorners;
    // Both spellings are 11 characters long. The size check comes first because the subtraction
    // would wrap around for a shorter string.
    for (std::string& corner : expected)
        if (corner.size() > 11 && corner.compare(corner.size() - 11, 11, "red plastic") == 0)
            corner.replace(corner.size() - 11, 11, "red_plastic");
    std::vector<std::string> readCube = describeCorners(*read[0]);
    // Faces can come back in another order when one material's run is written apart, so the cube
    // is compared as a sorted set; the second shape, with a single material, keeps its order.
    std::sort(readCube.begin(), readCube.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(readCube, expected);
    EXPECT_EQ(describeCorners(*read[1]), secondCorners);
    EXPECT_EQ(read[0]->vertices.count, 8);
    // Twelve edges show that neighbouring faces share their vertices again; separate faces would
    // give 24.
    EXPECT_EQ(read[0]->edges.count, 12);
}

TEST_F(ObjImport, FaceLinesAsTheFormatAllows)
{
    struct Case {
        const char* name;
        std::string text;
        int corners; // of the one face; 0 for none
        // A corner that cannot be resolved is reported as BadIndex even if it leaves too few: "f 1
        // 2 0" keeps two corners and makes no face, but is not called DegenerateFace.
        ObjProblem problem;
    };
    const std::string nine = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nv 2 1 0\nv 3 0 0\nv 3 1 0\nv 4 0 0\n";
    // Negative numbers count back from the last vertex read, so with three vertices -3 is the
    // first and -4 lies before the start. A bad corner is dropped and the others still make the
    // face. In "1 1 2 3 1" the repeats fall away, the last one because it meets the first corner
    // again, and three are left. Numbers are resolved when the face line is read, so vertices
    // further down do not count. The normal numbers name no vn line here, and that is not
    // reported.
    const Case cases[] = {
        { "relative", std::string(kThreeVertices) + "f -3 -2 -1\n", 3, ObjProblem::None },
        { "with pairs and normals", nine + "vt 0 0\nvt 1 0\nvt 1 1\nf 1/1/1 2/2/2 3/3/3\n", 3, ObjProblem::None },
        { "normals only", nine + "f 1//1 2//2 3//3 4//4\n", 4, ObjProblem::None },
        { "zero names nothing", std::string(kThreeVertices) + "f 1 2 0\n", 0, ObjProblem::BadIndex },
        { "two corners", std::string(kThreeVertices) + "f 1 2\n", 0, ObjProblem::DegenerateFace },
        { "past the end", std::string(kThreeVertices) + "f 1 2 3 4\n", 3, ObjProblem::BadIndex },
        { "far past the end", std::string(kThreeVertices) + "f 1 2 3 99999999999999999999\n", 3,
            ObjProblem::BadIndex },
        { "before the start", std::string(kThreeVertices) + "f -4 1 2 3\n", 3, ObjProblem::BadIndex },
        { "not a number", std::string(kThreeVertices) + "f a 1 2 3\n", 3, ObjProblem::BadIndex },
        { "repeated corner", std::string(kThreeVertices) + "f 1 1 2 3 1\n", 3, ObjProblem::None },
        { "tabs and CR LF", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf\t1\t2\t3\r\n", 3, ObjProblem::None },
        { "no last line end", std::string(kThreeVertices) + "f 1 2 3", 3, ObjProblem::None },
        { "a face before its vertices", "f 1 2 3\n" + std::string(kThreeVertices), 0, ObjProblem::BadIndex },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imported(c.text), c.problem);
        // A file that gives no face makes no object.
        ASSERT_EQ(objects().shapes3D().count, c.corners > 0 ? 1 : 0);
        if (c.corners > 0) {
            ASSERT_EQ(objects().shapes3D()[0]->faces.count, 1);
            EXPECT_EQ(objects().shapes3D()[0]->faces[0]->corners.count, c.corners);
        }
        scene_file_fixtures::emptyScene(objects());
    }
}

TEST_F(ObjImport, TexturePairsComeFromTheSecondNumberOfEachCorner)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    for (int i = 1; i <= 9; ++i)
        text += "vt " + std::to_string(i) + " " + std::to_string(-i) + "\n";
    // Pair i holds (i, -i), and the corners name pairs 2, 5 and 8, which is 2 + 3k. The vertex and
    // normal numbers differ from these but are valid pairs too, so using the wrong one gives a
    // wrong value.
    text += "f 1/2/3 2/5/6 3/8/9\n";
    EXPECT_EQ(imported(text), ObjProblem::None);
    const Face* face = objects().shapes3D()[0]->faces[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(face->corners[k].u, float(2 + 3 * k));
        EXPECT_EQ(face->corners[k].v, float(-2 - 3 * k));
    }
}

TEST_F(ObjImport, ObjectLinesNameWhatCameBeforeAnyFace)
{
    EXPECT_EQ(imported(std::string("o first\no second\n") + kThreeVertices + "f 1 2 3\ng third\nf 3 2 1\n"),
        ObjProblem::None);
    const Array<Shape*>& read = objects().shapes3D();
    ASSERT_EQ(read.count, 2);
    // No face came between the two object lines, so the later name replaces the earlier one and no
    // empty object is made.
    EXPECT_STREQ(read[0]->name.c_str(), "second");
    EXPECT_STREQ(read[1]->name.c_str(), "third");
    scene_file_fixtures::emptyScene(objects());

    option("Import Groups As Objects") = false;
    EXPECT_EQ(imported(std::string(kThreeVertices) + "f 1 2 3\ng third\nf 3 2 1\n"), ObjProblem::None);
    // With the option off, the group line neither splits the faces nor starts a new object.
    EXPECT_EQ(objects().shapes3D().count, 1);
    scene_file_fixtures::emptyScene(objects());

    // Vertices without faces make no object.
    EXPECT_EQ(imported(kThreeVertices), ObjProblem::None);
    EXPECT_EQ(objects().shapes3D().count, 0);
}

// A vertex that several groups use is copied once per later group, so the
// faces of that group stay joined at it.
TEST_F(ObjImport, GroupsSharingVerticesKeepTheirFacesJoined)
{
    EXPECT_EQ(imported("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\n"
                       "g a\nf 1 2 3 4\ng b\nf 2 5 3\nf 1 2 3\n"),
        ObjProblem::None);
    const Array<Shape*>& read = objects().shapes3D();
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read[0]->vertices.count, 4);
    // Group b uses vertices 2, 5, 3 and 1, so it has four of its own; the three it shares with
    // group a are copied once each, not once per face.
    EXPECT_EQ(read[1]->vertices.count, 4);
    // Two triangles have six sides, and the one between vertices 2 and 3 is shared, which leaves
    // five. Copies made for each face would give six.
    EXPECT_EQ(read[1]->edges.count, 5);
    ASSERT_NE(read[1]->findEdge(read[1]->faces[0]->corners[0].vertex, read[1]->faces[0]->corners[2].vertex), nullptr);
    // The two shapes may hold equal positions but no common Vertex object.
    for (const Vertex* vertex : read[1]->vertices)
        EXPECT_EQ(read[0]->vertices.indexOf(const_cast<Vertex*>(vertex)), -1);
}

TEST_F(ObjImport, MaterialsComeFromTheLibraryByName)
{
    writeWholeFile(scene.documents.file("mats.mtl"), "newmtl shiny\nKd 0.5 0.25 1\nNs 500\nnewmtl dull\nNs -3\n");
    EXPECT_EQ(imported(std::string("mtllib mats.mtl\nmtllib mats.mtl\n") + kThreeVertices
                  + "usemtl missing\nf 1 2 3\nusemtl shiny\nf 3 2 1\nusemtl dull\nf 1 3 2\n"),
        ObjProblem::None);
    // The library is named twice but its two materials are added once.
    ASSERT_EQ(objects().materials().count, 2);
    const Material* shiny = objects().materials()[0];
    const Material* dull = objects().materials()[1];
    EXPECT_EQ(shiny->shininess, 128);
    EXPECT_EQ(dull->shininess, 0);
    EXPECT_EQ(shiny->diffuse[1], 0.25f);
    const Shape* shape = objects().shapes3D()[0];
    // An unknown material name falls back to the default material and is not reported as a
    // problem.
    EXPECT_EQ(shape->faces[0]->material, defaultMaterial());
    EXPECT_EQ(shape->faces[1]->material, shiny);
    EXPECT_EQ(shape->faces[2]->material, dull);
}

TEST_F(ObjImport, DamagedFilesReadWhatIsSound)
{
    struct Case {
        const char* name;
        std::string text;
        int vertices;
        ObjProblem problem;
    };
    // A malformed vertex stops the reading, since leaving it out would shift the numbers of those
    // after it; the face read before it is kept. A missing library is reported, but the geometry
    // is still read.
    const Case cases[] = {
        { "malformed coordinate ends the reading", std::string(kThreeVertices) + "f 1 2 3\nv 1 x 2\nv 5 5 5\nf 1 2 4\n",
            3, ObjProblem::MalformedNumber },
        { "cut inside a vertex", std::string(kThreeVertices) + "f 1 2 3\nv 1", 3, ObjProblem::MalformedNumber },
        { "missing library", std::string("mtllib nowhere.mtl\n") + kThreeVertices + "usemtl x\nf 1 2 3\n", 3,
            ObjProblem::MaterialLibraryMissing },
        { "bytes of every value", std::string(kThreeVertices) + "f 1 2 3\n\x01\xff\x7f\0\x80 junk\n", 3,
            ObjProblem::None },
        { "infinite and not-a-number coordinates read as 0", "v inf nan 1e99\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3,
            ObjProblem::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imported(c.text), c.problem);
        ASSERT_EQ(objects().shapes3D().count, 1);
        const Shape* shape = objects().shapes3D()[0];
        EXPECT_EQ(shape->vertices.count, c.vertices);
        // Coordinates that are infinite, not a number or too large for a float, like 1e99, must
        // not reach a vertex.
        for (const Vertex* vertex : shape->vertices)
            EXPECT_TRUE(std::isfinite(vertex->x) && std::isfinite(vertex->y) && std::isfinite(vertex->z));
        scene_file_fixtures::emptyScene(objects());
    }
    ReadModel made;
    EXPECT_FALSE(importObj(scene.documents.file("absent.obj").c_str(), ObjOptions(), made));
    // A folder in place of a file fails just like an absent file, and neither puts anything into
    // the model.
    EXPECT_FALSE(importObj(scene.documents.path().c_str(), ObjOptions(), made));
    EXPECT_TRUE(made.shapes.isEmpty() && made.materials.isEmpty());
}

TEST_F(ObjImport, ALineWithoutEndIsCutAtTheLimit)
{
    std::string text = std::string(kThreeVertices) + "f 1 2 3 ";
    text.append(TextLineScanner::kMaxLine, '7');
    text += "\nf 3 2 1\n";
    // However the run of sevens is cut, it names a vertex far past the third, so that corner is
    // dropped and the face keeps its first three.
    EXPECT_EQ(imported(text), ObjProblem::BadIndex);
    // The second face shows that the rest of the overlong line is passed over and the next line is
    // read as a line of its own.
    EXPECT_EQ(objects().shapes3D()[0]->faces.count, 2);
}
