/*
 * Drives a curve editor with synthetic mouse events and reads its pixmap back pixel by pixel. The
 * picture is 90 pixels square: a plot of 80 with a margin of 5 on each side, its y axis pointing
 * up while pixel rows run down. The editor changes the caller's curve in place, so a test looks at
 * the curve for the effect of a drag and at the pixmap for the drawing. The same widget can show
 * an image instead.
 */
#include "WidgetEvents.h"
#include "qsCurveEditor.h"
#include "scene/Image.h"
#include "tools/ProfileCurve.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kMidlight(200, 200, 200);
const QColor kText(0, 0, 200);
const QColor kShadow(200, 0, 0);
const QColor kWindow(0, 200, 0);
// Not a palette role set below: this is the fixed grey expected of the handle lines.
const QColor kHandle(35, 35, 35);

// An editor whose palette tells its colours apart.
class CurveEditorTest : public ::testing::Test {
protected:
    CurveEditorTest()
        : editor(QString(), nullptr, nullptr)
    {
        QPalette colours = editor.palette();
        colours.setColor(QPalette::Midlight, kMidlight);
        colours.setColor(QPalette::Text, kText);
        colours.setColor(QPalette::Shadow, kShadow);
        colours.setColor(QPalette::Window, kWindow);
        editor.setPalette(colours);
    }

    // Returns a null image when the editor has no pixmap yet.
    QImage shown() const { return editor.pixmap(Qt::ReturnByValue).toImage(); }
    QColor shownAt(int x, int y) const { return shown().pixelColor(x, y); }

    void expectPoint(int index, float x, float y)
    {
        EXPECT_FLOAT_EQ(curve.controlPoint(index).x, x) << "point " << index;
        EXPECT_FLOAT_EQ(curve.controlPoint(index).y, y) << "point " << index;
    }

    // Declared before the editor, which is given its address, so that it is destroyed after it.
    ProfileCurve curve;
    qsCurveEditor editor;
};

// Plot coordinates of the default points: (0, 80), (0, 40), (80, 40), (80, 0),
// shifted by 5 in the widget.
TEST_F(CurveEditorTest, APressPicksTheNearestInnerPoint)
{
    // (45, 45) is (40, 40) in the plot, 40 away from both inner points, and the lower index wins;
    // one pixel to the right the distances are 41 and 39, so point 2 does. The end points stay
    // fixed: a press nearest to one of them moves its inner neighbour.
    const struct {
        const char* name;
        QPoint press;
        int moved;
    } cases[] = {
        {"halfway between 1 and 2 keeps the lower", QPoint(45, 45), 1},
        {"nearer 2", QPoint(46, 45), 2},
        {"nearest end point 0 drags 1", QPoint(7, 83), 1},
        {"nearest end point 3 drags 2", QPoint(84, 6), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the curve in place, so that a point moved by one case does not affect the next.
        curve = ProfileCurve();
        editor.setCurve(&curve);
        QTest::mousePress(&editor, Qt::LeftButton, Qt::NoModifier, c.press);
        QTest::mouseRelease(&editor, Qt::LeftButton, Qt::NoModifier, c.press);
        // Undoes the margin and the scale, and flips y: a press at (7, 83) is (2, 78) in the plot,
        // which gives x = 0.025 and y = 0.025.
        const float x = (c.press.x() - 5) / 80.0f;
        const float y = 1 - (c.press.y() - 5) / 80.0f;
        expectPoint(c.moved, x, y);
        // The inner points are 1 and 2, so 3 minus one of them is the other.
        const int other = 3 - c.moved;
        const ProfileCurve untouched;
        expectPoint(other, untouched.controlPoint(other).x, untouched.controlPoint(other).y);
        expectPoint(0, 0, 0);
        expectPoint(3, 1, 1);
    }
}

// The press at (80, 50) picks point 2, and the move to (25, 65), or (20, 60) in the plot, puts it
// at x = 0.25 and y = 1 - 0.75 = 0.25. The move after the release is ignored although it still
// reports the button as held.
TEST_F(CurveEditorTest, ADragMovesThePickedPointUntilRelease)
{
    editor.setCurve(&curve);
    QSignalSpy dragged(&editor, &qsCurveEditor::dragged);
    QTest::mousePress(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(80, 50));
    sendMouseMove(&editor, QPoint(25, 65), Qt::LeftButton);
    expectPoint(2, 0.25f, 0.25f);
    expectPoint(1, 0, 0.5f);
    QTest::mouseRelease(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(25, 65));
    sendMouseMove(&editor, QPoint(60, 60), Qt::LeftButton);
    expectPoint(2, 0.25f, 0.25f);

    // One signal for the press and one for the move; the arguments are plot pixels, not curve
    // values.
    ASSERT_EQ(dragged.count(), 2);
    EXPECT_EQ(dragged.at(1).at(0).toInt(), 20);
    EXPECT_EQ(dragged.at(1).at(1).toInt(), 60);
}

TEST_F(CurveEditorTest, WithoutACurveNothingIsDrawnOrEdited)
{
    QSignalSpy dragged(&editor, &qsCurveEditor::dragged);
    editor.redraw();
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(45, 45));
    EXPECT_TRUE(shown().isNull());
    EXPECT_EQ(dragged.count(), 0);
}

