// A named, numbered group of preference items: the options of one tool or
// command, or a piece of program state kept in the settings file.
#pragma once

#include "prefs/PrefItem.h"

class PrefItemRow;

// Owns its items. Item names should be distinct within a group; nothing
// enforces it and look-ups take the first match.
class PrefGroup {
public:
    PrefGroup(const String& name, int id);
    ~PrefGroup();
    PrefGroup(const PrefGroup&) = delete;
    PrefGroup& operator=(const PrefGroup&) = delete;

    int id() const { return groupId; }
    // A copy of the group's own name (the options dialog's title).
    String name() const { return groupName; }
    // The command the options dialog runs after a value changed; -1 for none.
    int applyCommandId() const { return applyCommand; }
    void setApplyCommandId(int commandId) { applyCommand = commandId; }
    // Only groups made on demand take items that a settings file brings.
    bool acceptsNewItems() const { return acceptsNew; }
    void setAcceptsNewItems(bool on) { acceptsNew = on; }

    int itemCount() const { return items.count; }
    // Null when index is outside 0 .. itemCount() - 1.
    PrefItem* itemAt(int index) const;
    // The first item whose name equals the text exactly (case matters); null when none.
    PrefItem* findItem(const char* itemName) const;
    PrefItem* findItem(const String& itemName) const { return findItem(itemName.c_str()); }
    // Appends the item and takes ownership; the name is not checked.
    void addItem(PrefItem* item);
    // Makes and appends one item per row of a built-in table.
    void addItems(const PrefItemRow* rows, int count);
    // Destroys every item.
    void clear();

private:
    Array<PrefItem*> items;
    String groupName;
    int applyCommand = -1;
    int groupId;
    bool acceptsNew = false;
};
