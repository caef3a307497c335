/*
 * Expands the command lists into name and number pairs and holds them against the command table
 * and the settings groups. The table's commands must match it entry by entry, in order, and the
 * unlisted ones must have no name there. Names are compared through identifierOfText, whose own
 * rule is pinned by the last test.
 */
#include "scenecore/CommandIds.h"

#include "prefs/PrefCatalogue.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandTable.h"
#include "support/IdentifierOfText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NamedId {
    std::string name;
    int id;
};

#define VANTO_NAMED_ID(name, id) NamedId { #name, id },
// Takes all five fields of a table entry but keeps two; #name turns the identifier itself into the
// string to compare.
#define VANTO_NAMED_TABLE_ID(name, id, text, label, help) NamedId { #name, id },
const std::vector<NamedId> kTableCommands = { VANTO_TABLE_COMMANDS(VANTO_NAMED_TABLE_ID) };
const std::vector<NamedId> kUnlistedCommands = { VANTO_UNLISTED_COMMANDS(VANTO_NAMED_ID) };
#undef VANTO_NAMED_TABLE_ID
#undef VANTO_NAMED_ID

} // namespace

TEST(CommandIds, NameEveryTableEntryInItsOrder)
{
    // An assertion rather than an expectation: with unequal sizes the loop would index past the
    // end of the shorter list.
    ASSERT_EQ(int(kTableCommands.size()), kCommandTableSize);
    for (int i = 0; i < kCommandTableSize; ++i) {
        EXPECT_EQ(kTableCommands[i].id, kCommandTable[i].id) << kTableCommands[i].name;
        EXPECT_EQ(kTableCommands[i].name, identifierOfText(kCommandTable[i].name)) << kCommandTable[i].id;
    }
}

TEST(CommandIds, UnlistedIdsAreNotInTheTable)
{
    for (const NamedId& command : kUnlistedCommands)
        EXPECT_STREQ(commandName(command.id), "") << command.name;
}

// The options dialogs run their group's apply id; each is named Apply and
// the group's name.
TEST(CommandIds, NameEveryApplyIdOfTheSettingsGroups)
{
    for (int i = 0; i < builtInGroupCount(); ++i) {
        const PrefGroupDefinition* group = builtInGroupDefinition(builtInGroupId(i));
        if (group->applyCommandId == kNoApplyCommand)
            continue;
        const std::string expected = "Apply" + identifierOfText(group->name);
        // Counts matches so that an apply id missing from the unlisted commands (0) fails just as
        // one listed twice (2) does.
        int named = 0;
        for (const NamedId& command : kUnlistedCommands)
            if (command.id == group->applyCommandId) {
                EXPECT_EQ(command.name, expected) << group->id;
                ++named;
            }
        EXPECT_EQ(named, 1) << expected;
    }
}

TEST(CommandIds, TextCasesOfTheNamingRule)
{
    struct Case {
        const char* text;
        const char* name;
    };
    // A hyphen inside a word vanishes, while a sign standing alone at the end is spelled out as
    // Minus or Plus.
    const Case cases[] = {
        { "Extrude Options", "ExtrudeOptions" },
        { "Lasso-Style Selection", "LassoStyleSelection" },
        { "3 View Layout (Right)", "ThreeViewLayoutRight" },
        { "Nudge UVs U -", "NudgeUVsUMinus" },
        { "Nudge UVs Rotation +", "NudgeUVsRotationPlus" },
        { "Set Viewport Image...", "SetViewportImage" },
        { "UVs/Materials", "UVsMaterials" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(identifierOfText(c.text), c.name) << c.text;
    // Fixed numbers catch a renumbering that changes the ids and the table alike.
    EXPECT_EQ(commandNumber(Command::Bevel), 39);
    EXPECT_EQ(commandNumber(Command::ExtrudeOptions), 218);
}
