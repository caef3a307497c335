// Key releases and presses fed to a window as the window system delivers
// them, from a server that sends repeats as presses alone and from one that
// sends each as a release and a press, and what reaches its widget once the
// program has told repeats from taps.
#include "WindowPatience.h"
#include "qtAutoRepeatPairs.h"
#include "qtServerKeyRepeats.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr quint32 kScanCodeA = 38;
constexpr quint32 kScanCodeB = 56;
// Longer than the pairing waits for the press of a pair.
constexpr int kPastPatienceMs = 150;
// Past the pairing's wait, but not twice past it.
constexpr int kShortBusyMs = 60;

class KeyRecorder : public QWidget {
public:
    std::vector<std::string> received;

protected:
    void keyPressEvent(QKeyEvent* event) override { record("press", event); }
    void keyReleaseEvent(QKeyEvent* event) override { record("release", event); }

private:
    void record(const char* what, const QKeyEvent* event)
    {
        received.push_back(
            std::string(what) + (event->key() == Qt::Key_A ? " A" : " B") + (event->isAutoRepeat() ? " repeat" : ""));
    }
};

struct WindowKey {
    // A key's press or release, or the program losing the keyboard to another.
    QEvent::Type type;
    quint32 scanCode;
    ulong timestamp;
    // How long the window system is silent after this event.
    int pauseMs;
    // How long the program is then busy, reading no input, before it
    // takes what came meanwhile.
    int busyMs = 0;
};

struct PairingCase {
    const char* name;
    // Whether the server sends repeats as presses alone.
    bool serverDetectsRepeats;
    std::vector<WindowKey> delivered;
    std::vector<std::string> received;
};

class AutoRepeatPairs : public ::testing::TestWithParam<PairingCase> {
protected:
    // As the window system sends it: spontaneous, to the window, with the
    // key's scan code and the server's time stamp.
    void deliver(const WindowKey& key)
    {
        if (key.type == QEvent::ApplicationDeactivate) {
            QEvent deactivate(QEvent::ApplicationDeactivate);
            QApplication::sendEvent(QApplication::instance(), &deactivate);
            return;
        }
        const Qt::Key code = key.scanCode == kScanCodeA ? Qt::Key_A : Qt::Key_B;
        QKeyEvent event(key.type, code, Qt::NoModifier, key.scanCode, 0, 0,
            code == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("b"));
        event.setTimestamp(key.timestamp);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(recorder.windowHandle(), &event);
    }

    KeyRecorder recorder;
    qtAutoRepeatPairs pairs { nullptr };
};

TEST_P(AutoRepeatPairs, EveryKeyEventReachesTheWidgetOnceInOrder)
{
    recorder.winId();
    ASSERT_TRUE(recorder.windowHandle());
    ASSERT_EQ(setServerDetectsKeyRepeats(GetParam().serverDetectsRepeats), GetParam().serverDetectsRepeats)
        << "Xvfb grants detectable auto-repeat";
    for (const WindowKey& key : GetParam().delivered) {
        deliver(key);
        QTest::qWait(key.pauseMs);
        if (key.busyMs > 0) {
            QThread::msleep(key.busyMs);
            QCoreApplication::processEvents();
        }
    }
    // The last release reaches the widget once the pairing stops holding
    // it back, which a busy machine puts off.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return recorder.received.size() >= GetParam().received.size(); }, kWindowPatienceMs));
    EXPECT_EQ(recorder.received, GetParam().received);
}

const PairingCase kPairingCases[] = {
    { "ReleaseAndPressOfOneInstantAreARepeat", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1660, 0 },
            { QEvent::KeyPress, kScanCodeA, 1660, 0 }, { QEvent::KeyRelease, kScanCodeA, 1700, 0 } },
        { "press A", "release A repeat", "press A repeat", "release A" } },
    { "ThePressOfARepeatReadAfterTheProgramWasBusy", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1660, 0, kPastPatienceMs },
            { QEvent::KeyPress, kScanCodeA, 1660, 0 }, { QEvent::KeyRelease, kScanCodeA, 1700, 0 } },
        { "press A", "release A repeat", "press A repeat", "release A" } },
    { "ThePressOfARepeatReadAfterTheProgramWasBusyForLessThanTwoWaits", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1660, 0, kShortBusyMs },
            { QEvent::KeyPress, kScanCodeA, 1660, 0 }, { QEvent::KeyRelease, kScanCodeA, 1700, 0 } },
        { "press A", "release A repeat", "press A repeat", "release A" } },
    { "TwoTapsInQuickSuccession", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1080, 0 },
            { QEvent::KeyPress, kScanCodeA, 1100, 0 }, { QEvent::KeyRelease, kScanCodeA, 1180, 0 } },
        { "press A", "release A", "press A", "release A" } },
    { "TwoTapsWithAPause", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1080, kPastPatienceMs },
            { QEvent::KeyPress, kScanCodeA, 2500, 0 }, { QEvent::KeyRelease, kScanCodeA, 2580, 0 } },
        { "press A", "release A", "press A", "release A" } },
    { "AnotherKeyPressedInTheSameInstant", false,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1080, 0 },
            { QEvent::KeyPress, kScanCodeB, 1080, 0 }, { QEvent::KeyRelease, kScanCodeB, 1150, 0 } },
        { "press A", "release A", "press B", "release B" } },
    { "PressesOfAKeyHeldDownAreRepeats", true,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyPress, kScanCodeA, 1660, 0, kPastPatienceMs },
            { QEvent::KeyPress, kScanCodeA, 1700, 0 }, { QEvent::KeyRelease, kScanCodeA, 1720, 0 } },
        { "press A", "release A repeat", "press A repeat", "release A repeat", "press A repeat", "release A" } },
    { "AReleaseFromADetectingServerIsRealAtOnce", true,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyRelease, kScanCodeA, 1080, 0 },
            { QEvent::KeyPress, kScanCodeA, 1080, 0 }, { QEvent::KeyRelease, kScanCodeA, 1180, 0 } },
        { "press A", "release A", "press A", "release A" } },
    { "AKeyPressedWhileAnotherIsHeld", true,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::KeyPress, kScanCodeB, 1200, 0 },
            { QEvent::KeyRelease, kScanCodeB, 1300, 0 }, { QEvent::KeyRelease, kScanCodeA, 1400, 0 } },
        { "press A", "press B", "release B", "release A" } },
    { "AKeyLetGoWhileAnotherProgramHadTheKeyboard", true,
        { { QEvent::KeyPress, kScanCodeA, 1000, 0 }, { QEvent::ApplicationDeactivate, 0, 0, 0 },
            { QEvent::KeyPress, kScanCodeA, 3000, 0 }, { QEvent::KeyRelease, kScanCodeA, 3080, 0 } },
        { "press A", "press A", "release A" } },
};

INSTANTIATE_TEST_SUITE_P(Delivery, AutoRepeatPairs, ::testing::ValuesIn(kPairingCases),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return std::string(info.param.name); });

} // namespace
