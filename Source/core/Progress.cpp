// The one installed progress hook.
#include "core/Progress.h"

namespace {
// Keeps a single callback; installing another replaces it, and null makes reports do nothing.
ProgressHook installedHook = nullptr;
}

void setProgressHook(ProgressHook hook)
{
    installedHook = hook;
}

void reportProgress(const String& task, int percent)
{
    if (installedHook)
        installedHook(task, percent);
}
