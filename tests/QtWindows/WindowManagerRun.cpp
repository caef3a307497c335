#include "WindowManagerRun.h"

#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int kStartPatienceMs = 20000;

// A window manager names its check window on the root window.
bool screenIsManaged()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &items, &after, &value)
            == Success
        && value && items == 1;
    if (value)
        XFree(value);
    XCloseDisplay(display);
    return named;
}

// A stopped manager leaves its name behind, which would pass the next
// manager's start as done before it is.
void forgetManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
    XCloseDisplay(display);
}

} // namespace

WindowManagerRun::WindowManagerRun()
{
    forgetManager();
    process.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    if (!process.waitForStarted(kStartPatienceMs))
        return;
    managing = QTest::qWaitFor(
        [this] { return process.state() == QProcess::Running && screenIsManaged(); }, kStartPatienceMs);
}

WindowManagerRun::~WindowManagerRun()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStartPatienceMs))
        process.kill();
    process.waitForFinished();
    forgetManager();
}
