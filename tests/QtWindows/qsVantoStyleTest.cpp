/*
 * Tests a Qt widget style at two levels. The first fixture calls a local style object's methods
 * directly, comparing its answers with the base style or painting into images filled with a marker
 * colour, so that pixels left alone can be told from drawn ones. The second installs the style on
 * the application and reads pixels from grabbed widgets. Title colours reach the style through the
 * interface scheme and not through a palette, so tests that check them apply the scheme before
 * they draw.
 */
#include "qsInterfaceColors.h"
#include "qsStyleImages.h"
#include "qsVantoStyle.h"

#include "WindowPatience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Marker for pixels the style has not painted. No palette or scheme colour set in these tests
// equals it, so finding it after a draw means the pixel was left alone.
const QColor kUntouched(255, 0, 255);
const ColorBytes kTitleBarBytes{20, 30, 40};
const ColorBytes kTitleTextBytes{250, 240, 230};
// Same three numbers as kTitleBarBytes, in the type pixelColor returns. Change both together, or
// the bar checks compare with a colour the scheme never set.
const QColor kTitleBar(20, 30, 40);

QImage blankImage(int width, int height)
{
    // This format stores 8 bits a channel without premultiplying, so opaque colours read back
    // exactly and the tests can compare with == instead of a tolerance.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kUntouched);
    return image;
}

bool isUntouched(const QImage& image)
{
    // Stops at the first pixel that differs. An image without pixels counts as untouched.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kUntouched)
                return false;
    return true;
}

// Sets the scheme for whatever is drawn afterwards; the last two arguments are the title bar and
// title text colours. Nothing here puts the earlier scheme back, so a test that depends on these
// colours calls this itself and does not rely on test order.
void applySchemeWithTitleColours()
{
    applyInterfaceColors({180, 180, 180}, {160, 160, 160}, {200, 200, 200}, {0, 0, 0}, {200, 120, 40}, kTitleBarBytes,
                         kTitleTextBytes);
}

class VantoStyleTest : public ::testing::Test {
protected:
    void drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption& option, QImage* image,
                       const QWidget* widget = nullptr)
    {
        // The painter is local so that painting has ended when this returns and the caller can
        // read the image.
        QPainter painter(image);
        style.drawPrimitive(element, &option, &painter, widget);
    }

    qsVantoStyle style;
};

TEST_F(VantoStyleTest, DerivesFromPlastique)
{
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(style.baseStyle(), nullptr);
    // The class is compared by its meta-object name, which needs no header of the base style.
    EXPECT_STREQ(style.baseStyle()->metaObject()->className(), "QPlastiqueStyle");
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

TEST_F(VantoStyleTest, MetricsAndHints)
{
    // The values hold when no widget is passed. The title margin is 1 here, but it also depends on
    // the widget, as checked below.
    const struct {
        QStyle::PixelMetric metric;
        int value;
    } metrics[] = {
        {QStyle::PM_ScrollBarExtent, 14},          {QStyle::PM_DockWidgetSeparatorExtent, 4},
        {QStyle::PM_DockWidgetHandleExtent, 4},    {QStyle::PM_MenuBarPanelWidth, 1},
        {QStyle::PM_DefaultLayoutSpacing, 1},      {QStyle::PM_DialogButtonsButtonHeight, 17},
        {QStyle::PM_DefaultTopLevelMargin, 0},     {QStyle::PM_DockWidgetTitleMargin, 1},
    };
    for (const auto& m : metrics)
        EXPECT_EQ(style.pixelMetric(m.metric), m.value) << m.metric;

    QWidget window;
    // Declared after its parent so that it is destroyed first. In the other order the parent would
    // try to delete a child that lives on the stack.
    QWidget child(&window);
    // Only the parent differs between these two widgets: the one without a parent gets a margin of
    // 3, the child gets 1, the same as with no widget at all.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, &window), 3);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, &child), 1);

    // The factory hands ownership to the caller. This separate instance is the reference for
    // values the style should pass through unchanged.
    std::unique_ptr<QStyle> plastique(QStyleFactory::create("Plastique"));
    for (QStyle::PixelMetric other : {QStyle::PM_ButtonMargin, QStyle::PM_IndicatorWidth, QStyle::PM_SliderThickness})
        EXPECT_EQ(style.pixelMetric(other), plastique->pixelMetric(other)) << other;

    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SubMenuPopupDelay), 96);
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_Scrollable), plastique->styleHint(QStyle::SH_Menu_Scrollable));
}

