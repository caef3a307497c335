#include "ProcessWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

long windowProcessId(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value)
            != Success
        || !value)
        return 0;
    const long pid = items == 1 ? *reinterpret_cast<const long*>(value) : 0;
    XFree(value);
    return pid;
}

bool isShownWindowOf(Display* display, Window window, Atom pidAtom, long long pid)
{
    XWindowAttributes attributes;
    return windowProcessId(display, window, pidAtom) == pid && XGetWindowAttributes(display, window, &attributes)
        && attributes.map_state == IsViewable;
}

// A window manager reparents the windows it manages into frames of its own
// and lists them on the root window instead.
unsigned long managedWindowOfProcess(Display* display, Atom pidAtom, long long pid)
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
        return 0;
    const Window* clients = reinterpret_cast<const Window*>(value);
    unsigned long found = 0;
    for (unsigned long i = 0; i < items && !found; ++i)
        if (isShownWindowOf(display, clients[i], pidAtom, pid))
            found = clients[i];
    XFree(value);
    return found;
}

} // namespace

unsigned long shownWindowOfProcess(long long pid)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (pidAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            if (isShownWindowOf(display, children[i], pidAtom, pid))
                found = children[i];
        XFree(children);
    }
    if (pidAtom != None && !found)
        found = managedWindowOfProcess(display, pidAtom, pid);
    XCloseDisplay(display);
    return found;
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
