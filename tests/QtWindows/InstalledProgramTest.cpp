// The build installs like a desktop program: `cmake --install` into an empty
// prefix lays out the program, its data-folder defaults, a desktop entry and
// its launcher icon, and the program started from there sets up a new user.
#include "WindowCloseRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kInstallPatienceMs = 120000;

QString runToEnd(const QString& program, const QStringList& arguments, int& exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForStarted(kInstallPatienceMs) && process.waitForFinished(kInstallPatienceMs);
    exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

TEST(InstalledProgram, RunsFromAnEmptyPrefixAsADesktopProgram)
{
    QTemporaryDir prefix;
    int exitCode = -1;
    const QString installLog = runToEnd(QStringLiteral(VANTO_CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(VANTO_BUILD_DIR), QStringLiteral("--prefix"), prefix.path() },
        exitCode);
    ASSERT_EQ(exitCode, 0) << installLog.toStdString();
    const QDir installed(prefix.path());

    const QString program = installed.filePath(QStringLiteral("bin/Vanto"));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const QString defaults = installed.filePath(QStringLiteral("share/vanto/Vanto Data/Preferences/"));
    for (const char* shipped : { "vantodata.vnp", "Icons/vanto_logo_16.png", "Buttons/level_up.png" })
        EXPECT_TRUE(QFileInfo::exists(defaults + QLatin1String(shipped))) << shipped;

    const QString entry = installed.filePath(QStringLiteral("share/applications/vanto.desktop"));
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entryFile.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=Vanto %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=vanto")));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        const QString complaints = runToEnd(validator, { entry }, exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(complaints.isEmpty()) << complaints.toStdString();
    }

    const QImage icon(installed.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/vanto.png")));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(qAlpha(icon.pixel(128, 128)), 255) << "the logo fills the icon's centre";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners stay transparent";

    QTemporaryDir home;
    EXPECT_TRUE(quitsWithCodeZeroOnWindowClose(program, home.path()));
    const QString dataFolder = QDir(home.path()).filePath(QStringLiteral("Documents/Vanto Data/Preferences/"));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QLatin1String("vantodata.vnp")));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QLatin1String("Icons/vanto_logo_16.png")));
}

} // namespace
