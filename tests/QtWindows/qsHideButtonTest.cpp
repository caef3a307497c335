/*
 * Checks qsHideButton, a section header that shows or hides the widgets registered with it. One
 * test clicks the header in a shown window and follows the widgets' visibility together with the
 * expanded state. The others need no window on screen: they read the size hints and grab the
 * header into an image to look at single pixels of its sign.
 */
#include "qsHideButton.h"
#include "WindowPatience.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Two strong colours that are easy to tell apart, so a pixel shows which palette role it was drawn
// with.
const QColor kHeaderShadow(200, 0, 0);
const QColor kHeaderLight(0, 200, 0);

TEST(HideButtonTest, ClicksToggleTheSectionsWidgets)
{
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    qsHideButton* header = new qsHideButton(&window, "Stroke");
    QLabel* first = new QLabel(QStringLiteral("first"), &window);
    QLabel* second = new QLabel(QStringLiteral("second"), &window);
    column->addWidget(header);
    column->addWidget(first);
    column->addWidget(second);
    EXPECT_TRUE(header->isExpanded());
    header->addWidget(first);
    header->addWidget(second);
    // Registered twice on purpose: if each entry were toggled in turn, the second would undo the
    // first and the label would stay visible.
    header->addWidget(first);
    window.show();
    // isVisible is true only while the parents are shown too, so the window must be up before the
    // labels are checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));

    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(header->isExpanded());
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(header->isExpanded());

    // Windows store the state when they close: it must survive the hiding.
    window.hide();
    EXPECT_TRUE(header->isExpanded());
    // The state can also be set while the window is hidden.
    header->setExpanded(false);
    EXPECT_FALSE(header->isExpanded());
}

TEST(HideButtonTest, SizesFollowTheMargin)
{
    qsHideButton header(nullptr, "Stroke");
    EXPECT_EQ(header.height(), 11);
    EXPECT_EQ(header.sizeHint(), QSize(1000, 11));
    EXPECT_EQ(header.minimumSizeHint(), QSize(11, 11));
}

TEST(HideButtonTest, DrawsMinusWhenExpandedAndPlusWhenCollapsed)
{
    qsHideButton header(nullptr, "Stroke");
    QPalette colours = header.palette();
    colours.setColor(QPalette::Shadow, kHeaderShadow);
    colours.setColor(QPalette::Light, kHeaderLight);
    header.setPalette(colours);
    header.resize(100, 11);

    QImage drawn = header.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 1), kHeaderShadow);
    EXPECT_EQ(drawn.pixelColor(8, 8), kHeaderShadow);
    EXPECT_EQ(drawn.pixelColor(8, 1), kHeaderShadow);
    // The minus runs along y 5 from x 3 to 7, in the light colour.
    EXPECT_EQ(drawn.pixelColor(3, 5), kHeaderLight);
    EXPECT_EQ(drawn.pixelColor(7, 5), kHeaderLight);
    // This pixel belongs to the plus's upright stroke, so it must not be light while the section
    // is expanded.
    EXPECT_NE(drawn.pixelColor(5, 3), kHeaderLight);

    header.setExpanded(false);
    // The earlier image is a snapshot, so the header is grabbed again after the change. The
    // upright stroke at x 5 now joins the horizontal one, making a plus.
    drawn = header.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(5, 3), kHeaderLight);
    EXPECT_EQ(drawn.pixelColor(5, 7), kHeaderLight);
    EXPECT_EQ(drawn.pixelColor(3, 5), kHeaderLight);
}

} // namespace
