// The order in which the built-in groups are made, and the look-up of a
// group's definition across the areas of the catalogue.
#include "prefs/PrefCatalogue.h"

namespace {

// The settings file writes the groups in this order.
const int kBuiltInGroupOrder[] = {161, 140, 139, 218, 263, 141, 264, 142, 244, 164, 174, 167, 168, 100120, 166, 175,
    176, 169, 170, 171, 165, 273, 189, 177, 124, 230, 74, 138, 113, 214, 172, 173, 300, 100107, 194, 114, 117, 217, 240,
    147, 305, 119, 100131, 49, 271, 204, 100000, 100002, 100001, 100003, 100005, 100004, 100006, 197, 191, 100023, 125,
    283, 284, 293, 296};

const PrefGroupDefinition kMouseSettings = {kMouseSettingsGroupId, "Mouse Settings", kNoApplyCommand, nullptr, 0};

} // namespace

int builtInGroupCount()
{
    return static_cast<int>(sizeof kBuiltInGroupOrder / sizeof kBuiltInGroupOrder[0]);
}

int builtInGroupId(int index)
{
    return index >= 0 && index < builtInGroupCount() ? kBuiltInGroupOrder[index] : -1;
}

const PrefGroupDefinition* builtInGroupDefinition(int id)
{
    if (id == kMouseSettingsGroupId)
        return &kMouseSettings;
    const PrefGroupDefinitions areas[] = {
        toolOptionGroups(), primitiveAndLightGroups(), generalDisplayAndColorGroups(), uvBakeFormatAndRenderGroups()};
    for (const PrefGroupDefinitions& area : areas)
        for (int i = 0; i < area.count; ++i)
            if (area.groups[i].id == id)
                return &area.groups[i];
    return nullptr;
}
