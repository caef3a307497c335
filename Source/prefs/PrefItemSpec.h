// One row of a built-in preference table: everything needed to make the
// item, so a group's definition reads as a table, for example
//
//   using S = PrefItemSpec;
//   constexpr PrefItemSpec kSoftSelection[] = {
//       S::boolItem("Enabled", false),
//       S::choiceItem("Type", 1, "Spherical|Surface"),
//       S::floatItem("Radius", 2).min(0).dragRate(0.05f).length(),
//       S::buttonItem("Radius From Sel", 274, "Radius From Sel"),
//   };
#pragma once

#include "prefs/PrefItem.h"

// Describes one preference item as a compile-time value, with the command of a button given as a
// plain int. Each factory calls the private constructor with a type and name, then fills the few
// fields that type needs and leaves the rest at their defaults. The calls after it, such as min or
// length, copy the row, change the copy and return it, which is what lets them be chained inside a
// constexpr table. Strings, id arrays and outside variables are referred to by address and are not
// owned.
class PrefItemSpec {
public:
    static constexpr PrefItemSpec intItem(const char* name, int value)
    {
        PrefItemSpec spec(kPrefInt, name);
        spec.number = value;
        return spec;
    }
    // Keeps the variable's address, not its present number, so the variable must outlive the use
    // of the row.
    static constexpr PrefItemSpec intOutside(const char* name, int* variable)
    {
        PrefItemSpec spec(kPrefIntOutside, name);
        spec.intVariable = variable;
        return spec;
    }
    static constexpr PrefItemSpec boolItem(const char* name, bool value)
    {
        PrefItemSpec spec(kPrefBool, name);
        // There is no separate bool field; true and false are held as 1 and 0 in number.
        spec.number = value ? 1 : 0;
        return spec;
    }
    static constexpr PrefItemSpec boolOutside(const char* name, bool* variable)
    {
        PrefItemSpec spec(kPrefBoolOutside, name);
        spec.boolVariable = variable;
        return spec;
    }
    static constexpr PrefItemSpec floatItem(const char* name, float value)
    {
        PrefItemSpec spec(kPrefFloat, name);
        // Only the first real is used for a single float; colours and points fill all three.
        spec.reals[0] = value;
        return spec;
    }
    static constexpr PrefItemSpec floatOutside(const char* name, float* variable)
    {
        PrefItemSpec spec(kPrefFloatOutside, name);
        spec.floatVariable = variable;
        return spec;
    }
    // The choice texts are one literal separated by '|', index 0 first.
    static constexpr PrefItemSpec choiceItem(const char* name, int index, const char* choices)
    {
        PrefItemSpec spec(kPrefChoice, name);
        spec.number = index;
        spec.text = choices;
        return spec;
    }
    // The current index lives in the caller's int, so number stays 0 here and only the texts are
    // held by the row.
    static constexpr PrefItemSpec choiceOutside(const char* name, int* index, const char* choices)
    {
        PrefItemSpec spec(kPrefChoiceOutside, name);
        spec.intVariable = index;
        spec.text = choices;
        return spec;
    }
    static constexpr PrefItemSpec textItem(const char* name, const char* value)
    {
        PrefItemSpec spec(kPrefText, name);
        spec.text = value;
        return spec;
    }
    // Stored just like a text; the type alone marks it as a file name.
    static constexpr PrefItemSpec fileItem(const char* name, const char* value)
    {
        PrefItemSpec spec(kPrefFileName, name);
        spec.text = value;
        return spec;
    }
    static constexpr PrefItemSpec colorItem(const char* name, float r, float g, float b)
    {
        PrefItemSpec spec(kPrefColor, name);
        spec.reals[0] = r;
        spec.reals[1] = g;
        spec.reals[2] = b;
        return spec;
    }
    // rgb: the address of the outside variable's three floats.
    static constexpr PrefItemSpec colorOutside(const char* name, float* rgb)
    {
        PrefItemSpec spec(kPrefColorOutside, name);
        // The pointer goes in the field floatOutside also uses. Here it must lead to three floats
        // in a row, so the type has to be looked at before reading through it.
        spec.floatVariable = rgb;
        return spec;
    }
    static constexpr PrefItemSpec buttonItem(const char* name, int commandId, const char* caption)
    {
        PrefItemSpec spec(kPrefCommandButton, name);
        // Any int is accepted and stored as it is, so the caller must give the right number, as
        // with 274 in the table above.
        spec.number = commandId;
        spec.text = caption;
        return spec;
    }
    // The caption names the image file shown on the button.
    static constexpr PrefItemSpec imageButtonItem(const char* name, int commandId, const char* imageFile)
    {
        PrefItemSpec spec = buttonItem(name, commandId, imageFile);
        // The bit is added to those buttonItem left set, so an image button is still shown.
        // Without it the file name in text would count as a caption.
        spec.flagBits = static_cast<uint8_t>(spec.flagBits | kPrefImageButton);
        return spec;
    }
    static constexpr PrefItemSpec pointItem(const char* name, float x, float y, float z)
    {
        PrefItemSpec spec = colorItem(name, x, y, z);
        // colorItem has already set kPrefColor, so the type is overwritten once the coordinates
        // are in reals.
        spec.type = kPrefPoint;
        return spec;
    }
    // Pointer and count belong together: the row cannot learn the array's length by itself, and it
    // keeps no copy of the ids.
    static constexpr PrefItemSpec optionPagesItem(const char* name, int index, const int* groupIds, int count)
    {
        PrefItemSpec spec(kPrefOptionPages, name);
        spec.number = index;
        spec.ids = groupIds;
        spec.idCount = count;
        return spec;
    }

