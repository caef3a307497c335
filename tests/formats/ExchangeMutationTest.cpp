// Thousands of damaged copies of 3DS and FACT files the writers made, by
// flipping, truncating and duplicating bytes and by putting telling values
// in place of 32-bit words, with a fixed seed: each must be refused or read
// cleanly (the sanitizers watch every one), and every mesh it reads must be
// sound and stand being subdivided.
#include "core/CoreSettings.h"
#include "support/ByteDamage.h"
#include "support/ExchangeFixtures.h"
#include "support/ReadMeshChecks.h"
#include "support/SettingsGuard.h"

#include <vector>

using namespace exchange_fixtures;

namespace {

class ExchangeMutation : public ExchangeScene {
protected:
    ExchangeMutation()
        : ExchangeScene(SettingsGroup::ThreeDsOptions)
    {
    }

    // The rich scene's files in the group's format, of base meshes and of levels.
    std::vector<std::string> originals(SettingsGroup options, const std::string& extension)
    {
        group = options;
        scene_file_fixtures::buildRichScene(objects());
        std::vector<std::string> files;
        for (bool levels : { false, true }) {
            option("Export Subdivision Mesh") = levels;
            files.push_back(exported("seed" + extension));
        }
        scene_file_fixtures::emptyScene(objects());
        return files;
    }

    void readMutants(const std::vector<std::string>& files, const std::string& extension)
    {
        std::mt19937 random(20261214);
        int mutant = 0;
        for (const std::string& original : files) {
            for (int i = 0; i < 400; ++i, ++mutant) {
                const std::string path = scene.documents.file("mutant" + extension);
                writeWholeFile(path, mutated(original, random));
                importFile(path.c_str(), managers());
                ASSERT_TRUE(read_mesh_checks::everyPointUsed(objects().shapes3D())) << "mutant " << mutant;
                ASSERT_TRUE(read_mesh_checks::shapesReadSoundly(objects().shapes3D())) << "mutant " << mutant;
                scene_file_fixtures::emptyScene(objects());
            }
        }
    }

    static std::string mutated(const std::string& original, std::mt19937& random)
    {
        std::string bytes = original;
        const int kind = int(random() % 4);
        if (kind < 3) {
            byte_damage::damage(bytes, kind, random, 200);
            return bytes;
        }
        // A telling value in place of a 32-bit word, either byte order.
        const uint32_t values[] = { 0, 1, 5, 6, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF };
        const uint32_t value = values[random() % 9];
        const size_t at = byte_damage::randomPosition(random, bytes.size() > 4 ? bytes.size() - 4 : 0);
        const bool bigEndian = random() % 2 == 0;
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
            bytes[at + i] = char(value >> (8 * (bigEndian ? 3 - i : i)));
        return bytes;
    }
};

} // namespace

TEST_F(ExchangeMutation, Damaged3dsCopiesAreRefusedOrReadCleanly)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    readMutants(originals(SettingsGroup::ThreeDsOptions, ".3ds"), ".3ds");
}

TEST_F(ExchangeMutation, DamagedFactCopiesReadCleanly)
{
    SettingsGuard guard;
    coreSettings().maxSubdivisionLevel = 4;
    readMutants(originals(SettingsGroup::FactOptions, ".fac"), ".fac");
}
