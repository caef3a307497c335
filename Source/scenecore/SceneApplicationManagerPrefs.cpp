// The preference store: the group list, on-demand groups and typed getters.
#include "scenecore/SceneApplicationManager.h"

#include "scenecore/CommandCatalogue.h"

// Keeps the preference groups in one list, found by a linear search on their id. Groups are either
// registered here with their item rows or created empty by preferenceGroup when an unknown id is
// asked for. The typed getters find an item by group and name, and fall back to a zero, false,
// empty or null result when they get no item.
PrefGroup* SceneApplicationManager::addPreferenceGroup(const char* name, int id, int applyCommandId,
                                                        const PrefItemRow* items, int itemCount)
{
    // Ids stay unique: a second registration returns null and leaves the first group and its items
    // untouched. That includes a group already created on demand.
    for (PrefGroup* group : groups)
        if (group->id() == id)
            return nullptr;
    PrefGroup* group = new PrefGroup(String(name), id);
    group->setApplyCommandId(applyCommandId);
    group->addItems(items, itemCount);
    groups.append(group);
    return group;
}

PrefGroup* SceneApplicationManager::preferenceGroup(int id)
{
    for (PrefGroup* group : groups)
        if (group->id() == id)
            return group;
    // Never returns null, so callers can use the result unchecked. The new group joins the list,
    // and later calls with this id get the same one.
    PrefGroup* group = new PrefGroup(String(commandName(id)), id);
    group->setAcceptsNewItems(true);
    groups.append(group);
    return group;
}

PrefItem* SceneApplicationManager::findPrefItem(int groupId, const char* name) const
{
    for (PrefGroup* group : groups)
        if (group->id() == groupId)
            return group->findItem(name);
    // Being const, this look-up cannot create the group, so an unknown id yields the shared empty
    // item.
    return emptyPrefItem();
}

PrefItem* SceneApplicationManager::groupItem(int groupId, const char* name)
{
    return preferenceGroup(groupId)->findItem(name);
}

float SceneApplicationManager::prefFloat(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->floatValue() : 0.0f;
}

float* SceneApplicationManager::prefFloatAddress(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->floatValuePtr() : nullptr;
}

int SceneApplicationManager::prefInt(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    // A missing item reads as 0, which callers also treat as a setting: autosaveTick, for example,
    // takes 0 minutes as autosave turned off.
    return item ? item->intValue() : 0;
}

int* SceneApplicationManager::prefIntAddress(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->intValuePtr() : nullptr;
}

bool SceneApplicationManager::prefBool(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item && item->boolValue();
}

bool* SceneApplicationManager::prefBoolAddress(int groupId, const char* name)
{
    PrefItem* item = findPrefItem(groupId, name);
    return item ? item->boolValuePtr() : nullptr;
}

String SceneApplicationManager::prefString(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->stringValue() : String();
}

String SceneApplicationManager::prefChoiceText(int groupId, const char* name)
{
    PrefItem* item = groupItem(groupId, name);
    return item ? item->choiceText() : String();
}
