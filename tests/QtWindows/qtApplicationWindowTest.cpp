/*
 * Drives a real application window and checks what a user would see of it: title, status bar,
 * cursors, palette, rendered pixels and whether a close goes through. The fixture builds a new
 * window for each test on top of a temporary documents folder, and tests that need pixels or a
 * visible window first put it on screen. Scene changes go in through the controller or a key,
 * display requests go through the adapter, and the results are read back from Qt. A test that has
 * changed the scene has to arm an answer to the save question before it closes the window.
 */
#include "qtApplicationWindow.h"
#include "ModalScript.h"
#include "ViewReady.h"
#include "WindowPatience.h"
#include "XCloseRequest.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/Viewport.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "qtCoreCall.h"
#include "qtVantoApplicationWindow.h"
#include "qtVantoGLWidget.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QImage>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

namespace {

// Counts the close events the window receives, refused ones included.
class CloseCounter : public QObject {
public:
    int closes = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        // False passes the event on, so the window still decides for itself whether to close; true
        // would swallow the request here.
        return false;
    }
};

class MainWindow : public ::testing::Test {
protected:
    // By default Qt quits the application when its last visible window closes. Several tests close
    // theirs, and the tests after them still need a working event loop in the same process.
    static void SetUpTestSuite() { QApplication::setQuitOnLastWindowClosed(false); }

    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void showOnScreen()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
        // The viewport has a native window of its own, which can be exposed later than the main
        // window around it, so it is waited for separately. The handle is null while no native
        // window exists.
        QWindow* surface = window.viewport().windowHandle();
        ASSERT_TRUE(surface);
        ASSERT_TRUE(QTest::qWaitFor([surface] { return surface->isExposed(); }, kWindowPatienceMs));
        ASSERT_TRUE(waitForViewReady(window)) << "the view laid out, and a frame drawn at its size";
    }

    // The frame the controller renders now, read back before any swap.
    QImage renderedFrame()
    {
        // The context has to be current before paint() because the controller draws into whichever
        // context is current. Painting directly, not through update(), gives the frame at once
        // without a turn of the event loop.
        qtVantoGLWidget& viewport = window.viewport();
        viewport.makeCurrent();
        window.sceneController().paint();
        return viewport.grabFrameBuffer();
    }

    // Answers the first pane whose camera shows the perspective view, or null if the current
    // layout has none. A pane may lack a camera, so that pointer is tested before its view is
    // read. The pane still belongs to the layout.
    const Viewport* perspectivePane()
    {
        const ViewportLayout& layout = *window.sceneController().displayManager().viewLayouts().current();
        for (int i = 0; i < layout.paneCount(); ++i)
            if (layout.pane(i)->camera && layout.pane(i)->camera->viewId == kPerspectiveView)
                return layout.pane(i);
        return nullptr;
    }

    // The order of these three members matters: the window is built last, when the folder exists
    // and the hook is in place, and it is destroyed first, before either of them goes.
    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    qtApplicationWindow window;
};

