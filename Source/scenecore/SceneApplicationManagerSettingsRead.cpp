// Reading settings files: tags, groups and the items they set.
#include "scenecore/SceneApplicationManager.h"

#include "prefs/PrefNumbers.h"
#include "prefs/SettingsText.h"
#include "scenecore/DataFolderSetup.h"

namespace {

// A tag longer than this is taken for a damaged file: reading stops there,
// as at a truncated end, instead of holding an unbounded text in memory.
// Real tags, even with long paths or render command lines, stay far below.
constexpr int kMaxTagBytes = 1 << 20;

// Only the first four attributes carry meaning (the element word, then
// type, name and value of an item, or name and id of a group).
constexpr int kMaxAttributes = 4;

constexpr int kItemAttributeEntries = 8;
constexpr int kGroupAttributeEntries = 6;
constexpr int kKeyboardGroupId = 116;

// Attribute name: the token up to its first '='. Value: from its first
// double quote to the next, with the entities turned back into characters.
void appendAttribute(const String& token, StringArray& attributes)
{
    attributes.append(token.before('='));
    attributes.append(unescapeSettingsText(token.after('"').before('"')));
}

} // namespace

bool SceneApplicationManager::readSettingsTag(FILE* file, StringArray& attributes)
{
    int c;
    while ((c = fgetc(file)) != EOF && c != '<')
        ;
    if (c == EOF)
        return false;
    Array<char> bytes;
    while ((c = fgetc(file)) != '>') {
        if (c == EOF || bytes.count >= kMaxTagBytes)
            return false;
        // A zero byte would end the text early; damaged files may hold some.
        if (c != 0)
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
    return true;
}

void SceneApplicationManager::applyItemLine(PrefGroup& group, const StringArray& attributes)
{
    const int storedType = prefTypeFromName(attributes[3]);
    const String& name = attributes[5];
    if (storedType < 0)
        return;
    PrefItem* item = group.findItem(name);
    if (!item) {
        if (!group.acceptsNewItems())
            return;
        item = newSettingsItem(storedType, name);
        group.addItem(item);
    }
    applySettingsValue(*item, storedType, attributes[7]);
}

bool SceneApplicationManager::readSettingsFile(const String& path, const Array<PrefGroup*>& filter)
{
    FILE* file = fopen(path.c_str(), "r");
    if (!file)
        return false;
    // Item lines before the first group tag, or inside a group outside the
    // filter, have no current group and are dropped.
    PrefGroup* current = nullptr;
    StringArray attributes;
    while (readSettingsTag(file, attributes)) {
        const String& element = attributes.count > 0 ? attributes[0] : emptyString();
        if (element.equals(String("item")) && attributes.count >= kItemAttributeEntries) {
            if (current)
                applyItemLine(*current, attributes);
        } else if (element.equals(String("prefgrp")) && attributes.count >= kGroupAttributeEntries) {
            PrefGroup* group = preferenceGroup(saturatingInt(attributes[5].toDouble()));
            current = filter.count == 0 || filter.contains(group) ? group : nullptr;
            // The key commands of a file replace the present ones.
            if (current && current->id() == kKeyboardGroupId) {
                inputBindings->keys.clear();
                current->clear();
            }
        }
        attributes.clear();
    }
    fclose(file);
    redrawNow();
    return true;
}

bool SceneApplicationManager::loadStartupSettings()
{
    String failedPath;
    const DataFolderProblem problem = installDataFolder(shippedDataFolder(), userDataFolder, failedPath);
    if (problem != DataFolderProblem::none)
        showMessage(dataFolderProblemMessage(problem, failedPath), 0);
    inputBindings->resetMouseBindings();
    readSettingsFile(settingsFilePath(), Array<PrefGroup*>());
    return true;
}
