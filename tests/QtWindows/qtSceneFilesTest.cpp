// Saving and opening scenes and moving the view through the real main window
// with the bindings that ship with the program.
#include "FileDialogScript.h"
#include "ModalScript.h"
#include "ProcessWindow.h"
#include "ShippedWindowTest.h"
#include "XCloseRequest.h"
#include "qtApplicationWindow.h"
#include "qtVantoApplicationWindow.h"
#include "qtVantoGLWidget.h"

#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/Viewport.h"
#include "scene/ImageFileTypes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/PartsFormatsLose.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the main window with key presses, mouse events and commands, then checks what a user
// could observe: the shapes in the scene, the camera, the window title, the message texts and the
// bytes on disk. A script for a dialog or message box is armed before the action that raises it,
// and answered() is read straight after that action returns. The fixture tests work on a window
// inside the test process, while the last test starts the built program as a process of its own.
// Titles are checked against kTitle, alone for a scene without a file and followed by " - " and
// the file name otherwise.
const QString kTitle = QStringLiteral("Brenhollow Vanto 2.2");

// GoogleTest builds a new fixture object for each test, so a test makes the shapes and files it
// needs itself and relies on nothing another test left behind.
class ShippedBindingsFiles : public ShippedWindowTest {
protected:
    // Looks the active viewport up on each call and returns a reference to its live camera. A test
    // that compares before and after must copy eye and target first.
    Camera& camera() { return *controller().displayManager().activeViewport()->camera; }
    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }

    // A press, a move of the given size in steps, and the release.
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint by)
    {
        // Qt names the button that changed and the buttons held separately: a press has both, a
        // move has only the held one, and a release has only the changed one.
        mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
        // Multiplying before dividing keeps the steps even: a drag by (40, 0) passes 10, 20, 30
        // and 40. The last move already reaches from + by, so the release adds no movement.
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + by * step / 4, Qt::NoButton, button, modifiers);
        mouse(QEvent::MouseButtonRelease, from + by, button, Qt::NoButton, modifiers);
    }
    QPoint middle() { return QPoint(viewport().width() / 2, viewport().height() / 2); }
};

TEST_F(ShippedBindingsFiles, CtrlSSavesCtrlNClearsAndCtrlOOpensTheCubeAgain)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);

    FileDialogScript save(path("box.vnb"));
    save.arm();
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(save.answered());
    EXPECT_EQ(save.title(), QStringLiteral("Save Scene"));
    ASSERT_TRUE(fs::exists(documents.file("box.vnb")));
    EXPECT_EQ(window.windowTitle(), kTitle + QStringLiteral(" - box.vnb"));

    {
        // This script is armed in order to stay unanswered. The block ends its life before the
        // Open dialog further down gets a script of its own.
        ModalScript unexpected;
        unexpected.arm();
        key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_FALSE(unexpected.answered()) << "a saved scene clears without a question";
    }
    // The empty scene matters for the open that follows: a cube counted there can only have come
    // from the file.
    EXPECT_EQ(shapes().count, 0);
    EXPECT_EQ(window.windowTitle(), kTitle);

    FileDialogScript open(path("box.vnb"), QStringLiteral("box.vnb"));
    open.arm();
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(open.answered());
    EXPECT_EQ(open.title(), QStringLiteral("Open Scene"));
    EXPECT_TRUE(open.listed().contains(QStringLiteral("box.vnb"))) << "the dialog lists the scene to pick";
    ASSERT_EQ(shapes().count, 1);
    EXPECT_STREQ(shapes()[0]->name.c_str(), "Cube");
    EXPECT_EQ(shapes()[0]->vertices.count, 8);
    EXPECT_EQ(window.windowTitle(), kTitle + QStringLiteral(" - box.vnb"));

    // The next Open dialog starts in the folder of the file chosen last.
    FileDialogScript cancel { QString() };
    cancel.arm();
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(cancel.answered());
    // folder() comes without a closing slash and documents.path() with one, hence the added "/".
    EXPECT_EQ(cancel.folder() + "/", QString::fromStdString(documents.path()));
    EXPECT_EQ(shapes().count, 1) << "cancelling changes nothing";
}

