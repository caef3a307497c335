// Thousands of damaged copies of DXF files the writer made, by flipping,
// truncating and duplicating bytes and by putting telling values in place
// of numbers, with a fixed seed: each must read cleanly (the sanitizers
// watch every one), and what it reads must stand being subdivided.
#include "formats/DxfFormat.h"

#include "core/CoreSettings.h"
#include "support/ByteDamage.h"
#include "support/ExchangeFixtures.h"
#include "support/SettingsGuard.h"

using namespace exchange_fixtures;

namespace {

using DxfMutation = ExchangeScene;

std::string mutated(const std::string& original, std::mt19937& random)
{
    std::string text = original;
    const int kind = int(random() % 4);
    if (kind < 3) {
        byte_damage::damage(text, kind, random, 200);
        return text;
    }
    // A telling value in place of the number at some place.
    const char* const values[] = { "0", "-1", "-99999", "99999999999999999999", "-2147483648", "nan", "1e39", "x",
        "\n", "-0", "+3", "192", "128", "71" };
    size_t at = byte_damage::randomPosition(random, text.size());
    while (at < text.size() && !(text[at] >= '0' && text[at] <= '9'))
        ++at;
    size_t end = at;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    text.replace(at, end - at, values[random() % 14]);
    return text;
}

} // namespace

TEST_F(DxfMutation, DamagedCopiesReadCleanly)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    buildDxfScene();
    std::vector<std::string> originals { exported("seed.dxf") };
    *application().findPrefItem(SettingsGroup::DxfOptions, "Face Export")->choiceIndexPtr() = 1;
    originals.push_back(exported("seed faces.dxf"));
    scene_file_fixtures::emptyScene(objects());

    std::mt19937 random(20261214);
    int mutants = 0;
    for (const std::string& original : originals) {
        for (int i = 0; i < 500; ++i, ++mutants) {
            importedText(mutated(original, random), "mutant.dxf");
            for (Shape* shape : objects().shapes3D()) {
                for (const Face* face : shape->faces)
                    ASSERT_GE(face->corners.count, 3) << "mutant " << mutants;
                shape->setLevel(2);
            }
            scene_file_fixtures::emptyScene(objects());
        }
    }
}
