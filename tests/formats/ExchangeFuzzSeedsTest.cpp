// The seeds of the 3DS and FACT fuzzers, fuzz/corpus/three_ds/ and
// fuzz/corpus/fact/: files the program's own writers made from the rich
// scene, as base meshes and as shown levels. Run this test with
// VANTO_REMAKE_FUZZ_SEEDS set (any value) to write them afresh, for example
// after a writer changed:
//   VANTO_REMAKE_FUZZ_SEEDS=1 build/test/tests/vanto_formats_tests --gtest_filter='ExchangeFuzzSeeds.*'
#include "core/CoreSettings.h"
#include "support/ExchangeFixtures.h"
#include "support/SettingsGuard.h"

#include <cstdlib>
#include <vector>

using namespace exchange_fixtures;

namespace {

class ExchangeFuzzSeeds : public ExchangeScene {
protected:
    ExchangeFuzzSeeds()
        : ExchangeScene(SettingsGroup::ThreeDsOptions)
    {
    }
};

std::string seedFolder(const std::string& reader)
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../fuzz/corpus/" + reader + "/";
}

} // namespace

TEST_F(ExchangeFuzzSeeds, TheSeedsAreWhatTheWritersMakeAndReadWhole)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    const bool remake = std::getenv("VANTO_REMAKE_FUZZ_SEEDS") != nullptr;
    scene_file_fixtures::buildRichScene(objects());
    const struct {
        SettingsGroup options;
        const char* reader;
        const char* extension;
    } formats[] = { { SettingsGroup::ThreeDsOptions, "three_ds", ".3ds" }, { SettingsGroup::FactOptions, "fact", ".fac" } };
    std::vector<std::string> seeds;
    for (const auto& format : formats) {
        group = format.options;
        for (bool levels : { false, true }) {
            option("Export Subdivision Mesh") = levels;
            const std::string name = std::string(levels ? "levels" : "base") + format.extension;
            const std::string bytes = exported(name);
            seeds.push_back(seedFolder(format.reader) + name);
            if (remake)
                writeWholeFile(seeds.back(), bytes);
            EXPECT_EQ(readWholeFile(seeds.back()) == bytes, true)
                << seeds.back() << ": remake the seeds (see the top of this file)";
        }
    }
    for (const std::string& seed : seeds) {
        const int shapes = objects().shapes3D().count;
        EXPECT_EQ(imported(readWholeFile(seed), "read" + seed.substr(seed.rfind('/') + 1)), "") << seed;
        EXPECT_GT(objects().shapes3D().count, shapes) << seed;
    }
}
