// The build installs like a desktop program: `cmake --install` into an empty
// prefix lays out the program, its data-folder defaults, a desktop entry and
// its launcher icon, the scene file types a file manager opens with it, and the program started from there sets up a
// new user and takes a modelling session's first steps from the pointer and keyboard.
//
// Where a user finds each element, and what the screen shows after each
// step, is learnt from the same window built in this process, laid over the
// installed program's window at its place and size and driven through the
// server by the same pointer and keys; the installed program then gets the
// same input and has to show the same.
#include "MenuUser.h"
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowCloseRun.h"

#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <X11/keysym.h>

namespace {

constexpr int kInstallPatienceMs = 120000;
constexpr int kScreenPatienceMs = 20000;

QString runToEnd(const QString& program, const QStringList& arguments, int& exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForStarted(kInstallPatienceMs) && process.waitForFinished(kInstallPatienceMs);
    exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// The file-name patterns of each type the installed shared-mime-info
// package declares.
QMap<QString, QStringList> declaredMimeGlobs(const QString& packageFile)
{
    QMap<QString, QStringList> globs;
    QFile file(packageFile);
    if (!file.open(QIODevice::ReadOnly))
        return globs;
    QXmlStreamReader xml(&file);
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            globs[type].append(xml.attributes().value(QLatin1String("pattern")).toString());
    }
    if (xml.hasError())
        globs.clear();
    return globs;
}

// One thing the user did, kept to be done again on the installed program,
// and what the screen showed after it where a user waits to see something
// (a menu opening) before going on.
struct UserAction {
    enum Kind { Click, Move, Strike };
    static UserAction click(QPoint at) { return UserAction(Click, at, 0); }
    static UserAction move(QPoint at) { return UserAction(Move, at, 0); }
    static UserAction strike(unsigned long keysym) { return UserAction(Strike, QPoint(), keysym); }

    Kind kind;
    QPoint at;
    unsigned long keysym;
    QRect awaited;
    QImage awaitedLook;

private:
    UserAction(Kind kind, QPoint at, unsigned long keysym)
        : kind(kind)
        , at(at)
        , keysym(keysym)
    {
    }
};

// Counts the frames a widget draws from its construction on.
class FramesDrawn : public QObject {
public:
    explicit FramesDrawn(QWidget& widget) { widget.installEventFilter(this); }
    int count() const { return frames; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        frames += event->type() == QEvent::Paint;
        return false;
    }

private:
    int frames = 0;
};

// The steps the session is checked after.
enum Checkpoint { NewScene, CubeMade, FaceMode, CheckpointCount };
const char* const kCheckpointNames[] = { "File > New", "Create > Cube", "face mode" };

class InstalledProgram : public ShippedBindings {
protected:
    void act(const UserAction& action)
    {
        perform(action);
        actions[checkpoint].push_back(action);
    }
    void perform(const UserAction& action)
    {
        switch (action.kind) {
        case UserAction::Click:
            user.click(action.at);
            break;
        case UserAction::Move:
            user.moveTo(action.at);
            break;
        case UserAction::Strike:
            user.strike(action.keysym);
            break;
        }
    }

    // A click on the bar title, the pointer down to the entry (through its
    // sub-menu) and a click there, at the places the open menus take in
    // this process.
    bool chooseFromMenu(Command command)
    {
        const MenuPath path = MenuUser(window).find(command);
        if (!path.barMenu)
            return false;
        for (qsCustomMenuBarItem* title : window.customMenuBar().titles())
            if (title->menu() == path.barMenu)
                act(UserAction::click(title->mapToGlobal(title->rect().center())));
        if (!awaitShown(*path.barMenu))
            return false;
        qsCustomMenu* holder = path.barMenu;
        if (path.subMenu) {
            act(UserAction::move(holder->mapToGlobal(MenuUser::textCell(path.subMenuRow))));
            if (!awaitShown(*path.subMenu))
                return false;
            holder = path.subMenu;
        }
        act(UserAction::click(holder->mapToGlobal(MenuUser::textCell(path.entryRow))));
        return true;
    }

