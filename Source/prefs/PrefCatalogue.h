// The built-in preference groups: each group's items with their defaults,
// limits and flags, and the order in which the groups are made (which is
// the order the settings file writes them in).
#pragma once

#include "prefs/PrefItemRow.h"
#include "prefs/PrefLimits.h"
#include "prefs/SettingsGroupIds.h"

struct PrefGroupDefinition {
    int id;
    const char* name; // the group's own name, the options dialog's title
    int applyCommandId; // run by the options dialog after a change; kNoApplyCommand for none
    const PrefItemRow* items;
    int itemCount;
};

template <int N>
constexpr PrefGroupDefinition groupDefinition(SettingsGroup group, const char* name, const PrefItemRow (&items)[N])
{
    return PrefGroupDefinition { groupNumber(group), name, applyCommandOf(group), items, N };
}

struct PrefGroupDefinitions {
    const PrefGroupDefinition* groups;
    int count;
};

template <int N>
constexpr PrefGroupDefinitions groupDefinitions(const PrefGroupDefinition (&groups)[N])
{
    return PrefGroupDefinitions{groups, N};
}

// The groups of one area of the catalogue, in no particular order. Tables
// whose items are bound to program variables are built at the first call.
PrefGroupDefinitions toolOptionGroups();
PrefGroupDefinitions primitiveAndLightGroups();
PrefGroupDefinitions generalDisplayAndColorGroups();
PrefGroupDefinitions uvBakeFormatAndRenderGroups();

// Built-in group ids in the order they are made.
int builtInGroupCount();
int builtInGroupId(int index);
// The definition of a built-in group; null for any other id.
const PrefGroupDefinition* builtInGroupDefinition(int id);
