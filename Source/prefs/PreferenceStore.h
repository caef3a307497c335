// Every preference group of the program, built-in and made on demand, and
// typed look-ups of their items.
#pragma once

#include "core/Array.h"
#include "prefs/PrefGroup.h"
#include "prefs/PrefItemRow.h"
#include "prefs/SettingsGroupIds.h"

// Owns its groups. Groups are kept in creation order: the built-in ones,
// then those made on demand.
class PreferenceStore {
public:
    // The name a group made on demand gets from its id; the store lies below
    // the command catalogue those names come from.
    using GroupNaming = const char* (*)(int id);
    explicit PreferenceStore(GroupNaming nameForId)
        : nameOfGroup(nameForId)
    {
    }
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const Array<PrefGroup*>& preferenceGroups() const { return groups; }
    // Appends a built-in group made from a table of item rows; null (and
    // nothing added) when a group with that id exists already.
    PrefGroup* addPreferenceGroup(
        const char* name, int id, int applyCommandId, const PrefItemRow* items, int itemCount);
    template <int N>
    PrefGroup* addPreferenceGroup(const char* name, int id, int applyCommandId, const PrefItemRow (&items)[N])
    {
        return addPreferenceGroup(name, id, applyCommandId, items, N);
    }
    // The group with that id; when there is none, an empty group named by
    // the naming function, accepting new items, is appended. Never null.
    PrefGroup* preferenceGroup(int id);
    // Makes no group: emptyPrefItem() for a missing group, null for a
    // missing item.
    PrefItem* findPrefItem(int groupId, const char* name) const;
    // The typed getters make a missing group (as preferenceGroup) and answer
    // 0, false, an empty text or null for a missing item; prefBoolAddress
    // alone makes no group, as findPrefItem.
    float prefFloat(int groupId, const char* name);
    float* prefFloatAddress(int groupId, const char* name);
    int prefInt(int groupId, const char* name);
    int* prefIntAddress(int groupId, const char* name);
    bool prefBool(int groupId, const char* name);
    bool* prefBoolAddress(int groupId, const char* name);
    String prefString(int groupId, const char* name);
    String prefChoiceText(int groupId, const char* name);
    // The same for a group the code names.
    PrefGroup* preferenceGroup(SettingsGroup group) { return preferenceGroup(groupNumber(group)); }
    PrefItem* findPrefItem(SettingsGroup group, const char* name) const
    {
        return findPrefItem(groupNumber(group), name);
    }
    float prefFloat(SettingsGroup group, const char* name) { return prefFloat(groupNumber(group), name); }
    float* prefFloatAddress(SettingsGroup group, const char* name)
    {
        return prefFloatAddress(groupNumber(group), name);
    }
    int prefInt(SettingsGroup group, const char* name) { return prefInt(groupNumber(group), name); }
    int* prefIntAddress(SettingsGroup group, const char* name) { return prefIntAddress(groupNumber(group), name); }
    bool prefBool(SettingsGroup group, const char* name) { return prefBool(groupNumber(group), name); }
    bool* prefBoolAddress(SettingsGroup group, const char* name) { return prefBoolAddress(groupNumber(group), name); }
    String prefString(SettingsGroup group, const char* name) { return prefString(groupNumber(group), name); }

private:
    PrefItem* groupItem(int groupId, const char* name);

    GroupNaming nameOfGroup;
    Array<PrefGroup*> groups;
};