TEST_F(MainWindow, StartsWithTheWelcomeTextTitleAndViewport)
{
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Welcome to Vanto"));
    EXPECT_FALSE(window.statusBar()->isSizeGripEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenhollow Vanto 2.2"));
    EXPECT_EQ(window.centralWidget(), &window.viewport());
    EXPECT_EQ(window.contentsMargins(), QMargins(1, 0, 1, 3));
    // With tracking on, Qt delivers mouse moves even while no button is held.
    EXPECT_TRUE(window.viewport().hasMouseTracking());
}

// A damaged settings file does not stop the start; its message stays in
// the status bar in place of the greeting.
TEST(MainWindowStart, ADamagedSettingsFileIsNamedInsteadOfTheGreeting)
{
    TemporaryFolder documents;
    ScopedDocumentsFolder documentsHook { documents.path() };
    const std::string preferences = documents.path() + "Vanto Data/Preferences/";
    // The folder has to exist before the file can be written into it. The quotes keep the space in
    // "Vanto Data" from splitting the path in the shell.
    ASSERT_EQ(std::system(("mkdir -p '" + preferences + "'").c_str()), 0);
    writeWholeFile(preferences + "vantodata.vnp", "<preffile>\n<prefgrp name=\"\" id=\"161\">\n<item type=");
    // Built only now, because the settings are read while the window is constructed; the fixture's
    // window would have started before the damaged file was there.
    qtApplicationWindow window;
    EXPECT_EQ(window.statusBar()->currentMessage(),
        QStringLiteral("The settings file is damaged at line 3; the settings it could not read were left unchanged."));
    // A setting that the broken file never reached still answers with its usual value.
    EXPECT_EQ(
        window.sceneController().applicationManager().preferences().prefFloat(SettingsGroup::SoftSelection, "Radius"),
        2.0f);
}

// The whole road: a command through the adapter, the scene drawn by the
// display manager into the viewport, and closing through the save question.
TEST_F(MainWindow, CubeIsDrawnInThePerspectivePaneAndClosingAsksToSave)
{
    ASSERT_NO_FATAL_FAILURE(showOnScreen());
    const QImage before = renderedFrame();
    EXPECT_EQ(window.sceneController().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0), 1);
    const QImage after = renderedFrame();
    ASSERT_EQ(before.size(), after.size());

    const Viewport* perspective = perspectivePane();
    ASSERT_TRUE(perspective) << "the start-up layout shows a perspective pane";
    // Pane bounds count rows from the bottom, and x1 and y1 lie just outside the pane.
    const PaneBounds pane = perspective->bounds();
    int changed = 0;
    std::set<QRgb> shades;
    for (int y = pane.y0; y < pane.y1; ++y)
        for (int x = pane.x0; x < pane.x1; ++x) {
            // QImage counts rows from the top, so the row is flipped: in an image 600 high, y 0 is
            // row 599 and y 599 is row 0.
            const int row = after.height() - 1 - y;
            // Pixels that are alike in both frames are background, so the count and the shades
            // cover only what the command changed.
            if (before.pixel(x, row) == after.pixel(x, row))
                continue;
            ++changed;
            shades.insert(after.pixel(x, row));
        }
    // The cube stands at the origin, in the middle of the view, a few dozen
    // pixels across.
    const QPoint middle((pane.x0 + pane.x1) / 2, after.height() - 1 - (pane.y0 + pane.y1) / 2);
    EXPECT_NE(before.pixel(middle), after.pixel(middle));
    // 400 pixels is a square of 20 by 20, well below a cube a few dozen pixels across, so small
    // differences in rendering do not matter.
    EXPECT_GT(changed, 400);
    EXPECT_GE(shades.size(), 3u) << "its faces are lit differently";

    // Armed before close(), which does not return until the question has been answered. Cancel
    // makes the close fail and leaves the window up, so the same window can be closed again below.
    ModalScript cancel(QStringLiteral("Cancel"));
    cancel.arm();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(cancel.shownText(), QStringLiteral("Save current file before closing?"));
    EXPECT_TRUE(window.isVisible());

    ModalScript no(QStringLiteral("No"));
    no.arm();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(no.answered());
    EXPECT_FALSE(window.isVisible());
}

