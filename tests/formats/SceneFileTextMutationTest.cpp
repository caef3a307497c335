// Thousands of damaged copies of a real saved text scene, made by flipping
// bytes, cutting, duplicating stretches, dropping lines and putting telling
// values in place of numbers, with a fixed seed: each must load or fail
// cleanly (the sanitizers watch every one), and every mesh it loads must be
// sound and stand being subdivided. Also keeps the text fuzzer's seed,
// fuzz/corpus/scene_text/, what the writer makes: run with
// VANTO_REMAKE_FUZZ_SEEDS set (any value) to write it afresh after the
// writer changed:
//   VANTO_REMAKE_FUZZ_SEEDS=1 build/test/tests/vanto_formats_tests --gtest_filter='SceneFileTextMutation.*'
#include "formats/SceneFileText.h"

#include "core/CoreSettings.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneFiles.h"
#include "support/ReadMeshChecks.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/SettingsGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace scene_file_fixtures;

namespace {

std::string seedPath()
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../fuzz/corpus/scene_text/full-scene.vna";
}

std::string savedFullScene(SceneFixture& scene)
{
    SceneObjectManager& objects = scene.controller->objectManager();
    buildFullScene(objects);
    const std::string path = scene.documents.file("full.vna");
    EXPECT_EQ(exportFile(path.c_str(), scene.controller->managerTable(), false), ExportProblem::None);
    emptyScene(objects);
    return readWholeFile(path);
}

// The start of the number word at or after position, or npos.
size_t numberAt(const std::string& text, size_t position)
{
    for (size_t at = position; at < text.size(); ++at) {
        const char c = text[at];
        if ((c >= '0' && c <= '9') || (c == '-' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9'))
            return at > 0 && text[at - 1] != ' ' ? text.find(' ', at) : at;
    }
    return std::string::npos;
}

std::string mutated(const std::string& original, std::mt19937& random)
{
    std::string text = original;
    auto position = [&](size_t size) { return size == 0 ? 0 : static_cast<size_t>(random() % size); };
    switch (random() % 5) {
    case 0: // flip a few bits
        for (int flips = 1 + int(random() % 4); flips > 0 && !text.empty(); --flips)
            text[position(text.size())] ^= static_cast<char>(1u << (random() % 8));
        break;
    case 1: // cut
        text.resize(position(text.size()));
        break;
    case 2: { // duplicate a stretch somewhere else
        const size_t from = position(text.size());
        const size_t length = std::min<size_t>(1 + random() % 200, text.size() - from);
        text.insert(position(text.size()), text.substr(from, length));
        break;
    }
    case 3: { // drop a line
        const size_t start = text.rfind('\n', position(text.size()));
        const size_t end = text.find('\n', start == std::string::npos ? 0 : start + 1);
        if (start != std::string::npos && end != std::string::npos)
            text.erase(start, end - start);
        break;
    }
    default: { // a telling value in place of a number (counts, numbers, levels)
        const char* const values[]
            = { "-1", "0", "2147483647", "-2147483648", "99999999999", "nan", "inf", "1e38", "x", "9", "100000" };
        const size_t at = numberAt(text, position(text.size()));
        if (at == std::string::npos || at >= text.size())
            break;
        const size_t end = text.find_first_of(" \n", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, values[random() % 11]);
        break;
    }
    }
    return text;
}

} // namespace

TEST(SceneFileTextMutation, TheFuzzSeedIsTheWritersTextOfTheFullScene)
{
    SceneFixture scene;
    const std::string text = savedFullScene(scene);
    if (std::getenv("VANTO_REMAKE_FUZZ_SEEDS"))
        writeWholeFile(seedPath(), text);
    EXPECT_EQ(readWholeFile(seedPath()), text) << "remake the seed (see the top of this file)";
}

TEST(SceneFileTextMutation, DamagedCopiesLoadOrFailCleanly)
{
    // Levels cost four times more faces each; a low maximum keeps every
    // mutant cheap (the face budget has its own test).
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    SceneFixture scene;
    SceneObjectManager& objects = scene.controller->objectManager();
    const std::string original = savedFullScene(scene);
    const std::string path = scene.documents.file("mutant.vna");
    std::mt19937 random(20261214);
    int damaged = 0;
    const int mutants = 4000;
    for (int i = 0; i < mutants; ++i) {
        writeWholeFile(path, mutated(original, random));
        TextSceneProblem problem = TextSceneProblem::CannotOpen;
        if (!readTextScene(path.c_str(), scene.controller->managerTable(), &problem)) {
            // A refused file leaves the scene as it was.
            ASSERT_TRUE(problem == TextSceneProblem::NotASceneFile || problem == TextSceneProblem::NothingSound)
                << "mutant " << i;
            ASSERT_EQ(objects.allShapesList().count, 0) << "mutant " << i;
            ASSERT_EQ(objects.materials().count, 0) << "mutant " << i;
        }
        if (problem != TextSceneProblem::None)
            ++damaged;
        ASSERT_TRUE(read_mesh_checks::shapesReadSoundly(objects.allShapesList())) << "mutant " << i;
        emptyScene(objects);
    }
    EXPECT_GT(damaged, mutants / 3);
}
