// Reading the settings text format: its tags, a whole file into the
// application manager's preference groups, or a check that changes nothing.
#pragma once

#include "core/StringArray.h"
#include "prefs/SettingsProblem.h"

#include <cstdio>

class PrefGroup;
class SceneApplicationManager;

// Reads the next tag and appends its attribute names and values, in order,
// to the list; false at the end of the file or at a broken tag.
bool readSettingsTag(FILE* file, StringArray& attributes);
// Groups holding a list of program state (keys, button pages): a file's
// list replaces the present one, and an empty list is still written.
bool holdsStateList(const PrefGroup& group);
// Reads the whole file and changes nothing: the first problem it holds
// and, when asked, the ids of its groups in file order.
SettingsReadResult checkSettingsFile(const String& path, Array<int>* groupIds = nullptr);
// Reads every group of the file into the manager, or only those of a
// non-empty filter; unknown groups are made. A damaged file is read as far
// as it is sound and keeps what it set; found tells the first problem and
// groupIds (when given) the ids of the file's groups. Without a manager the
// file is only checked. False, with the reason in found, when the file
// cannot be opened or is refused unread: not a regular file, or larger
// than any settings file.
bool readSettingsFileAt(const String& path, SceneApplicationManager* manager, const Array<PrefGroup*>& filter,
    Array<int>* groupIds, SettingsReadResult& found);