QT_WARNING_POP

TEST_F(VantoStyleTest, MenuItemsAreOnePixelLower)
{
    QStyleOptionMenuItem item;
    item.text = "Open Scene...";
    item.menuItemType = QStyleOptionMenuItem::Normal;
    // The option is not filled from a widget, so the font is given by hand; the base style
    // measures the item's text with it.
    item.fontMetrics = QFontMetrics(QApplication::font());
    const QSize contents(80, 16);
    const QSize plastique = style.baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &item, contents, nullptr);
    // Both calls get the same option and contents, so the font cancels out: for a base size of w x
    // h the result must be w x (h - 1).
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, contents), plastique - QSize(0, 1));

    // A push button is the counter-check: the pixel is taken from menu items and must not be taken
    // from other contents types.
    QStyleOptionButton button;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_PushButton, &button, contents),
              style.baseStyle()->sizeFromContents(QStyle::CT_PushButton, &button, contents, nullptr));
}

TEST_F(VantoStyleTest, TitleBarButtonsGetTheStyleImages)
{
    // Pixmaps have no comparison by content, so both sides are turned into images, whose ==
    // compares pixels.
    const QImage cross = styleImagePixmap(StyleImage::Cross).toImage();
    const QImage box = styleImagePixmap(StyleImage::Box).toImage();
    EXPECT_EQ(style.standardPixmap(QStyle::SP_TitleBarCloseButton).toImage(), cross);
    EXPECT_EQ(style.standardPixmap(QStyle::SP_TitleBarNormalButton).toImage(), box);
    EXPECT_EQ(style.standardPixmap(QStyle::SP_TitleBarUnshadeButton).toImage(), box);
    // Guards against a style that answers with the cross whatever it is asked for.
    EXPECT_NE(style.standardPixmap(QStyle::SP_TitleBarMinButton).toImage(), cross);
}

// Fills by hand the fields a dock widget would otherwise supply. Left to right is the default
// here; the elision test overrides it.
QStyleOptionDockWidget dockTitleOption(const QString& title, const QRect& rect)
{
    QStyleOptionDockWidget option;
    option.rect = rect;
    option.title = title;
    option.fontMetrics = QFontMetrics(QApplication::font());
    option.direction = Qt::LeftToRight;
    return option;
}

// Columns holding a pixel nearer the title text colour than the bar colour.
void textColumns(const QImage& image, int* first, int* last)
{
    *first = image.width();
    *last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // 135 is halfway between the red of the bar, 20, and of the text, 250. The marker has
            // red 255 and would pass for text, so it is excluded first. With no text found, first
            // stays at the width and last at -1, which the callers catch by asserting first <=
            // last.
            const QColor c = image.pixelColor(x, y);
            if (c != kUntouched && c.red() > 135) {
                *first = std::min(*first, x);
                *last = std::max(*last, x);
            }
        }
}

TEST_F(VantoStyleTest, DockTitleIsABarWithClippedCornersAndCentredText)
{
    applySchemeWithTitleColours();
    QImage image = blankImage(160, 20);
    const QStyleOptionDockWidget option = dockTitleOption("Dock", image.rect());
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        style.drawControl(QStyle::CE_DockWidgetTitle, &option, &painter);
    }
    // Corners and the bottom row stay as they were.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(159, 0), QPoint(158, 0), QPoint(159, 1),
                     QPoint(0, 18), QPoint(1, 18), QPoint(159, 18), QPoint(158, 18)})
        EXPECT_EQ(image.pixelColor(p), kUntouched) << p.x() << "," << p.y();
    // The image is 20 high, but the bar covers only rows 0 to 18.
    for (int x = 0; x < 160; ++x)
        EXPECT_EQ(image.pixelColor(x, 19), kUntouched) << x;
    // These are the nearest filled pixels beside the clipped ones: (0, 0), (1, 0) and (0, 1) are
    // missing at the top left, while (2, 0) and (1, 1) are bar. The point (150, 10) lies right of
    // the text rectangle, so it shows plain bar.
    for (QPoint p : {QPoint(2, 0), QPoint(1, 1), QPoint(157, 0), QPoint(158, 1), QPoint(1, 17), QPoint(2, 18),
                     QPoint(158, 17), QPoint(157, 18), QPoint(150, 10)})
        EXPECT_EQ(image.pixelColor(p), kTitleBar) << p.x() << "," << p.y();

    // Centred in the text rectangle from x 4 to x 131.
    int first = 0, last = 0;
    textColumns(image, &first, &last);
    ASSERT_LE(first, last);
    // The middle is 67.5, while that of the whole bar is 79.5, so text centred on the bar would
    // fail. The tolerance of 2 leaves room for the blank space fonts put around glyphs.
    EXPECT_NEAR((first + last) / 2.0, (4 + 131) / 2.0, 2.0);
}

