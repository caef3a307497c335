// Displacement painting in the real main window: it starts from its menu
// entries and by D, ends when started again or when a held D is let go,
// and while it paints a brush's own key chooses that brush instead of
// running the key's shipped command.
#include "MenuUser.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "qsBrushWindow.h"

#include "qsImageToolButton.h"
#include "qsToolButtons.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"
#include "support/PointExpect.h"
#include "tools/Brush.h"
#include "tools/DisplacementTool.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

class PaintingInWindow : public ShippedBindings {
protected:
    void SetUp() override
    {
        ShippedBindings::SetUp();
        // Painting needs a surface to paint on.
        key(Qt::Key_S, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
    }
    void TearDown() override { user.closeAll(); }

    DisplacementTool& painting() { return tools().displacementTool(); }
    bool isPainting() { return tools().activeTools().contains(&painting()); }
    bool onlyActive(const Tool& tool)
    {
        return tools().activeTools().count == 1 && tools().activeTools()[0] == &tool;
    }
    // Pressed and repeated by the keyboard, not yet released.
    void holdDown(Qt::Key key)
    {
        QTest::keyPress(&viewport(), key);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&viewport(), &repeat);
    }
    qsBrushWindow* brushWindow() { return window.findChild<qsBrushWindow*>(); }
    void pressInBrushWindow(const QString& caption)
    {
        for (QPushButton* button : brushWindow()->findChildren<QPushButton*>())
            if (button->text() == caption)
                QTest::mouseClick(button, Qt::LeftButton);
    }

    // A press of the button at the first point, moves through the others
    // with it held, and the release at the last.
    void dragWith(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const std::vector<QPoint>& path)
    {
        moveTo(path.front(), Qt::NoButton, modifiers);
        mouse(QEvent::MouseButtonPress, path.front(), button, button, modifiers);
        for (size_t i = 1; i < path.size(); ++i)
            moveTo(path[i], button, modifiers);
        mouse(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton, modifiers);
    }
    // The perspective pane under the pointer, and a short stroke across
    // the middle of the sphere there.
    std::vector<QPoint> strokeAcrossTheSphere()
    {
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        display().setActiveViewCamera(kPerspectiveView);
        const QPoint centre = widgetPoint(Point3D(0, 0, 0));
        std::vector<QPoint> stroke;
        for (int step = -4; step <= 4; ++step)
            stroke.push_back(centre + QPoint(6 * step, 0));
        return stroke;
    }
    // The frame the controller draws now, in widget pixels.
    QImage shownFrame()
    {
        viewport().makeCurrent();
        controller().paint();
        return viewport().grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    }
    // The viewport as the X server shows it, read from the screen.
    QImage onScreen() { return hand.grab(hand.areaOf(viewport().winId())); }
    // Whether the screen comes to show the frame the program draws now, all
    // but a hundredth of its pixels: the server shows a frame only once it
    // has read it.
    bool screenShowsTheFrame()
    {
        const int pixels = viewport().width() * viewport().height();
        return QTest::qWaitFor(
            [&] { return differingPixels(onScreen(), shownFrame()) < pixels / 100; }, kWindowPatienceMs);
    }
    static int differingPixels(const QImage& a, const QImage& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    MenuUser user { window };
    ScreenUser hand;
};

} // namespace

TEST_F(PaintingInWindow, PaintDisplacementStartsFromItsMenuEntryAndEndsWhenChosenAgain)
{
    ASSERT_TRUE(user.choose(Command::PaintDisplacement));
    EXPECT_TRUE(onlyActive(painting())) << "painting replaces the manipulator";
    ASSERT_TRUE(user.choose(Command::PaintDisplacement));
    EXPECT_TRUE(onlyActive(tools().moveManipulator())) << "the second time ends painting";
}

