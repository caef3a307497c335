// The mouse binding table with its entry layout, and the key binding list.
#include "prefs/InputBindings.h"

#include "prefs/PrefGroup.h"

namespace {

// Each button's entries run plain, Alt, Shift, Ctrl, Alt+Shift, Ctrl+Alt,
// Ctrl+Shift, then the double click where the button has one; the four
// entries of the left-and-middle chord follow the right button.
const char* const kMouseEntryNames[InputBindings::kMouseEntryCount] = {
    "LMB",  "AltLMB",  "ShiftLMB",  "CtrlLMB",  "AltShiftLMB",  "CtrlAltLMB",  "CtrlShiftLMB",  "DLMB",
    "MMB",  "AltMMB",  "ShiftMMB",  "CtrlMMB",  "AltShiftMMB",  "CtrlAltMMB",  "CtrlShiftMMB",  "DMMB",
    "RMB",  "AltRMB",  "ShiftRMB",  "CtrlRMB",  "AltShiftRMB",  "CtrlAltRMB",  "CtrlShiftRMB",  "DRMB",
    "LMMB", "AltLMMB", "ShiftLMMB", "CtrlLMMB",
    "SU",   "AltSU",   "ShiftSU",   "CtrlSU",   "AltShiftSU",   "CtrlAltSU",   "CtrlShiftSU",
    "SD",   "AltSD",   "ShiftSD",   "CtrlSD",   "AltShiftSD",   "CtrlAltSD",   "CtrlShiftSD",
    "X1",   "AltX1",   "ShiftX1",   "CtrlX1",   "AltShiftX1",   "CtrlAltX1",   "CtrlShiftX1",   "DX1",
    "X2",   "AltX2",   "ShiftX2",   "CtrlX2",   "AltShiftX2",   "CtrlAltX2",   "CtrlShiftX2",   "DX2",
};

// First entry of buttons 0 to 6 (left, middle, right, X1, X2, wheel up, wheel down).
const int kFirstEntry[7] = {0, 8, 16, 42, 50, 28, 35};
// Double-click entries of button codes 7 to 11.
const int kDoubleClickEntry[5] = {7, 15, 23, 49, 57};

// Offset of a modifier code within a button's entries. Only the six
// combinations the table has entries for count. A press with Ctrl+Alt+Shift
// reaches the mouse path as code 0 from the viewport widget; should a 7 come
// in anyway it, like the Tab code 8 and its sums, falls back to the plain entry.
int modifierOffset(int modifiers)
{
    switch (modifiers) {
    case 2: return 1; // Alt
    case 4: return 2; // Shift
    case 1: return 3; // Ctrl
    case 6: return 4; // Alt+Shift
    case 3: return 5; // Ctrl+Alt
    case 5: return 6; // Ctrl+Shift
    default: return 0;
    }
}

} // namespace

InputBindings::InputBindings()
{
    resetMouseBindings();
}

void InputBindings::resetMouseBindings()
{
    for (int& entry : mouse)
        entry = -1;
}

const char* InputBindings::mouseEntryName(int entry)
{
    return entry >= 0 && entry < kMouseEntryCount ? kMouseEntryNames[entry] : nullptr;
}

int InputBindings::mouseEntry(int button, int modifiers)
{
    if (button >= 0 && button <= 6)
        return kFirstEntry[button] + modifierOffset(modifiers);
    if (button >= 7 && button <= 11)
        return kDoubleClickEntry[button - 7];
    return -1;
}

void InputBindings::addMouseItems(PrefGroup& group)
{
    for (int entry = 0; entry < kMouseEntryCount; ++entry)
        group.addItem(PrefItem::newIntOutside(String(kMouseEntryNames[entry]), &mouse[entry]));
}

// Key presses carry their own modifier codes, Ctrl+Alt+Shift included as 7,
// so key combinations compare exactly and 7 is a combination of its own.
int InputBindings::findKey(int key, int modifiers) const
{
    for (int i = 0; i < keys.count; ++i)
        if (keys[i].key == key && keys[i].modifiers == modifiers)
            return i;
    return -1;
}

int InputBindings::commandForMouse(int button, int modifiers) const
{
    const int entry = mouseEntry(button, modifiers);
    return entry >= 0 ? mouse[entry] : -1;
}

int InputBindings::commandForKey(int key, int modifiers) const
{
    const int index = findKey(key, modifiers);
    return index >= 0 ? keys[index].command : -1;
}

bool InputBindings::keyForCommand(int command, int& key, int& modifiers) const
{
    for (const KeyBinding& binding : keys)
        if (binding.command == command) {
            key = binding.key;
            modifiers = binding.modifiers;
            return true;
        }
    return false;
}

void InputBindings::removeKey(int key, int modifiers)
{
    for (int i = keys.count - 1; i >= 0; --i)
        if (keys[i].key == key && keys[i].modifiers == modifiers)
            keys.removeAt(i);
}

void InputBindings::removeCommand(int command)
{
    for (int i = keys.count - 1; i >= 0; --i)
        if (keys[i].command == command)
            keys.removeAt(i);
}

void InputBindings::removeDuplicateKeys()
{
    for (int first = 0; first < keys.count; ++first) {
        const KeyBinding kept = keys[first];
        for (int later = keys.count - 1; later > first; --later) {
            const KeyBinding& other = keys[later];
            if ((other.key == kept.key && other.modifiers == kept.modifiers) || other.command == kept.command)
                keys.removeAt(later);
        }
    }
}
