#include "KeyRepeats.h"

// Qt before X, whose headers define names Qt's own use.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace {
// X's headers take this name for a macro of their own.
constexpr QEvent::Type kKeyReleaseEvent = QEvent::KeyRelease;
} // namespace

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

namespace {

constexpr int kRepeatIntervalMs = 40;
// Time for the server to hand a key on to this program's windows.
constexpr int kKeyGapMs = 30;
constexpr int kDeliveryPatienceMs = 10000;

// Watches the key events of a repeat this program reads: when the
// toolkit hands on the release of a repeat, it has already looked behind
// it for a press, so the press sent at once arrives too late to be seen
// there. The application's filters installed earlier, such as the
// program's own pairing, see the release only after this one.
class RepeatRelay : public QObject, public QAbstractNativeEventFilter {
public:
    RepeatRelay(Display* display, unsigned int keycode)
        : display(display)
        , keycode(keycode)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~RepeatRelay() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != kKeyReleaseEvent || !watched->isWindowType() || !event->spontaneous() || pressSent)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->nativeScanCode() != keycode || key->timestamp() != press.xkey.time)
            return false;
        pressSent = true;
        // No wait for the server: its answer would bring the press along.
        XSendEvent(display, press.xkey.window, False, 0, &press);
        XFlush(display);
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        if (key->detail == keycode && key->time == press.xkey.time)
            pressRead = true;
        return false;
    }

    // Sends the release, then waits until the program has read the press
    // sent after it.
    bool repeat(XEvent release, const XEvent& pressAfter)
    {
        press = pressAfter;
        pressSent = false;
        pressRead = false;
        XSendEvent(display, release.xkey.window, False, 0, &release);
        XFlush(display);
        return QTest::qWaitFor([this] { return pressRead; }, kDeliveryPatienceMs);
    }

private:
    Display* display;
    unsigned int keycode;
    XEvent press {};
    bool pressSent = false;
    bool pressRead = false;
};

} // namespace

ServerRepeatRate::ServerRepeatRate(int delayMs, int intervalMs)
    : display(XOpenDisplay(nullptr))
{
    if (!display || !XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &formerDelayMs, &formerIntervalMs))
        return;
    changed = XkbSetAutoRepeatRate(display, XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    XSync(display, False);
}

ServerRepeatRate::~ServerRepeatRate()
{
    if (!display)
        return;
    if (changed)
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, formerDelayMs, formerIntervalMs);
    XCloseDisplay(display);
}

SplitKeyRepeats::SplitKeyRepeats()
    : display(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    hasTestExtension = display && XTestQueryExtension(display, &event, &error, &major, &minor);
    if (!display)
        return;
    clockWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, clockWindow, PropertyChangeMask);
}

SplitKeyRepeats::~SplitKeyRepeats()
{
    if (!display)
        return;
    XDestroyWindow(display, clockWindow);
    XCloseDisplay(display);
}

unsigned long SplitKeyRepeats::serverTime()
{
    const Atom clock = XInternAtom(display, "VANTO_TEST_CLOCK", False);
    XChangeProperty(display, clockWindow, clock, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent stamped;
    XWindowEvent(display, clockWindow, PropertyChangeMask, &stamped);
    return stamped.xproperty.time;
}

XEvent SplitKeyRepeats::keyEvent(unsigned long window, unsigned int keycode, bool down, unsigned long time)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int held = 0;
    // The modifiers really down at the server.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &held);
    XEvent event {};
    XKeyEvent& key = event.xkey;
    key.type = down ? KeyPress : KeyRelease;
    key.display = display;
    key.window = window;
    key.root = root;
    key.subwindow = 0;
    key.time = time;
    key.x_root = rootX;
    key.y_root = rootY;
    key.state = held & (ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod4Mask);
    key.keycode = keycode;
    key.same_screen = True;
    // With no event mask the event goes to the client that made the window.
    return event;
}

void SplitKeyRepeats::fakeKey(unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XSync(display, False);
    QTest::qWait(kKeyGapMs);
}

void SplitKeyRepeats::hold(const std::vector<unsigned long>& keysyms, unsigned long window, int repeats)
{
    XKeyboardState keyboard;
    XGetKeyboardControl(display, &keyboard);
    XAutoRepeatOff(display);
    for (unsigned long keysym : keysyms)
        fakeKey(keysym, true);
    const unsigned int keycode = XKeysymToKeycode(display, keysyms.back());
    RepeatRelay relay(display, keycode);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QTest::qWait(kRepeatIntervalMs);
        const unsigned long time = serverTime();
        if (!relay.repeat(keyEvent(window, keycode, false, time), keyEvent(window, keycode, true, time)))
            break;
    }
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
        fakeKey(*keysym, false);
    if (keyboard.global_auto_repeat == AutoRepeatModeOn)
        XAutoRepeatOn(display);
}