TEST_F(PaintingInWindow, DTappedPaintsUntilDAgainAndDHeldPaintsOnlyWhileHeld)
{
    key(Qt::Key_D);
    EXPECT_TRUE(onlyActive(painting()));
    key(Qt::Key_D);
    EXPECT_TRUE(onlyActive(tools().moveManipulator())) << "D again ends painting";
    key(Qt::Key_D);
    key(Qt::Key_Escape);
    EXPECT_TRUE(onlyActive(tools().moveManipulator())) << "so does Escape";

    holdDown(Qt::Key_D);
    EXPECT_TRUE(isPainting()) << "while D is held";
    QTest::keyRelease(&viewport(), Qt::Key_D);
    EXPECT_TRUE(onlyActive(tools().moveManipulator())) << "letting D go ends painting";
}

TEST_F(PaintingInWindow, TheBrushEditorOpensTheBrushWindowAndPaints)
{
    ASSERT_TRUE(user.choose(Command::BrushEditor));
    EXPECT_TRUE(controller().applicationManager().toolWindows().window(kBrushEditorWindow)->isVisible());
    EXPECT_TRUE(onlyActive(painting()));
}

// W chooses the move manipulator in the shipped bindings; a brush given W
// takes the key while painting, and gives it back when painting ends.
TEST_F(PaintingInWindow, ABrushBoundToWTakesTheKeyOnlyWhilePainting)
{
    ASSERT_TRUE(user.choose(Command::BrushEditor));
    ASSERT_TRUE(isPainting());
    qsBrushWindow* brushes = brushWindow();
    ASSERT_TRUE(brushes);
    pressInBrushWindow("New");
    ASSERT_EQ(painting().brushes().count, 2);
    Brush* first = painting().brushes()[0];
    Brush* boundToW = painting().brushes()[1];
    QTest::keyClick(brushes, Qt::Key_W);
    ASSERT_EQ(boundToW->shortcutKey, int(Qt::Key_W));
    QTest::mouseClick(brushes->buttons()[0]->findChild<qsToolButton*>(), Qt::LeftButton);
    ASSERT_EQ(painting().currentBrush(), first);

    key(Qt::Key_W);
    EXPECT_EQ(painting().currentBrush(), boundToW) << "a tapped brush key chooses the brush";
    EXPECT_TRUE(onlyActive(painting())) << "and does not choose the move manipulator";
    EXPECT_TRUE(brushes->buttons()[1]->isSelected()) << "the brush window shows the choice";

    QTest::mouseClick(brushes->buttons()[0]->findChild<qsToolButton*>(), Qt::LeftButton);
    holdDown(Qt::Key_W);
    EXPECT_EQ(painting().currentBrush(), boundToW) << "while W is held";
    QTest::keyRelease(&viewport(), Qt::Key_W);
    EXPECT_EQ(painting().currentBrush(), first) << "a held brush key gives the brush back when let go";
    EXPECT_TRUE(onlyActive(painting())) << "and the release leaves painting on";

    key(Qt::Key_Escape);
    ASSERT_FALSE(isPainting());
    key(Qt::Key_E);
    ASSERT_EQ(tools().manipulatorKind(), kRotateManipulator);
    key(Qt::Key_W);
    EXPECT_EQ(tools().manipulatorKind(), kMoveManipulator) << "after painting W is the move manipulator's again";
    EXPECT_EQ(painting().currentBrush(), first);
}

// A left drag across the front of a sphere shown at level 2 pushes the
// surface out where the brush went, which the rendered frame shows; Ctrl+Z
// brings the frame back as it was.
TEST_F(PaintingInWindow, ADragOverASphereAtLevelTwoChangesThePixelsUnderItAndCtrlZRestoresThem)
{
    Shape& sphere = *shapes()[0];
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    ASSERT_EQ(sphere.currentLevel(), 2);
    const std::vector<QPoint> stroke = strokeAcrossTheSphere();
    key(Qt::Key_D);
    ASSERT_TRUE(onlyActive(painting()));
    const QPoint centre = stroke[stroke.size() / 2];
    const QRect underBrush(centre - QPoint(60, 60), QSize(121, 121));
    ASSERT_TRUE(inActivePane(underBrush.topLeft()) && inActivePane(underBrush.bottomRight()));
    // The brush circle is part of the frame: both frames compared show it at the stroke's end.
    moveTo(stroke.back(), Qt::NoButton);
    const QImage before = shownFrame().copy(underBrush);
    const std::vector<Point3D> cage = positions(sphere);

    moveTo(stroke.front(), Qt::NoButton);
    leftDrag(stroke);
    const QImage painted = shownFrame().copy(underBrush);
    EXPECT_GT(differingPixels(before, painted), 100) << "the pushed-out surface shades differently";
    EXPECT_TRUE(sphere.hasDisplacement()) << "level 2 holds the stroke";
    const std::vector<Point3D> cageAfter = positions(sphere);
    ASSERT_EQ(cageAfter.size(), cage.size());
    for (size_t i = 0; i < cage.size(); ++i)
        EXPECT_POINT_NEAR(cageAfter[i], cage[i], 0.0f) << "the control mesh stays where it was, vertex " << i;

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(onlyActive(painting())) << "undoing the stroke leaves painting on";
    moveTo(stroke.back(), Qt::NoButton);
    EXPECT_EQ(differingPixels(before, shownFrame().copy(underBrush)), 0) << "Ctrl+Z restores the frame";
    EXPECT_FALSE(sphere.hasDisplacement());
}