TEST_F(ShippedBindingsFiles, MiddleDragsTurnPanAndZoomAsAltDragsDoTheWheelZoomsAndFFrames)
{
    ASSERT_EQ(camera().viewId, kPerspectiveView);
    enum Motion { kTurn, kPan, kZoom };
    // Window managers take Alt drags for themselves, so the middle button
    // navigates on its own; the Alt drags stay beside it.
    const struct {
        // Each row pairs a button and its modifiers with the motion expected, so a new navigation
        // binding needs only a new row.
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        Motion motion;
    } drags[] = {
        { Qt::MiddleButton, Qt::NoModifier, kTurn },
        { Qt::LeftButton, Qt::AltModifier, kTurn },
        { Qt::MiddleButton, Qt::ShiftModifier, kPan },
        { Qt::MiddleButton, Qt::AltModifier, kPan },
        { Qt::MiddleButton, Qt::ControlModifier, kZoom },
        { Qt::RightButton, Qt::AltModifier, kZoom },
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << "button " << int(d.button) << ", modifiers " << int(d.modifiers));
        // The camera is not reset between rows, so each one starts where the last drag left it.
        // These copies make every check relative to the state just before its own drag.
        const Point3D eye = camera().eye;
        const Point3D target = camera().target;
        const Point3D pivot = tools().navigationPivot();
        switch (d.motion) {
        case kTurn:
            drag(d.button, d.modifiers, middle(), QPoint(40, 0));
            EXPECT_GT(camera().eye.distanceTo(eye), 0.5) << "the eye turned around the scene";
            // An orbit keeps the eye at the same distance from the pivot. The check before it
            // rules out a camera that merely stood still.
            EXPECT_NEAR(camera().eye.distanceTo(pivot), eye.distanceTo(pivot), 1e-3);
            EXPECT_NEAR(camera().eye.y, eye.y, 1e-3) << "a sideways drag turns about the up axis";
            break;
        case kPan:
            drag(d.button, d.modifiers, middle(), QPoint(0, 30));
            EXPECT_GT(camera().target.distanceTo(target), 0.1);
            // Compares the two displacements, not the positions: if both points move by the same
            // vector, the distance between the vectors is 0. A still camera would pass this too,
            // which is why the target must first have moved by more than 0.1.
            EXPECT_NEAR(camera().eye.minus(eye).distanceTo(camera().target.minus(target)), 0, 1e-4)
                << "panning moves eye and target together";
            break;
        case kZoom: {
            drag(d.button, d.modifiers, middle(), QPoint(0, 40));
            const Point3D moved = camera().eye.minus(eye);
            // The unit vector from the target to the eye. The dot product with it gives how far
            // the eye backed away: at 10 units from the pivot it must exceed 0.5.
            const Point3D back = eye.minus(target).normalized();
            EXPECT_GT(moved.dot(back), eye.distanceTo(pivot) * 0.05f) << "dragging down zooms out";
            // With both vectors at length 1, a distance near 0 means they point the same way, so
            // the zoom added no sideways drift.
            EXPECT_NEAR(moved.normalized().distanceTo(back), 0, 1e-3) << "along the line of sight";
            break;
        }
        }
    }
    EXPECT_EQ(shapes().count, 0);

    const float distance = camera().eye.distanceTo(controller().displayManager().navigationPivot());
    // An angle delta of 120 is one notch of an ordinary wheel. From a distance of 10, the eye must
    // end up nearer than 9.5.
    QWheelEvent away(QPointF(middle()), QPointF(viewport().mapToGlobal(middle())), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewport(), &away);
    EXPECT_LT(camera().eye.distanceTo(controller().displayManager().navigationPivot()), distance * 0.95f)
        << "the wheel turned away zooms in";

    key(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(shapes().count, 1);
    const Shape& cube = *shapes()[0];
    Point3D centre;
    // Averages the corners: with 8 vertices each adds an eighth of its position.
    for (const Vertex* vertex : cube.vertices)
        centre = centre.plus(vertex->scaled(1.0f / cube.vertices.count));
    // The distance to the farthest corner, so the sphere encloses the whole cube. For a cube of
    // side 2 it would be the square root of 3, about 1.73.
    float radius = 0;
    for (const Vertex* vertex : cube.vertices)
        radius = std::max(radius, vertex->distanceTo(centre));
    key(Qt::Key_F);
    // The sphere round the cube fits the pane's narrower field of view with a
    // tenth to spare.
    const Viewport& pane = *controller().displayManager().activeViewport();
    const double vertical = camera().fieldOfView() * M_PI / 180;
    // The angle is used as the one between the line of sight and the pane's edge. With 30 degrees
    // and a pane 400 by 800, the sideways angle is atan(0.577 * 0.5), about 16 degrees, and wins;
    // in a pane wider than high the vertical one does. The product runs left to right in doubles,
    // so width / height is never an integer division.
    const double narrower = std::min(vertical, std::atan(std::tan(vertical) * pane.width / pane.height));
    // A sphere touches the edge of the view when its radius is distance * sin(angle). At 30
    // degrees, the expected distance is 1.1 * radius / 0.5, or 2.2 radii.
    EXPECT_NEAR(camera().eye.distanceTo(centre), 1.1 * radius / std::sin(narrower), 1e-3)
        << "F frames the selected cube";
}

