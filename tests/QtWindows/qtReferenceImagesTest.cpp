// Reference images and the work grids through the real main window: a
// picture set from the Display menu is pinned to the front view and kept by
// both scene files; Select Viewport Image hands it to the move manipulator,
// whose drag moves it and Ctrl+Z puts it back; the menu's two toggles hide
// and show the grids and the images, and their check marks follow.
#include "FileDialogScript.h"
#include "MenuUser.h"
#include "ModalScript.h"
#include "ShippedWindowTest.h"
#include "qsCustomMenu.h"
#include "qsMenuAction.h"

#include "core/Face.h"
#include "display/Camera.h"
#include "display/CameraSet.h"
#include "prefs/SettingsGroupIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/PointExpect.h"

#include <QFile>
#include <QImage>
#include <QStatusBar>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class ReferenceImagesInWindow : public ShippedWindowTest {
protected:
    void SetUp() override
    {
        ShippedWindowTest::SetUp();
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 0));
        ASSERT_TRUE(picture.save(path("photo.png")));
    }
    void TearDown() override { user.closeAll(); }

    QString path(const std::string& name) { return QString::fromStdString(documents.file(name)); }
    Camera& front() { return *display().cameraSet().cameraForView(kFrontView); }

    // The pointer picks the pane, the menu puts the front view into it.
    void lookFromTheFront()
    {
        moveTo(QPoint(viewport().width() / 2, viewport().height() / 2), Qt::NoButton);
        ASSERT_TRUE(user.choose(Command::FrontOrthographicView));
        ASSERT_EQ(display().activeViewport()->camera, &front());
    }
    // The picture chosen in the dialog Set Viewport Image opens.
    void setThePicture()
    {
        FileDialogScript dialog(path("photo.png"), QStringLiteral("photo.png"));
        dialog.arm();
        ASSERT_TRUE(user.choose(Command::SetViewportImage));
        ASSERT_TRUE(dialog.answered());
        EXPECT_EQ(dialog.title(), QStringLiteral("Choose Reference Image"));
        ASSERT_NE(front().imagePlane(), nullptr);
    }
    // A frame drawn into the back buffer and a column of pixels read from it
    // (y from the bottom), bottom first.
    std::vector<Rgb> column(int x, int y, int rows)
    {
        viewport().makeCurrent();
        controller().paint();
        glReadBuffer(GL_BACK);
        std::vector<unsigned char> rgba(4 * static_cast<size_t>(rows));
        glReadPixels(x, y, 1, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<Rgb> out;
        for (int i = 0; i < rows; ++i)
            out.push_back({ rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2] });
        return out;
    }
    Rgb pixel(int x, int y) { return column(x, y, 1).front(); }
    // A point of the picture between the grid's lines.
    Rgb onPicture()
    {
        const QPoint at = widgetPoint(Point3D(2.5f, 2.5f, 0));
        return pixel(at.x(), viewport().height() - 1 - at.y());
    }
    static bool isRed(const Rgb& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    bool checked(Command command)
    {
        qsCustomMenu& menu = user.openTitle(Command::Display);
        user.rows(menu);
        bool on = false;
        for (QAction* action : menu.actionList())
            if (qsMenuAction* entry = qobject_cast<qsMenuAction*>(action))
                if (entry->commandId() == commandNumber(command))
                    on = entry->isChecked();
        user.closeAll();
        return on;
    }
    std::vector<Point3D> planeCorners() { return positions(*front().imagePlane()); }

    MenuUser user { window };
};

TEST_F(ReferenceImagesInWindow, APictureSetFromTheMenuShowsInTheFrontViewAndBothSceneFilesKeepIt)
{
    lookFromTheFront();
    EXPECT_FALSE(isRed(onPicture()));
    setThePicture();
    EXPECT_TRUE(isRed(onPicture())) << "the picture lies square to the view at the origin";
    const std::vector<Point3D> corners = planeCorners();

    for (const char* name : { "pinned.vnb", "pinned.vna" }) {
        FileDialogScript save(path(name));
        if (std::string(name).find(".vna") != std::string::npos)
            save.chooseType(QStringLiteral("Vanto Ascii File"));
        save.arm();
        ASSERT_TRUE(user.choose(Command::SaveSceneAs)) << name;
        ASSERT_TRUE(save.answered()) << name;
        QFile saved(path(name));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
        const bool text = std::string(name).find(".vna") != std::string::npos;
        EXPECT_TRUE(saved.readAll().contains(text ? "-camimg fro \"photo.png\"" : "CIMG")) << name;
        ASSERT_TRUE(user.choose(Command::NewScene)) << name;
        EXPECT_EQ(front().imagePlane(), nullptr) << "a new scene has no pictures: " << name;

        FileDialogScript open(path(name), QString::fromLatin1(name));
        open.arm();
        ASSERT_TRUE(user.choose(Command::OpenScene)) << name;
        ASSERT_TRUE(open.answered()) << name;
        ASSERT_NE(front().imagePlane(), nullptr) << name;
        const std::vector<Point3D> back = planeCorners();
        for (size_t i = 0; i < corners.size(); ++i)
            EXPECT_POINT_NEAR(back[i], corners[i]) << name;
        EXPECT_TRUE(isRed(onPicture())) << name;
    }
}

