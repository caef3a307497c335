// The names of the items that keep program state (recent files, dialog
// folders, window states, button pages) in preference groups: a word, then
// a number that keeps the names apart.
#pragma once

#include "core/String.h"

class PrefItem;

// "<word> <number>".
String numberedItemName(const char* word, int number);
// The word of the item's name when it holds text, else empty.
String textItemWord(const PrefItem& item);
// The word of the item's name when it holds a flag, else empty.
String boolItemWord(const PrefItem& item);
