// The group list, groups made on demand and the typed getters.
#include "prefs/PreferenceStore.h"

// Finds items by group id and then by name, going through the groups in order. The store owns the
// groups, so they are deleted here and pointers to them end with it. Most getters go through
// groupItem(), which may append a group, so even a read can change the list.
PreferenceStore::~PreferenceStore()
{
    for (PrefGroup* group : groups)
        delete group;
}

PrefGroup* PreferenceStore::addPreferenceGroup(
    const char* name, int id, int applyCommandId, const PrefItemRow* items, int itemCount)
{
    // Built-in groups must be added before their id is first asked for: preferenceGroup() would
    // have made an empty group with it, and this call would then return null.
    for (PrefGroup* group : groups)
        if (group->id() == id)
            return nullptr;
    PrefGroup* group = new PrefGroup(String(name), id);
    group->setApplyCommandId(applyCommandId);
    group->addItems(items, itemCount);
    groups.append(group);
    return group;
}

PrefGroup* PreferenceStore::preferenceGroup(int id)
{
    for (PrefGroup* group : groups)
        if (group->id() == id)
            return group;
    // Reached only when no group has the id, so ids stay unique and the next call finds this
    // group.
    PrefGroup* group = new PrefGroup(String(nameOfGroup(id)), id);
    group->setAcceptsNewItems(true);
    groups.append(group);
    return group;
}

PrefItem* PreferenceStore::findPrefItem(int groupId, const char* name) const
{
    for (PrefGroup* group : groups)
        if (group->id() == groupId)
            return group->findItem(name);
    return emptyPrefItem();
}

PrefItem* PreferenceStore::groupItem(int groupId, const char* name)
{
    return preferenceGroup(groupId)->findItem(name);
}

float PreferenceStore::prefFloat(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // Converts between numeric kinds, so an int item holding 3 gives 3.0. A 0 can also mean a
    // missing or non-numeric item.
    return item ? item->floatValue() : 0.0f;
}

float* PreferenceStore::prefFloatAddress(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // No conversion here: an int item gives null, though prefFloat would read it.
    return item ? item->floatValuePtr() : nullptr;
}

int PreferenceStore::prefInt(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // A float item is cut toward zero, so 2.7 gives 2.
    return item ? item->intValue() : 0;
}

int* PreferenceStore::prefIntAddress(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // For a choice this is the address of its index.
    return item ? item->intValuePtr() : nullptr;
}

bool PreferenceStore::prefBool(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item && item->boolValue();
}

bool* PreferenceStore::prefBoolAddress(int groupId, const char* name)
{
    PrefItem* item = findPrefItem(groupId, name);
    // For a missing group the item is emptyPrefItem(), not null, so boolValuePtr() decides the
    // answer.
    return item ? item->boolValuePtr() : nullptr;
}

String PreferenceStore::prefString(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // Numbers are not turned into text; they give an empty string.
    return item ? item->stringValue() : String();
}

String PreferenceStore::prefChoiceText(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->choiceText() : String();
}