TEST_F(ShippedBindingsFiles, ASceneTheDesktopHandsOverOpensAndAFailedOneIsExplained)
{
    key(Qt::Key_C, Qt::ShiftModifier);
    FileDialogScript save(path("handed.vnb"));
    save.arm();
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(save.answered());
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(shapes().count, 0);

    // Qt delivers a file the desktop asks a running program to open as this event, sent to the
    // application object and not to a window.
    QFileOpenEvent request(path("handed.vnb"));
    QApplication::sendEvent(qApp, &request);
    EXPECT_EQ(shapes().count, 1);

    writeWholeFile(documents.file("broken.vnb"), "HEAD but nothing else");
    const QString openTitle = window.windowTitle();
    ModalScript ok(QStringLiteral("OK"));
    ok.arm();
    // Opening by path skips the file dialog, so the message about the failure is the one box to
    // answer.
    window.openSceneFile(path("broken.vnb"));
    ASSERT_TRUE(ok.answered());
    EXPECT_TRUE(ok.shownText().startsWith(QStringLiteral("Could not open ") + path("broken.vnb")))
        << ok.shownText().toStdString();
    EXPECT_EQ(window.windowTitle(), openTitle) << "the open scene keeps its file";
    EXPECT_EQ(shapes().count, 1);
}

// Guides and markers another modeler wrote into an OBJ file open named as
// left out, and Ctrl+S asks for a name instead of writing the file again
// without them; once the scene is a 3DS file, Ctrl+S over it names the
// loose edge and the object of points that format would drop, and asks.
TEST_F(ShippedBindingsFiles, LinesAndPointsAFileCannotKeepAreNamedAndCtrlSAsksForAName)
{
    const std::string guides = "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"
                               "o Guide\nv 0 0 1\nv 1 0 1\nl 5 6\n"
                               "o Markers\nv 2 0 0\nv 2 1 0\nv 2 2 0\np 7 8 9\n";
    writeWholeFile(documents.file("guides.obj"), guides);
    ModalScript opened(QStringLiteral("OK"));
    opened.arm();
    window.openSceneFile(path("guides.obj"));
    ASSERT_TRUE(opened.answered());
    // simplified() turns line breaks and runs of spaces into single spaces, so the match does not
    // depend on how the message is wrapped.
    EXPECT_TRUE(opened.shownText().simplified().contains(
        QStringLiteral("Left out: 1 loose edge, 1 point object, 5 unused vertices.")))
        << opened.shownText().toStdString();
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("File loaded without the parts Vanto does not read."));
    ASSERT_EQ(shapes().count, 1);

    FileDialogScript saveAs(path("guides.3ds"));
    saveAs.arm();
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(saveAs.answered());
    EXPECT_EQ(saveAs.title(), QStringLiteral("Save Scene"));
    EXPECT_EQ(readWholeFile(documents.file("guides.obj")), guides) << "the file read in part is left as it was";
    ASSERT_TRUE(fs::exists(documents.file("guides.3ds")));

    // These parts are added only after the 3DS file exists, so the next Ctrl+S meets a scene that
    // its current file's format cannot hold.
    parts_formats_lose::addLooseEdge(*shapes()[0]);
    controller().objectManager().addShape(parts_formats_lose::pointObject());
    const std::string saved = readWholeFile(documents.file("guides.3ds"));
    ModalScript unkept(QStringLiteral("OK"));
    unkept.arm();
    // One Ctrl+S raises the message and then the Save dialog, so both scripts must be armed before
    // the key is pressed.
    FileDialogScript cancel { QString() };
    cancel.arm();
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(unkept.answered());
    EXPECT_TRUE(unkept.shownText().simplified().contains(
        QStringLiteral("cannot keep the scene's loose edges and objects made only of points.")))
        << unkept.shownText().toStdString();
    ASSERT_TRUE(cancel.answered());
    EXPECT_EQ(cancel.title(), QStringLiteral("Save Scene"));
    EXPECT_EQ(readWholeFile(documents.file("guides.3ds")), saved) << "the cancelled dialog wrote nothing";
}

// Whether two pictures of one size agree in every channel of every pixel
// within the given number of levels.
bool sameWithin(const QImage& a, const QImage& b, int levels)
{
    // Comes first because the loops read b at a's coordinates, which must lie inside both
    // pictures.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // With levels at 4, values of 100 and 104 agree while 100 and 105 do not. Alpha is
            // left out, which does not matter to the callers here since they pass RGB32 pictures.
            if (std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels
                || std::abs(qBlue(p) - qBlue(q)) > levels)
                return false;
        }
    return true;
}