    // Waits for the menu the last action opened and keeps its look, for
    // the installed program to show before its user goes on.
    bool awaitShown(qsCustomMenu& menu)
    {
        if (!QTest::qWaitForWindowExposed(&menu, kWindowPatienceMs))
            return false;
        actions[checkpoint].back().awaited = menu.geometry();
        actions[checkpoint].back().awaitedLook = steadyLook(menu.geometry());
        return !actions[checkpoint].back().awaitedLook.isNull();
    }
    // The area as the screen shows it once two reads in a row agree, the
    // toolkit's drawing having reached the server; null if it never does.
    QImage steadyLook(const QRect& onScreen)
    {
        QImage last;
        QImage read = user.grab(onScreen);
        const bool steady = QTest::qWaitFor(
            [&] {
                last = read;
                read = user.grab(onScreen);
                return read == last;
            },
            kScreenPatienceMs);
        return steady ? read : QImage();
    }
    // Does the action again on the installed program, and waits as its user
    // would; false when what should have shown never did.
    bool replay(const UserAction& action)
    {
        perform(action);
        if (action.awaited.isEmpty())
            return true;
        return QTest::qWaitFor([&] { return user.grab(action.awaited) == action.awaitedLook; }, kScreenPatienceMs);
    }

    // The pointer rests on the status bar while the screen is read, so that
    // nothing in the views shows as hovered.
    QPoint restingPlace() const { return area.bottomLeft() + QPoint(6, -6); }

    QImage settledFrame()
    {
        user.moveTo(restingPlace());
        FramesDrawn drawn(viewport());
        viewport().update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, kScreenPatienceMs)) << "the view drew";
        return steadyLook(area);
    }

    // Pixels of the perspective pane that differ between two frames.
    int differences(const QImage& a, const QImage& b) const
    {
        int count = 0;
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    // The installed program's frame once it shows what this process showed
    // at the checkpoint, or the last one read when it never does.
    QImage frameMatching(const QImage& expected)
    {
        QElapsedTimer waited;
        waited.start();
        QImage frame;
        do {
            QTest::qWait(200);
            frame = user.grab(area);
        } while (differences(frame, expected) != 0 && waited.elapsed() < kScreenPatienceMs);
        return frame;
    }

    ScreenUser user;
    QRect area;
    // The perspective pane, in window coordinates.
    QRect pane;
    int checkpoint = NewScene;
    std::vector<UserAction> actions[CheckpointCount];
    QImage frames[CheckpointCount];
};

