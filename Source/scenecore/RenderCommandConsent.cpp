// Keeping the render command lines the user agreed to, the one a load
// brought in, and both across sessions.
#include "scenecore/RenderCommandConsent.h"

#include "prefs/PreferenceStore.h"

#include <cstdlib>

namespace {

// Turns each command line into one text key and does all comparing and keeping by key. A load may
// set the single awaited key; agreeing adds a key to the agreed list and clears the awaited one if
// it matches. Two preference items carry both across sessions, the awaited line only as a flag,
// because the line itself stands in the settings.
const char* const kAwaitsItem = "Render Command Awaits Yes";
const char* const kAgreedItem = "Agreed Render Commands";

// A text that says its own length first, so that no program and options
// together can pass for another pair.
String lengthPrefixed(const String& text)
{
    return String::format("%d:", text.length()).concat(text);
}

String lineKey(const RenderCommandLine& line)
{
    // Program "a" with options "b c" gives "1:a3:b c". Two empty texts still give "0:0:", so no
    // key is empty and an empty awaited can mean none.
    return lengthPrefixed(line.program).concat(lengthPrefixed(line.options));
}

// Steps past one length-prefixed text at the position; false at the end of
// the text or where it is not one.
bool skipField(const char* text, int length, int& at)
{
    char* digitsEnd = nullptr;
    const long size = std::strtol(text + at, &digitsEnd, 10);
    const int colon = int(digitsEnd - text);
    // Without digits strtol stops where it began, so colon equals at. The size is checked against
    // what is left after the colon, which avoids a sum that a huge number could overflow.
    if (colon == at || text[colon] != ':' || size < 0 || size > length - colon - 1)
        return false;
    at = colon + 1 + int(size);
    return true;
}

// The keys of a stored list, up to the first damage.
StringArray keysOf(const String& stored)
{
    StringArray keys;
    const char* text = stored.c_str();
    const int length = stored.length();
    // A key is two fields, and start moves on only after both were read, so a broken pair is
    // dropped with all that follows it. For "1:a3:b c" at ends at 8 and the key is cut with 0 and
    // 7.
    for (int at = 0, start = 0; at < length && skipField(text, length, at) && skipField(text, length, at); start = at)
        keys.append(stored.substring(start, at - 1));
    return keys;
}

} // namespace

void RenderCommandConsent::noteLoad(const RenderCommandLine& before, const RenderCommandLine& after)
{
    const String key = lineKey(after);
    if (key == lineKey(before))
        return;
    // A changed line that was agreed to before also clears an older awaited key, since that line
    // no longer stands in the settings.
    awaited = agreed.contains(key) ? String() : key;
}

bool RenderCommandConsent::awaits(const RenderCommandLine& line) const
{
    return !awaited.isEmpty() && lineKey(line) == awaited;
}

void RenderCommandConsent::agree(const RenderCommandLine& line)
{
    const String key = lineKey(line);
    if (!agreed.contains(key))
        agreed.append(key);
    if (key == awaited)
        awaited = String();
}

void RenderCommandConsent::storeInto(PreferenceStore& preferences) const
{
    PrefItem* awaits = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAwaitsItem);
    PrefItem* kept = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAgreedItem);
    if (!awaits || !kept)
        return;
    // The flag is about the line in the settings now, so an awaited line that was since replaced
    // is stored as false.
    awaits->setBoolValue(this->awaits(renderCommandLineOf(preferences)));
    String list;
    int keptLines = 0;
    // Walks from the newest back and prepends, so the stored list stays oldest first. Of 40 short
    // keys, indexes 39 down to 8 are kept; an overlong key takes up no place.
    for (int i = agreed.count - 1; i >= 0 && keptLines < kMaxKeptLines; --i)
        if (agreed[i].length() <= kMaxKeptLineBytes) {
            list = agreed[i].concat(list);
            ++keptLines;
        }
    kept->setStringValue(list);
}

void RenderCommandConsent::restoreFrom(PreferenceStore& preferences)
{
    const PrefItem* awaits = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAwaitsItem);
    awaited = awaits && awaits->boolValue() ? lineKey(renderCommandLineOf(preferences)) : String();
    const PrefItem* kept = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAgreedItem);
    agreed = keysOf(kept ? kept->stringValue() : String());
    forgetStored(preferences);
}

void RenderCommandConsent::forgetStored(PreferenceStore& preferences)
{
    if (PrefItem* awaits = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAwaitsItem))
        awaits->setBoolValue(false);
    if (PrefItem* kept = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, kAgreedItem))
        kept->setStringValue(String());
}

RenderCommandLine renderCommandLineOf(const PreferenceStore& preferences)
{
    const PrefItem* program = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, "Render Command");
    const PrefItem* options = preferences.findPrefItem(SettingsGroup::RenderExternalOptions, "Command Line Options");
    return RenderCommandLine { program ? program->stringValue() : String(),
        options ? options->stringValue() : String() };
}
