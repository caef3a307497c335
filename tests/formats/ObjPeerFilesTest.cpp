// OBJ and MTL files in the shapes other programs write them, made by hand:
// each is held to what it holds (objects, vertices, faces, texture pairs,
// each face's material), not only to being read without harm.
#include "formats/ObjFormat.h"

#include "scene/Material.h"
#include "support/ObjFixtures.h"

#include <set>
#include <utility>

using namespace obj_fixtures;

namespace {

using ObjPeerFiles = ObjScene;

// "name: vertices v, faces f, distinct texture pairs t, materials a a b".
std::string describeObject(const Shape& shape)
{
    // The set compares u and v by exact value, so corners at one texture point count once: the
    // modeller's cube has 24 corners but 14 pairs. Corners read from a file without vt lines all
    // share one pair, which is why such objects are expected with "1 t" and not "0 t".
    std::set<std::pair<float, float>> pairs;
    std::string materials;
    for (const Face* face : shape.faces) {
        for (const FaceCorner& corner : face->corners)
            pairs.insert({ corner.u, corner.v });
        // Each face adds its material's name with a blank before it, in face order, so the text
        // shows which face has which material and not only which materials occur. The pointer is
        // followed unchecked: a face read without a material would crash here, not fail a
        // comparison.
        materials += std::string(" ") + face->material->name.c_str();
    }
    return std::string(shape.name.c_str()) + ": " + std::to_string(shape.vertices.count) + " v, "
        + std::to_string(shape.faces.count) + " f, " + std::to_string(pairs.size()) + " t," + materials;
}

// A cube as a modeller writes it: shared vertices, 14 texture pairs, a
// normal per side and two materials whose names hold blanks.
const char* const kModellerCube = "# made by a modeller\n"
                                  "mtllib cube.mtl\n"
                                  "o Cube\n"
                                  "v 1.000000 1.000000 -1.000000\nv 1.000000 -1.000000 -1.000000\n"
                                  "v 1.000000 1.000000 1.000000\nv 1.000000 -1.000000 1.000000\n"
                                  "v -1.000000 1.000000 -1.000000\nv -1.000000 -1.000000 -1.000000\n"
                                  "v -1.000000 1.000000 1.000000\nv -1.000000 -1.000000 1.000000\n"
                                  "vn -0.0000 1.0000 -0.0000\nvn -0.0000 -0.0000 1.0000\nvn -1.0000 -0.0000 -0.0000\n"
                                  "vn -0.0000 -1.0000 -0.0000\nvn 1.0000 -0.0000 -0.0000\nvn -0.0000 -0.0000 -1.0000\n"
                                  "vt 0.625000 0.500000\nvt 0.875000 0.500000\nvt 0.875000 0.750000\n"
                                  "vt 0.625000 0.750000\nvt 0.375000 0.750000\nvt 0.625000 1.000000\n"
                                  "vt 0.375000 1.000000\nvt 0.375000 0.000000\nvt 0.625000 0.000000\n"
                                  "vt 0.625000 0.250000\nvt 0.375000 0.250000\nvt 0.125000 0.500000\n"
                                  "vt 0.375000 0.500000\nvt 0.125000 0.750000\n"
                                  "s 0\n"
                                  "usemtl Red Metal\n"
                                  "f 1/1/1 5/2/1 7/3/1 3/4/1\nf 4/5/2 3/4/2 7/6/2 8/7/2\nf 8/8/3 7/9/3 5/10/3 6/11/3\n"
                                  "usemtl Blue Glass\n"
                                  "f 6/12/4 2/13/4 4/5/4 8/14/4\nf 2/13/5 1/1/5 3/4/5 4/5/5\nf 6/11/6 5/10/6 1/1/6 2/13/6\n";

// Blue Glass comes first here although the cube's faces use Red Metal first, so the conversion
// test below can tell the library's order from the order of use. Red Metal also leaves out several
// entries, among them Ka, Ks and d.
const char* const kModellerLibrary = "# made by a modeller\n\n"
                                     "newmtl Blue Glass\nNs 250.000000\nKa 1.000000 1.000000 1.000000\n"
                                     "Kd 0.000000 0.000000 0.800000\nKs 0.500000 0.500000 0.500000\n"
                                     "Ke 0.000000 0.000000 0.000000\nNi 1.450000\nd 0.400000\nillum 2\n\n"
                                     "newmtl Red Metal\nNs 250.000000\nKd 0.800000 0.000000 0.000000\nillum 3\n";

} // namespace

