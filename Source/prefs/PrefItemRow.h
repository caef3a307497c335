// One row of a built-in preference table: everything needed to make the
// item, so a group's definition reads as a table, for example
//
//   using S = PrefItemRow;
//   constexpr PrefItemRow kSoftSelection[] = {
//       S::boolItem("Enabled", false),
//       S::choiceItem("Type", 1, "Spherical|Surface"),
//       S::floatItem("Radius", 2).min(0).dragRate(0.05f).length(),
//       S::buttonItem("Radius From Sel", Command::AssignSoftSelectionRadius, "Radius From Sel"),
//   };
#pragma once

#include "prefs/CommandNumbers.h"
#include "prefs/PrefItem.h"

// Holds the description of one item as a constant that can be built at compile time. A static
// factory fixes the type and name and fills the value fields that type uses; the chained calls
// then return changed copies with limits and flags, and create() reads the result at run time.
// Text, ids and outside variables are kept as bare pointers, so what they point to must still
// exist when create() runs. In a constexpr table they must point to static storage, as literals
// and globals do.
class PrefItemRow {
public:
    static constexpr PrefItemRow intItem(const char* name, int value)
    {
        PrefItemRow row(kPrefInt, name);
        row.number = value;
        return row;
    }
    static constexpr PrefItemRow intOutside(const char* name, int* variable)
    {
        PrefItemRow row(kPrefIntOutside, name);
        row.intVariable = variable;
        return row;
    }
    static constexpr PrefItemRow boolItem(const char* name, bool value)
    {
        PrefItemRow row(kPrefBool, name);
        // Shares number with the integer kinds; create() turns it back into a bool with number !=
        // 0.
        row.number = value ? 1 : 0;
        return row;
    }
    static constexpr PrefItemRow boolOutside(const char* name, bool* variable)
    {
        PrefItemRow row(kPrefBoolOutside, name);
        row.boolVariable = variable;
        return row;
    }
    static constexpr PrefItemRow floatItem(const char* name, float value)
    {
        PrefItemRow row(kPrefFloat, name);
        row.reals[0] = value;
        return row;
    }
    static constexpr PrefItemRow floatOutside(const char* name, float* variable)
    {
        PrefItemRow row(kPrefFloatOutside, name);
        row.floatVariable = variable;
        return row;
    }
    // The choice texts are one literal separated by '|', index 0 first.
    static constexpr PrefItemRow choiceItem(const char* name, int index, const char* choices)
    {
        PrefItemRow row(kPrefChoice, name);
        // The index is not compared with the choices. With "Spherical|Surface", 1 selects
        // "Surface", and 2 would be past the end.
        row.number = index;
        row.text = choices;
        return row;
    }
    static constexpr PrefItemRow choiceOutside(const char* name, int* index, const char* choices)
    {
        PrefItemRow row(kPrefChoiceOutside, name);
        row.intVariable = index;
        row.text = choices;
        return row;
    }
    static constexpr PrefItemRow textItem(const char* name, const char* value)
    {
        PrefItemRow row(kPrefText, name);
        row.text = value;
        return row;
    }
    // Differs from textItem only in the type, which create() hands on to PrefItem::newText.
    static constexpr PrefItemRow fileItem(const char* name, const char* value)
    {
        PrefItemRow row(kPrefFileName, name);
        row.text = value;
        return row;
    }
    static constexpr PrefItemRow colorItem(const char* name, float r, float g, float b)
    {
        PrefItemRow row(kPrefColor, name);
        row.reals[0] = r;
        row.reals[1] = g;
        row.reals[2] = b;
        return row;
    }
    // rgb: the address of the outside variable's three floats.
    static constexpr PrefItemRow colorOutside(const char* name, float* rgb)
    {
        PrefItemRow row(kPrefColorOutside, name);
        // Shares the pointer field with floatOutside, so only the type tells whether one float or
        // three stand at the address.
        row.floatVariable = rgb;
        return row;
    }
    // The command is named from the command table, whose numbers the
    // settings files store.
    static constexpr PrefItemRow buttonItem(const char* name, Command command, const char* caption)
    {
        PrefItemRow row(kPrefCommandButton, name);
        // Turned into a plain number here, so create() needs no knowledge of the Command type.
        row.number = commandNumber(command);
        row.text = caption;
        return row;
    }
    // The caption names the image file shown on the button.
    static constexpr PrefItemRow imageButtonItem(const char* name, Command command, const char* imageFile)
    {
        PrefItemRow row = buttonItem(name, command, imageFile);
        // OR keeps the kPrefShown bit the row started with, and the cast is there because | on
        // small integers yields an int.
        row.flagBits = static_cast<uint8_t>(row.flagBits | kPrefImageButton);
        return row;
    }
    static constexpr PrefItemRow pointItem(const char* name, float x, float y, float z)
    {
        // Borrows colorItem to fill the three reals with x, y and z. The type must be replaced
        // afterwards, or create() would make a colour.
        PrefItemRow row = colorItem(name, x, y, z);
        row.type = kPrefPoint;
        return row;
    }
    // The array is not copied until create() runs, and count must not exceed its length, since
    // create() reads ids[0] to ids[count - 1]. A count of 0 gives an empty list.
    static constexpr PrefItemRow optionPagesItem(const char* name, int index, const int* groupIds, int count)
    {
        PrefItemRow row(kPrefOptionPages, name);
        row.number = index;
        row.ids = groupIds;
        row.idCount = count;
        return row;
    }

