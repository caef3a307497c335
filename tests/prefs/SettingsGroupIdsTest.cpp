/*
 * Holds the settings group names and ids against the catalogue: built-in ones must match it entry
 * by entry, and program ones must be absent from it.
 */
#include "prefs/SettingsGroupIds.h"

#include "prefs/PrefCatalogue.h"
#include "support/IdentifierOfText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NamedGroup {
    std::string name;
    int id;
};

// Expands once per entry of each list macro; #name turns the identifier into text that can be
// compared with the catalogue.
#define VANTO_NAMED_GROUP(name, id) NamedGroup { #name, id },
const std::vector<NamedGroup> kBuiltIn = { VANTO_BUILT_IN_SETTINGS_GROUPS(VANTO_NAMED_GROUP) };
const std::vector<NamedGroup> kProgram = { VANTO_PROGRAM_SETTINGS_GROUPS(VANTO_NAMED_GROUP) };
#undef VANTO_NAMED_GROUP

} // namespace

TEST(SettingsGroupIds, NameEveryBuiltInGroupInTheOrderMade)
{
    ASSERT_EQ(int(kBuiltIn.size()), builtInGroupCount());
    for (int i = 0; i < builtInGroupCount(); ++i) {
        const PrefGroupDefinition* definition = builtInGroupDefinition(builtInGroupId(i));
        ASSERT_NE(definition, nullptr) << kBuiltIn[i].name;
        EXPECT_EQ(kBuiltIn[i].id, definition->id) << kBuiltIn[i].name;
        // The catalogue's name is reduced to an identifier first, as the list can hold only
        // identifiers.
        EXPECT_EQ(kBuiltIn[i].name, identifierOfText(definition->name)) << definition->id;
    }
}

TEST(SettingsGroupIds, ProgramGroupsAreNotBuiltIn)
{
    for (const NamedGroup& group : kProgram)
        EXPECT_EQ(builtInGroupDefinition(group.id), nullptr) << group.name;
    EXPECT_EQ(groupNumber(SettingsGroup::DisplaySettings), 117);
    EXPECT_EQ(groupNumber(SettingsGroup::LightOptions), 194);
}
