// Thousands of damaged copies of OBJ files the writer made, by flipping,
// truncating and duplicating bytes and by putting telling values in place
// of numbers, with a fixed seed: each must read cleanly (the sanitizers
// watch every one), and every mesh it reads must be sound and stand being
// subdivided.
#include "formats/ObjFormat.h"

#include "core/CoreSettings.h"
#include "support/ByteDamage.h"
#include "support/ReadMeshChecks.h"
#include "support/ObjFixtures.h"
#include "support/SettingsGuard.h"


using namespace obj_fixtures;

namespace {

using ObjMutation = ObjScene;

// Telling values for the place of a number.
const char* const kTellingValues[] = { "0", "-1", "-99999", "99999999999999999999", "-2147483648", "nan", "1e39", "/",
    "//", "\n", "-0", "+3" };

} // namespace

TEST_F(ObjMutation, DamagedCopiesReadCleanly)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    scene_file_fixtures::buildRichScene(objects());
    addTexturedCube();
    std::vector<std::string> originals { exported("seed.obj") };
    option("Export Subdivision Mesh") = true;
    originals.push_back(exported("seed level.obj"));
    scene_file_fixtures::emptyScene(objects());

    std::mt19937 random(20261214);
    int mutants = 0;
    for (const std::string& original : originals) {
        for (int i = 0; i < 500; ++i, ++mutants) {
            imported(byte_damage::mutatedText(original, random, kTellingValues), "mutant.obj");
            ASSERT_TRUE(read_mesh_checks::everyPointUsed(objects().shapes3D())) << "mutant " << mutants;
            ASSERT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D())) << "mutant " << mutants;
            scene_file_fixtures::emptyScene(objects());
        }
    }
}
