// On a screen the toolkit scales (QT_SCALE_FACTOR, as desktop sessions set
// on high-density screens) the view picks what lies under the pointer and
// draws its buttons and manipulator handles at the size of the rest of the
// interface. The checks drive the real main window through the X server's
// pointer at whatever scale this program runs; ScaledScreens runs them again
// in a child of this program started at 2 and at 1.5.
#include "ChildOfThisProgram.h"
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "qsValueFields.h"
#include "qtButtonEditor.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "prefs/ViewportCodes.h"
#include "scene/Image.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionHover.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/UserInputBindings.h"
#include "tools/ManipulationContext.h"
#include "tools/Manipulator.h"

#include "support/PointExpect.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A framebuffer pixel: x from the left, y from the top.
using Pixel = QPointF;

class ScaledView : public ShippedWindowTest {
protected:
    void SetUp() override
    {
        ShippedWindowTest::SetUp();
        ASSERT_TRUE(user.ready());
        // The scale asked for is the scale the view got.
        if (const char* asked = std::getenv("QT_SCALE_FACTOR")) {
            ASSERT_NEAR(ratio(), std::atof(asked), 1e-6);
        }
        key(Qt::Key_C, Qt::ShiftModifier);
        ASSERT_EQ(shapes().count, 1);
        cube = shapes()[0];
    }

    float ratio() { return float(viewport().devicePixelRatioF()); }
    SceneSelectionManager& selection() { return controller().selectionManager(); }

    // Where a world point shows in the active pane.
    Pixel pixelOf(const Point3D& point)
    {
        viewport().makeCurrent();
        Point3D window;
        EXPECT_TRUE(display().activeViewport()->project(point, window));
        return Pixel(window.x, display().windowHeight() - window.y);
    }
    // The X screen's pixel showing that framebuffer pixel: the screen's
    // pixels are the framebuffer's, the toolkit's logical ones those divided
    // by the ratio.
    QPoint onScreen(Pixel at)
    {
        const QPointF origin = QPointF(viewport().mapToGlobal(QPoint(0, 0))) * ratio();
        return (origin + at).toPoint();
    }

    // The pointer moved there through the X server; true once the view has
    // taken the move (it sees every move, wherever it lands).
    bool hoverAt(Pixel at)
    {
        int x0 = 0, y0 = 0;
        display().mousePosition(x0, y0);
        user.moveTo(onScreen(at));
        return QTest::qWaitFor(
            [&] {
                int x = 0, y = 0;
                display().mousePosition(x, y);
                return x != x0 || y != y0;
            },
            kWindowPatienceMs);
    }
    void clickAt(Pixel at)
    {
        ASSERT_TRUE(hoverAt(at));
        user.press(onScreen(at));
        user.release();
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWindowPatienceMs); }

    void chooseMode(Qt::Key modeKey, int mode)
    {
        key(modeKey);
        ASSERT_EQ(selection().selectionMode(), mode);
    }
    // The cube's face whose centre lies farthest along the direction.
    Face* faceToward(const Point3D& direction) const
    {
        Face* best = nullptr;
        for (Face* face : cube->faces)
            if (!best || face->centroid().dot(direction) > best->centroid().dot(direction))
                best = face;
        return best;
    }
    // The cube's edge the two faces share.
    Edge* edgeBetween(const Face& a, const Face& b) const
    {
        for (Edge* edge : cube->edges)
            if (isOnFace(*edge, a) && isOnFace(*edge, b))
                return edge;
        return nullptr;
    }
    static bool isOnFace(const Edge& edge, const Face& face)
    {
        bool first = false, second = false;
        for (const FaceCorner& corner : face.corners) {
            first = first || corner.vertex == edge.vertex1;
            second = second || corner.vertex == edge.vertex2;
        }
        return first && second;
    }

    // The framebuffer's pixels drawn now, rows from the bottom.
    Image frame()
    {
        Image image(0, 0, kImageRGBA);
        display().readFrameBuffer(image);
        return image;
    }
    // The smallest rectangle (y from the top) holding every pixel where the
    // frames differ; empty when they agree.
    QRect changedArea(const Image& a, const Image& b) const
    {
        QRect area;
        const int width = int(a.width);
        const int height = int(a.height);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const long at = (long(row) * width + x) * 4;
                if (std::memcmp(a.pixels() + at, b.pixels() + at, 3) != 0)
                    area |= QRect(x, height - 1 - row, 1, 1);
            }
        return area;
    }

    ScreenUser user;
    Shape* cube = nullptr;
};

