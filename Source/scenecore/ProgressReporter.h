// Shows the progress of long operations in the main window's status bar and
// keeps the window painted while they run on the one thread.
#pragma once

#include "core/Array.h"
#include "core/String.h"

class VantoApplicationWindow;

struct ProgressEntry {
    String taskName;
    int percent = 0;
};

// Tasks are listed in the order they first reported. A task that reaches
// more than 99 percent ends, and every task listed after it goes with it:
// a later task was started inside it and cannot outlive it.
class ProgressReporter {
public:
    // Reports reach this window's status bar from now on; before any window
    // is attached, and after it is detached, they only update the list.
    void attachWindow(VantoApplicationWindow* window);
    // Only the attached window detaches; another one changes nothing.
    void detachWindow(const VantoApplicationWindow* window);

    // Updates or appends the task, then, with a window, shows the list and
    // lets the window process pending events other than user input.
    void report(const String& taskName, int percent);

    const Array<ProgressEntry>& tasks() const { return entries; }
    // Each task as its name, a blank, the percent and "% Completed", joined
    // by " - "; empty when no task is running.
    String statusText() const;

private:
    int indexOf(const String& taskName) const;

    Array<ProgressEntry> entries;
    VantoApplicationWindow* window = nullptr;
};

// The program's one reporter; attaching a window installs it as the hook
// that the core's long operations report through.
ProgressReporter& progressReporter();
