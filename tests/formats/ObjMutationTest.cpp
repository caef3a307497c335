// Thousands of damaged copies of OBJ files the writer made, by flipping,
// truncating and duplicating bytes and by putting telling values in place
// of numbers, with a fixed seed: each must read cleanly (the sanitizers
// watch every one), and what it reads must stand being subdivided.
#include "formats/ObjFormat.h"

#include "core/CoreSettings.h"
#include "support/ObjFixtures.h"
#include "support/SettingsGuard.h"

#include <random>

using namespace obj_fixtures;

namespace {

using ObjMutation = ObjScene;

std::string mutated(const std::string& original, std::mt19937& random)
{
    std::string text = original;
    auto position = [&](size_t size) { return size == 0 ? 0 : static_cast<size_t>(random() % size); };
    switch (random() % 4) {
    case 0: // flip a few bits
        for (int flips = 1 + int(random() % 4); flips > 0 && !text.empty(); --flips)
            text[position(text.size())] ^= static_cast<char>(1u << (random() % 8));
        break;
    case 1: // truncate
        text.resize(position(text.size()));
        break;
    case 2: { // duplicate a stretch somewhere else
        const size_t from = position(text.size());
        const size_t length = std::min<size_t>(1 + random() % 200, text.size() - from);
        text.insert(position(text.size()), text.substr(from, length));
        break;
    }
    default: { // a telling value in place of the number at some place
        const char* const values[] = { "0", "-1", "-99999", "99999999999999999999", "-2147483648", "nan", "1e39",
            "/", "//", "\n", "-0", "+3" };
        size_t at = position(text.size());
        while (at < text.size() && !(text[at] >= '0' && text[at] <= '9'))
            ++at;
        size_t end = at;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
            ++end;
        text.replace(at, end - at, values[random() % 12]);
        break;
    }
    }
    return text;
}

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
            imported(mutated(original, random), "mutant.obj");
            for (Shape* shape : objects().shapes3D()) {
                for (const Face* face : shape->faces)
                    ASSERT_GE(face->corners.count, 3) << "mutant " << mutants;
                shape->setLevel(2);
            }
            scene_file_fixtures::emptyScene(objects());
        }
    }
}