const Point3D kUp(0, 1, 0);
const Point3D kRight(1, 0, 0);
const Point3D kFront(0, 0, 1);

TEST_F(ScaledView, HoveringAndClickingAFacePicksThatFace)
{
    chooseMode(Qt::Key_3, kFaceMode);
    for (const Point3D& side : { kUp, kRight, kFront }) {
        Face* face = faceToward(side);
        SCOPED_TRACE("the face toward " + std::to_string(side.x) + " " + std::to_string(side.y) + " "
            + std::to_string(side.z));
        const Pixel centre = pixelOf(face->centroid());
        ASSERT_TRUE(hoverAt(centre));
        EXPECT_EQ(selection().hover().element(), face)
            << "it lights up under the pointer at " << centre.x() << ", " << centre.y();
        user.press(onScreen(centre));
        user.release();
        ASSERT_TRUE(waitFor([&] { return face->isSelected(); }));
        EXPECT_EQ(selection().selectedFaces().count, 1) << "a click takes the face under it alone";
    }
}

TEST_F(ScaledView, ClickingAnEdgeOrAVertexPicksIt)
{
    Edge* edge = edgeBetween(*faceToward(kUp), *faceToward(kRight));
    ASSERT_TRUE(edge);
    chooseMode(Qt::Key_2, kEdgeMode);
    clickAt(pixelOf(edge->vertex1->plus(*edge->vertex2).scaled(0.5f)));
    ASSERT_TRUE(waitFor([&] { return selection().selectedEdges().count > 0; }));
    ASSERT_EQ(selection().selectedEdges().count, 1);
    EXPECT_EQ(selection().selectedEdges()[0], edge);

    // The corner shared by the top, right and front faces.
    Vertex* corner = edge->vertex1->z > edge->vertex2->z ? edge->vertex1 : edge->vertex2;
    chooseMode(Qt::Key_1, kVertexMode);
    clickAt(pixelOf(*corner));
    ASSERT_TRUE(waitFor([&] { return selection().selectedVertices().count > 0; }));
    ASSERT_EQ(selection().selectedVertices().count, 1);
    EXPECT_EQ(selection().selectedVertices()[0], corner);
}

// A box dragged round the whole cube takes the three faces it shows.
TEST_F(ScaledView, AnAreaDragSelectsWhatItEncloses)
{
    chooseMode(Qt::Key_3, kFaceMode);
    QRectF shown;
    for (const Vertex* vertex : cube->vertices)
        shown |= QRectF(pixelOf(*vertex), QSizeF(1, 1));
    const Pixel margin(12 * ratio(), 12 * ratio());
    const Pixel from = shown.topLeft() - margin;
    const Pixel to = shown.bottomRight() + margin;
    ASSERT_TRUE(hoverAt(from));
    user.press(onScreen(from));
    for (int step = 1; step <= 4; ++step)
        user.moveTo(onScreen(from + (to - from) * step / 4.0));
    user.release();
    Face* const visible[] = { faceToward(kUp), faceToward(kRight), faceToward(kFront) };
    ASSERT_TRUE(waitFor([&] { return selection().selectedFaces().count >= 3; }));
    EXPECT_EQ(selection().selectedFaces().count, 3);
    for (Face* face : visible)
        EXPECT_TRUE(face->isSelected());
}

