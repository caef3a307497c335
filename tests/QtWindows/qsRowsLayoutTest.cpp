// Where the form layout of the tool windows puts real widgets, in aligned
// columns and in independent rows, and what it keeps when items leave.
#include "qsRowsLayout.h"
#include "SizedWidget.h"
#include "WindowPatience.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown form of the given size; widgets of hidden forms take no room.
struct Form {
    // The layout is given the container as its parent, which then owns it, so the form never
    // deletes it.
    explicit Form(qsRowsLayout::Mode mode, int width = 200, int height = 300)
        : layout(new qsRowsLayout(&container, mode))
    {
        container.resize(width, height);
    }

    // The widget starts without a parent and gets the container through addToRow, so it is deleted
    // along with the form.
    QWidget* add(int row, int width, int height)
    {
        auto* widget = new SizedWidget(width, height);
        layout->addToRow(widget, row);
        return widget;
    }

    // The container has to be shown before the layout runs, or its widgets would count as hidden
    // and get no room. Setting the geometry by hand then places them at once, without waiting for
    // a layout event.
    void place()
    {
        container.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&container, kWindowPatienceMs));
        layout->setGeometry(container.rect());
    }

    // Must stay declared before the layout, whose construction uses it as parent.
    QWidget container;
    qsRowsLayout* layout;
};

TEST(RowsLayoutColumns, LabelAndFieldMeetAtTheSplitAGapApart)
{
    Form form(qsRowsLayout::AlignedColumns);
    auto* label = new QLabel("Size");
    auto* field = new QLineEdit;
    // A fixed size is also the minimum size, which is why this pair still counts in full in the
    // minimum height below while the second row adds 0.
    label->setFixedSize(40, 15);
    field->setFixedSize(90, 15);
    form.layout->addToRow(label, 0);
    form.layout->addToRow(field, 0);
    // A taller control of the next row stands on the same bottom line as
    // its label.
    QWidget* lowLabel = form.add(1, 40, 15);
    QWidget* tallField = form.add(1, 90, 18);
    form.place();

    // The split lies at 40 + (200 - 40 - 90) / 2 = 75.
    EXPECT_EQ(label->geometry(), QRect(35, 1, 40, 15));
    // QRect::right() is left + width - 1, so 74 is the last pixel before the split at 75. The
    // field starts 4 further on, at 79.
    EXPECT_EQ(label->geometry().right(), 74);
    EXPECT_EQ(field->geometry(), QRect(79, 1, 90, 15));
    // Row 1 starts at 1 + 15 + 1 = 17 and is 18 high, so it ends at 35. Its label of 15 then
    // starts at 20.
    EXPECT_EQ(tallField->geometry(), QRect(79, 17, 90, 18));
    EXPECT_EQ(lowLabel->geometry(), QRect(35, 20, 40, 15));
    // The two columns and the gap; every row adds its spacing.
    EXPECT_EQ(form.layout->sizeHint(), QSize(40 + 90 + 4, 15 + 1 + 18 + 1));
    // Only the first pair cannot shrink.
    EXPECT_EQ(form.layout->minimumSize(), QSize(40 + 90 + 4, 15 + 1 + 0 + 1));
}

// One button of 60 is centred at (200 - 60) / 2 = 70. Three stand at 8, 69 and 130, each one width
// and a spacing of 1 after the last.
TEST(RowsLayoutColumns, RowsOfOneOrThreeWidgetsStartFromTheCentre)
{
    struct Case {
        int buttons;
        int firstX;
    } cases[] = { { 1, 70 }, { 3, 8 } };
    for (const Case& c : cases) {
        Form form(qsRowsLayout::AlignedColumns);
        QWidget* buttons[3] = {};
        for (int i = 0; i < c.buttons; ++i)
            buttons[i] = form.add(0, 60, 18);
        form.place();
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(buttons[i]->geometry(), QRect(c.firstX + 61 * i, 1, 60, 18))
                << c.buttons << " buttons, button " << i;
    }
}

// The three need more than the 200 there is, so the row starts at 0 and the later ones lose width.
// The second gets 200 - 1 - 101 = 98, and the third would start at 200.
TEST(RowsLayoutColumns, AWidgetPastTheRightEdgeIsCutShortOfIt)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* first = form.add(0, 100, 15);
    QWidget* second = form.add(0, 100, 15);
    QWidget* third = form.add(0, 100, 15);
    form.place();
    EXPECT_EQ(first->geometry(), QRect(0, 1, 100, 15));
    // Ends one spacing before the right edge.
    EXPECT_EQ(second->geometry(), QRect(101, 1, 98, 15));
    // No room is left.
    EXPECT_EQ(third->geometry().width(), 0);
}

TEST(RowsLayoutColumns, SkippedRowsCostOneSpacingEach)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* widget = form.add(4, 50, 20);
    form.place();
    // Rows 0 to 3 are empty and take 1 each, and the spacing of row 4 itself brings the top to 5.
    EXPECT_EQ(widget->geometry().top(), 5);
    EXPECT_EQ(form.layout->sizeHint().height(), 4 + 20 + 1);
}

// The widget's own 30 by 30 does not limit it: it fills 200 - 2 by 300 - 2. The minimum stays at
// 100 by 100 although the widget asks for less.
TEST(RowsLayoutIndependentRows, OneWidgetTakesTheAreaInsideTheMargin)
{
    Form form(qsRowsLayout::IndependentRows);
    form.layout->setContentsMargins(1, 1, 1, 1);
    QWidget* tree = form.add(0, 30, 30);
    form.place();
    EXPECT_EQ(tree->geometry(), QRect(1, 1, 198, 298));
    EXPECT_EQ(form.layout->minimumSize(), QSize(100, 100));
}

