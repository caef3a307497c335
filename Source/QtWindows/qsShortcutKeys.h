// The system's modifier index (Ctrl 1, Alt 2, Shift 4 and their sums) and
// the toolkit's modifier flags, and which keys may become a shortcut.
#pragma once

#include <Qt>

// Escape, Tab, keypad Enter, Delete and the bare modifier keys are refused.
bool isAssignableShortcutKey(int key);

// Any index outside 1-7 gives no modifiers.
Qt::KeyboardModifiers qtModifiersFromIndex(int modifierIndex);

// Matches the whole set exactly; Meta or the keypad flag give 0.
int modifierIndexFromQt(Qt::KeyboardModifiers modifiers);