// A selection command by its key and by id through the adapter: the
// hidden cube leaves the frame, Show All brings it back, and a refusal is
// written into the status bar.
TEST_F(MainWindow, HideSelectionByItsKeyTakesTheCubeOutOfTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(showOnScreen());
    SceneController& controller = window.sceneController();
    controller.applicationManager().bindings().assignShortcut(commandNumber(Command::HideSelection), Qt::Key_H, 0);
    window.viewport().setFocus();
    // The reference for the later comparisons, taken before any object exists.
    const QImage empty = renderedFrame();
    const Viewport* perspective = perspectivePane();
    ASSERT_TRUE(perspective);
    const PaneBounds pane = perspective->bounds();
    // The cube stands at the origin, in the middle of the perspective view.
    const QPoint middle((pane.x0 + pane.x1) / 2, empty.height() - 1 - (pane.y0 + pane.y1) / 2);

    // Nothing is selected yet, so the command refuses and its message can be read from the status
    // bar.
    window.sceneController().runCommand(commandNumber(Command::HideSelection), String(), 0, 0, 0);
    EXPECT_EQ(
        window.statusBar()->currentMessage(), QStringLiteral("You must select at least one object or face to hide"));

    window.sceneController().runCommand(commandNumber(Command::Cube), String(), 0, 0, 0);
    window.sceneController().runCommand(commandNumber(Command::SelectAll), String(), 0, 0, 0);
    // The cube is the only shape in the scene, so it is the first in the list.
    Shape* cube = controller.objectManager().allShapesList()[0];
    ASSERT_TRUE(cube->isSelected());
    // Shows that the cube really covers the middle; otherwise the comparison after hiding it would
    // prove nothing.
    ASSERT_NE(renderedFrame().pixel(middle), empty.pixel(middle));

    QTest::keyClick(&window.viewport(), Qt::Key_H);
    EXPECT_TRUE(cube->isHidden());
    EXPECT_TRUE(controller.selectionManager().selectedObjects().isEmpty());
    // The depth range follows the scene's extent, hidden objects included,
    // which may shift a far grid line by a shade; where the cube stood the
    // frame is the empty one.
    const QRect whereTheCubeStood(middle - QPoint(80, 80), QSize(160, 160));
    EXPECT_EQ(renderedFrame().copy(whereTheCubeStood), empty.copy(whereTheCubeStood));

    window.sceneController().runCommand(commandNumber(Command::ShowAll), String(), 0, 0, 0);
    EXPECT_FALSE(cube->isHidden());
    EXPECT_NE(renderedFrame().pixel(middle), empty.pixel(middle));

    ModalScript no(QStringLiteral("No"));
    no.arm();
    EXPECT_TRUE(window.close());
}

TEST_F(MainWindow, UnmodifiedSceneClosesWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(showOnScreen());
    // Armed without an answer to give, only so that answered() can tell afterwards whether a
    // question came up.
    ModalScript unexpected;
    unexpected.arm();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(unexpected.answered());
    EXPECT_FALSE(window.isVisible());
}

// However a running operation lets events through (a progress display, a
// nested loop), a window manager's close that reaches the window meanwhile
// is refused; once the operation is over the next one closes it.
TEST_F(MainWindow, WindowManagerCloseWaitsUntilTheCoreCallEnds)
{
    ASSERT_NO_FATAL_FAILURE(showOnScreen());
    CloseCounter counter;
    window.installEventFilter(&counter);
    {
        // The operation lasts as long as this object, so the closing brace below ends it.
        CoreCallScope runningOperation;
        ASSERT_TRUE(sendWindowManagerClose(window.winId()));
        // The request travels through the window system and arrives later. Without waiting for it,
        // the visibility check would pass before the window had been asked at all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.closes == 1; }, kWindowPatienceMs));
        EXPECT_TRUE(window.isVisible());
    }
    ASSERT_TRUE(sendWindowManagerClose(window.winId()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kWindowPatienceMs));
    // Exactly two: the refused request is dropped, not kept and delivered again when the operation
    // ends.
    EXPECT_EQ(counter.closes, 2);
}

