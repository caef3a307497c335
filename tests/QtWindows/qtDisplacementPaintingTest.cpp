// Displacement painting in the real main window: it starts from its menu
// entries and by D, ends when started again or when a held D is let go,
// and while it paints a brush's own key chooses that brush instead of
// running the key's shipped command.
#include "MenuUser.h"
#include "ShippedBindings.h"
#include "qsBrushWindow.h"

#include "qsImageToolButton.h"
#include "qsToolButtons.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"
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

    // The frame the controller draws now, in widget pixels.
    QImage shownFrame()
    {
        viewport().makeCurrent();
        controller().paint();
        return viewport().grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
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
    EXPECT_TRUE(controller().applicationManager().toolWindow(kBrushEditorWindow)->isVisible());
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
