// A window manager on the test's X server while the object lives, for tests
// of what only a window manager decides: maximised geometry, the available
// area, the frame.
#pragma once

#include <QProcess>

class WindowManagerRun {
public:
    // Starts openbox and waits (at most twenty seconds) until it manages
    // the screen.
    WindowManagerRun();
    // Stops it; windows stay where it left them.
    ~WindowManagerRun();
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;

    // False when no window manager could be started or none took the screen.
    bool ready() const { return managing; }

private:
    QProcess process;
    bool managing = false;
};