    // These calls work on a copy, so a result that is not used is lost. Different limits can be
    // chained in any order; for the same limit the last call wins.
    constexpr PrefItemRow min(float value) const { return withLimit(0, value); }
    constexpr PrefItemRow max(float value) const { return withLimit(1, value); }
    constexpr PrefItemRow dragStep(float value) const { return withLimit(2, value); }
    constexpr PrefItemRow dragRate(float value) const { return withLimit(3, value); }
    constexpr PrefItemRow minDragStep(float value) const { return withLimit(4, value); }
    constexpr PrefItemRow length() const { return withFlags(kPrefIsLength, 0); }
    constexpr PrefItemRow notShown() const { return withFlags(0, kPrefShown); }
    // Separate from min and max, with its own switch and setter. The bounds are doubles, which
    // hold an int such as 2147483647 exactly where a float cannot.
    constexpr PrefItemRow hardBounds(double minimum, double maximum) const
    {
        PrefItemRow row = *this;
        row.hardBounded = true;
        row.hardMinimum = minimum;
        row.hardMaximum = maximum;
        return row;
    }

    // A new item with this row's value, limits and flags.
    PrefItem* create() const;

private:
    // Private, so a row starts from a factory and has its type and name set.
    constexpr PrefItemRow(PrefType itemType, const char* itemName) : type(itemType), name(itemName) {}

    constexpr PrefItemRow withLimit(int index, float value) const
    {
        PrefItemRow row = *this;
        row.limits[index] = value;
        // The index picks both the slot and the flag bit: dragRate uses limits[3] and bit 1 << 3 =
        // 8. create() pairs the slots with kPrefHasMinimum to kPrefHasMinDragStep, so those flags
        // must be bits 0 to 4 in that order.
        row.flagBits = static_cast<uint8_t>(row.flagBits | (1u << index));
        return row;
    }
    constexpr PrefItemRow withFlags(uint8_t set, uint8_t cleared) const
    {
        PrefItemRow row = *this;
        // Setting comes before clearing, so a bit given in both arguments ends up clear.
        row.flagBits = static_cast<uint8_t>((row.flagBits | set) & ~cleared);
        return row;
    }

    PrefType type;
    const char* name;
    // Meaning depends on type: the integer itself, a bool as 0 or 1, a choice or page index, or a
    // command number.
    int number = 0;
    float reals[3] = {0, 0, 0};
    const char* text = "";
    int* intVariable = nullptr;
    bool* boolVariable = nullptr;
    float* floatVariable = nullptr;
    const int* ids = nullptr;
    int idCount = 0;
    // Rows are shown in the dialog unless notShown() clears this bit.
    uint8_t flagBits = kPrefShown;
    float limits[5] = {0, 0, 0, 0, 0};
    bool hardBounded = false;
    double hardMinimum = 0;
    double hardMaximum = 0;
};