// Each case goes through a real import from disk, and the shapes in the scene are then put into
// words by describeObject, so one comparison covers counts, names and materials together.
TEST_F(ObjPeerFiles, WhatEachFileHoldsIsRead)
{
    struct Case {
        const char* name;
        std::string obj;
        std::string library; // written as cube.mtl beside the file
        std::vector<std::string> objects;
    };
    const Case cases[] = {
        { "a modeller's cube, materials named with blanks", kModellerCube, kModellerLibrary,
            { "Cube: 8 v, 6 f, 14 t, Red Metal Red Metal Red Metal Blue Glass Blue Glass Blue Glass" } },
        { "a modeller's two objects numbering vertices across the file",
            "mtllib cube.mtl\no Plane\nv -1 0 1\nv 1 0 1\nv -1 0 -1\nv 1 0 -1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
            "vn 0 1 0\ns 1\nusemtl Red Metal\nf 1/1/1 2/2/1 4/3/1 3/4/1\n"
            "o Triangle\nv 3 0 0\nv 4 0 0\nv 3 1 0\nvt 0.5 0.5\nvn 0 0 1\ns off\nusemtl Blue Glass\n"
            "f 5/5/2 6/5/2 7/5/2\n",
            kModellerLibrary, { "Plane: 4 v, 1 f, 4 t, Red Metal", "Triangle: 3 v, 1 f, 1 t, Blue Glass" } },
        { "a converter's groups, doubled blanks and normals without pairs",
            "# File produced by a converter\n\nmtllib cube.mtl\n\n# 4 vertex positions\nv  0 0 0\nv  1 0 0\n"
            "v  1 1 0\nv  0 1 0\n\n# 0 UV coordinates\n\n# 1 vertex normals\nvn  0 0 1\n\n"
            "# Mesh 'Quad' with 2 faces\ng Quad\nusemtl DefaultMaterial\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n",
            "newmtl DefaultMaterial\nKd 0.6 0.6 0.6\n", { "Quad: 4 v, 2 f, 1 t, DefaultMaterial DefaultMaterial" } },
        { "face and vertex lines continued with a backslash",
            "mtllib cube.mtl\no Strip\nv 0 0 0\nv 1 0 0\nv 1 1 \\\n0\nv 0 1 0\nv 2 0 0\nv 2 1 0\n"
            "usemtl Red Metal\nf 1 2 \\\n  3 4\nf 2 5\\\n 6 \\\n 3\n",
            kModellerLibrary, { "Strip: 6 v, 2 f, 1 t, Red Metal Red Metal" } },
        { "a file cut after a new object's name",
            std::string("o Whole\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no Cut\nv 0 0"), "",
            { "Whole: 3 v, 1 f, 1 t, Default" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The library has to be on disk before the import, which finds it through the mtllib line.
        // Each case overwrites the same file, so no case reads the materials of the one before.
        writeWholeFile(scene.documents.file("cube.mtl"), c.library);
        imported(c.obj);
        std::vector<std::string> read;
        for (const Shape* shape : objects().shapes3D())
            read.push_back(describeObject(*shape));
        // Comparing whole lists also catches a missing, surplus or reordered object.
        EXPECT_EQ(read, c.objects);
        // The description covers all 3D shapes in the scene, so shapes left from this case would
        // show up in the next one's list.
        scene_file_fixtures::emptyScene(objects());
    }
}

TEST_F(ObjPeerFiles, ConvertingAFileKeepsItsTexturePairsAndMaterials)
{
    writeWholeFile(scene.documents.file("cube.mtl"), kModellerLibrary);
    imported(kModellerCube);
    const std::string text = exported("converted.obj");
    // One vt line per distinct pair is expected, not one per corner, which would give 24.
    EXPECT_EQ(linesWith(text, "vt").size(), 14u);
    // Two slashes in a row would mean a corner written without its texture index.
    for (const std::string& face : linesWith(text, "f"))
        EXPECT_EQ(face.find("//"), std::string::npos) << face;
    // The names come out with underscores for blanks, and three faces in a row with one material
    // need just one usemtl line.
    EXPECT_EQ(linesWith(text, "usemtl"), (std::vector<std::string> { "usemtl Red_Metal", "usemtl Blue_Glass" }));
    const std::string library = readWholeFile(scene.documents.file("converted.mtl"));
    // The new library keeps the order of the one read, and its names must match the usemtl names
    // above or the faces would lose their materials.
    EXPECT_EQ(linesWith(library, "newmtl"), (std::vector<std::string> { "newmtl Blue_Glass", "newmtl Red_Metal" }));
}
