// Why reading a settings file fell short, and the one text the user sees
// for it.
#pragma once

#include "core/String.h"

enum class SettingsProblem {
    None,
    Missing, // no file at the path
    Unreadable, // the file is there but cannot be opened or read
    NotAFile, // a folder, a device or a named pipe: never read
    TooLarge, // past kMaxSettingsFileMegabytes: never read
    Empty, // the file holds no tag at all
    Malformed, // a tag breaks the format: it is cut off, overlong or lacks attributes
};

// The largest settings file the program writes (every group, long key and
// button lists) stays below a megabyte; a larger file is not one, and
// reading it tag by tag would take minutes.
constexpr unsigned kMaxSettingsFileMegabytes = 64;

// The first problem a reading met, and for a malformed file the line (from
// 1) on which the faulty tag begins.
struct SettingsReadResult {
    SettingsProblem problem = SettingsProblem::None;
    int line = 0;
};

// The message for the user; empty when there was no problem.
String settingsProblemText(const SettingsReadResult& result);
