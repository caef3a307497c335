// Restores the core settings a test changed when it ends.
#pragma once

#include "core/CoreSettings.h"

struct SettingsGuard {
    SettingsGuard() : saved(coreSettings()) {}
    ~SettingsGuard() { coreSettings() = saved; }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

    CoreSettings saved;
};
