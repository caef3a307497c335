// Turning a row of a built-in preference table into an item.
#include "prefs/PrefItemRow.h"

namespace {

// Makes an item by switching on the row's type, which decides which value fields are read; limits,
// flags and hard bounds are then applied in the same way whatever the type. Choice kinds first
// have their joined text cut at each '|', so a position in the text becomes an index. The list of
// choices and the list of group ids are built afresh on each call, and the row itself stays
// unchanged.
StringArray splitChoices(const char* joined)
{
    StringArray choices;
    String current;
    for (const char* c = joined; *c; ++c) {
        if (*c == '|') {
            choices.append(current);
            current = String();
        } else {
            current.appendChar(*c);
        }
    }
    // The last choice has no '|' after it, so it is added here. "Spherical|Surface" gives two
    // texts, "A||B" gives three with an empty one in the middle, and "" gives one empty text.
    choices.append(current);
    return choices;
}

} // namespace

PrefItem* PrefItemRow::create() const
{
    const String itemName(name);
    PrefItem* item = nullptr;
    // A type added to the factories needs a case here, because item starts as null and the calls
    // after the switch use it without a test.
    switch (type) {
    case kPrefInt:
        item = PrefItem::newInt(itemName, number);
        break;
    case kPrefIntOutside:
        item = PrefItem::newIntOutside(itemName, intVariable);
        break;
    case kPrefBool:
        item = PrefItem::newBool(itemName, number != 0);
        break;
    case kPrefBoolOutside:
        item = PrefItem::newBoolOutside(itemName, boolVariable);
        break;
    case kPrefFloat:
        item = PrefItem::newFloat(itemName, reals[0]);
        break;
    case kPrefFloatOutside:
        item = PrefItem::newFloatOutside(itemName, floatVariable);
        break;
    case kPrefChoice:
        item = PrefItem::newChoice(itemName, number, splitChoices(text));
        break;
    case kPrefChoiceOutside:
        item = PrefItem::newChoiceOutside(itemName, intVariable, splitChoices(text));
        break;
    case kPrefText:
    case kPrefFileName:
        item = PrefItem::newText(itemName, String(text), type);
        break;
    case kPrefColor:
        item = PrefItem::newColor(itemName, reals[0], reals[1], reals[2]);
        break;
    case kPrefColorOutside:
        item = PrefItem::newColorOutside(itemName, floatVariable);
        break;
    case kPrefCommandButton:
        // The same text is a caption or an image file name; only the flag tells which.
        item = PrefItem::newCommandButton(itemName, number, String(text), (flagBits & kPrefImageButton) != 0);
        break;
    case kPrefPoint:
        item = PrefItem::newPoint(itemName, Point3D(reals[0], reals[1], reals[2]));
        break;
    case kPrefOptionPages: {
        Array<int> groupIds;
        for (int i = 0; i < idCount; ++i)
            groupIds.append(ids[i]);
        item = PrefItem::newOptionPages(itemName, number, groupIds);
        break;
    }
    }
    // The bit is tested and not the number, since 0 is a usable limit: min(0) leaves limits[0] at
    // its default but sets the bit.
    if (flagBits & kPrefHasMinimum)
        item->setMinimum(limits[0]);
    if (flagBits & kPrefHasMaximum)
        item->setMaximum(limits[1]);
    if (flagBits & kPrefHasDragStep)
        item->setDragStep(limits[2]);
    if (flagBits & kPrefHasDragRate)
        item->setDragRate(limits[3]);
    if (flagBits & kPrefHasMinDragStep)
        item->setMinDragStep(limits[4]);
    // These two are passed on when clear as well, so the row decides them and not the item's own
    // default.
    item->setIsLength((flagBits & kPrefIsLength) != 0);
    item->setShownInDialog((flagBits & kPrefShown) != 0);
    if (hardBounded)
        item->setHardBounds(hardMinimum, hardMaximum);
    return item;
}
