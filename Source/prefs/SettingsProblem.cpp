// The messages of the settings reader's problems.
#include "prefs/SettingsProblem.h"

// Turns the outcome of a reading into the sentence shown to the user, one fixed text per problem,
// with the size limit and the faulty line number filled in where they apply.
String settingsProblemText(const SettingsReadResult& result)
{
    switch (result.problem) {
    case SettingsProblem::None:
        return String();
    case SettingsProblem::Missing:
        return String("The settings file was not found.");
    case SettingsProblem::Unreadable:
        return String("The settings file could not be read.");
    case SettingsProblem::NotAFile:
        return String("The settings file is not a regular file (a folder, a device or a pipe); nothing was read.");
    case SettingsProblem::TooLarge:
        return String::format("The settings file is larger than %u MB, far beyond any settings; nothing was read.",
            kMaxSettingsFileMegabytes);
    case SettingsProblem::Empty:
        return String("The settings file holds no settings.");
    case SettingsProblem::Malformed:
        return String::format(
            "The settings file is damaged at line %i; the settings it could not read were left unchanged.",
            result.line);
    }
    // Reached when problem holds a value outside the enumerators, which then reads as no problem.
    return String();
}
