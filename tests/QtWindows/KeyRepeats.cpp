#include "KeyRepeats.h"
#include "WindowPatience.h"

// Qt before X, whose headers define names Qt's own use.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <qtestspontaneevent.h>

namespace {
// X's headers take these names for macros of their own.
constexpr QEvent::Type kKeyPressEvent = QEvent::KeyPress;
constexpr QEvent::Type kKeyReleaseEvent = QEvent::KeyRelease;
} // namespace

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kRepeatIntervalMs = 40;
// Time for the server to hand a key on to this program's windows.
constexpr int kKeyGapMs = 30;

// Watches for the release of a repeat as this program reads it from the
// server. The toolkit has then already looked behind it for a press, so
// the press of the same instant is put into this program's own event
// queue, where it is read only after the release was handed on: as the
// window system hands it over when it comes too late to be seen with the
// release, yet without waiting on the server to carry it. The
// application's filters installed earlier, such as the program's own
// pairing, see the release only after this one.
class RepeatRelay : public QObject {
public:
    explicit RepeatRelay(unsigned int keycode)
        : keycode(keycode)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != kKeyReleaseEvent || !watched->isWindowType() || !event->spontaneous() || pressQueued)
            return false;
        const auto* release = static_cast<QKeyEvent*>(event);
        if (release->nativeScanCode() != keycode || release->timestamp() != releaseTime)
            return false;
        pressQueued = true;
        const QPointer<QObject> window = watched;
        const int key = release->key();
        const Qt::KeyboardModifiers modifiers = release->modifiers();
        const quint32 virtualKey = release->nativeVirtualKey();
        const quint32 nativeModifiers = release->nativeModifiers();
        const QString text = release->text();
        const ulong time = release->timestamp();
        QMetaObject::invokeMethod(
            this,
            [this, window, key, modifiers, virtualKey, nativeModifiers, text, time] {
                QKeyEvent press(kKeyPressEvent, key, modifiers, keycode, virtualKey, nativeModifiers, text);
                press.setTimestamp(time);
                QSpontaneKeyEvent::setSpontaneous(&press);
                if (window)
                    QCoreApplication::instance()->notify(window, &press);
                pressDelivered = true;
            },
            Qt::QueuedConnection);
        return false;
    }

    // Sends the release through the server, then waits until the press
    // queued after it has been handed on.
    bool repeat(XEvent release)
    {
        releaseTime = release.xkey.time;
        pressQueued = false;
        pressDelivered = false;
        XSendEvent(release.xkey.display, release.xkey.window, False, 0, &release);
        XFlush(release.xkey.display);
        return QTest::qWaitFor([this] { return pressDelivered; }, kWindowPatienceMs);
    }

private:
    unsigned int keycode;
    unsigned long releaseTime = 0;
    bool pressQueued = false;
    bool pressDelivered = false;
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

XEvent SplitKeyRepeats::keyRelease(unsigned long window, unsigned int keycode, unsigned long time)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int held = 0;
    // The modifiers really down at the server.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &held);
    XEvent event {};
    XKeyEvent& key = event.xkey;
    key.type = KeyRelease;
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
    RepeatRelay relay(keycode);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QTest::qWait(kRepeatIntervalMs);
        if (!relay.repeat(keyRelease(window, keycode, serverTime())))
            break;
    }
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
        fakeKey(*keysym, false);
    if (keyboard.global_auto_repeat == AutoRepeatModeOn)
        XAutoRepeatOn(display);
}
