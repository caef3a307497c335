/*
 * Drives a separate program through QProcess and its X window: start it, poll until a window
 * shows, send the close request, then wait for the exit and judge it. Each step needs the one
 * before it, and the window id passed between them is 0 when none was found. The calls block the
 * calling thread.
 */
#include "WindowCloseRun.h"

#include "ProcessWindow.h"
#include "XCloseRequest.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// Applies to each wait separately, for the start, the window and the exit, so a slow run can take
// up to three times this.
constexpr int kProgramPatienceMs = 120000;

} // namespace

void startWithOwnHome(QProcess& process, const QString& program, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    for (const char* folderSetting : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR" })
        environment.remove(QString::fromLatin1(folderSetting));
    process.setProcessEnvironment(environment);
    process.start(program, QStringList());
}

unsigned long shownWindowOf(QProcess& process)
{
    if (!process.waitForStarted(kProgramPatienceMs))
        return 0;
    unsigned long window = 0;
    QElapsedTimer waited;
    waited.start();
    // The window is looked up by process id every 100 ms, since the lookup itself does not wait.
    while (!window && process.state() == QProcess::Running && waited.elapsed() < kProgramPatienceMs) {
        QThread::msleep(100);
        window = shownWindowOfProcess(process.processId());
    }
    return window;
}

::testing::AssertionResult quitsWithCodeZeroOnClose(
    QProcess& process, unsigned long window, const std::function<void()>& answerPrompt)
{
    if (!sendWindowManagerClose(window))
        return ::testing::AssertionFailure() << "the close request could not be sent";
    // This must come before the wait below, which blocks until the program ends; an empty function
    // is skipped.
    if (answerPrompt)
        answerPrompt();
    if (!process.waitForFinished(kProgramPatienceMs))
        return ::testing::AssertionFailure() << "did not quit when its window was closed";
    // The exit status is tested as well because the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ::testing::AssertionFailure()
            << "exited with code " << process.exitCode() << ": " << process.readAllStandardError().constData();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult quitsWithCodeZeroOnWindowClose(const QString& program, const QString& home)
{
    // QProcess kills a program still running when it is destroyed, so an early return below leaves
    // none behind.
    QProcess process;
    startWithOwnHome(process, program, home);
    const unsigned long window = shownWindowOf(process);
    if (!window)
        return ::testing::AssertionFailure()
            << "showed no window: " << program.toStdString() << ": " << process.readAllStandardError().constData();
    return quitsWithCodeZeroOnClose(process, window);
}