TEST_F(VantoStyleTest, LongDockTitleIsElidedInsideItsRectangleInEitherDirection)
{
    applySchemeWithTitleColours();
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QImage image = blankImage(100, 20);
        // The title is far wider than the 100 pixels of the bar, so it can only stay within the
        // limits below by being shortened.
        QStyleOptionDockWidget option = dockTitleOption("A dock window with a very long title indeed", image.rect());
        option.direction = direction;
        {
            QPainter painter(&image);
            style.drawControl(QStyle::CE_DockWidgetTitle, &option, &painter);
        }
        int first = 0, last = 0;
        textColumns(image, &first, &last);
        ASSERT_LE(first, last);
        // 28 pixels are kept free for the buttons at the title's end.
        if (direction == Qt::LeftToRight) {
            // The bar spans x 0 to 99. Left to right the text may use 4 to 71; right to left the
            // same margins are mirrored, giving 28 to 95.
            EXPECT_GE(first, 4);
            EXPECT_LE(last, 99 - 28);
        } else {
            EXPECT_GE(first, 28);
            EXPECT_LE(last, 99 - 4);
        }
    }
}

TEST_F(VantoStyleTest, DockTitleNeedsADockOption)
{
    applySchemeWithTitleColours();
    QImage image = blankImage(60, 20);
    // A plain option carries no title, so the style has to check the option's type before reading
    // dock fields, and has to accept null as well. Both calls must paint nothing.
    QStyleOption plain;
    plain.rect = image.rect();
    QPainter painter(&image);
    style.drawControl(QStyle::CE_DockWidgetTitle, &plain, &painter);
    style.drawControl(QStyle::CE_DockWidgetTitle, nullptr, &painter);
    // Ended by hand because the image is read while the painter is still in scope; begin starts it
    // again below.
    painter.end();
    EXPECT_TRUE(isUntouched(image));

    // An option of the first version still describes a dock title.
    QStyleOptionDockWidget first = dockTitleOption("Dock", image.rect());
    // qstyleoption_cast returns null when an option's version is below that of the target class,
    // so a type check made only that way can turn this option down.
    first.version = 1;
    painter.begin(&image);
    style.drawControl(QStyle::CE_DockWidgetTitle, &first, &painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), kTitleBar);
}

TEST_F(VantoStyleTest, DockSeparatorIsOneShadowLine)
{
    const QColor shadow(10, 20, 30);
    // The line keeps 40 pixels from both ends of the longer direction it runs in: of 200 columns
    // it covers 40 to 159, of 100 rows 40 to 59. Two of the points off the line sit just past its
    // ends and the third beside it, so a longer or thicker line fails.
    const struct {
        bool horizontal;
        QPoint onLine[3];
        QPoint offLine[3];
    } cases[] = {
        // 200 x 100: from (40, 97) to (159, 97), or from (1, 40) to (1, 59).
        {true, {QPoint(40, 97), QPoint(100, 97), QPoint(159, 97)}, {QPoint(39, 97), QPoint(160, 97), QPoint(100, 98)}},
        {false, {QPoint(1, 40), QPoint(1, 50), QPoint(1, 59)}, {QPoint(1, 39), QPoint(1, 60), QPoint(0, 50)}},
    };
    for (const auto& c : cases) {
        QImage image = blankImage(200, 100);
        QStyleOption option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Shadow, shadow);
        // The state flag alone chooses the direction; the rectangle is the same in both cases.
        option.state = c.horizontal ? QStyle::State_Horizontal : QStyle::State_None;
        drawPrimitive(QStyle::PE_IndicatorDockWidgetResizeHandle, option, &image);
        for (QPoint p : c.onLine)
            EXPECT_EQ(image.pixelColor(p), shadow) << c.horizontal << " " << p.x() << "," << p.y();
        for (QPoint p : c.offLine)
            EXPECT_EQ(image.pixelColor(p), kUntouched) << c.horizontal << " " << p.x() << "," << p.y();
    }
}

