// The settings text format read into and written from the application
// manager's preference groups, the start-up file among them.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "prefs/SettingsProblem.h"

class PrefGroup;
class SceneApplicationManager;

class SettingsFile {
public:
    // The groups, bindings, folders and messages are the application manager's.
    explicit SettingsFile(SceneApplicationManager& owner)
        : application(owner)
    {
    }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Writes the groups that hold items or state lists, in list order,
    // replacing the file only once the whole new content is on disk; false,
    // with the old file intact, when anything fails; reason (when given)
    // receives the system's words then, empty after a success.
    bool write(const Array<PrefGroup*>& list, const String& path, String* reason = nullptr);
    // Writes the groups; a failure is shown in the status bar with its reason.
    bool writeOrSay(const Array<PrefGroup*>& list, const String& path);
    // Reads every group of the file, or only those of a non-empty filter;
    // unknown groups are made. A damaged file is read as far as it is
    // sound and keeps what it set; result (when given) tells the first
    // problem. False when the file is missing, cannot be read, or is
    // refused unread (not a regular file, or far too large). A "Render
    // Command" or "Command Line Options" the file changes waits for the
    // user's yes before it runs; answers the file carries are dropped.
    bool read(const String& path, const Array<PrefGroup*>& filter, SettingsReadResult* result = nullptr);
    // Makes the data folder and copies in the shipped defaults it lacks,
    // unbinds every mouse entry, then reads the start-up file into all
    // groups; the key and button lists it lacks come from the shipped
    // file. A folder that cannot be made and a settings file that is there
    // but damaged or unreadable are reported in the status bar. The
    // answers about render command lines are the file's. Always true: the
    // program starts with its defaults.
    bool loadStartup();
    // Writes every group, and the answers about render command lines, to
    // the start-up file; a failure is shown in the status bar, since the
    // user's changed settings are then lost.
    bool saveStartup();

private:
    void readShippedStateListsMissingFrom(const Array<int>& groupsInFile);

    SceneApplicationManager& application;
};