TEST_F(InstalledProgram, RunsFromAnEmptyPrefixAsADesktopProgram)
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
    // The desktop's own tools judge the entry and the file types below; the
    // test packages of scripts/install-deps bring them.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
    const QString complaints = runToEnd(validator, { entry }, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(complaints.isEmpty()) << complaints.toStdString();
    // The entry opens the scene files: each type it names is one the
    // installed package declares, and those types take both extensions.
    const QString mimeLine = lines.filter(QRegularExpression(QStringLiteral("^MimeType="))).value(0);
    const QStringList entryTypes = mimeLine.mid(int(qstrlen("MimeType="))).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QMap<QString, QStringList> declared
        = declaredMimeGlobs(installed.filePath(QStringLiteral("share/mime/packages/vanto.xml")));
    EXPECT_FALSE(entryTypes.isEmpty()) << "the desktop entry names no file type";
    QStringList patterns;
    for (const QString& type : entryTypes) {
        EXPECT_TRUE(declared.contains(type)) << type.toStdString();
        patterns += declared.value(type);
    }
    for (const char* pattern : { "*.vnb", "*.vna" })
        EXPECT_TRUE(patterns.contains(QLatin1String(pattern))) << pattern;
    // The shared-mime-info tool builds its database from the package as a
    // desktop's package manager does; what it did not take is missing from
    // the patterns it writes.
    const QString mimeDatabase = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    ASSERT_FALSE(mimeDatabase.isEmpty()) << "update-mime-database (shared-mime-info) is missing";
    const QString mimeFolder = installed.filePath(QStringLiteral("share/mime"));
    const QString log = runToEnd(mimeDatabase, { mimeFolder }, exitCode);
    QFile built(mimeFolder + QLatin1String("/globs2"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << log.toStdString();
    const QString builtGlobs = QString::fromUtf8(built.readAll());
    for (const QString& type : entryTypes)
        for (const QString& pattern : declared.value(type))
            EXPECT_TRUE(builtGlobs.contains(QLatin1Char(':') + type + QLatin1Char(':') + pattern + QLatin1Char('\n')))
                << type.toStdString() << " " << pattern.toStdString() << "\n"
                << log.toStdString();

    const QImage icon(installed.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/vanto.png")));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(qAlpha(icon.pixel(128, 128)), 255) << "the logo fills the icon's centre";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners stay transparent";

    ASSERT_TRUE(user.ready()) << "the X server's test extension is needed to be a user";
    QTemporaryDir home;
    QProcess installedRun;
    startWithOwnHome(installedRun, program, home.path());
    const unsigned long installedWindow = shownWindowOf(installedRun);
    ASSERT_NE(installedWindow, 0ul) << installedRun.readAllStandardError().constData();
    area = user.areaOf(installedWindow);
    ASSERT_FALSE(area.isEmpty());

    window.setGeometry(area);
    window.raise();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.geometry() == area; }, kWindowPatienceMs));
    const int paneIndex = applyPerspectivePane();
    ASSERT_GE(paneIndex, 0);
    const PaneBounds bounds = display().viewLayouts().current()->pane(paneIndex)->bounds();
    const QPoint paneTopLeft = viewport().mapTo(&window, QPoint(bounds.x0, viewport().height() - bounds.y1));
    pane = QRect(paneTopLeft, QSize(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0)).adjusted(2, 2, -2, -2);

    ASSERT_TRUE(chooseFromMenu(Command::NewScene));
    frames[NewScene] = settledFrame();
    checkpoint = CubeMade;
    ASSERT_TRUE(chooseFromMenu(Command::Cube));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shapes().count == 1; }, kWindowPatienceMs));
    frames[CubeMade] = settledFrame();
    EXPECT_GT(differences(frames[CubeMade], frames[NewScene]), 0) << "the cube shows";
    checkpoint = FaceMode;
    act(UserAction::strike(XK_3));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mode() == kFaceMode; }, kWindowPatienceMs));
    frames[FaceMode] = settledFrame();
    EXPECT_GT(differences(frames[FaceMode], frames[CubeMade]), 0) << "face mode shows";
    ModalScript answerNo(QStringLiteral("No"));
    answerNo.arm();
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&answerNo] { return answerNo.answered(); }, kWindowPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isVisible(); }, kWindowPatienceMs));

    for (int step = NewScene; step < CheckpointCount; ++step) {
        SCOPED_TRACE(kCheckpointNames[step]);
        for (const UserAction& action : actions[step])
            ASSERT_TRUE(replay(action)) << "the menu opened by the pointer at " << action.at.x() << ", "
                                        << action.at.y() << " shows";
        user.moveTo(restingPlace());
        const QImage shown = frameMatching(frames[step]);
        EXPECT_EQ(differences(shown, frames[step]), 0);
    }
    // The question whether to save comes up over the views; No is clicked
    // once something shows where the button was in this process.
    const QRect noButton(answerNo.clickedOnScreen() - QPoint(3, 3), QSize(7, 7));
    const QImage beforeQuestion = frames[FaceMode].copy(noButton.translated(-area.topLeft()));
    EXPECT_TRUE(quitsWithCodeZeroOnClose(installedRun, installedWindow, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return user.grab(noButton) != beforeQuestion; }, kScreenPatienceMs));
        user.click(answerNo.clickedOnScreen());
    }));
    const QString dataFolder = QDir(home.path()).filePath(QStringLiteral("Documents/Vanto Data/Preferences/"));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QLatin1String("vantodata.vnp")));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QLatin1String("Icons/vanto_logo_16.png")));
}

} // namespace