TEST_F(VantoStyleTest, ToolButtonPanelsThirteenWideAreLeftOut)
{
    // 13 is the width of the dock title buttons, which show no panel. The neighbouring widths must
    // still paint, so the exception is exact and does not cover a range.
    for (int width : {12, 13, 14}) {
        QImage image = blankImage(20, 20);
        QStyleOptionToolButton option;
        option.rect = QRect(2, 2, width, 13);
        // Enabled, raised and hovered, so that the button has a panel to draw at the other widths.
        option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
        drawPrimitive(QStyle::PE_PanelButtonTool, option, &image);
        EXPECT_EQ(isUntouched(image), width == 13) << width;
    }
}

// Widgets drawn by the application style, as the program installs it.
class StyledWidgetTest : public ::testing::Test {
protected:
    // The application takes ownership of the style and deletes the one before it, so there is
    // nothing to free here and each test gets a new instance.
    void SetUp() override { QApplication::setStyle(new qsVantoStyle); }
};

TEST_F(StyledWidgetTest, OnlyWidgetsNamedDrawBorderGetAFrame)
{
    const QColor background(0, 128, 0), window(0, 0, 200), midlight(200, 200, 0);
    QWidget parent;
    QPalette parentPalette;
    parentPalette.setColor(QPalette::Window, background);
    parent.setPalette(parentPalette);
    // Without this a child widget does not paint its Window colour, and the background pixels
    // compared below would not be defined by the palette.
    parent.setAutoFillBackground(true);
    parent.resize(80, 60);
    QFrame* frame = new QFrame(&parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(10, 10, 50, 30);
    QPalette framePalette;
    framePalette.setColor(QPalette::Window, window);
    framePalette.setColor(QPalette::Midlight, midlight);
    frame->setPalette(framePalette);

    // Grabbing renders the widgets without showing them. The frame covers x 10 to 59 and y 10 to
    // 39, and as long as it has no name the parent shows through all the sampled points.
    QImage image = parent.grab().toImage();
    for (QPoint p : {QPoint(10, 10), QPoint(11, 11), QPoint(12, 12), QPoint(35, 25), QPoint(58, 38)})
        EXPECT_EQ(image.pixelColor(p), background) << p.x() << "," << p.y();

    // The object name is the only thing changed between the two grabs, so the difference in the
    // pixels comes from it.
    frame->setObjectName("Draw Border");
    image = parent.grab().toImage();
    // The rim stays, the inside is Midlight and its corners are the window colour.
    for (QPoint p : {QPoint(10, 10), QPoint(59, 10), QPoint(10, 39), QPoint(59, 39), QPoint(30, 10)})
        EXPECT_EQ(image.pixelColor(p), background) << p.x() << "," << p.y();
    // One pixel of rim leaves a filled part from (11, 11) to (58, 38). Only its four corner pixels
    // take the window colour; (12, 11) and (11, 12) next to a corner are already Midlight.
    for (QPoint p : {QPoint(11, 11), QPoint(58, 11), QPoint(11, 38), QPoint(58, 38)})
        EXPECT_EQ(image.pixelColor(p), window) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(12, 11), QPoint(11, 12), QPoint(35, 25), QPoint(57, 38)})
        EXPECT_EQ(image.pixelColor(p), midlight) << p.x() << "," << p.y();
}

