// Where the server shows a window is asked of the server the toolkit shows
// it on, whatever DISPLAY names: a program started with -display, or with
// no DISPLAY at all, follows its windows on its own server.
#include "ChildOfThisProgram.h"
#include "WindowPatience.h"
#include "qsServerPlace.h"

#include <QByteArray>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// No DISPLAY while the object lives.
class NoDisplayNamed {
public:
    NoDisplayNamed() { qunsetenv("DISPLAY"); }
    ~NoDisplayNamed() { qputenv("DISPLAY", kept); }
    NoDisplayNamed(const NoDisplayNamed&) = delete;
    NoDisplayNamed& operator=(const NoDisplayNamed&) = delete;

private:
    const QByteArray kept = qgetenv("DISPLAY");
};

TEST(ServerPlace, IsAskedOfTheToolkitsServerWhateverDisplayNames)
{
    QWidget window;
    window.setGeometry(120, 90, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
    const NoDisplayNamed none;
    EXPECT_EQ(insideCornerOnServer(window), std::optional<QPoint>(window.mapToGlobal(QPoint(0, 0))));
}

// A program that opened a connection of its own would have opened it at its
// first query, which may come before the case above in this process: the
// case again in a program that has asked nothing yet.
TEST(ServerPlace, IsAskedOfTheToolkitsServerInAProgramThatHasNotAskedYet)
{
    EXPECT_TRUE(passesInChild("ServerPlace.IsAskedOfTheToolkitsServerWhateverDisplayNames", {}));
}

} // namespace
