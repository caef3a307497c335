// Reading option values from a settings group.
#include "formats/FormatOptions.h"

#include "prefs/PrefGroup.h"

// Looks an option up by name in its settings group and takes its value, or false, 0 or an empty
// string without one, so that callers need no test.
bool optionBool(const PrefGroup& group, const char* name)
{
    const PrefItem* item = group.findItem(name);
    return item && item->boolValue();
}

float optionFloat(const PrefGroup& group, const char* name)
{
    const PrefItem* item = group.findItem(name);
    return item ? item->floatValue() : 0.0f;
}

int optionInt(const PrefGroup& group, const char* name)
{
    const PrefItem* item = group.findItem(name);
    return item ? item->intValue() : 0;
}

String optionString(const PrefGroup& group, const char* name)
{
    const PrefItem* item = group.findItem(name);
    return item ? item->stringValue() : String();
}

float optionScale(const PrefGroup& group, const char* name)
{
    const float asked = optionFloat(group, name);
    // A missing item arrives from optionFloat as 0 and so gives 1.
    return asked > 0 ? asked : 1;
}
