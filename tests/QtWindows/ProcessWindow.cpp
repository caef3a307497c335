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
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (windowProcessId(display, children[i], pidAtom) == pid
                && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        XFree(children);
    }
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