TEST_F(StyledWidgetTest, LineEditFramesAreMidlightOrDarkWhenReadOnly)
{
    // All four colours differ, so a fill taken from Base, the usual role for line edits, would be
    // noticed.
    const QColor midlight(200, 200, 0), dark(100, 0, 100), shadow(255, 0, 0), base(0, 255, 255);
    QPalette palette;
    palette.setColor(QPalette::Midlight, midlight);
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::Base, base);
    for (bool readOnly : {false, true}) {
        QLineEdit edit;
        edit.setPalette(palette);
        edit.setReadOnly(readOnly);
        // At 80 x 15 the outline lies on x 0 and 79 and y 0 and 14, which leaves a filled part
        // from (1, 1) to (78, 13).
        edit.resize(80, 15);
        const QImage image = edit.grab().toImage();
        const QColor fill = readOnly ? dark : midlight;
        for (QPoint p : {QPoint(2, 2), QPoint(40, 7), QPoint(76, 12)})
            EXPECT_EQ(image.pixelColor(p), fill) << readOnly << " " << p.x() << "," << p.y();
        // Shadow outline and the filled part's corners.
        for (QPoint p : {QPoint(0, 7), QPoint(40, 0), QPoint(40, 14), QPoint(1, 1), QPoint(78, 1), QPoint(1, 13),
                         QPoint(78, 13)})
            EXPECT_EQ(image.pixelColor(p), shadow) << readOnly << " " << p.x() << "," << p.y();
    }
}

TEST_F(StyledWidgetTest, DockTitleBarsUseTheSchemeAndTheSmallButtonImages)
{
    applySchemeWithTitleColours();
    QMainWindow window;
    QDockWidget* dock = new QDockWidget("Scene Info", &window);
    dock->setWidget(new QWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.setCentralWidget(new QWidget);
    window.resize(400, 300);
    window.show();
    // Showing the window runs the layout, which gives the title bar buttons the geometry read
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));

    const QImage image = dock->grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 5), kTitleBar);

    // Asserting the count first makes sure the two names checked below account for all the buttons
    // in the dock.
    ASSERT_EQ(dock->findChildren<QAbstractButton*>().size(), 2);
    // The toolkit names the two buttons of a dock's title bar.
    const std::pair<const char*, StyleImage> kButtons[] = {
        { "qt_dockwidget_closebutton", StyleImage::Cross },
        { "qt_dockwidget_floatbutton", StyleImage::Box },
    };
    for (const auto& [name, picture] : kButtons) {
        SCOPED_TRACE(name);
        QAbstractButton* button = dock->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(13, 13));
        // Asked for at 9 x 9, the size at which the picture is compared. Centred in a button of 13
        // it leaves (13 - 9) / 2 = 2 pixels on each side.
        const QImage icon = button->icon().pixmap(9, 9).toImage();
        EXPECT_EQ(icon, styleImagePixmap(picture).toImage());
        // No panel: the bar shows around the image, which sits 2 pixels in.
        const QPoint corner = button->geometry().topLeft();
        EXPECT_EQ(image.pixelColor(corner), kTitleBar);
        // The image starts at (2, 2) in the button, so button pixel (3, 3) is image pixel (1, 1).
        EXPECT_EQ(image.pixelColor(corner + QPoint(3, 3)), icon.pixelColor(1, 1));
    }
}

TEST_F(StyledWidgetTest, ScrollBarsTakeTheirShadesFromTheWindowColour)
{
    QScrollBar bar(Qt::Horizontal);
    QPalette palette;
    // Window is the only grey among these roles. Red, green and blue for the others would break
    // the equality of channels tested below if one of them were blended into the bar.
    palette.setColor(QPalette::Window, QColor(100, 100, 100));
    palette.setColor(QPalette::Button, QColor(255, 0, 0));
    palette.setColor(QPalette::Midlight, QColor(0, 255, 0));
    palette.setColor(QPalette::Base, QColor(0, 0, 255));
    bar.setPalette(palette);
    bar.resize(120, 14);
    const QImage image = bar.grab().toImage();
    // Grey alone would also hold for a bar painted in one flat shade. 120 is the window's 100 made
    // a fifth lighter, and at least one pixel must have it.
    bool lighterWindowSeen = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
            lighterWindowSeen = lighterWindowSeen || c == QColor(120, 120, 120);
        }
    EXPECT_TRUE(lighterWindowSeen);
}

} // namespace
