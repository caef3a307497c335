// Why reading a settings file fell short, and the one text the user sees
// for it.
#pragma once

#include "core/String.h"

enum class SettingsProblem {
    None,
    Missing, // no file at the path
    Unreadable, // the file is there but cannot be opened or read
    Empty, // the file holds no tag at all
    Malformed, // a tag breaks the format: it is cut off, overlong or lacks attributes
};

// The first problem a reading met, and for a malformed file the line (from
// 1) on which the faulty tag begins.
struct SettingsReadResult {
    SettingsProblem problem = SettingsProblem::None;
    int line = 0;
};

// The message for the user; empty when there was no problem.
String settingsProblemText(const SettingsReadResult& result);