TEST(RowsLayoutIndependentRows, RowsShareTheHeightAndCellsTheWidth)
{
    // A height of 301 gives each of the three rows 100, with one pixel left over. Two cells of 99
    // and the spacing between them use 199 of the width.
    Form form(qsRowsLayout::IndependentRows, 200, 301);
    QWidget* left = form.add(0, 10, 10);
    QWidget* right = form.add(0, 10, 10);
    // Row 1 stays empty and still takes its share.
    QWidget* bottom = form.add(2, 10, 10);
    form.place();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 99, 100));
    EXPECT_EQ(right->geometry(), QRect(100, 0, 99, 100));
    EXPECT_EQ(bottom->geometry(), QRect(0, 200, 200, 100));
    // The widest row gives the width.
    EXPECT_EQ(form.layout->sizeHint(), QSize(10 + 10 + 4, 3 * 1 + 2 * 10));
}

TEST(RowsLayoutItems, TakenItemsLeaveEveryRowAndColumn)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* label = form.add(0, 40, 15);
    QWidget* field = form.add(0, 90, 15);
    QWidget* button = form.add(1, 60, 18);
    // An index outside the list gives null, which is how callers of a QLayout find the end of its
    // items.
    EXPECT_EQ(form.layout->itemAt(3), nullptr);
    EXPECT_EQ(form.layout->itemAt(-1), nullptr);
    EXPECT_EQ(form.layout->takeAt(3), nullptr);

    // takeAt hands the item over to the caller, who must delete it. Deleting the item leaves its
    // widget alive.
    std::unique_ptr<QLayoutItem> taken(form.layout->takeAt(1));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->widget(), field);
    EXPECT_EQ(form.layout->count(), 2);
    EXPECT_EQ(form.layout->itemAt(1)->widget(), button);
    // The label is alone in its row now and is centred like one.
    form.place();
    // (200 - 40) / 2 = 80, where a label with a field beside it would end at the split.
    EXPECT_EQ(label->geometry().left(), 80);
    EXPECT_EQ(form.layout->sizeHint().width(), 40);
}

TEST(RowsLayoutItems, ADeletedWidgetLeavesItsRow)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* gone = form.add(0, 60, 18);
    QWidget* kept = form.add(0, 60, 18);
    form.place();
    // Qt tells the layout when a child widget of its container goes away, and the layout then
    // drops the item, so no takeAt is needed.
    delete gone;
    EXPECT_EQ(form.layout->count(), 1);
    form.layout->setGeometry(form.container.rect());
    EXPECT_EQ(kept->geometry().left(), 70);
}

// Counts the layout items that die.
struct CountedItem : QWidgetItem {
    CountedItem(QWidget* widget, int& deaths)
        : QWidgetItem(widget)
        , deaths(deaths)
    {
    }
    ~CountedItem() override { ++deaths; }
    // Refers to the test's own counter, which must outlive the item.
    int& deaths;
};

TEST(RowsLayoutItems, ClearDeletesTheItemsAndKeepsTheWidgets)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* label = form.add(0, 40, 15);
    QWidget* field = form.add(0, 90, 15);
    int deaths = 0;
    auto* loose = new SizedWidget(10, 10);
    // addItem receives only a layout item and not the widget, so the parent is set here.
    loose->setParent(&form.container);
    form.layout->addItem(new CountedItem(loose, deaths));
    form.place();

    form.layout->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(form.layout->count(), 0);
    EXPECT_EQ(form.layout->sizeHint(), QSize(0, 0));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(field->parentWidget(), &form.container);

    // The next panel starts from no rows and no columns.
    form.layout->addToRow(field, 2);
    form.layout->setGeometry(form.container.rect());
    // Alone in its row, the field is centred at (200 - 90) / 2 = 55. Two empty rows and the row's
    // own spacing put it at 3, so nothing is left of the earlier label column.
    EXPECT_EQ(field->geometry(), QRect(55, 3, 90, 15));
}

TEST(RowsLayoutItems, ShowAllWidgetsShowsHiddenOnes)
{
    Form form(qsRowsLayout::AlignedColumns);
    QWidget* hidden = form.add(0, 60, 18);
    form.place();
    hidden->hide();
    // A hidden widget takes no height, but its row still costs the spacing of 1. Shown again, it
    // gives 18 + 1 = 19.
    EXPECT_EQ(form.layout->sizeHint().height(), 1);
    form.layout->showAllWidgets();
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(form.layout->sizeHint().height(), 19);
}

TEST(RowsLayoutItems, AnItemInNoRowIsNeverPlaced)
{
    Form form(qsRowsLayout::AlignedColumns);
    auto* loose = new SizedWidget(10, 10);
    loose->setParent(&form.container);
    // A place the layout would not choose by itself, so any move by it would show.
    loose->setGeometry(150, 150, 10, 10);
    form.layout->addItem(new QWidgetItem(loose));
    // Gives the layout something to place, so the loose widget is passed over in a real run.
    form.add(0, 60, 18);
    form.place();
    EXPECT_EQ(loose->geometry(), QRect(150, 150, 10, 10));
}

} // namespace
