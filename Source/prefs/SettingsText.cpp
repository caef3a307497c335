// Type words, entity escaping and value conversion of settings files.
#include "prefs/SettingsText.h"

#include "prefs/PrefItem.h"
#include "prefs/PrefNumbers.h"

#include <cmath>
#include <cstring>

namespace {

// Converts between the text of a settings file and the values of preference items. A stored line's
// type word becomes a type code, which picks the kind of a new item and the way its text is
// parsed; the item's own base type then picks the setter. Numeric kinds convert among each other,
// as do colours and points, while other mixtures are refused before a setter runs. Escaping and
// unescaping share one entity table, so what one writes the other reads back.
struct Entity {
    char character;
    const char* text;
};

// No entity text is the beginning of another, so at most one entry matches at a position and the
// order of the entries does not matter.
const Entity kEntities[] = {{'"', "&quot;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}};

// A number for a numeric item: a bool line counts as 0 or 1 and int and
// choice lines are cut toward zero. The item's own setter bounds it, as it
// bounds a value from anywhere else.
bool storedNumber(int storedType, const String& text, double& number)
{
    // NaN is turned away before the conversions, because NaN != 0 is true and would make a bool
    // line count as 1.
    number = text.toDouble();
    if (std::isnan(number))
        return false;
    if (storedType == kPrefBool)
        number = number != 0 ? 1 : 0;
    else if (storedType != kPrefFloat)
        number = saturatingInt(number);
    return true;
}

// The value is shaped twice, first by the stored type and then by the item's. A "float" line of
// 0.5 sets a bool item to true, but an "int" line of 0.5 is cut to 0 first and sets it to false.
bool applyNumber(PrefItem& item, int storedType, const String& text)
{
    double number;
    if (!item.isNumeric() || !storedNumber(storedType, text, number))
        return false;
    if (item.baseType() == kPrefFloat)
        return item.setFloatValue(saturatingFloat(number));
    if (item.baseType() == kPrefBool)
        return item.setBoolValue(number != 0);
    return item.setIntValue(saturatingInt(number));
}

// The caller has already checked that the item is a colour or a point; anything that is not a
// colour is treated as a point here.
bool applyTriple(PrefItem& item, const String& text)
{
    String rest(text);
    float values[3];
    for (float& value : values)
        value = saturatingFloat(rest.takeToken().toDouble());
    if (item.baseType() == kPrefColor)
        return item.setColor(values[0], values[1], values[2]);
    return item.setPointValue(values[0], values[1], values[2]);
}

// Texts are built in a byte array, since appending to a String one byte
// at a time rescans it and long values would take quadratic time.
void appendText(Array<char>& bytes, const char* text)
{
    while (*text)
        bytes.append(*text++);
}

// Adds the terminating zero to the caller's array itself, so it is called once, after the last
// byte.
String finished(Array<char>& bytes)
{
    bytes.append(0);
    return String(bytes.items);
}

} // namespace

int prefTypeFromName(const String& word)
{
    static const struct {
        const char* word;
        int type;
    } kWords[] = {{"int", kPrefInt},       {"bool", kPrefBool},   {"float", kPrefFloat}, {"choice", kPrefChoice},
                  {"string", kPrefText}, {"point", kPrefPoint}, {"color", kPrefColor}};
    for (const auto& entry : kWords)
        if (strcmp(word.c_str(), entry.word) == 0)
            return entry.type;
    return -1;
}

String escapeSettingsText(const String& text)
{
    Array<char> escaped;
    for (const char* c = text.c_str(); *c; ++c) {
        const Entity* entity = nullptr;
        for (const Entity& candidate : kEntities)
            if (candidate.character == *c)
                entity = &candidate;
        if (entity)
            appendText(escaped, entity->text);
        else
            escaped.append(*c);
    }
    return finished(escaped);
}

// Works in one pass and does not look at its own output again, so "&amp;lt;" becomes the text
// "&lt;" and not "<".
String unescapeSettingsText(const String& text)
{
    Array<char> plain;
    for (const char* c = text.c_str(); *c;) {
        const Entity* entity = nullptr;
        if (*c == '&')
            for (const Entity& candidate : kEntities)
                if (strncmp(c, candidate.text, strlen(candidate.text)) == 0)
                    entity = &candidate;
        if (entity) {
            plain.append(entity->character);
            c += strlen(entity->text);
        } else {
            // An ampersand that starts none of the four entities is kept as an ordinary character.
            plain.append(*c++);
        }
    }
    return finished(plain);
}

// The item starts at zero, false, empty or black; the stored value still has to be set through
// applySettingsValue.
PrefItem* newSettingsItem(int storedType, const String& name)
{
    switch (storedType) {
    case kPrefInt:
    case kPrefChoice:
        return PrefItem::newInt(name, 0);
    case kPrefBool:
        return PrefItem::newBool(name, false);
    case kPrefFloat:
        return PrefItem::newFloat(name, 0.0f);
    case kPrefText:
        return PrefItem::newText(name, String());
    case kPrefColor:
        return PrefItem::newColor(name, 0, 0, 0);
    case kPrefPoint:
        return PrefItem::newPoint(name, Point3D());
    default:
        return nullptr;
    }
}

bool applySettingsValue(PrefItem& item, int storedType, const String& text)
{
    switch (storedType) {
    case kPrefInt:
    case kPrefBool:
    case kPrefFloat:
    case kPrefChoice:
        return applyNumber(item, storedType, text);
    case kPrefText:
        return item.setStringValue(text);
    case kPrefColor:
    case kPrefPoint:
        // The item's kind is tested before the text is split, so a mismatched item is left
        // untouched.
        return (item.baseType() == kPrefColor || item.baseType() == kPrefPoint) && applyTriple(item, text);
    default:
        return false;
    }
}
