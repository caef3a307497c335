#include "WindowCloseRun.h"

#include "ProcessWindow.h"
#include "XCloseRequest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

constexpr int kProgramPatienceMs = 120000;

} // namespace

::testing::AssertionResult quitsWithCodeZeroOnWindowClose(const QString& program, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    for (const char* folderSetting : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR" })
        environment.remove(QString::fromLatin1(folderSetting));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, QStringList());
    if (!process.waitForStarted(kProgramPatienceMs))
        return ::testing::AssertionFailure() << "did not start: " << program.toStdString();

    unsigned long window = 0;
    QElapsedTimer waited;
    waited.start();
    while (!window && process.state() == QProcess::Running && waited.elapsed() < kProgramPatienceMs) {
        QThread::msleep(100);
        window = shownWindowOfProcess(process.processId());
    }
    if (!window)
        return ::testing::AssertionFailure() << "showed no window: " << process.readAllStandardError().constData();
    if (!sendWindowManagerClose(window))
        return ::testing::AssertionFailure() << "the close request could not be sent";
    if (!process.waitForFinished(kProgramPatienceMs))
        return ::testing::AssertionFailure() << "did not quit when its window was closed";
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ::testing::AssertionFailure()
            << "exited with code " << process.exitCode() << ": " << process.readAllStandardError().constData();
    return ::testing::AssertionSuccess();
}
