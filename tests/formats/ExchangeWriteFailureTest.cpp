/*
 * Puts a 3000-byte file in place of each text export, one DXF and one RIB, then exports a level-3
 * cube over it under a 2000-byte limit, which must give CannotWrite and keep the old content.
 */
#include "support/TextExchangeFixtures.h"
#include "support/FileSizeLimit.h"

using namespace text_exchange_fixtures;

namespace {

using ExchangeWriteFailure = TextExchangeScene;

} // namespace

TEST_F(ExchangeWriteFailure, AWriteThatFailsLeavesThePreviousFileAsItWas)
{
    // Levels make files well past the limit.
    flag(SettingsGroup::RibOptions, "Export Subdivision Mesh") = true;
    Shape* cube = scene.addCube();
    cube->setLevel(3);
    for (const char* name : { "kept.dxf", "kept.rib" }) {
        const std::string target = scene.documents.file(name);
        const std::string previous(3000, 'p');
        writeWholeFile(target, previous);
        {
            // The old file is already in place here, since its 3000 bytes exceed this limit.
            FileSizeLimit limit(2000);
            ASSERT_TRUE(limit.active);
            EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite) << name;
        }
        EXPECT_EQ(readWholeFile(target), previous) << name;
    }
}
