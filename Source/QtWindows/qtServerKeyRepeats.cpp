// The setting lives on the connection the key events come on, so it is
// asked through the toolkit's own display rather than one of ours.
#include "qtServerKeyRepeats.h"

#include <QX11Info>

#include <X11/XKBlib.h>

namespace {

bool detects = false;

} // namespace

bool setServerDetectsKeyRepeats(bool detect)
{
    detects = false;
    if (!QX11Info::isPlatformX11())
        return false;
    Display* display = QX11Info::display();
    if (!display)
        return false;
    Bool supported = False;
    const Bool inForce = XkbSetDetectableAutoRepeat(display, detect ? True : False, &supported);
    detects = detect && supported && inForce;
    return detects;
}

bool serverDetectsKeyRepeats()
{
    return detects;
}
