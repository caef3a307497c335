// Preference groups: ownership and look-up of their items.
#include "prefs/PrefGroup.h"

#include "prefs/PrefItemRow.h"

#include <cstring>

PrefGroup::PrefGroup(const String& name, int id) : groupName(name), groupId(id) {}

PrefGroup::~PrefGroup()
{
    clear();
}

PrefItem* PrefGroup::itemAt(int index) const
{
    return items.isValidIndex(index) ? items[index] : nullptr;
}

PrefItem* PrefGroup::findItem(const char* itemName) const
{
    // Items are tried in the order they were added, so the earliest of two equal names hides the
    // later one.
    for (PrefItem* item : items)
        if (strcmp(item->name().c_str(), itemName) == 0)
            return item;
    return nullptr;
}

void PrefGroup::addItem(PrefItem* item)
{
    items.append(item);
}

void PrefGroup::addItems(const PrefItemRow* rows, int count)
{
    for (int i = 0; i < count; ++i)
        addItem(rows[i].create());
}

void PrefGroup::clear()
{
    // The items are deleted before the list is emptied, since the list holds the only record of
    // them; afterwards the group can be filled again.
    for (PrefItem* item : items)
        delete item;
    items.clear();
}
