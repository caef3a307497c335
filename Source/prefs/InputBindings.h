// Mouse buttons and keys, with their modifier keys, bound to command ids.
#pragma once

#include "core/Array.h"

class PrefGroup;

struct KeyBinding {
    int key = 0;       // the toolkit's key code
    int modifiers = 0; // Ctrl 1, Alt 2, Shift 4 and their sums; 8 while Tab is held
    int command = -1;
};

// Button codes: 0 left, 1 middle, 2 right, 3 and 4 the extra buttons, 5 wheel
// up, 6 wheel down, 7 to 11 double clicks of buttons 0 to 4.
class InputBindings {
public:
    static constexpr int kMouseEntryCount = 58;

    InputBindings();

    // Every mouse entry unbound (-1).
    void resetMouseBindings();
    // The entry's item name in the "Mouse Settings" group; null outside the table.
    static const char* mouseEntryName(int entry);
    // The table entry of a press; -1 for a button code outside 0 to 11.
    static int mouseEntry(int button, int modifiers);
    // Adds one outside int item per table entry, in table order, so that the
    // settings file and the mouse editor read and write the table itself.
    void addMouseItems(PrefGroup& group);

    // Look-ups take the first binding that matches; -1 or false when none.
    // A button code outside the table is bound to nothing.
    int commandForMouse(int button, int modifiers) const;
    int commandForKey(int key, int modifiers) const;
    bool keyForCommand(int command, int& key, int& modifiers) const;
    // Index of the first binding of that key combination; -1 when none.
    int findKey(int key, int modifiers) const;
    // Removes every binding of the key combination, or of the command,
    // keeping the order of the rest.
    void removeKey(int key, int modifiers);
    void removeCommand(int command);
    // Keeps the earliest binding of each key combination and of each command.
    void removeDuplicateKeys();

    // Command ids by entry (-1 unbound); the "Mouse Settings" items point here.
    int mouse[kMouseEntryCount];
    // In look-up order; the newest assignment comes first.
    Array<KeyBinding> keys;
};
