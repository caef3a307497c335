// Making and destroying preference items, their limits and flags.
#include "prefs/PrefItem.h"

PrefItem::PrefItem(uint8_t type, const String& name) : tag(type), itemName(name)
{
    // The three floats take 12 bytes of the union, enough to cover a pointer as well, so the value
    // starts cleared whichever member the factory then sets.
    value.color[0] = value.color[1] = value.color[2] = 0.0f;
}

PrefItem::~PrefItem()
{
    // The union does not record which member is in use, so the tag decides what to free. Outside
    // kinds own nothing and fall through. A point goes back to the pool it was allocated from and
    // must not be deleted.
    const int base = baseType();
    if (base == kPrefText || base == kPrefFileName)
        delete value.text;
    else if (base == kPrefPoint)
        value.point->recycle();
}

PrefItem* PrefItem::newInt(const String& name, int number)
{
    PrefItem* item = new PrefItem(kPrefInt, name);
    item->value.intValue = number;
    return item;
}

PrefItem* PrefItem::newIntOutside(const String& name, int* variable)
{
    PrefItem* item = new PrefItem(kPrefIntOutside, name);
    item->value.intAddress = variable;
    return item;
}

PrefItem* PrefItem::newBool(const String& name, bool flag)
{
    PrefItem* item = new PrefItem(kPrefBool, name);
    item->value.boolValue = flag;
    return item;
}

PrefItem* PrefItem::newBoolOutside(const String& name, bool* variable)
{
    PrefItem* item = new PrefItem(kPrefBoolOutside, name);
    item->value.boolAddress = variable;
    return item;
}

PrefItem* PrefItem::newFloat(const String& name, float number)
{
    PrefItem* item = new PrefItem(kPrefFloat, name);
    item->value.floatValue = number;
    return item;
}

PrefItem* PrefItem::newFloatOutside(const String& name, float* variable)
{
    PrefItem* item = new PrefItem(kPrefFloatOutside, name);
    item->value.floatAddress = variable;
    return item;
}

PrefItem* PrefItem::newChoice(const String& name, int index, const StringArray& choices)
{
    // The index is stored unchecked; it is the value accessors that bring it inside the list.
    PrefItem* item = new PrefItem(kPrefChoice, name);
    item->value.intValue = index;
    item->choiceTexts.assign(choices);
    return item;
}

PrefItem* PrefItem::newChoiceOutside(const String& name, int* index, const StringArray& choices)
{
    PrefItem* item = new PrefItem(kPrefChoiceOutside, name);
    item->value.intAddress = index;
    item->choiceTexts.assign(choices);
    return item;
}

PrefItem* PrefItem::newText(const String& name, const String& text, int type)
{
    PrefItem* item = new PrefItem(type == kPrefFileName ? kPrefFileName : kPrefText, name);
    item->value.text = new String(text);
    return item;
}

PrefItem* PrefItem::newColor(const String& name, float r, float g, float b)
{
    PrefItem* item = new PrefItem(kPrefColor, name);
    item->value.color[0] = r;
    item->value.color[1] = g;
    item->value.color[2] = b;
    return item;
}

PrefItem* PrefItem::newColorOutside(const String& name, float* rgb)
{
    PrefItem* item = new PrefItem(kPrefColorOutside, name);
    // The address is that of the first of three consecutive floats, so the caller's array must
    // hold at least three.
    item->value.floatAddress = rgb;
    return item;
}

PrefItem* PrefItem::newCommandButton(const String& name, int commandId, const String& caption, bool image)
{
    PrefItem* item = new PrefItem(kPrefCommandButton, name);
    item->value.intValue = commandId;
    item->buttonCaption = caption;
    item->setFlag(kPrefImageButton, image);
    return item;
}

PrefItem* PrefItem::newPoint(const String& name, const Point3D& point)
{
    PrefItem* item = new PrefItem(kPrefPoint, name);
    item->value.point = allocPoint3D();
    item->value.point->setCoordinates(point.x, point.y, point.z);
    return item;
}

PrefItem* PrefItem::newOptionPages(const String& name, int index, const Array<int>& ids)
{
    PrefItem* item = new PrefItem(kPrefOptionPages, name);
    item->value.intValue = index;
    item->groupIds.assign(ids);
    return item;
}

void PrefItem::setLimit(int index, float limit)
{
    limits[index] = limit;
    // The limit's index is also its flag's bit position: a drag step has index 2 and sets 1 << 2,
    // which is kPrefHasDragStep (0x04). The first five flags and the limits must therefore keep
    // the same order.
    flagBits = static_cast<uint8_t>(flagBits | (1u << index));
}

bool PrefItem::getLimit(int index, float& limit) const
{
    // The output is written even when the limit was never set, and is then 0, so callers must test
    // the result before using it.
    limit = limits[index];
    return (flagBits & (1u << index)) != 0;
}

void PrefItem::setFlag(uint8_t flag, bool on)
{
    flagBits = static_cast<uint8_t>(on ? (flagBits | flag) : (flagBits & ~flag));
}

void PrefItem::setHardBounds(double minimum, double maximum)
{
    hardBounded = true;
    hardMinimum = minimum;
    hardMaximum = maximum;
}

double PrefItem::clampToBounds(double number) const
{
    // The hard bound comes first and the list second, so a choice ends up inside its list whatever
    // its bounds. With three choices, 5 becomes 2 and -1 becomes 0. An empty list has no valid
    // index and leaves the number alone.
    if (hardBounded)
        number = number < hardMinimum ? hardMinimum : (number > hardMaximum ? hardMaximum : number);
    const int base = baseType();
    const int listCount = base == kPrefChoice ? choiceTexts.count : (base == kPrefOptionPages ? groupIds.count : 0);
    if (listCount > 0)
        number = number < 0 ? 0 : (number >= listCount ? listCount - 1 : number);
    return number;
}

PrefItem* emptyPrefItem()
{
    // The item is made on the first call and shared by all callers, so a value written to it would
    // show up in every later failed look-up. It is held by pointer and not deleted, so it stays
    // usable while other static objects are destroyed.
    static PrefItem* const item = PrefItem::newInt(String(), 0);
    return item;
}
