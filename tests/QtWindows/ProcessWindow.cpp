/*
 * Lists a process's viewable windows by asking the X server directly. Candidates come from two
 * places, the root window's children and the window manager's client list, and both pass through
 * the same filter on process id and map state into one list without duplicates. Each query opens
 * its own connection and closes it before returning, and a display that can't be opened gives an
 * empty answer.
 */
#include "ProcessWindow.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

long windowProcessId(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    // Success is also returned for a window without the property, with value left null, so both
    // are checked.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value)
            != Success
        || !value)
        return 0;
    // Xlib hands 32-bit items back as an array of long, even where long has 64 bits.
    const long pid = items == 1 ? *reinterpret_cast<const long*>(value) : 0;
    XFree(value);
    return pid;
}

bool isShownWindowOf(Display* display, Window window, Atom pidAtom, long long pid)
{
    XWindowAttributes attributes;
    // A window with no id reads as 0 and so matches no real process; IsViewable also demands that
    // its ancestors are mapped.
    return windowProcessId(display, window, pidAtom) == pid && XGetWindowAttributes(display, window, &attributes)
        && attributes.map_state == IsViewable;
}

void addShownWindowsOf(Display* display, const Window* windows, unsigned long count, Atom pidAtom, long long pid,
    std::vector<unsigned long>& shown)
{
    // A window can be both a child of the root and on the client list.
    for (unsigned long i = 0; i < count; ++i)
        if (isShownWindowOf(display, windows[i], pidAtom, pid)
            && std::find(shown.begin(), shown.end(), windows[i]) == shown.end())
            shown.push_back(windows[i]);
}

// A window manager reparents the windows it manages into frames of its own
// and lists them on the root window instead.
void addManagedWindowsOf(Display* display, Atom pidAtom, long long pid, std::vector<unsigned long>& shown)
{
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (clientList == None
        || XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 1024, False, XA_WINDOW, &type,
               &format, &items, &after, &value)
            != Success
        || !value)
        return;
    addShownWindowsOf(display, reinterpret_cast<const Window*>(value), items, pidAtom, pid, shown);
    XFree(value);
}

} // namespace

std::vector<unsigned long> shownWindowsOfProcess(long long pid)
{
    std::vector<unsigned long> shown;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return shown;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (pidAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        addShownWindowsOf(display, children, count, pidAtom, pid, shown);
        XFree(children);
    }
    if (pidAtom != None)
        addManagedWindowsOf(display, pidAtom, pid, shown);
    XCloseDisplay(display);
    return shown;
}

unsigned long shownWindowOfProcess(long long pid)
{
    const std::vector<unsigned long> shown = shownWindowsOfProcess(pid);
    // Children of the root are gathered before managed windows, so a listed window comes first
    // only when no direct child qualified.
    return shown.empty() ? 0 : shown.front();
}

std::string shownWindowTitle(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string();
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    XCloseDisplay(display);
    return title;
}
