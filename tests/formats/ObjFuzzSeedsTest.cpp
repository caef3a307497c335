// The seeds of the OBJ fuzzer, fuzz/corpus/obj/: files the program's own
// OBJ and MTL writers made from the rich scene with a textured cube, as
// base meshes and as shown levels, with objects as groups and without. Run
// this test with VANTO_REMAKE_FUZZ_SEEDS set (any value) to write them
// afresh, for example after the writer changed:
//   VANTO_REMAKE_FUZZ_SEEDS=1 build/test/tests/vanto_formats_tests --gtest_filter='ObjFuzzSeeds.*'
#include "formats/ObjFormat.h"

#include "scene/Material.h"
#include "support/ObjFixtures.h"

#include <cstdlib>

using namespace obj_fixtures;

namespace {

using ObjFuzzSeeds = ObjScene;

std::string seedFolder()
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../fuzz/corpus/obj/";
}

} // namespace

TEST_F(ObjFuzzSeeds, TheSeedsAreWhatTheWritersMakeAndReadWhole)
{
    const bool remake = std::getenv("VANTO_REMAKE_FUZZ_SEEDS") != nullptr;
    scene_file_fixtures::buildRichScene(objects());
    addTexturedCube();
    const struct {
        const char* name;
        bool levels;
        bool objectsAsGroups;
    } seeds[] = { { "base", false, true }, { "levels", true, true }, { "objects", false, false } };
    for (const auto& seed : seeds) {
        option("Export Subdivision Mesh") = seed.levels;
        option("Export Objects As Groups") = seed.objectsAsGroups;
        const std::string name = std::string(seed.name) + ".obj";
        const std::string text = exported(name);
        const std::string library = readWholeFile(scene.documents.file(std::string(seed.name) + ".mtl"));
        if (remake) {
            writeWholeFile(seedFolder() + name, text);
            writeWholeFile(seedFolder() + seed.name + ".mtl", library);
        }
        EXPECT_EQ(readWholeFile(seedFolder() + name), text) << name << ": remake the seeds (see the top of this file)";
        EXPECT_EQ(readWholeFile(seedFolder() + seed.name + ".mtl"), library) << seed.name;
    }
    const int shapes = objects().shapes3D().count;
    EXPECT_EQ(imported(readWholeFile(seedFolder() + "base.obj"), "base.obj"), ObjProblem::None);
    EXPECT_GT(objects().shapes3D().count, shapes);
    Array<Material*> materials;
    EXPECT_TRUE(readMtl((seedFolder() + "base.mtl").c_str(), materials));
    EXPECT_EQ(materials.count, 2);
    for (Material* material : materials)
        delete material;
}
