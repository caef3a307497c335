// A format's options read from its settings group, once per import or
// export, into a plain record.
#pragma once

#include "core/String.h"

class PrefGroup;

// The item's value; false or 0 when the group lacks it.
bool optionBool(const PrefGroup& group, const char* name);
float optionFloat(const PrefGroup& group, const char* name);
int optionInt(const PrefGroup& group, const char* name);
// Empty when the group lacks it.
String optionString(const PrefGroup& group, const char* name);
// A scale factor: 0 or less (which would flatten what is read), or none,
// counts as 1.
float optionScale(const PrefGroup& group, const char* name);
