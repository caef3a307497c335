/*
 * Builds one WM_PROTOCOLS message carrying WM_DELETE_WINDOW and sends it straight to the window;
 * false means no display opened or the send failed.
 */
#include "XCloseRequest.h"

#include <X11/Xlib.h>

bool sendWindowManagerClose(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    // Closing the connection also flushes the queued event, so no XFlush is needed.
    XCloseDisplay(display);
    return sent;
}
