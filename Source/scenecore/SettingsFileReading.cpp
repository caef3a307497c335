// Reading settings files: tags, groups and the items they set, and what
// the reading found wrong.
#include "scenecore/SettingsFileReading.h"

#include "core/RegularFile.h"
#include "prefs/PrefNumbers.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/SettingsText.h"
#include "scenecore/SceneApplicationManager.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>

namespace {

// A tag longer than this is taken for a damaged file: reading stops there,
// as at a truncated end, instead of holding an unbounded text in memory.
// Real tags, even with long paths or render command lines, stay far below.
constexpr int kMaxTagBytes = 1 << 20;

// Only the first four attributes carry meaning (the element word, then
// type, name and value of an item, or name and id of a group).
constexpr int kMaxAttributes = 4;

constexpr uint64_t kMaxSettingsFileBytes = uint64_t(kMaxSettingsFileMegabytes) << 20;

constexpr int kItemAttributeEntries = 8;
constexpr int kGroupAttributeEntries = 6;

enum class TagRead { Tag, End, Broken };

// The file and the line reached in it, so that a faulty tag is named by
// the line it begins on.
struct TagCursor {
    FILE* file;
    int line = 1;
    int tagLine = 0;
};

// Counts line breaks up to the largest line number an int holds.
void countLine(TagCursor& cursor, int c)
{
    if (c == '\n' && cursor.line < INT_MAX)
        ++cursor.line;
}

// Attribute name: the token up to its first '='. Value: from its first
// double quote to the next, with the entities turned back into characters.
void appendAttribute(const String& token, StringArray& attributes)
{
    attributes.append(token.before('='));
    attributes.append(unescapeSettingsText(token.after('"').before('"')));
}

// A tag is broken when the file ends inside it, when it runs past
// kMaxTagBytes, or when it holds a zero byte, which no text file does (a
// crash can leave blocks of zeros): reading stops there.
TagRead readTag(TagCursor& cursor, StringArray& attributes)
{
    int c;
    while ((c = fgetc(cursor.file)) != EOF && c != '<')
        countLine(cursor, c);
    if (c == EOF)
        return TagRead::End;
    cursor.tagLine = cursor.line;
    Array<char> bytes;
    while ((c = fgetc(cursor.file)) != '>') {
        if (c == EOF || c == 0 || bytes.count >= kMaxTagBytes)
            return TagRead::Broken;
        countLine(cursor, c);
        bytes.append(static_cast<char>(c));
    }
    bytes.append(0);
    String tag(bytes.items);
    for (int i = 0; i < kMaxAttributes; ++i) {
        const String token = tag.takeToken();
        if (token.isEmpty())
            break;
        appendAttribute(token, attributes);
    }
    return TagRead::Tag;
}

// One reading of an open settings file into the manager's groups; without
// a manager it only checks the file and notes its group ids. Item lines
// before the first group tag, or inside a group outside the filter, have no
// current group and are dropped.
class SettingsFileReading {
public:
    SettingsFileReading(
        SceneApplicationManager* manager, FILE* file, const Array<PrefGroup*>& filter, Array<int>* groupIds)
        : manager(manager)
        , filter(filter)
        , groupIds(groupIds)
        , cursor { file }
    {
    }

    SettingsReadResult run()
    {
        StringArray attributes;
        TagRead read;
        bool anyTag = false;
        while ((read = readTag(cursor, attributes)) == TagRead::Tag) {
            anyTag = true;
            const String& element = attributes.count > 0 ? attributes[0] : emptyString();
            if (element.equals(String("item")))
                readItem(attributes);
            else if (element.equals(String("prefgrp")))
                readGroup(attributes);
            attributes.clear();
        }
        if (ferror(cursor.file))
            result = SettingsReadResult { SettingsProblem::Unreadable, 0 };
        else if (read == TagRead::Broken)
            note(SettingsProblem::Malformed);
        else if (!anyTag)
            note(SettingsProblem::Empty);
        return result;
    }

private:
    void readGroup(const StringArray& attributes)
    {
        if (attributes.count < kGroupAttributeEntries) {
            note(SettingsProblem::Malformed);
            current = nullptr;
            return;
        }
        const int id = saturatingInt(attributes[5].toDouble());
        if (groupIds)
            groupIds->append(id);
        if (!manager)
            return;
        PrefGroup* group = manager->preferences().preferenceGroup(id);
        current = filter.count == 0 || filter.contains(group) ? group : nullptr;
        if (current && holdsStateList(*current))
            current->clear();
        if (current && current->id() == groupNumber(SettingsGroup::KeyboardSettings))
            manager->bindings().keys.clear();
        if (current && current->id() == groupNumber(SettingsGroup::ButtonSettings))
            manager->buttonPageSettings().noteRead();
    }

    void readItem(const StringArray& attributes)
    {
        if (attributes.count < kItemAttributeEntries) {
            note(SettingsProblem::Malformed);
            return;
        }
        const int storedType = prefTypeFromName(attributes[3]);
        const String& name = attributes[5];
        if (!current || storedType < 0)
            return;
        PrefItem* item = current->findItem(name);
        if (!item) {
            if (!current->acceptsNewItems())
                return;
            item = newSettingsItem(storedType, name);
            current->addItem(item);
        }
        applySettingsValue(*item, storedType, attributes[7]);
    }

    void note(SettingsProblem problem)
    {
        if (result.problem == SettingsProblem::None)
            result = SettingsReadResult { problem, problem == SettingsProblem::Malformed ? cursor.tagLine : 0 };
    }

    SceneApplicationManager* manager;
    const Array<PrefGroup*>& filter;
    Array<int>* groupIds;
    TagCursor cursor;
    PrefGroup* current = nullptr;
    SettingsReadResult result;
};

// Why a file was not read: openRegularFile gave it (it is too large) or
// gave nothing, for want of a file, for its kind, or for the system's refusal.
SettingsProblem whyNotRead(const String& path, FILE* opened)
{
    if (opened)
        return SettingsProblem::TooLarge;
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? SettingsProblem::Missing : SettingsProblem::Unreadable;
    return S_ISREG(status.st_mode) ? SettingsProblem::Unreadable : SettingsProblem::NotAFile;
}

} // namespace

bool readSettingsFileAt(const String& path, SceneApplicationManager* manager, const Array<PrefGroup*>& filter,
    Array<int>* groupIds, SettingsReadResult& found)
{
    // A device never ends and a named pipe waits for its writer: only a
    // regular file is read.
    uint64_t size = 0;
    FILE* file = openRegularFile(path.c_str(), size);
    if (!file || size > kMaxSettingsFileBytes) {
        found.problem = whyNotRead(path, file);
        if (file)
            fclose(file);
        return false;
    }
    found = SettingsFileReading(manager, file, filter, groupIds).run();
    fclose(file);
    return true;
}

bool readSettingsTag(FILE* file, StringArray& attributes)
{
    TagCursor cursor { file };
    return readTag(cursor, attributes) == TagRead::Tag;
}

// A merge item by item would leave stale entries (a key, a button) behind
// the file's list.
bool holdsStateList(const PrefGroup& group)
{
    return group.id() == groupNumber(SettingsGroup::KeyboardSettings)
        || group.id() == groupNumber(SettingsGroup::ButtonSettings);
}

SettingsReadResult checkSettingsFile(const String& path, Array<int>* groupIds)
{
    SettingsReadResult found;
    readSettingsFileAt(path, nullptr, Array<PrefGroup*>(), groupIds, found);
    return found;
}
