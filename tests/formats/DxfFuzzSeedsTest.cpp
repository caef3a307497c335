// The seeds of the DXF fuzzer, fuzz/corpus/dxf/: files the program's own
// DXF writer made from the rich scene with a pentagon holding a loose edge,
// as polyface meshes, as face entities and as shown levels. Run this test
// with VANTO_REMAKE_FUZZ_SEEDS set (any value) to write them afresh, for
// example after the writer changed:
//   VANTO_REMAKE_FUZZ_SEEDS=1 build/test/tests/vanto_formats_tests --gtest_filter='DxfFuzzSeeds.*'
#include "formats/DxfFormat.h"

#include "support/TextExchangeFixtures.h"

#include <cstdlib>

using namespace text_exchange_fixtures;

namespace {

using DxfFuzzSeeds = TextExchangeScene;

std::string seedFolder()
{
    const char* data = std::getenv("VANTO_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../fuzz/corpus/dxf/";
}

} // namespace

TEST_F(DxfFuzzSeeds, TheSeedsAreWhatTheWriterMakesAndReadWhole)
{
    const bool remake = std::getenv("VANTO_REMAKE_FUZZ_SEEDS") != nullptr;
    buildDxfScene();
    objects().shapes3D()[0]->setLevel(1);
    const struct {
        const char* name;
        bool levels;
        int faceMode;
    } seeds[] = { { "polyface", false, 0 }, { "faces", false, 1 }, { "levels", true, 0 } };
    for (const auto& seed : seeds) {
        flag(SettingsGroup::DxfOptions, "Export Subdivision Mesh") = seed.levels;
        *application().preferences().findPrefItem(SettingsGroup::DxfOptions, "Face Export")->choiceIndexPtr()
            = seed.faceMode;
        const std::string name = std::string(seed.name) + ".dxf";
        const std::string text = exported(name);
        if (remake)
            writeWholeFile(seedFolder() + name, text);
        EXPECT_EQ(readWholeFile(seedFolder() + name), text) << name << ": remake the seeds (see the top of this file)";
    }
    const int shapes = objects().shapes3D().count;
    String problem;
    EXPECT_TRUE(importedText(readWholeFile(seedFolder() + "polyface.dxf"), "polyface.dxf", &problem));
    EXPECT_STREQ(problem.c_str(), "");
    EXPECT_GT(objects().shapes3D().count, shapes);
}
