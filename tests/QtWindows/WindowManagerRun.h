// A window manager on the test's X server while the object lives, for tests
// of what only a window manager decides: maximised geometry, the available
// area, the frame.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <string>

class WindowManagerRun {
public:
    // Starts openbox and waits until it maps windows: a window mapped
    // through it comes back framed and viewable.
    WindowManagerRun();
    // Stops it; windows stay where it left them.
    ~WindowManagerRun();
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;

    // False when no window manager could be started or none took the screen.
    bool ready() const { return managing; }

    // For a test that waited in vain on what the manager does: whether the
    // manager of this process still runs, and all it printed. Empty when
    // none was started.
    static std::string report();

private:
    QTemporaryDir outputFolder;
    QProcess process;
    bool managing = false;
};
