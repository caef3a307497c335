// Holding back window-system key releases until it is known whether a
// press of the same instant makes them an auto-repeat pair.
#include "qtAutoRepeatPairs.h"

#include <QCoreApplication>

namespace {

// The press of a pair is sent by the server together with its release; it
// reaches the program within this time even on a loaded machine, while a
// real release held back this long is still too short a wait to notice.
constexpr int kPairPatienceMs = 40;
// A coarse timer may fire this much after its time with the program idle;
// any later, the program was busy meanwhile.
constexpr int kTimerLeewayMs = kPairPatienceMs / 20 + 1;

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& event, bool autoRepeat)
{
    auto copy = std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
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

} // namespace

qtAutoRepeatPairs::qtAutoRepeatPairs(QObject* parent)
    : QObject(parent)
{
    patience.setSingleShot(true);
    patience.setInterval(kPairPatienceMs);
    connect(&patience, &QTimer::timeout, this, &qtAutoRepeatPairs::patienceEnded);
    QCoreApplication::instance()->installEventFilter(this);
}

// Input from the window system reaches a window before its widgets. Only
// that input is held back: the releases this filter lets go itself come
// past it again and would otherwise be held again and again, never reaching
// a widget. Events made inside the program carry no scan code and pass too.
bool qtAutoRepeatPairs::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType() || !event->spontaneous())
        return false;
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || key->nativeScanCode() == 0)
            return false;
        releaseHeldKey();
        heldRelease = copyOf(*key, false);
        heldTarget = watched;
        heldFor.start();
        waitedAgain = false;
        patience.start();
        return true;
    }
    if (event->type() == QEvent::KeyPress && heldRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->nativeScanCode() == heldRelease->nativeScanCode() && key->timestamp() == heldRelease->timestamp()) {
            patience.stop();
            const std::unique_ptr<QKeyEvent> release = copyOf(*heldRelease, true);
            heldRelease.reset();
            if (heldTarget)
                QCoreApplication::sendEvent(heldTarget, release.get());
            const std::unique_ptr<QKeyEvent> press = copyOf(*key, true);
            QCoreApplication::sendEvent(watched, press.get());
            return true;
        }
    }
    if (isInputEvent(event->type()))
        releaseHeldKey();
    return false;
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
    if (heldTarget)
        QCoreApplication::sendEvent(heldTarget, release.get());
}
