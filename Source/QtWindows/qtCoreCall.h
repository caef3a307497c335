// Marks the shell's calls into the scene core while they run. Events can be
// delivered inside such a call (a long operation keeping its progress
// display painted, a nested loop), and where the platform does not count a
// window manager's close request as user input it is among them: the main
// window refuses that close while a call is under way.
#pragma once

class CoreCallScope {
public:
    CoreCallScope();
    ~CoreCallScope();
    CoreCallScope(const CoreCallScope&) = delete;
    CoreCallScope& operator=(const CoreCallScope&) = delete;

    // Whether any scope is open (scopes nest: commands run commands).
    static bool active();
};
