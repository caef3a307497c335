/*
 * Checks what an image tool button draws and reports when it is bound to a Material or a Brush.
 * The tests reach its parts through findChild: a qsToolButton child carries the icon and receives
 * the clicks, a QLabel shows the name. The icon is rendered at 44 x 44 pixels and judged by the
 * colours found in it. Bound objects are declared before the button in each test, so they outlive
 * it.
 */
#include "qsImageToolButton.h"
#include "qsToolButtons.h"
#include "scene/Material.h"
#include "tools/Brush.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Differs from the swatch and stamp colours used below, so counting it finds only what is drawn in
// the palette's Text colour.
const QColor kText(0, 0, 200);

QImage iconOf(qsImageToolButton& button)
{
    return button.findChild<qsToolButton*>()->icon().pixmap(44, 44).toImage();
}

// How many pixels of the region are drawn in the colour.
int pixelsOf(const QImage& image, const QRect& region, const QColor& colour)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. QRect(43, 0,
    // 1, 44) visits x = 43 alone and y from 0 to 43, 44 pixels.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

void setTextColour(QWidget& widget)
{
    // Works on a copy of the widget's palette, so the roles other than Text keep their colours.
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Text, kText);
    widget.setPalette(colours);
}

TEST(ImageToolButtonTest, AMaterialShowsItsSwatchAndName)
{
    Material red(1, 0, 0, 1);
    red.name = "Brick";
    qsImageToolButton button(&red, nullptr);
    EXPECT_EQ(button.material(), &red);
    EXPECT_EQ(button.brush(), nullptr);
    EXPECT_EQ(button.findChild<QLabel*>()->text(), QStringLiteral("Brick"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Brick"));
    const QImage icon = iconOf(button);
    EXPECT_EQ(icon.pixelColor(22, 22), QColor(255, 0, 0));
    // The corner is as red as the centre: without a selection the swatch reaches the edge and has
    // no frame.
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(ImageToolButtonTest, SelectionFramesTheIconInTheTextColour)
{
    Material red(1, 0, 0, 1);
    qsImageToolButton button(&red, nullptr);
    setTextColour(button);
    button.setSelected(true);
    EXPECT_TRUE(button.isSelected());
    const QImage icon = iconOf(button);
    // The full top row and the full right column must be in the text colour, while the centre
    // keeps the swatch.
    EXPECT_EQ(pixelsOf(icon, QRect(0, 0, 44, 1), kText), 44);
    EXPECT_EQ(pixelsOf(icon, QRect(43, 0, 1, 44), kText), 44);
    EXPECT_EQ(icon.pixelColor(22, 22), QColor(255, 0, 0));

    button.setSelected(false);
    EXPECT_EQ(iconOf(button).pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(ImageToolButtonTest, ABrushShowsItsCurveAndHotKey)
{
    Brush brush;
    brush.name = "Soft";
    qsImageToolButton button(&brush, nullptr);
    setTextColour(button);
    // The palette changed after the button was built, so the icon is redrawn before its pixels are
    // counted.
    button.updateDisplay();
    EXPECT_EQ(button.findChild<QLabel*>()->text(), QStringLiteral("Soft"));
    const QImage plain = iconOf(button);
    EXPECT_EQ(pixelsOf(plain, QRect(30, 30, 14, 14), kText), 0);

    // The key is written straight into the brush; updateDisplay then draws the icon again. The
    // lower right 14 x 14 pixels had no text colour before and must have some now.
    brush.shortcutKey = Qt::Key_B;
    button.updateDisplay();
    EXPECT_GT(pixelsOf(iconOf(button), QRect(30, 30, 14, 14), kText), 0);
}

TEST(ImageToolButtonTest, ABrushWithAStampShowsTheStamp)
{
    Brush brush;
    Image stamp(4, 4, kImageRGB);
    stamp.fill(0, 180, 0, 255);
    brush.setImage(stamp);
    ASSERT_TRUE(brush.hasImage());
    qsImageToolButton button(&brush, nullptr);
    const QImage icon = iconOf(button);
    // Asks for one pixel or more in the exact stamp colour, which leaves the stamp's size and
    // place in the icon open.
    EXPECT_GT(pixelsOf(icon, QRect(0, 0, 44, 44), QColor(0, 180, 0)), 0);
}

TEST(ImageToolButtonTest, EachMouseButtonHasItsSignalThenThePressSignal)
{
    Material material;
    qsImageToolButton button(&material, nullptr);
    QStringList heard;
    QObject::connect(&button, &qsImageToolButton::buttonLeftClicked, [&](qsImageToolButton* b) {
        heard << (b == &button ? QStringLiteral("left") : QStringLiteral("?"));
    });
    QObject::connect(&button, &qsImageToolButton::buttonRightClicked, [&] { heard << QStringLiteral("right"); });
    QObject::connect(&button, &qsImageToolButton::buttonMiddleClicked, [&] { heard << QStringLiteral("middle"); });
    QObject::connect(&button, &qsImageToolButton::buttonWasPressed, [&](qsImageToolButton* b) {
        heard << (b == &button ? QStringLiteral("pressed") : QStringLiteral("?"));
    });
    // The clicks go to the inner tool button, yet the signals must carry the outer button; the
    // lambdas compare the pointer and record "?" for another.
    qsToolButton* icon = button.findChild<qsToolButton*>();
    for (Qt::MouseButton which : {Qt::MiddleButton, Qt::LeftButton, Qt::RightButton})
        QTest::mouseClick(icon, which, Qt::NoModifier, QPoint(20, 20));
    // One joined string checks the order and the number at once: two signals for each click, the
    // button's own one first.
    EXPECT_EQ(heard.join(' '), QStringLiteral("middle pressed left pressed right pressed"));
}

TEST(ImageToolButtonTest, RebindingRedraws)
{
    Material red(1, 0, 0, 1);
    Material blue(0, 0, 1, 1);
    blue.name = "Sea";
    qsImageToolButton button(&red, nullptr);
    button.setMaterial(&blue);
    EXPECT_EQ(iconOf(button).pixelColor(22, 22), QColor(0, 0, 255));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Sea"));
    button.setMaterial(nullptr);
    // Unbinding with null must leave no icon, not the last swatch.
    EXPECT_TRUE(button.findChild<qsToolButton*>()->icon().isNull());
}

} // namespace
