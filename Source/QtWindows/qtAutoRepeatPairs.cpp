// Telling a held key's repeats from taps, whether the server tells them
// itself or its releases must be held back until it is known whether a
// press of the same instant makes them an auto-repeat pair.
#include "qtAutoRepeatPairs.h"

#include "qtServerKeyRepeats.h"

#include <QCoreApplication>

namespace {

// The press of a pair is sent by the server together with its release; it
// reaches the program within this time even on a loaded machine, while a
// real release held back this long is still too short a wait to notice.
constexpr int kPairPatienceMs = 40;
// A coarse timer may fire this much after its time with the program idle;
// any later, the program was busy meanwhile.
constexpr int kTimerLeewayMs = kPairPatienceMs / 20 + 1;

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& event, QEvent::Type type, bool autoRepeat)
{
    auto copy = std::make_unique<QKeyEvent>(type, event.key(), event.modifiers(), event.nativeScanCode(),
        event.nativeVirtualKey(), event.nativeModifiers(), event.text(), autoRepeat, event.count());
    copy->setTimestamp(event.timestamp());
    return copy;
}

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// What a widget gets for one repeat of a held key, either way the server
// sends it: an auto-repeat release and press.
void sendRepeatPair(QObject* releaseTarget, const QKeyEvent& release, QObject* pressTarget, const QKeyEvent& press)
{
    const std::unique_ptr<QKeyEvent> repeatRelease = copyOf(release, QEvent::KeyRelease, true);
    if (releaseTarget)
        QCoreApplication::sendEvent(releaseTarget, repeatRelease.get());
    const std::unique_ptr<QKeyEvent> repeatPress = copyOf(press, QEvent::KeyPress, true);
    QCoreApplication::sendEvent(pressTarget, repeatPress.get());
}

} // namespace

qtAutoRepeatPairs::qtAutoRepeatPairs(QObject* parent)
    : QObject(parent)
{
    setServerDetectsKeyRepeats(true);
    patience.setSingleShot(true);
    patience.setInterval(kPairPatienceMs);
    connect(&patience, &QTimer::timeout, this, &qtAutoRepeatPairs::patienceEnded);
    QCoreApplication::instance()->installEventFilter(this);
}

// Input from the window system reaches a window before its widgets. Only
// that input is looked at: the events this filter sends itself come past
// it again and would otherwise be held again and again, never reaching a
// widget. Events made inside the program carry no scan code and pass too.
bool qtAutoRepeatPairs::eventFilter(QObject* watched, QEvent* event)
{
    // A key let go while another program has the keyboard sends its release
    // there.
    if (event->type() == QEvent::ApplicationDeactivate)
        keysDown.clear();
    if (!watched->isWindowType() || !event->spontaneous())
        return false;
    const bool keyEvent = event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress;
    const auto* key = keyEvent ? static_cast<QKeyEvent*>(event) : nullptr;
    if (key && !key->isAutoRepeat() && key->nativeScanCode() != 0) {
        if (event->type() == QEvent::KeyRelease) {
            if (serverDetectsKeyRepeats()) {
                keysDown.remove(key->nativeScanCode());
                return false;
            }
            holdBackRelease(watched, *key);
            return true;
        }
        if (pairWithHeldRelease(watched, *key) || sendRepeatOfHeldKey(watched, *key))
            return true;
        keysDown.insert(key->nativeScanCode());
    }
    if (isInputEvent(event->type()))
        releaseHeldKey();
    return false;
}

bool qtAutoRepeatPairs::sendRepeatOfHeldKey(QObject* window, const QKeyEvent& press)
{
    if (!serverDetectsKeyRepeats() || !keysDown.contains(press.nativeScanCode()))
        return false;
    releaseHeldKey();
    sendRepeatPair(window, press, window, press);
    return true;
}

void qtAutoRepeatPairs::holdBackRelease(QObject* window, const QKeyEvent& release)
{
    releaseHeldKey();
    heldRelease = copyOf(release, QEvent::KeyRelease, false);
    heldTarget = window;
    heldFor.start();
    waitedAgain = false;
    patience.start();
}

bool qtAutoRepeatPairs::pairWithHeldRelease(QObject* window, const QKeyEvent& press)
{
    if (!heldRelease || press.nativeScanCode() != heldRelease->nativeScanCode()
        || press.timestamp() != heldRelease->timestamp())
        return false;
    patience.stop();
    const std::unique_ptr<QKeyEvent> release = std::move(heldRelease);
    sendRepeatPair(heldTarget, *release, window, press);
    return true;
}

// A timer that fires late found the program busy: the press of a pair may
// have come meanwhile and still wait unread, so the release waits once
// more, while that input is read.
void qtAutoRepeatPairs::patienceEnded()
{
    if (!waitedAgain && heldFor.elapsed() > kPairPatienceMs + kTimerLeewayMs) {
        waitedAgain = true;
        patience.start();
        return;
    }
    releaseHeldKey();
}

void qtAutoRepeatPairs::releaseHeldKey()
{
    patience.stop();
    if (!heldRelease)
        return;
    const std::unique_ptr<QKeyEvent> release = std::move(heldRelease);
    keysDown.remove(release->nativeScanCode());
    if (heldTarget)
        QCoreApplication::sendEvent(heldTarget, release.get());
}
