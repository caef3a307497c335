// Long operations report their progress through one hook that the scene
// core's progress reporter installs; without it, reports go nowhere.
#pragma once

class String;

using ProgressHook = void (*)(const String& task, int percent);

void setProgressHook(ProgressHook hook);

// Updates the task's progress (0 to 100; above 99 ends the task).
void reportProgress(const String& task, int percent);
