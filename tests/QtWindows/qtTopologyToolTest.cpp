// The topology brush in the real main window: started from its menu entry,
// strokes drawn by drags over a grid build four quads that Ctrl+Z takes
// back, and the options' Delete All Strokes button clears the strokes.
#include "MenuUser.h"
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
    void drawStroke(const Point3D& from, const Point3D& to)
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 16; ++i) {
            path.push_back(widgetPoint(from.plus(to.minus(from).scaled(float(i) / 16))));
            ASSERT_TRUE(inActivePane(path.back()));
        }
        leftDrag(path);
    }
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
    *controller().applicationManager().prefIntAddress(SettingsGroup::TopologyToolOptions, "Maximum Face Size") = 4;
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

} // namespace
