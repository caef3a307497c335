/*
 * Plays a person at the mouse and keyboard through XTest's fake events, and reads windows and
 * pixels back over the same connection. Clicks and key strokes are built from moveTo, button and
 * key, each of which ends in flush, so the steps reach the server in order with a pause between
 * them. Double clicks and wheel notches send their button events together and flush once. The
 * queries and window requests skip that pause.
 */
#include "ScreenUser.h"

// Qt before X, whose headers define names Qt's own use.
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// Time for the server to hand an event on, and for this program's own
// windows to take it, before the next one: a press never overtakes the move
// that should have come before it.
constexpr unsigned long kEventGapMs = 30;

} // namespace

ScreenUser::ScreenUser()
    : display(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    // Without a display the query is skipped and the flag is false.
    hasTestExtension = display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

ScreenUser::~ScreenUser()
{
    if (display)
        XCloseDisplay(display);
}

void ScreenUser::flush()
{
    // XSync returns once the server has processed the requests; qWait then runs this program's
    // event loop, so its own windows can react.
    XSync(display, False);
    QTest::qWait(kEventGapMs);
}

void ScreenUser::moveTo(QPoint onScreen)
{
    // Screen -1 stands for the one the pointer is on.
    XTestFakeMotionEvent(display, -1, onScreen.x(), onScreen.y(), CurrentTime);
    flush();
}

void ScreenUser::button(bool down)
{
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    flush();
}

void ScreenUser::click(QPoint onScreen)
{
    // Move, press and release each flush, so a click takes at least 90 ms.
    press(onScreen);
    release();
}

void ScreenUser::press(QPoint onScreen)
{
    moveTo(onScreen);
    button(true);
}

void ScreenUser::release()
{
    button(false);
}

void ScreenUser::turnWheel(bool away)
{
    // X reports a wheel notch as a press and release of button 4 (away) or 5 (towards the user).
    const unsigned int notch = away ? Button4 : Button5;
    XTestFakeButtonEvent(display, notch, True, CurrentTime);
    XTestFakeButtonEvent(display, notch, False, CurrentTime);
    flush();
}

void ScreenUser::doubleClick(QPoint onScreen)
{
    moveTo(onScreen);
    // The four button events in one go: the server stamps them with the
    // times it takes them, and gaps a loaded machine stretches would make
    // two single clicks of them.
    for (int press = 0; press < 2; ++press) {
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    }
    flush();
}

void ScreenUser::key(unsigned long keysym, bool down)
{
    // The keycode names a key, not a shifted symbol: a capital letter needs Shift held as a
    // separate keysym.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    flush();
}

void ScreenUser::strike(unsigned long keysym)
{
    strike(std::vector<unsigned long> { keysym });
}

void ScreenUser::strike(const std::vector<unsigned long>& keysyms)
{
    // A tap, however slowly a loaded machine takes it, never repeats.
    XAutoRepeatOff(display);
    // Pressed in the order given and let go in reverse, so modifiers go first: Control, S gives
    // Control down, S down, S up, Control up.
    for (unsigned long keysym : keysyms)
        key(keysym, true);
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
        key(*keysym, false);
}

void ScreenUser::hold(const std::vector<unsigned long>& keysyms, int milliseconds)
{
    // Repeat is a setting of the server that strike turns off, so it has to be turned on again for
    // a held key to repeat.
    XAutoRepeatOn(display);
    for (unsigned long keysym : keysyms)
        key(keysym, true);
    QTest::qWait(milliseconds);
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
        key(*keysym, false);
}

QRect ScreenUser::areaOf(unsigned long window) const
{
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which may be a manager's frame;
    // translating the window's own origin gives its place on the root.
    if (!XGetWindowAttributes(display, window, &attributes)
        || !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return QRect();
    return QRect(x, y, attributes.width, attributes.height);
}

QMargins ScreenUser::frameOf(unsigned long window) const
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(
            display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data)
        != 0)
        return QMargins();
    QMargins frame;
    // A window without the property still reads successfully, but with another type, and gets
    // empty margins.
    if (type == XA_CARDINAL && format == 32 && count == 4) {
        const long* sides = reinterpret_cast<const long*>(data);
        // The property lists left, right, top, bottom while QMargins takes left, top, right,
        // bottom: 1, 2, 24, 3 becomes QMargins(1, 24, 2, 3).
        frame = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    if (data)
        XFree(data);
    return frame;
}

std::vector<unsigned long> ScreenUser::stackingOrder() const
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    std::vector<unsigned long> windows;
    if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 4096, False, XA_WINDOW, &type, &format,
            &count, &remaining, &data)
            != Success
        || !data)
        return windows;
    // The window manager keeps this list from bottom to top, so the last window is the uppermost.
    if (type == XA_WINDOW && format == 32) {
        const Window* listed = reinterpret_cast<const Window*>(data);
        windows.assign(listed, listed + count);
    }
    XFree(data);
    return windows;
}

void ScreenUser::askMove(unsigned long window, QPoint frameCorner) const
{
    // A managed window's request goes to its manager, which places the
    // frame by the window's gravity: the toolkit asks for its corner.
    XMoveWindow(display, window, frameCorner.x(), frameCorner.y());
    XSync(display, False);
}

void ScreenUser::tellMoved(unsigned long window, QPoint corner) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return;
    // The window itself stays where it is: it is only sent a notice of a new position, with its
    // present size so that no resize is implied.
    XEvent notice {};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = window;
    notice.xconfigure.window = window;
    notice.xconfigure.x = corner.x();
    notice.xconfigure.y = corner.y();
    notice.xconfigure.width = attributes.width;
    notice.xconfigure.height = attributes.height;
    XSendEvent(display, window, False, StructureNotifyMask, &notice);
    XSync(display, False);
}

QImage ScreenUser::grab(const QRect& onScreen) const
{
    // Reading the root captures whatever is visible there, from any program; the rectangle must
    // lie within the screen, or the server answers with an error.
    XImage* shot = XGetImage(display, DefaultRootWindow(display), onScreen.x(), onScreen.y(), onScreen.width(),
        onScreen.height(), AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    QImage image(onScreen.size(), QImage::Format_RGB32);
    for (int y = 0; y < onScreen.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < onScreen.width(); ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            // The shifts expect eight bits a channel with red at bit 16, green at 8 and blue at 0:
            // 0x336699 gives 0x33, 0x66, 0x99.
            row[x] = qRgb(int((pixel & shot->red_mask) >> 16), int((pixel & shot->green_mask) >> 8),
                int(pixel & shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return image;
}
