// Retried opening of the tests' X display, held until the object goes.
#include "support/XDisplay.h"

#include <X11/Xlib.h>

#include <unistd.h>

HeldXDisplay::~HeldXDisplay()
{
    if (display)
        XCloseDisplay(display);
}

bool HeldXDisplay::open(std::string* reason)
{
    for (int attempt = 0; attempt < 50 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display)
            usleep(100000);
    }
    if (!display && reason)
        *reason = "no X display (run the tests under xvfb-run)";
    return display != nullptr;
}