// The X cone sits 0.8 of "Manipulator Size" (80 interface pixels) right of
// the pivot; dragging it moves the cube along X alone.
TEST_F(ScaledView, TheMoveManipulatorIsDrawnAtScaleAndItsConeDrags)
{
    const Point3D pivot = *tools().manipulationContext().origin();
    viewport().makeCurrent();
    const float unit = display().activeViewport()->pixelsToWorldLength(80 * ratio(), pivot);
    const Pixel centre = pixelOf(pivot);
    const Pixel cone = pixelOf(pivot.plus(Point3D(0.8f * unit, 0, 0)));

    // The handles drawn reach as far beyond the cone as the setting says,
    // in interface pixels.
    const Image shown = frame();
    controller().runChosenCommand(commandNumber(Command::ShowManipulatorToggle));
    const Image hidden = frame();
    controller().runChosenCommand(commandNumber(Command::ShowManipulatorToggle));
    const QRect handles = changedArea(shown, hidden);
    ASSERT_FALSE(handles.isEmpty());
    EXPECT_GE(handles.right(), cone.x()) << "the X handle reaches the cone";
    EXPECT_LE(handles.right(), centre.x() + 1.5 * 80 * ratio()) << "and not far beyond";

    ASSERT_TRUE(hoverAt(cone));
    ASSERT_TRUE(waitFor([&] { return tools().moveManipulator().activeHandle() == 0; }))
        << "the pointer over the cone makes the X handle current";
    std::vector<Point3D> start = positions(*cube);
    user.press(onScreen(cone));
    for (int step = 1; step <= 4; ++step)
        user.moveTo(onScreen(cone + Pixel(10 * step, 6 * step) * ratio()));
    user.release();
    ASSERT_TRUE(waitFor([&] { return positions(*cube)[0].x > start[0].x + 0.1f; }));
    ASSERT_TRUE(waitFor([&] { return !tools().moveManipulator().isDragging(); }));
    const std::vector<Point3D> moved = positions(*cube);
    const float travel = moved[0].x - start[0].x;
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_POINT_NEAR(moved[i], Point3D(start[i].x + travel, start[i].y, start[i].z)) << "only along X";
}

// The vertex mode's button, clicked, switches to vertex mode; the shown
// pages' buttons take the size of the interface.
TEST_F(ScaledView, TheOverlayButtonsAreDrawnAtScaleAndAClickRunsTheirCommand)
{
    const OnScreenButtons& buttons = display().onScreenButtons();
    ASSERT_TRUE(buttons.current());
    OverlayButton* vertexMode = nullptr;
    QRect laidOut;
    for (const ButtonPage* page : buttons.pages())
        if (page == buttons.current() || page->persistent)
            for (OverlayButton* button : page->buttons) {
                if (button->commandId == commandNumber(Command::VertexSelectionMode))
                    vertexMode = button;
                laidOut |= QRect(button->screenX, button->screenY, button->width, button->height);
            }
    ASSERT_TRUE(vertexMode) << "the shipped pages have a button for vertex mode";

    // Laid out in interface pixels from the bottom left, shown in framebuffer
    // pixels from the top left.
    const QRectF expected(laidOut.x() * ratio(), display().windowHeight() - (laidOut.bottom() + 1) * ratio(),
        laidOut.width() * ratio(), laidOut.height() * ratio());
    const Image shown = frame();
    controller().runChosenCommand(commandNumber(Command::ShowButtonsToggle));
    const Image hidden = frame();
    controller().runChosenCommand(commandNumber(Command::ShowButtonsToggle));
    const QRect drawn = changedArea(shown, hidden);
    const auto describe = [](const QRectF& r) {
        return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x "
            + std::to_string(r.height());
    };
    EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(drawn))
        << "drawn " << describe(drawn) << " within the scaled layout " << describe(expected);
    EXPECT_GE(drawn.width(), 0.9 * expected.width()) << "as wide as the scaled layout";
    EXPECT_GE(drawn.height(), 0.9 * expected.height()) << "as high as the scaled layout";

    const Pixel middle((vertexMode->screenX + vertexMode->width / 2.0) * ratio(),
        display().windowHeight() - (vertexMode->screenY + vertexMode->height / 2.0) * ratio());
    clickAt(middle);
    EXPECT_TRUE(waitFor([&] { return selection().selectionMode() == kVertexMode; }));
}

