// The order in which the built-in groups are made, and the look-up of a
// group's definition across the areas of the catalogue.
#include "prefs/PrefCatalogue.h"

namespace {

// The settings file writes the groups in this order.
#define VANTO_GROUP_IN_ORDER(name, id) SettingsGroup::name,
const SettingsGroup kBuiltInGroupOrder[] = { VANTO_BUILT_IN_SETTINGS_GROUPS(VANTO_GROUP_IN_ORDER) };
#undef VANTO_GROUP_IN_ORDER

// The mouse group's items are the binding table's entries, so its
// definition carries no item rows; the bindings add them.
const PrefGroupDefinition kMouseSettings
    = { groupNumber(SettingsGroup::MouseSettings), "Mouse Settings", kNoApplyCommand, nullptr, 0 };

} // namespace

int builtInGroupCount()
{
    return static_cast<int>(sizeof kBuiltInGroupOrder / sizeof kBuiltInGroupOrder[0]);
}

int builtInGroupId(int index)
{
    return index >= 0 && index < builtInGroupCount() ? groupNumber(kBuiltInGroupOrder[index]) : -1;
}

const PrefGroupDefinition* builtInGroupDefinition(int id)
{
    if (id == groupNumber(SettingsGroup::MouseSettings))
        return &kMouseSettings;
    const PrefGroupDefinitions areas[] = {
        toolOptionGroups(), primitiveAndLightGroups(), generalDisplayAndColorGroups(), uvBakeFormatAndRenderGroups()};
    for (const PrefGroupDefinitions& area : areas)
        for (int i = 0; i < area.count; ++i)
            if (area.groups[i].id == id)
                return &area.groups[i];
    return nullptr;
}
