// One typed setting: its value (or the program variable it is bound to),
// its name, and the limits and flags the options dialog builds its row from.
#pragma once

#include "core/Point3D.h"
#include "core/String.h"
#include "core/StringArray.h"

#include <cstdint>

// The even tag is the base type; base + 1 is the same type bound to an
// outside program variable whose address the item keeps. The numbers are
// part of what the options dialog and other windows read.
enum PrefType : uint8_t {
    kPrefInt = 0,
    kPrefIntOutside = 1,
    kPrefBool = 2,
    kPrefBoolOutside = 3,
    kPrefFloat = 4,
    kPrefFloatOutside = 5,
    kPrefChoice = 6,
    kPrefChoiceOutside = 7,
    kPrefText = 8,
    kPrefColor = 10,
    kPrefColorOutside = 11,
    kPrefFileName = 12,
    kPrefCommandButton = 14,
    kPrefPoint = 16,
    kPrefOptionPages = 18,
};

enum PrefFlag : uint8_t {
    kPrefHasMinimum = 0x01,
    kPrefHasMaximum = 0x02,
    kPrefHasDragStep = 0x04,
    kPrefHasDragRate = 0x08,
    kPrefHasMinDragStep = 0x10,
    kPrefIsLength = 0x20,
    kPrefShown = 0x40,
    kPrefImageButton = 0x80,
};

// A plain record; items are made by the factories below and destroyed with
// delete (which frees the owned text or returns the owned point to its pool).
// An outside variable must outlive its item; the item never frees it.
//
// Values cross types only by conversion: the numeric kinds (int, bool,
// float, choice and option-page index) convert into one another through
// their accessors and setters, and a setter or accessor that does not fit
// the item's kind answers false, 0, null or an empty text without touching
// any storage, so a value can never land on an outside variable's address.
class PrefItem {
public:
    static PrefItem* newInt(const String& name, int value);
    static PrefItem* newIntOutside(const String& name, int* variable);
    static PrefItem* newBool(const String& name, bool value);
    static PrefItem* newBoolOutside(const String& name, bool* variable);
    static PrefItem* newFloat(const String& name, float value);
    static PrefItem* newFloatOutside(const String& name, float* variable);
    static PrefItem* newChoice(const String& name, int index, const StringArray& choices);
    static PrefItem* newChoiceOutside(const String& name, int* index, const StringArray& choices);
    // Any type other than kPrefFileName makes a text item.
    static PrefItem* newText(const String& name, const String& value, int type = kPrefText);
    static PrefItem* newColor(const String& name, float r, float g, float b);
    static PrefItem* newColorOutside(const String& name, float* rgb);
    static PrefItem* newCommandButton(const String& name, int commandId, const String& caption, bool image);
    static PrefItem* newPoint(const String& name, const Point3D& point);
    static PrefItem* newOptionPages(const String& name, int index, const Array<int>& groupIds);

    ~PrefItem();
    PrefItem(const PrefItem&) = delete;
    PrefItem& operator=(const PrefItem&) = delete;

    int type() const { return tag; }
    int baseType() const { return tag & ~1; }
    bool isOutside() const { return (tag & 1) != 0; }
    bool isNumeric() const;

    int intValue() const;
    bool setIntValue(int value);
    bool boolValue() const;
    bool setBoolValue(bool value);
    float floatValue() const;
    bool setFloatValue(float value);
    // The selected index of a choice or option-page item (as setIntValue).
    bool setChoiceIndex(int index) { return setIntValue(index); }
    // The text at the selected index; empty when the index is out of range.
    String choiceText() const;
    // The command of a command-button item; -1 for any other item.
    int buttonCommandId() const;

    // Addresses of the value (inside the item or the outside variable);
    // null unless the item is of that kind. A write through them bypasses
    // the item's bound, which the value accessors apply again on reading.
    int* intValuePtr();
    bool* boolValuePtr();
    float* floatValuePtr();
    int* choiceIndexPtr();
    float* colorValuePtr();
    String* stringObject();

    bool setColor(float r, float g, float b);
    bool setColorValue(const float* rgb) { return setColor(rgb[0], rgb[1], rgb[2]); }
    String stringValue() const;
    bool setStringValue(const String& value);
    Point3D pointValue() const;
    bool setPointValue(float x, float y, float z);
    bool setPointValue(const Point3D& point) { return setPointValue(point.x, point.y, point.z); }

    const String& name() const { return itemName; }
    const String& caption() const { return buttonCaption; }
    const StringArray& choices() const { return choiceTexts; }
    const Array<int>& pageIds() const { return groupIds; }

    int flags() const { return flagBits; }
    void setMinimum(float value) { setLimit(0, value); }
    void setMaximum(float value) { setLimit(1, value); }
    void setDragStep(float value) { setLimit(2, value); }
    void setDragRate(float value) { setLimit(3, value); }
    void setMinDragStep(float value) { setLimit(4, value); }
    bool getMinimum(float& value) const { return getLimit(0, value); }
    bool getMaximum(float& value) const { return getLimit(1, value); }
    bool getDragStep(float& value) const { return getLimit(2, value); }
    bool getDragRate(float& value) const { return getLimit(3, value); }
    bool getMinDragStep(float& value) const { return getLimit(4, value); }
    void setIsLength(bool on) { setFlag(kPrefIsLength, on); }
    void setShownInDialog(bool on) { setFlag(kPrefShown, on); }
    bool isLength() const { return (flagBits & kPrefIsLength) != 0; }
    bool isShownInDialog() const { return (flagBits & kPrefShown) != 0; }
    bool isImageButton() const { return (flagBits & kPrefImageButton) != 0; }

    // The item's bound is the one rule for every way a value comes in (a
    // file, the dialog, code): the setters clamp to it and the value
    // accessors clamp again on reading. It is the hard bound, given to
    // numbers that size an allocation or divide, and for a choice or
    // option-page item an index inside its list. The minimum and maximum
    // limits are not part of it: they guide the dialog's editing only, so a
    // default below the dialog's minimum (a fresh "Cut Sections" of 0) is
    // written and read back unchanged.
    void setHardBounds(double minimum, double maximum);
    bool hasHardBounds() const { return hardBounded; }

private:
    PrefItem(uint8_t type, const String& name);
    void setLimit(int index, float value);
    bool getLimit(int index, float& value) const;
    void setFlag(uint8_t flag, bool on);
    double clampToBounds(double value) const;
    // The stored int of the int, choice and option-page kinds; null otherwise.
    int* intSlot();
    const int* intSlot() const { return const_cast<PrefItem*>(this)->intSlot(); }

    uint8_t tag;
    union {
        int intValue;
        bool boolValue;
        float floatValue;
        float color[3];
        int* intAddress;
        bool* boolAddress;
        float* floatAddress;
        String* text;
        Point3D* point;
    } value;
    String itemName;
    String buttonCaption;
    StringArray choiceTexts;
    Array<int> groupIds;
    uint8_t flagBits = kPrefShown;
    float limits[5] = {0, 0, 0, 0, 0};
    bool hardBounded = false;
    double hardMinimum = 0;
    double hardMaximum = 0;
};

// The int item of value 0 and empty name that look-ups answer for a missing
// group; it belongs to no group and lives until the process ends.
PrefItem* emptyPrefItem();