TEST_F(ReferenceImagesInWindow, ThePerspectivePaneTakesNoPictureFromTheMenuAndHasNoneToSelect)
{
    ASSERT_EQ(display().activeViewport()->camera->viewId, kPerspectiveView);
    ModalScript unexpected;
    unexpected.arm();
    ASSERT_TRUE(user.choose(Command::SetViewportImage));
    EXPECT_FALSE(unexpected.answered()) << "no dialog opens";
    EXPECT_EQ(window.statusBar()->currentMessage(),
        QStringLiteral("You can only set viewport images for non-UV, fixed ortho cameras"));
    ASSERT_TRUE(user.choose(Command::SelectViewportImage));
    EXPECT_FALSE(tools().manipulationContext().hasVertices());
}

TEST_F(ReferenceImagesInWindow, SelectViewportImageADragAndCtrlZMoveThePictureAndPutItBack)
{
    lookFromTheFront();
    setThePicture();
    const std::vector<Point3D> start = planeCorners();
    ASSERT_TRUE(user.choose(Command::SelectViewportImage));
    ASSERT_TRUE(tools().manipulationContext().hasVertices());
    EXPECT_POINT_NEAR(*tools().manipulationContext().origin(), Point3D(0, 0, 0)) << "the frame sits on the picture";

    ASSERT_TRUE(dragTheMoveXConeRight()) << "the X cone is under the pointer";

    const std::vector<Point3D> moved = planeCorners();
    const float travel = moved[0].x - start[0].x;
    EXPECT_GT(travel, 0.5f);
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + travel, start[i].y, start[i].z));

    key(Qt::Key_Z, Qt::ControlModifier);
    const std::vector<Point3D> back = planeCorners();
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_POINT_NEAR(back[i], start[i]);

    // Deleting the picture lets the manipulation go; undo and redo then reach no freed plane.
    ASSERT_TRUE(user.choose(Command::DeleteViewportImage));
    EXPECT_EQ(front().imagePlane(), nullptr);
    EXPECT_FALSE(tools().manipulationContext().hasVertices());
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(isRed(onPicture()));
}

TEST_F(ReferenceImagesInWindow, TheTwoDisplayToggleEntriesHideAndShowGridsAndPicturesWithTheirCheckMarks)
{
    lookFromTheFront();
    setThePicture();
    // Opaque grid lines cross the picture: the one a unit above the centre
    // turns a few rows of a column through the picture grey.
    *controller().applicationManager().preferences().prefFloatAddress(SettingsGroup::DisplaySettings, "Work Grid Alpha")
        = 1;
    const QPoint onLine = widgetPoint(Point3D(2.5f, 1, 0));
    const int x = onLine.x(), y = viewport().height() - 1 - onLine.y() - 4;
    auto greyRows = [&]() {
        int grey = 0;
        for (const Rgb& p : column(x, y, 9))
            grey += !isRed(p);
        return grey;
    };
    EXPECT_GT(greyRows(), 0) << "the grid line shows";

    EXPECT_TRUE(checked(Command::ShowWorkGridsToggle));
    ASSERT_TRUE(user.choose(Command::ShowWorkGridsToggle));
    EXPECT_FALSE(checked(Command::ShowWorkGridsToggle));
    EXPECT_EQ(greyRows(), 0) << "no grid";
    ASSERT_TRUE(user.choose(Command::ShowWorkGridsToggle));
    EXPECT_TRUE(checked(Command::ShowWorkGridsToggle));
    EXPECT_GT(greyRows(), 0);

    EXPECT_TRUE(checked(Command::ShowViewportImagesToggle));
    EXPECT_TRUE(isRed(onPicture()));
    ASSERT_TRUE(user.choose(Command::ShowViewportImagesToggle));
    EXPECT_FALSE(checked(Command::ShowViewportImagesToggle));
    EXPECT_FALSE(isRed(onPicture()));
    ASSERT_TRUE(user.choose(Command::ShowViewportImagesToggle));
    EXPECT_TRUE(checked(Command::ShowViewportImagesToggle));
    EXPECT_TRUE(isRed(onPicture()));
}

} // namespace
