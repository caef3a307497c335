// Lists of texts: choice lists, recent files, dialog filters and the
// attribute lists of the settings reader.
#pragma once

#include "core/Array.h"
#include "core/String.h"

// Array::at answers a copy of one entry and Array::clear destroys every
// entry, so a list of Strings needs nothing beyond the Array itself.
using StringArray = Array<String>;