// The wheel, bound to a selection at the pointer as Mouse Settings allows,
// acts on the face under the pointer. The first notch takes the face lit
// under the pointer, and the pick puts the light out; the second finds the
// face where the wheel turned and takes it away again.
TEST_F(ScaledView, TheWheelActsWhereThePointerIs)
{
    UserInputBindings& bindings = controller().applicationManager().bindings();
    bindings.mouse[InputBindings::mouseEntry(viewportCode(ViewportButton::WheelAway), 0)]
        = commandNumber(Command::SelectVisibleComplement);
    chooseMode(Qt::Key_3, kFaceMode);
    for (const Point3D& side : { kUp, kRight, kFront }) {
        Face* face = faceToward(side);
        SCOPED_TRACE(
            "the face toward " + std::to_string(side.x) + " " + std::to_string(side.y) + " " + std::to_string(side.z));
        ASSERT_TRUE(hoverAt(pixelOf(face->centroid())));
        user.turnWheel(true);
        ASSERT_TRUE(waitFor([&] { return face->isSelected(); })) << "the face under the pointer is selected";
        EXPECT_EQ(selection().selectedFaces().count, 1);
        ASSERT_EQ(selection().hover().element(), nullptr);
        user.turnWheel(true);
        EXPECT_TRUE(waitFor([&] { return !face->isSelected(); })) << "and found again under the pointer";
        EXPECT_EQ(selection().selectedFaces().count, 0);
    }
}

// With dragging allowed in the button editor, a button dragged stays under
// the pointer, moved by as many interface pixels as the pointer moved.
TEST_F(ScaledView, AnOverlayButtonDraggedFollowsThePointer)
{
    controller().runChosenCommand(commandNumber(Command::ButtonSettings));
    qtButtonEditor* editor = window.findChild<qtButtonEditor*>();
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->allowDraggingCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    ASSERT_TRUE(editor->allowDraggingCheck()->isChecked());
    // The docked editor narrows the view: the buttons are laid out anew.
    ASSERT_TRUE(waitForViewReady(window));
    const OnScreenButtons& buttons = display().onScreenButtons();
    ASSERT_TRUE(buttons.current() && !buttons.current()->buttons.isEmpty());
    OverlayButton& button = *buttons.current()->buttons[0];
    const QPoint shownAt(button.screenX, button.screenY);
    const Pixel from((button.screenX + button.width / 2.0) * ratio(),
        display().windowHeight() - (button.screenY + button.height / 2.0) * ratio());
    const int mode = selection().selectionMode();

    const Pixel travel = Pixel(30, -20) * ratio();
    ASSERT_TRUE(hoverAt(from));
    user.press(onScreen(from));
    for (int step = 1; step <= 4; ++step)
        user.moveTo(onScreen(from + travel * step / 4.0));
    user.release();
    ASSERT_TRUE(waitFor([&] { return button.screenX != shownAt.x(); })) << "the button moved";
    ASSERT_TRUE(waitFor([&] { return button.screenY != shownAt.y(); }));
    EXPECT_NEAR(button.screenX, shownAt.x() + 30, 1) << "as far as the pointer, in interface pixels";
    EXPECT_NEAR(button.screenY, shownAt.y() + 20, 1) << "upward, the layout counting from the bottom";
    EXPECT_EQ(
        buttons.buttonAt(int(from.x() + travel.x()), display().windowHeight() - int(from.y() + travel.y())), &button)
        << "still under the pointer";
    EXPECT_EQ(selection().selectionMode(), mode) << "a drag runs no command";
}

// Each scale in a run of its own: the toolkit reads the factor once, as
// its application starts.
TEST(ScaledScreens, TheViewPicksAndDrawsAtTwoAndAtOneAndAHalf)
{
    for (const char* scale : { "2", "1.5" })
        EXPECT_TRUE(passesInChild("ScaledView.*", { { "QT_SCALE_FACTOR", scale } })) << "at scale " << scale;
}

} // namespace
