// Naming and reading the numbered items of the program-state groups.
#include "scenecore/StateItemNames.h"

#include "prefs/PrefItem.h"

namespace {

String itemWord(const PrefItem& item)
{
    String name = item.name();
    return name.takeToken();
}

} // namespace

String numberedItemName(const char* word, int number)
{
    return String(word).concat(' ').concat(number);
}

String textItemWord(const PrefItem& item)
{
    return item.baseType() == kPrefText ? itemWord(item) : String();
}

String boolItemWord(const PrefItem& item)
{
    return item.baseType() == kPrefBool ? itemWord(item) : String();
}