// The right button and Ctrl+left are bound to the context menu and to
// taking from the selection; while painting they pull the surface in.
TEST_F(PaintingInWindow, ARightOrCtrlLeftDragPaintsInsteadOfRunningItsBoundCommand)
{
    Shape& sphere = *shapes()[0];
    key(Qt::Key_PageUp);
    const std::vector<QPoint> stroke = strokeAcrossTheSphere();
    key(Qt::Key_D);
    ASSERT_TRUE(onlyActive(painting()));
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } drags[] = { { Qt::RightButton, Qt::NoModifier }, { Qt::LeftButton, Qt::ControlModifier } };
    for (const auto& d : drags) {
        dragWith(d.button, d.modifiers, stroke);
        EXPECT_TRUE(sphere.hasDisplacement()) << "button " << d.button;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu pops up";
        EXPECT_TRUE(onlyActive(painting()));
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(sphere.hasDisplacement()) << "button " << d.button;
    }
}

// Through the X server, read from the screen: while painting the view shows
// what the program draws, circle and all, before and during a stroke, and
// the stroke's bump stays in sight after painting ends. The front buffer is
// not what the screen shows on every display, so nothing may count on it.
TEST_F(PaintingInWindow, AStrokeThroughTheWindowSystemShowsOnTheScreen)
{
    ASSERT_TRUE(hand.ready());
    Shape& sphere = *shapes()[0];
    key(Qt::Key_F);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    const QPoint centre = strokeAcrossTheSphere()[4];
    key(Qt::Key_D);
    ASSERT_TRUE(onlyActive(painting()));
    const QPoint origin = hand.areaOf(viewport().winId()).topLeft();
    std::vector<QPoint> stroke;
    for (int step = -10; step <= 10; ++step)
        stroke.push_back(origin + centre + QPoint(10 * step, 0));

    hand.moveTo(stroke.front());
    EXPECT_TRUE(QTest::qWaitFor([this] { return painting().brushCursorHighlighted(); }, kWindowPatienceMs))
        << "the pointer is over the sphere";
    EXPECT_TRUE(screenShowsTheFrame()) << "the screen shows the view and the circle";
    hand.press(stroke.front());
    for (const QPoint& at : stroke)
        hand.moveTo(at);
    EXPECT_TRUE(screenShowsTheFrame()) << "and the surface being painted";
    hand.release();
    // The stroke's release reaches the program before the keys that follow.
    ASSERT_TRUE(QTest::qWaitFor(
        [&sphere] { return sphere.hasDisplacement() && QGuiApplication::mouseButtons() == Qt::NoButton; },
        kWindowPatienceMs));

    key(Qt::Key_Escape);
    ASSERT_FALSE(isPainting());
    ASSERT_TRUE(screenShowsTheFrame());
    const QRect underStroke(centre - QPoint(110, 40), QSize(221, 81));
    const QImage bumped = onScreen().copy(underStroke);
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(sphere.hasDisplacement());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return differingPixels(bumped, onScreen().copy(underStroke)) > 100; }, kWindowPatienceMs))
        << "the bump showed on the screen";
}
