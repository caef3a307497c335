// The program as built (with the sanitizers, when they are on) starts and
// quits with exit code 0 when its window is closed, leak check included.
#include "ProcessWindow.h"
#include "XCloseRequest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

constexpr int kPatienceMs = 120000;

TEST(Program, QuitsWithExitCodeZeroWhenItsWindowIsClosed)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTO_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted(kPatienceMs));

    unsigned long window = 0;
    QElapsedTimer waited;
    waited.start();
    while (!window && program.state() == QProcess::Running && waited.elapsed() < kPatienceMs) {
        QThread::msleep(100);
        window = shownWindowOfProcess(program.processId());
    }
    ASSERT_NE(window, 0u) << program.readAllStandardError().constData();
    ASSERT_TRUE(sendWindowManagerClose(window));
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}
