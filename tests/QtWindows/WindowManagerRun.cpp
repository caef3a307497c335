#include "WindowManagerRun.h"

#include "WindowPatience.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int kStartPatienceMs = 20000;
// A manager that has read a map request frames the window within this,
// even on a loaded machine; one that has not will never answer it.
constexpr int kAskAgainMs = 1000;

WindowManagerRun* running = nullptr;

// A window manager names its check window on the root window early in its
// start, before it handles any window.
bool screenIsManaged(Display* display)
{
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
    return named;
}

bool framedAndViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return parent != root;
}

// The manager takes a window's map request, frames the window and shows it:
// what every test window needs of it. Openbox names its check window before
// it reads any request, and a request it gets in between is lost: the
// window stays unmapped for good. So the probe asks again until shown.
bool mapsWindows(Display* display)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    QElapsedTimer sinceAsked;
    const auto askToMap = [&] {
        XMapWindow(display, probe);
        XFlush(display);
        sinceAsked.start();
    };
    askToMap();
    const bool mapped = QTest::qWaitFor(
        [&] {
            if (framedAndViewable(display, probe))
                return true;
            if (sinceAsked.elapsed() > kAskAgainMs)
                askToMap();
            return false;
        },
        kWindowPatienceMs);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return mapped;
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
    running = this;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(outputFolder.filePath(QStringLiteral("openbox.log")));
    process.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    if (!process.waitForStarted(kStartPatienceMs))
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    managing = QTest::qWaitFor(
                   [this, display] { return process.state() == QProcess::Running && screenIsManaged(display); },
                   kStartPatienceMs)
        && mapsWindows(display);
    XCloseDisplay(display);
}

WindowManagerRun::~WindowManagerRun()
{
    running = nullptr;
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStartPatienceMs))
        process.kill();
    process.waitForFinished();
    forgetManager();
}

std::string WindowManagerRun::report()
{
    if (!running)
        return {};
    QFile output(running->outputFolder.filePath(QStringLiteral("openbox.log")));
    const QByteArray printed = output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray("(no output file)");
    const bool runs = running->process.state() == QProcess::Running;
    std::string text = runs ? "the window manager runs" : "the window manager has stopped";
    if (!runs)
        text += " (exit " + std::to_string(running->process.exitCode()) + ")";
    text += printed.isEmpty() ? ", having printed nothing" : ", having printed:\n" + printed.toStdString();
    return text;
}
