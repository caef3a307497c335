// The topology brush in the real main window: started from its menu entry,
// strokes drawn by drags over a grid build four quads that Ctrl+Z takes
// back, the options' Delete All Strokes button clears the strokes, and a
// stroke shows on the screen while it is drawn.
#include "MenuUser.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "qsCustomizedDialog.h"

#include "core/Face.h"
#include "display/Camera.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "core/ObjectPool.h"
#include "scene/Primitives.h"
#include "scenecore/SceneObjectManager.h"

#include <QAbstractButton>

namespace {

class TopologyToolInWindow : public ShippedWindowTest {
protected:
    MenuUser user { window };

    TopologyBrush& brush() { return tools().topologyBrush(); }
    bool brushActive() { return tools().activeTools().count == 1 && tools().activeTools()[0] == &brush(); }
    // A 5 x 5 grid of side 10 under the top view of the pane under the
    // pointer; its lines miss the strokes.
    void showGridInTopView()
    {
        GridOptions options;
        options.width = options.depth = 10;
        options.widthSections = options.depthSections = 5;
        controller().objectManager().addShape(ObjectPool<Shape>::createAs<Grid>(options));
        moveTo(QPoint(viewport().width() / 4, viewport().height() / 4), Qt::NoButton);
        display().setActiveViewCamera(kTopView);
        viewport().update();
        QApplication::processEvents();
    }
    std::vector<QPoint> strokePath(const Point3D& from, const Point3D& to)
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 16; ++i) {
            path.push_back(widgetPoint(from.plus(to.minus(from).scaled(float(i) / 16))));
            EXPECT_TRUE(inActivePane(path.back()));
        }
        return path;
    }
    void drawStroke(const Point3D& from, const Point3D& to) { leftDrag(strokePath(from, to)); }
    // The options show in the create options form, with the modelling tools'.
    QAbstractButton* optionsButton(const char* text)
    {
        for (QAbstractButton* button : window.optionsForm(kCreatePropertiesWindow)->findChildren<QAbstractButton*>())
            if (button->text() == QString::fromLatin1(text))
                return button;
        return nullptr;
    }
};

TEST_F(TopologyToolInWindow, StrokesDrawnFromTheMenuEntryBuildFourQuadsThatCtrlZTakesBack)
{
    showGridInTopView();
    *controller().applicationManager().preferences().prefIntAddress(
        SettingsGroup::TopologyToolOptions, "Maximum Face Size")
        = 4;
    ASSERT_TRUE(user.choose(Command::TopologyTool));
    ASSERT_TRUE(brushActive());
    for (float at : { -1.0f, 0.0f, 1.0f })
        drawStroke(Point3D(-1.7f, 0, at + 0.05f), Point3D(1.7f, 0, at + 0.05f));
    for (float at : { -1.0f, 0.0f, 1.0f })
        drawStroke(Point3D(at + 0.05f, 0, 1.7f), Point3D(at + 0.05f, 0, -1.7f));
    EXPECT_EQ(brush().strokeList().count, 6);
    key(Qt::Key_Return);
    EXPECT_FALSE(brushActive());
    ASSERT_EQ(shapes().count, 2);
    ASSERT_EQ(shapes()[1]->faces.count, 4);
    for (const Face* face : shapes()[1]->faces)
        EXPECT_EQ(face->corners.count, 4);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shapes().count, 1) << "Ctrl+Z takes the new object away";
}

TEST_F(TopologyToolInWindow, TheOptionsDeleteAllStrokesButtonClearsTheStrokes)
{
    showGridInTopView();
    ASSERT_TRUE(user.choose(Command::TopologyTool));
    ASSERT_TRUE(user.chooseOption(Command::TopologyToolOptions));
    QAbstractButton* deleteAll = optionsButton("Delete All Strokes");
    ASSERT_TRUE(deleteAll);
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    EXPECT_EQ(brush().strokeList().count, 0) << "on a fresh tool it does nothing";
    EXPECT_TRUE(brushActive());
    drawStroke(Point3D(-1, 0, 0), Point3D(1, 0, 0));
    drawStroke(Point3D(0, 0, -1), Point3D(0, 0, 1));
    ASSERT_EQ(brush().strokeList().count, 2);
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    EXPECT_EQ(brush().strokeList().count, 0);
}

// The stroke's colour, read off the screen: a strong red with little else.
int strokePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 70 && qGreen(pixel) < 30 && qBlue(pixel) < 30;
        }
    return count;
}

// Through the X server, read from the screen: the stroke under a held
// button shows as it is drawn. The front buffer is not what the screen
// shows on every display, so nothing may count on it.
TEST_F(TopologyToolInWindow, AStrokeThroughTheWindowSystemShowsOnTheScreenWhileDrawn)
{
    ScreenUser hand;
    ASSERT_TRUE(hand.ready());
    showGridInTopView();
    ASSERT_TRUE(user.choose(Command::TopologyTool));
    ASSERT_TRUE(brushActive());
    const std::vector<QPoint> path = strokePath(Point3D(-1.7f, 0, 0.05f), Point3D(1.7f, 0, 0.05f));
    const QRect view = hand.areaOf(viewport().winId());
    QApplication::processEvents();
    const int before = strokePixels(hand.grab(view));

    hand.press(view.topLeft() + path.front());
    for (const QPoint& at : path)
        hand.moveTo(view.topLeft() + at);
    const int length = path.back().x() - path.front().x();
    // The server shows each frame once it has read it.
    int drawing = before;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            drawing = strokePixels(hand.grab(view));
            return drawing - before > length;
        },
        kWindowPatienceMs))
        << drawing - before << " pixels: the stroke shows, a line some pixels wide along the drag";
    hand.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return brush().strokeList().count == 1; }, kWindowPatienceMs));
}

} // namespace
