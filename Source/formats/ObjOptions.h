// The "Obj Options" settings, read at the start of every import and export.
#pragma once

#include "prefs/SettingsGroupIds.h"

class PrefGroup;

struct ObjOptions {
    static constexpr SettingsGroup kGroup = SettingsGroup::ObjOptions;

    // Scale factors of 0 or less count as 1.
    float importScale = 1;
    float exportScale = 1;
    bool importUvs = true;
    bool exportUvs = true;
    bool groupsAsObjects = true; // "g" lines start objects as "o" lines do
    bool objectsAsGroups = true; // one "o" line for the file, a "g" line per object
    bool subdivisionMesh = false; // the shown level instead of the base mesh

    ObjOptions() = default;
    explicit ObjOptions(const PrefGroup& group);
};