// The screenshot is the frame the viewport shows, the right way up, in a
// type the image loader can write.
TEST_F(ShippedBindingsFiles, TheScreenshotIsTheViewportsFrameTheRightWayUp)
{
    StringArray types;
    imageSaveTypes(types);
    QStringList offered;
    // The list is flat with two entries per type, and the type's name is the first of each pair,
    // hence the step of 2.
    for (int i = 0; i < types.count; i += 2)
        offered.append(QString::fromUtf8(types[i].c_str()));
    EXPECT_TRUE(offered.contains(QStringLiteral("png")));
    EXPECT_TRUE(offered.contains(QStringLiteral("tif")));
    // GIF must be offered exactly when Qt's image writers support it, so the test holds with or
    // without that support.
    EXPECT_EQ(offered.contains(QStringLiteral("gif")), QImageWriter::supportedImageFormats().contains("gif"));

    key(Qt::Key_C, Qt::ShiftModifier);
    // The cube sits below the middle of the view, so a flipped picture differs.
    camera().translate(Point3D(0, 1.5f, 0));
    // Draws a frame with the moved camera before the screenshot is asked for.
    controller().applicationManager().redrawNow();
    FileDialogScript save(path("shot.png"));
    save.arm();
    window.sceneController().runCommand(commandNumber(Command::SaveScreenshot), String(), 0, 0, 0);
    ASSERT_TRUE(save.answered());
    EXPECT_EQ(save.title(), QStringLiteral("Save Screenshot"));
    const QImage shot(path("shot.png"));
    ASSERT_FALSE(shot.isNull());
    // paint() is called directly here, outside the widget's own paint event, so the GL context has
    // to be made current by hand before drawing and reading back.
    viewport().makeCurrent();
    controller().paint();
    const QImage shown = viewport().grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), shown.size());
    // Two renders of one scene may differ by a level or two where faint grid
    // lines fall on pixel edges; a picture the wrong way up differs by far more.
    EXPECT_TRUE(sameWithin(shot.convertToFormat(QImage::Format_RGB32), shown, 4));
    // Proves that the comparison above can tell the difference: if the flipped frame also matched
    // within 4 levels, the match would say nothing about which way up the file is.
    EXPECT_FALSE(sameWithin(shown.mirrored(false, true), shown, 4));
}

TEST_F(ShippedBindingsFiles, TheDockLayoutIsWrittenAtClose)
{
    // Taken before close(), as the state to find in the file. The version number 0 is part of the
    // saved bytes, so the program must write with the same one for the two to be equal.
    const QByteArray layout = window.saveState(0);
    ASSERT_TRUE(window.close());
    const std::string written = readWholeFile(documents.file("Vanto Data/Preferences/windowdata.dat"));
    EXPECT_EQ(QByteArray::fromStdString(written), layout);
}

// Two minutes, applied separately to the start, the wait for the title and the exit. It is an
// upper bound: each wait ends as soon as its condition is met.
constexpr int kPatienceMs = 120000;

// The program as built, given a scene on its command line.
TEST(ProgramStart, OpensTheSceneNamedOnItsCommandLine)
{
    TemporaryFolder home;
    const std::string scene = home.file("start.vnb");
    {
        // The block destroys the window that makes the scene, and then its documents folder
        // setting, before the program starts.
        ScopedDocumentsFolder documents { home.path() };
        qtApplicationWindow maker;
        maker.sceneController().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
        SaveOptions keepRecentFiles;
        keepRecentFiles.addToRecent = false;
        ASSERT_TRUE(maker.sceneController().applicationManager().sceneDocument().saveScene(
            String(scene.c_str()), keepRecentFiles));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the rest of the environment, but its home is the temporary folder, which
    // keeps the user's own files there out of the test.
    environment.insert("HOME", QString::fromStdString(home.path()));
    // If an assertion below returns early, QProcess's destructor kills the program should it still
    // be running.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTO_PROGRAM_PATH), { QString::fromStdString(scene) });
    ASSERT_TRUE(program.waitForStarted(kPatienceMs));
    unsigned long window = 0;
    QString title;
    QElapsedTimer waited;
    waited.start();
    // Polls because the window can appear before its title names the scene. A handle of 0 means no
    // window has been found yet, and the title then keeps its last value.
    while (!title.endsWith(QStringLiteral("start.vnb")) && program.state() == QProcess::Running
        && waited.elapsed() < kPatienceMs) {
        QThread::msleep(100);
        window = shownWindowOfProcess(program.processId());
        if (window)
            title = QString::fromStdString(shownWindowTitle(window));
    }
    // An EXPECT, so that a wrong title is reported and the program is still asked to close below.
    EXPECT_EQ(title, kTitle + QStringLiteral(" - start.vnb")) << program.readAllStandardError().constData();
    ASSERT_NE(window, 0u);
    // Asks the window to close instead of killing the process, so the program ends by itself and
    // its exit code means something.
    ASSERT_TRUE(sendWindowManagerClose(window));
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}

} // namespace
