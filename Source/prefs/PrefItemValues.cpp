// Reading and writing the value of a preference item, converting between
// the numeric kinds and refusing every other mix.
#include "prefs/PrefItem.h"

#include "prefs/PrefNumbers.h"

// Lets a caller read or write a value as int, bool or float whatever numeric kind the item has.
// Each accessor first tries its own storage, in the item or at an outside address, and otherwise
// passes the call to the accessor of the item's real kind. That chain ends because int, bool and
// float kinds each answer from their own storage. Colours, texts and points take no part: they
// read as zero or false, and numeric setters return false for them.
bool PrefItem::isNumeric() const
{
    const int base = baseType();
    return base == kPrefInt || base == kPrefBool || base == kPrefFloat || base == kPrefChoice
        || base == kPrefOptionPages;
}

// Command buttons also keep a number in value.intValue but are left out, so setIntValue cannot
// change a button's command.
int* PrefItem::intSlot()
{
    switch (tag) {
    case kPrefInt:
    case kPrefChoice:
    case kPrefOptionPages:
        return &value.intValue;
    case kPrefIntOutside:
    case kPrefChoiceOutside:
        return value.intAddress;
    default:
        return nullptr;
    }
}

int PrefItem::intValue() const
{
    // Clamped on reading too, because code holding the pointer from intValuePtr() can store a
    // number past the bounds. The stored number itself is not corrected.
    if (const int* slot = intSlot())
        return saturatingInt(clampToBounds(*slot));
    if (baseType() == kPrefBool)
        return boolValue() ? 1 : 0;
    if (baseType() == kPrefFloat)
        return saturatingInt(floatValue());
    return 0;
}

bool PrefItem::setIntValue(int number)
{
    if (int* slot = intSlot()) {
        *slot = saturatingInt(clampToBounds(number));
        return true;
    }
    if (baseType() == kPrefBool)
        return setBoolValue(number != 0);
    // A float is exact for whole numbers only up to 16777216, so 16777217 is stored as 16777216.
    if (baseType() == kPrefFloat)
        return setFloatValue(static_cast<float>(number));
    return false;
}

bool PrefItem::boolValue() const
{
    if (tag == kPrefBool)
        return value.boolValue;
    if (tag == kPrefBoolOutside)
        return *value.boolAddress;
    // Floats are tested before going through intValue(), which would cut 0.5 to 0 and answer
    // false.
    if (baseType() == kPrefFloat)
        return floatValue() != 0.0f;
    return isNumeric() && intValue() != 0;
}

bool PrefItem::setBoolValue(bool flag)
{
    if (tag == kPrefBool)
        value.boolValue = flag;
    else if (tag == kPrefBoolOutside)
        *value.boolAddress = flag;
    else if (isNumeric())
        return setIntValue(flag ? 1 : 0);
    else
        return false;
    return true;
}

float PrefItem::floatValue() const
{
    if (tag == kPrefFloat)
        return saturatingFloat(clampToBounds(value.floatValue));
    if (tag == kPrefFloatOutside)
        return saturatingFloat(clampToBounds(*value.floatAddress));
    return isNumeric() ? static_cast<float>(intValue()) : 0.0f;
}

bool PrefItem::setFloatValue(float number)
{
    float* slot = floatValuePtr();
    if (slot) {
        *slot = saturatingFloat(clampToBounds(number));
        return true;
    }
    // The fraction is cut before the kind is looked at: 2.9 is stored as 2 in an int item, and 0.5
    // makes a bool item false.
    return isNumeric() && setIntValue(saturatingInt(number));
}

String PrefItem::choiceText() const
{
    if (baseType() != kPrefChoice)
        return String();
    const int index = intValue();
    // An outside variable can hold any index, so it is checked against the list here.
    if (index < 0 || index >= choiceTexts.count)
        return String();
    return choiceTexts.at(index);
}

int PrefItem::buttonCommandId() const
{
    return tag == kPrefCommandButton ? value.intValue : -1;
}

// Gives the storage itself, so writing through it skips the clamping in setIntValue. Null for bool
// and float items.
int* PrefItem::intValuePtr()
{
    return intSlot();
}

bool* PrefItem::boolValuePtr()
{
    if (tag == kPrefBool)
        return &value.boolValue;
    return tag == kPrefBoolOutside ? value.boolAddress : nullptr;
}

float* PrefItem::floatValuePtr()
{
    if (tag == kPrefFloat)
        return &value.floatValue;
    return tag == kPrefFloatOutside ? value.floatAddress : nullptr;
}

int* PrefItem::choiceIndexPtr()
{
    const int base = baseType();
    // intSlot() would also answer for plain ints, so the kind is checked first.
    return base == kPrefChoice || base == kPrefOptionPages ? intSlot() : nullptr;
}

float* PrefItem::colorValuePtr()
{
    if (tag == kPrefColor)
        return value.color;
    return tag == kPrefColorOutside ? value.floatAddress : nullptr;
}

String* PrefItem::stringObject()
{
    const int base = baseType();
    return base == kPrefText || base == kPrefFileName ? value.text : nullptr;
}

bool PrefItem::setColor(float r, float g, float b)
{
    float* rgb = colorValuePtr();
    if (!rgb)
        return false;
    // Components are stored as given, with no clamping.
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
    return true;
}

String PrefItem::stringValue() const
{
    // The cast is needed because stringObject() is not const; the text is only copied.
    const String* text = const_cast<PrefItem*>(this)->stringObject();
    return text ? *text : String();
}

bool PrefItem::setStringValue(const String& text)
{
    String* owned = stringObject();
    if (!owned)
        return false;
    // Changes the text in place, so a pointer got earlier from stringObject() still leads to the
    // item's text.
    owned->assign(text);
    return true;
}

Point3D PrefItem::pointValue() const
{
    return tag == kPrefPoint ? Point3D(value.point->x, value.point->y, value.point->z) : Point3D();
}

bool PrefItem::setPointValue(float x, float y, float z)
{
    if (tag != kPrefPoint)
        return false;
    value.point->setCoordinates(x, y, z);
    return true;
}
