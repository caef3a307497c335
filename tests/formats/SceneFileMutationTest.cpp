// Thousands of damaged copies of real saved scenes, made by flipping,
// truncating, duplicating and overwriting bytes with a fixed seed: each
// must load or fail cleanly (the sanitizers watch every one), and every mesh
// it loads must be sound and stand being subdivided.
#include "formats/SceneFileBinary.h"

#include "core/CoreSettings.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/ByteDamage.h"
#include "support/ReadMeshChecks.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"
#include "support/ShapeDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace scene_file_fixtures;

namespace {

std::string corpusFile(const char* name)
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/scenes/" + name;
}

const char* const kCorpus[] = { "rich.vnb", "proxy.vnb" };

std::string mutated(const std::string& original, std::mt19937& random)
{
    std::string bytes = original;
    const int kind = int(random() % 4);
    if (kind < 3) {
        byte_damage::damage(bytes, kind, random, 64);
        return bytes;
    }
    // A telling value over an aligned word (counts, lengths, indices).
    const int32_t values[] = { 0, -1, 1, 2, 0x7FFFFFFF, int32_t(0x80000000), 0x10000, 11 };
    const int32_t value = values[random() % 8];
    const size_t at = byte_damage::randomPosition(random, bytes.size() / 4) * 4;
    if (at + 4 <= bytes.size())
        memcpy(&bytes[at], &value, 4);
    return bytes;
}

} // namespace

TEST(SceneFileMutation, TheCorpusIsASoundSceneOfEveryKindOfContent)
{
    SceneFixture scene;
    SceneObjectManager& objects = scene.controller->objectManager();
    buildRichScene(objects);
    std::vector<std::string> built;
    for (const Shape* shape : objects.allShapesList())
        built.push_back(shape_description::describe(*shape));
    const std::vector<std::string> groups = describeGroups(objects);
    emptyScene(objects);

    BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
    ASSERT_TRUE(readBinaryScene(corpusFile("rich.vnb").c_str(), scene.controller->managerTable(), &problem));
    EXPECT_EQ(problem, BinarySceneProblem::None);
    std::vector<std::string> read;
    for (const Shape* shape : objects.allShapesList())
        read.push_back(shape_description::describe(*shape));
    EXPECT_EQ(read, built);
    EXPECT_EQ(describeGroups(objects), groups);
    emptyScene(objects);
}

TEST(SceneFileMutation, DamagedCopiesLoadOrFailCleanly)
{
    // Levels cost four times more faces each; a low maximum keeps every
    // mutant cheap (the face budget has its own test).
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    SceneFixture scene;
    SceneObjectManager& objects = scene.controller->objectManager();
    const std::string path = scene.documents.file("mutant.vnb");
    std::mt19937 random(20240613);
    int mutants = 0;
    int damaged = 0;
    for (const char* name : kCorpus) {
        const std::string original = readWholeFile(corpusFile(name));
        ASSERT_FALSE(original.empty()) << name;
        for (int i = 0; i < 3000; ++i, ++mutants) {
            writeWholeFile(path, mutated(original, random));
            BinarySceneProblem problem = BinarySceneProblem::CannotOpen;
            if (!readBinaryScene(path.c_str(), scene.controller->managerTable(), &problem)) {
                // A refused file leaves the scene as it was.
                ASSERT_EQ(problem, BinarySceneProblem::NotASceneFile) << "mutant " << mutants;
                ASSERT_EQ(objects.allShapesList().count, 0) << "mutant " << mutants;
                ASSERT_EQ(objects.materials().count, 0) << "mutant " << mutants;
            }
            if (problem != BinarySceneProblem::None)
                ++damaged;
        ASSERT_TRUE(read_mesh_checks::shapesReadSoundly(objects.allShapesList())) << "mutant " << mutants;
            emptyScene(objects);
        }
    }
    EXPECT_GT(damaged, mutants / 2);
}