TEST_F(MainWindow, AdapterShowsStatusAndTitle)
{
    qtVantoApplicationWindow& adapter = window.adapter();
    adapter.showStatusMessage(String("File loaded successfully."));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("File loaded successfully."));
    // A document title is put after the program name and a dash; an empty one brings back the bare
    // program name.
    adapter.setWindowTitle(String("dragon.vnb*"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenhollow Vanto 2.2 - dragon.vnb*"));
    adapter.setWindowTitle(String());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenhollow Vanto 2.2"));
}

TEST_F(MainWindow, ViewportCursorKindsAndMissingCursorImages)
{
    qtVantoApplicationWindow& adapter = window.adapter();
    qtVantoGLWidget& viewport = window.viewport();
    // The cross is neither the arrow nor a tool cursor, so it shows whether a call touched the
    // cursor. Kind 6 must leave it alone, while kinds 0 to 5 must replace it.
    viewport.setCursor(Qt::CrossCursor);
    adapter.setViewportCursor(6);
    EXPECT_EQ(viewport.cursor().shape(), Qt::CrossCursor);
    // Without cursor images every tool cursor is the arrow.
    for (int kind = 0; kind <= 5; ++kind) {
        viewport.setCursor(Qt::CrossCursor);
        adapter.setViewportCursor(kind);
        EXPECT_EQ(viewport.cursor().shape(), Qt::ArrowCursor) << kind;
    }
}

TEST_F(MainWindow, BusyCursorsStack)
{
    qtVantoApplicationWindow& adapter = window.adapter();
    adapter.setBusyCursor();
    adapter.setBusyCursor();
    // Two busy cursors need two restores: after the first the wait cursor is still in force, and
    // after the second no override is left.
    adapter.restoreCursor();
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    adapter.restoreCursor();
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(MainWindow, DockLayoutRoundTripsAndForeignBytesChangeNothing)
{
    qtVantoApplicationWindow& adapter = window.adapter();
    Array<char> layout;
    adapter.saveWindowLayout(layout);
    EXPECT_GT(layout.count, 0);
    // Taken from Qt directly, so the final comparison does not depend on the adapter's own way of
    // saving.
    const QByteArray saved = window.saveState(0);
    Array<char> garbage;
    for (char byte : { '\x7f', '\0', 'x', '\xff' })
        garbage.append(byte);
    adapter.restoreWindowLayout(garbage);
    adapter.restoreWindowLayout(Array<char>());
    adapter.restoreWindowLayout(layout);
    EXPECT_EQ(window.saveState(0), saved);
}

TEST_F(MainWindow, GeometryAndSizes)
{
    qtVantoApplicationWindow& adapter = window.adapter();
    adapter.setWindowGeometry(30, 40, 700, 500, false);
    int width = 0, height = 0;
    adapter.windowSize(width, height);
    EXPECT_EQ(width, 700);
    EXPECT_EQ(height, 500);
    adapter.screenSize(width, height);
    EXPECT_GE(width, 700);
    EXPECT_GE(height, 500);
    EXPECT_FALSE(adapter.isMaximized());
    EXPECT_FALSE(adapter.isMinimized());
}

TEST_F(MainWindow, ColourSchemeReachesThePaletteAndHoldsHostileValues)
{
    const QPalette original = QApplication::palette();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels are held to 0 to 1, then scaled by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 127, and 0.25 gives 63. In the second row 2.0 becomes 255, while -1.0 and the NaN
    // become 0.
    const float colors[7][3] = { { 0.5f, 0.25f, 1.0f }, { 2.0f, -1.0f, nan }, { 0.1f, 0.1f, 0.1f }, { 0, 0, 0 },
        { 1, 0.5f, 0 }, { 0, 0, 0 }, { 1, 1, 1 } };
    window.adapter().applyColorScheme(colors);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(127, 63, 255));
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(255, 0, 0));
    EXPECT_EQ(window.statusBar()->palette().color(QPalette::Window), QColor(127, 63, 255));
    const float startUp[7][3] = { { 180 / 255.f, 180 / 255.f, 180 / 255.f }, { 200 / 255.f, 200 / 255.f, 200 / 255.f },
        { 160 / 255.f, 160 / 255.f, 160 / 255.f }, { 0, 0, 0 }, { 200 / 255.f, 120 / 255.f, 40 / 255.f },
        { 20 / 255.f, 20 / 255.f, 20 / 255.f }, { 200 / 255.f, 200 / 255.f, 200 / 255.f } };
    window.adapter().applyColorScheme(startUp);
    // The palette belongs to the application and outlives this window, so the earlier one is put
    // back for the tests that follow.
    QApplication::setPalette(original);
}

TEST(DesktopUrl, WebAddressesNeedMoreThanFourCharactersAndTheirPrefix)
{
    EXPECT_EQ(desktopUrlFor(String("http://example.org/vanto")), QUrl(QStringLiteral("http://example.org/vanto")));
    EXPECT_EQ(desktopUrlFor(String("www.example.org")), QUrl(QStringLiteral("www.example.org")));
    // Four characters are too few for a web address, so the bare word is taken as a file.
    EXPECT_TRUE(desktopUrlFor(String("http")).isLocalFile());
    EXPECT_TRUE(desktopUrlFor(String("/data/Help/Internal/index.html")).isLocalFile());
    // The ë takes two bytes in UTF-8, so a conversion byte by byte would spoil the file name.
    EXPECT_EQ(desktopUrlFor(String("/data/Zoë.html")).toLocalFile(), QStringLiteral("/data/Zoë.html"));
}

} // namespace
