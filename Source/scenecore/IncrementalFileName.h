// The numbered names of incremental saves: "chair7.vnb" is followed by
// "chair008.vnb" with padding 3.
#pragma once

#include "core/String.h"

// The next name to try after base: its trailing number plus one (1 without
// one, 1 again past a maximum above 0), padded with zeros to at least
// padding digits.
String nextIncrementalName(const String& base, int maximum, int padding);
// The first of the names after the file's own, in its folder and with its
// extension, that is not on disk; padding is held to 1 to 32 digits. Empty
// when every number up to the maximum (or, without one, a hundred thousand
// of them) is taken.
String freeIncrementalPath(const String& path, int maximum, int padding);