    // The numbers 0 to 4 are slots in limits, one for each of these five calls. A sixth limit
    // would need a longer array and a free flag bit.
    constexpr PrefItemSpec min(float value) const { return withLimit(0, value); }
    constexpr PrefItemSpec max(float value) const { return withLimit(1, value); }
    constexpr PrefItemSpec dragStep(float value) const { return withLimit(2, value); }
    constexpr PrefItemSpec dragRate(float value) const { return withLimit(3, value); }
    constexpr PrefItemSpec minDragStep(float value) const { return withLimit(4, value); }
    constexpr PrefItemSpec length() const { return withFlags(kPrefIsLength, 0); }
    // Clears a bit that is set from the start, so it has the same effect wherever it stands in the
    // chain.
    constexpr PrefItemSpec notShown() const { return withFlags(0, kPrefShown); }
    // Leaves the limits array and its flag bits alone, so a row can carry soft and hard bounds at
    // once.
    constexpr PrefItemSpec hardBounds(double minimum, double maximum) const
    {
        PrefItemSpec spec = *this;
        spec.hardBounded = true;
        spec.hardMinimum = minimum;
        spec.hardMaximum = maximum;
        return spec;
    }

    // A new item with this row's value, limits and flags.
    PrefItem* create() const;

private:
    constexpr PrefItemSpec(PrefType itemType, const char* itemName) : type(itemType), name(itemName) {}

    constexpr PrefItemSpec withLimit(int index, float value) const
    {
        PrefItemSpec spec = *this;
        spec.limits[index] = value;
        // The bit records that a limit was given, which the number cannot do because unset slots
        // hold 0 too. For floatItem("Radius", 2).min(0).dragRate(0.05f) the bits 1 and 8 are
        // added.
        spec.flagBits = static_cast<uint8_t>(spec.flagBits | (1u << index));
        return spec;
    }
    constexpr PrefItemSpec withFlags(uint8_t set, uint8_t cleared) const
    {
        PrefItemSpec spec = *this;
        // The operands are widened to int, so ~cleared has high bits set as well; the cast cuts
        // the result back to eight bits.
        spec.flagBits = static_cast<uint8_t>((spec.flagBits | set) & ~cleared);
        return spec;
    }

    PrefType type;
    const char* name;
    int number = 0;
    float reals[3] = {0, 0, 0};
    // An empty literal and not null, so the text can be read as a string for types that do not set
    // it.
    const char* text = "";
    int* intVariable = nullptr;
    bool* boolVariable = nullptr;
    float* floatVariable = nullptr;
    const int* ids = nullptr;
    int idCount = 0;
    uint8_t flagBits = kPrefShown;
    float limits[5] = {0, 0, 0, 0, 0};
    // Tells bounds that were given from the two zeros below, which are only defaults.
    bool hardBounded = false;
    double hardMinimum = 0;
    double hardMaximum = 0;
};
