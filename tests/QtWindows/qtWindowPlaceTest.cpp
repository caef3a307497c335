// The program as built, started again and again with one home folder, under
// a window manager and without one: the main window opens where it was
// closed, and a stored place that would hide its title bar (without a frame,
// its menu bar) is brought back onto the screen. The window's place is read
// from the server, where the window manager decides it.
#include "RectDescription.h"
#include "ScreenUser.h"
#include "WindowCloseRun.h"
#include "WindowManagerRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPlacePatienceMs = 30000;
// A window that a slow start moves once it shows stays put this long
// before its place is read.
constexpr int kSettleMs = 1000;

struct ShownPlace {
    QRect inside;
    QMargins frame;
    QRect frameArea() const { return inside.marginsAdded(frame); }
};

class ProgramStarts : public ::testing::Test {
protected:
    // Starts the program, waits until its window shows (framed, when
    // `framed`, by the window manager) and stays in one place (one where
    // `arrived` holds, when given, for as long as the window may take to get
    // there), reads that place and closes the program from the title bar.
    ::testing::AssertionResult startAndClose(
        ShownPlace& shown, const std::function<bool(const ShownPlace&)>& arrived = {}, bool framed = true)
    {
        QProcess program;
        startWithOwnHome(program, QStringLiteral(VANTO_PROGRAM_PATH), home.path());
        const unsigned long window = shownWindowOf(program);
        if (!window)
            return ::testing::AssertionFailure() << "showed no window: " << program.readAllStandardError().constData();
        const bool arrivedInTime = QTest::qWaitFor(
            [&] {
                const QMargins frame = screen.frameOf(window);
                const QRect inside = screen.areaOf(window);
                if ((framed && frame.isNull()) || inside.isEmpty())
                    return false;
                QTest::qWait(kSettleMs);
                shown = { screen.areaOf(window), screen.frameOf(window) };
                return shown.inside == inside && shown.frame == frame && (!arrived || arrived(shown));
            },
            kPlacePatienceMs);
        // A window that never arrives is read where it stays, for the caller's
        // checks to report.
        if (!arrivedInTime && shown.inside.isEmpty())
            return ::testing::AssertionFailure() << "the window never settled";
        return quitsWithCodeZeroOnClose(program, window);
    }

    QString settingsPath() const
    {
        QDirIterator found(home.path(), { QStringLiteral("vantodata.vnp") }, QDir::Files, QDirIterator::Subdirectories);
        return found.hasNext() ? found.next() : QString();
    }

    // Rewrites one stored integer of the settings file.
    bool storeSetting(const QString& name, int value) const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const QRegularExpression item(QStringLiteral("name=\"%1\" val=\"-?[0-9]+\"").arg(name));
        if (!text.contains(item))
            return false;
        text.replace(item, QStringLiteral("name=\"%1\" val=\"%2\"").arg(name).arg(value));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
    }

    ScreenUser screen;
    QTemporaryDir home;
};

class WindowPlaceAcrossStarts : public ProgramStarts {
protected:
    WindowManagerRun manager;
};

TEST_F(WindowPlaceAcrossStarts, TheWindowOpensWhereItWasClosedStartAfterStart)
{
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    std::vector<QRect> places;
    for (int start = 0; start < 5; ++start) {
        ShownPlace shown;
        ASSERT_TRUE(startAndClose(shown)) << "start " << start;
        places.push_back(shown.inside);
    }
    // The first start has no stored place: the window manager chooses one,
    // and every later start comes back to it.
    for (size_t start = 1; start < places.size(); ++start)
        EXPECT_EQ(places[start], places[0])
            << "start " << start << ": " << describe(places[start]) << ", first " << describe(places[0]);
}

TEST_F(WindowPlaceAcrossStarts, AStoredPlaceAboveTheScreenOpensWithTheTitleBarOnIt)
{
    ASSERT_TRUE(manager.ready());
    ASSERT_TRUE(screen.ready());
    ShownPlace first;
    ASSERT_TRUE(startAndClose(first));
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* what;
        int y;
    } stored[] = { { "the title bar just above the top", 0 }, { "the window half above the top", -200 } };
    for (const auto& s : stored) {
        ASSERT_TRUE(storeSetting(QStringLiteral("Window Y"), s.y)) << s.what;
        auto titleBarOf = [](const ShownPlace& place) {
            return QRect(place.frameArea().topLeft(), QSize(place.frameArea().width(), place.frame.top()));
        };
        auto titleBarShown = [&](const ShownPlace& place) {
            const QRect titleBar = titleBarOf(place);
            return screenArea.contains(titleBar.topLeft()) && screenArea.contains(titleBar.bottomLeft());
        };
        ShownPlace shown;
        ASSERT_TRUE(startAndClose(shown, titleBarShown)) << s.what;
        ASSERT_GT(shown.frame.top(), 0) << "the window manager draws a title bar";
        const QRect titleBar = titleBarOf(shown);
        EXPECT_TRUE(titleBarShown(shown))
            << s.what << ": title bar " << describe(titleBar) << " on " << describe(screenArea);
        EXPECT_EQ(shown.inside.x(), first.inside.x()) << s.what << ": only the height is brought back";
    }
}

// Without a window manager no title bar frames the window, and its menu bar
// is all that lets the user move or quit it: a stored place above the
// screen brings the client's top onto it.
TEST_F(ProgramStarts, WithoutAWindowManagerAStoredPlaceAboveTheScreenOpensWithTheMenuBarOnIt)
{
    ASSERT_TRUE(screen.ready());
    ShownPlace first;
    ASSERT_TRUE(startAndClose(first, {}, false));
    ASSERT_TRUE(storeSetting(QStringLiteral("Window Y"), -200));
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    auto topShown = [&](const ShownPlace& place) { return place.inside.top() >= screenArea.top(); };
    ShownPlace shown;
    ASSERT_TRUE(startAndClose(shown, topShown, false));
    EXPECT_TRUE(topShown(shown)) << "client " << describe(shown.inside) << " on " << describe(screenArea);
    EXPECT_EQ(shown.inside.x(), first.inside.x()) << "only the height is brought back";
}

} // namespace