TEST_F(CurveEditorTest, RedrawPlotsCurveHandlesAndRoundedFrame)
{
    editor.setCurve(&curve);
    const QImage picture = shown();
    ASSERT_EQ(picture.size(), QSize(90, 90));

    // The corner pixels keep the window colour and the frame passes through (1, 1) and (88, 88),
    // which is what rounds it.
    EXPECT_EQ(shownAt(0, 0), kWindow);
    EXPECT_EQ(shownAt(89, 89), kWindow);
    EXPECT_EQ(shownAt(45, 0), kShadow);
    EXPECT_EQ(shownAt(0, 45), kShadow);
    EXPECT_EQ(shownAt(1, 1), kShadow);
    EXPECT_EQ(shownAt(88, 88), kShadow);
    EXPECT_EQ(shownAt(30, 70), kMidlight);

    // Handle lines from (5, 84) to (5, 44) and from (85, 4) to (85, 44).
    EXPECT_EQ(shownAt(5, 60), kHandle);
    EXPECT_EQ(shownAt(85, 20), kHandle);

    // The curve's darkest pixel in a column lies on the plotted height.
    for (int i : {20, 40, 60}) {
        // Column 20 samples the curve at 59 / 80. The height is then turned into a widget row: a
        // value of 0.5 gives 80 - 40 + 4 = 44.
        const float v = curve.evaluate(static_cast<float>(80 - i - 1) / 80);
        const int expectedRow = 80 - static_cast<int>(80 * v) + 4;
        int darkestRow = -1;
        int darkest = 256;
        // Skips the frame rows. The background has red 200 and the curve colour red 0, so the
        // lowest red in the column marks the curve.
        for (int row = 2; row < 88; ++row) {
            const int red = picture.pixelColor(i + 5, row).red();
            if (red < darkest) {
                darkest = red;
                darkestRow = row;
            }
        }
        EXPECT_NEAR(darkestRow, expectedRow, 1) << "column " << i;
        EXPECT_LT(darkest, 120) << "column " << i;
    }
}

// Stored row 0 is red and green and appears near the bottom, at y = 80. The image is stretched
// over the picture, with the rounded frame still on top.
TEST_F(CurveEditorTest, ShowImagePutsTheFirstStoredRowAtTheBottom)
{
    Image image(2, 2, kImageRGB);
    image.setPixel(0, 0, 255, 0, 0);
    image.setPixel(1, 0, 0, 255, 0);
    image.setPixel(0, 1, 0, 0, 255);
    image.setPixel(1, 1, 255, 255, 0);
    editor.showImage(&image);
    EXPECT_EQ(shownAt(10, 80), QColor(255, 0, 0));
    EXPECT_EQ(shownAt(80, 80), QColor(0, 255, 0));
    EXPECT_EQ(shownAt(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(shownAt(80, 10), QColor(255, 255, 0));
    EXPECT_EQ(shownAt(0, 0), kWindow);
    EXPECT_EQ(shownAt(45, 89), kShadow);
}

// A grey image shows its single value in all three channels; an image without pixels and a null
// pointer both show black.
TEST_F(CurveEditorTest, ImagesWithoutColourBytesShowGreyOrBlack)
{
    Image grey(1, 1, kImageGrey);
    grey.setPixel(0, 0, 90, 0, 0);
    editor.showImage(&grey);
    EXPECT_EQ(shownAt(45, 45), QColor(90, 90, 90));

    Image empty;
    editor.showImage(&empty);
    EXPECT_EQ(shownAt(45, 45), QColor(0, 0, 0));
    editor.showImage(nullptr);
    EXPECT_EQ(shownAt(45, 45), QColor(0, 0, 0));
}

} // namespace
