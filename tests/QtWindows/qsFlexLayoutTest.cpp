// How the palettes' flow layout wraps real widgets and how much height it
// claims from the widget it lays out.
#include "qsFlexLayout.h"
#include "SizedWidget.h"
#include "WindowPatience.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A shown palette of the given width holding items of the given sizes.
struct Palette {
    // EXPECT is used in here because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    Palette(int width, const std::vector<QSize>& sizes, int margin = 0)
        : layout(new qsFlexLayout(&owner, margin, 1))
    {
        for (const QSize& size : sizes) {
            items.push_back(new SizedWidget(size.width(), size.height()));
            layout->addWidget(items.back());
        }
        owner.resize(width, 400);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner, kWindowPatienceMs));
        // Lays out once more at the exact width asked for, so the positions do not depend on the
        // size the window system gave the window.
        layout->setGeometry(QRect(0, 0, width, 400));
    }

    QPoint at(int i) const { return items[i]->pos(); }

    // Declared before layout, whose initialiser takes its address.
    QWidget owner;
    qsFlexLayout* layout;
    std::vector<QWidget*> items;
};

TEST(FlexLayout, FiveItemsWrapInTwosAndSetTheOwnersHeight)
{
    // Two items and the gap take 48 + 1 + 48 = 97 of 100 columns; a third would start at 98, so it
    // wraps to y 60 + 1 = 61.
    Palette palette(100, std::vector<QSize>(5, QSize(48, 60)));
    const QPoint expected[] = { { 0, 0 }, { 49, 0 }, { 0, 61 }, { 49, 61 }, { 0, 122 } };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(palette.at(i), expected[i]) << "item " << i;
    EXPECT_EQ(palette.owner.minimumHeight(), 60 + 1 + 60 + 1 + 60);
}

TEST(FlexLayout, AnItemEndingOnTheLastColumnStaysOnItsLine)
{
    // The second item covers columns 49 to 96 of a 97-wide area.
    Palette palette(97, { QSize(48, 20), QSize(48, 20) });
    EXPECT_EQ(palette.at(1), QPoint(49, 0));
    EXPECT_EQ(palette.owner.minimumHeight(), 20);
}

TEST(FlexLayout, LinesAreAsHighAsTheirTallestItem)
{
    // Three items take 92 columns and the fourth wraps. The first line is as high as its item of
    // 25, so the next starts at 25 + 1 = 26.
    Palette palette(100, { QSize(30, 10), QSize(30, 25), QSize(30, 5), QSize(30, 10) });
    EXPECT_EQ(palette.at(3), QPoint(0, 26));
    EXPECT_EQ(palette.owner.minimumHeight(), 26 + 10);
}

TEST(FlexLayout, AnItemWiderThanTheAreaIsNeverWrappedAlone)
{
    // The wide item is the first on its line, where wrapping would only leave an empty line above
    // it; the next item does wrap, to 20 + 1.
    Palette palette(100, { QSize(150, 20), QSize(10, 20) });
    EXPECT_EQ(palette.at(0), QPoint(0, 0));
    EXPECT_EQ(palette.at(1), QPoint(0, 21));
}

TEST(FlexLayout, TheMarginDoesNotMoveTheItems)
{
    Palette palette(100, { QSize(48, 20) }, 5);
    // The margin of 5 given to the constructor leaves the first item in the corner.
    EXPECT_EQ(palette.at(0), QPoint(0, 0));
    EXPECT_EQ(palette.layout->spacing(), 1);
}

TEST(FlexLayout, ItemsOutOfRangeAreNull)
{
    Palette palette(100, { QSize(48, 20), QSize(48, 20) });
    EXPECT_EQ(palette.layout->count(), 2);
    EXPECT_EQ(palette.layout->itemAt(2), nullptr);
    EXPECT_EQ(palette.layout->takeAt(-1), nullptr);
    // TakeAt hands the layout item to the caller, hence the unique_ptr; the widget itself is not
    // deleted with it. The remaining item moves down to index 0.
    std::unique_ptr<QLayoutItem> taken(palette.layout->takeAt(0));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->widget(), palette.items[0]);
    EXPECT_EQ(palette.layout->itemAt(0)->widget(), palette.items[1]);
}

} // namespace
