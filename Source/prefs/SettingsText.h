// The value side of the settings text format: type words, escaping, and
// applying one stored value to an item.
#pragma once

#include "core/String.h"

class PrefItem;

// "int" 0, "bool" 2, "float" 4, "choice" 6, "string" 8, "color" 10,
// "point" 16 (exact, case-sensitive); -1 for any other word.
int prefTypeFromName(const String& word);

// Names and values are written with '"', '<', '>' and '&' as entities, so
// a value can hold any text without ending its tag early; text without
// these characters is written unchanged, so such files stay as they were.
String escapeSettingsText(const String& text);
// Turns exactly the four entities back into their characters.
String unescapeSettingsText(const String& text);

// A new item for a stored line that its group does not hold yet: an int item
// for "int" and "choice" lines (the file has no choice texts), a text item
// for "string" lines, the line's own type otherwise; null for type -1.
PrefItem* newSettingsItem(int storedType, const String& name);

// Sets the item from a stored value of storedType, converting between the
// numeric kinds and between colours and points, through the item's setters
// and so inside the item's bound. Returns false, changing nothing, when the
// kinds do not mix or the number is not a number.
bool applySettingsValue(PrefItem& item, int storedType, const String& text);
