/*
 * Drives a menu bar with two menus by sending mouse events to its window. The bar has two modes:
 * in hover mode moving the pointer only highlights titles, and a press opens a menu; while a menu
 * is open, moving onto another title switches to that one. Choosing an entry, pressing outside or
 * closing the menu directly leads back to hover mode. Several tests end by moving onto the second
 * title, to see that no menu opens.
 */
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"

#include "WindowPatience.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const int kFileMenu = 100124;
const int kEditMenu = 100125;
const int kOpenScene = 96;
const int kUndo = 3;

class CustomMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lets a QSignalSpy record a signal argument of this pointer type.
        qRegisterMetaType<QAction*>();
        fileMenu.addAction(new qsMenuAction(kOpenScene, &fileMenu));
        editMenu.addAction(new qsMenuAction(kUndo, &editMenu));
        bar->addMenu(&fileMenu);
        // The null sits between the real menus, so that NullMenuIsNotAdded can see it take no
        // title and leave the order alone.
        bar->addMenu(nullptr);
        bar->addMenu(&editMenu);
        QVBoxLayout* column = new QVBoxLayout(&window);
        column->addWidget(bar);
        column->addStretch();
        window.setGeometry(50, 50, 400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
        // The toolkit drops a move to where the pointer already is; start
        // each test from the window's lower part.
        moveTo(QPoint(200, 250));
    }

    // Closes a menu that a test left open, before the widgets are destroyed.
    void TearDown() override { bar->setOpenItem(nullptr, false); }

    qsCustomMenuBarItem* title(int index) const { return bar->titles()[index]; }

    // Goes through global coordinates, as the title's own coordinates are not those of the window
    // that receives the events.
    QPoint centreOf(int titleIndex) const
    {
        const qsCustomMenuBarItem* item = title(titleIndex);
        return window.mapFromGlobal(item->mapToGlobal(item->rect().center()));
    }

    // Through the window, so that an open menu receives the event first, as
    // it receives the pointer's.
    void moveTo(const QPoint& point) { QTest::mouseMove(window.windowHandle(), point); }
    void clickAt(const QPoint& point)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }

    // The window owns the bar, which is on the heap. The menus are its children too but are
    // members declared after it, so they are destroyed first and detach themselves; declared
    // before it, they would be deleted by the window as well.
    QWidget window;
    qsCustomMenuBar* bar = new qsCustomMenuBar(&window);
    qsCustomMenu fileMenu {kFileMenu, &window};
    qsCustomMenu editMenu {kEditMenu, &window};
};

TEST_F(CustomMenuBarTest, NullMenuIsNotAdded)
{
    EXPECT_EQ(bar->titles().count, 2);
    EXPECT_EQ(title(0)->menu(), &fileMenu);
    EXPECT_EQ(title(1)->menu(), &editMenu);
}

TEST_F(CustomMenuBarTest, TwoPressesOnATitleOpenThenCloseItsMenuAndKeepItHovered)
{
    clickAt(centreOf(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu, kWindowPatienceMs));
    EXPECT_TRUE(title(0)->isOpen());
    // The menu hangs from the lower left corner of its title.
    EXPECT_EQ(fileMenu.pos(), title(0)->mapToGlobal(QPoint(0, title(0)->height())));

    // The same click again now meets an open menu, so it closes it. The pointer is still over the
    // title, which therefore stays highlighted.
    clickAt(centreOf(0));
    // Anything the toolkit posts for the press arrives before the checks.
    QTest::qWait(50);
    EXPECT_FALSE(fileMenu.isVisible());
    EXPECT_FALSE(title(0)->isOpen());
    EXPECT_TRUE(title(0)->isHovered());
}

TEST_F(CustomMenuBarTest, WhileOpenMovingOntoAnotherTitleSwitchesMenus)
{
    clickAt(centreOf(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu, kWindowPatienceMs));
    // No press is needed here: with one menu open, the move alone closes it and opens the other.
    moveTo(centreOf(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editMenu, kWindowPatienceMs));
    EXPECT_FALSE(fileMenu.isVisible());
    EXPECT_TRUE(title(1)->isOpen());
    EXPECT_FALSE(title(0)->isOpen());
}

TEST_F(CustomMenuBarTest, InHoverModeMovingOnlyHighlightsTitles)
{
    moveTo(centreOf(1));
    EXPECT_TRUE(title(1)->isHovered());
    EXPECT_FALSE(editMenu.isVisible());
    // A point inside the bar but near its right end, beyond the titles: it clears the highlight,
    // whereas a point below the bar leaves it as it was.
    moveTo(window.mapFromGlobal(bar->mapToGlobal(QPoint(bar->width() - 3, 2))));
    EXPECT_FALSE(title(1)->isHovered());
    moveTo(centreOf(1));
    moveTo(QPoint(200, 250));
    EXPECT_TRUE(title(1)->isHovered()) << "a point below the bar changes nothing";
}

TEST_F(CustomMenuBarTest, TriggeredEntryClosesTheMenusAndReturnsToHoverMode)
{
    QSignalSpy triggered(&fileMenu, &qsCustomMenu::triggered);
    clickAt(centreOf(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu, kWindowPatienceMs));
    // A point in the menu's only entry, turned into window coordinates because the helpers send
    // their events through the window.
    const QPoint entry = window.mapFromGlobal(fileMenu.mapToGlobal(QPoint(30, 10)));
    moveTo(entry);
    clickAt(entry);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(fileMenu.isVisible());
    EXPECT_FALSE(title(0)->isOpen());
    EXPECT_FALSE(title(0)->isHovered());

    moveTo(centreOf(1));
    EXPECT_FALSE(editMenu.isVisible()) << "hover mode again";
}

TEST_F(CustomMenuBarTest, PressOutsideEveryMenuClosesThem)
{
    clickAt(centreOf(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu, kWindowPatienceMs));
    // This point lies in the window but outside both the bar and the open menu.
    clickAt(QPoint(300, 250));
    EXPECT_FALSE(fileMenu.isVisible());
    EXPECT_FALSE(title(0)->isOpen());
    moveTo(centreOf(1));
    EXPECT_FALSE(editMenu.isVisible());
}

// Here the menu is closed without a click or a call to the bar, which still has to notice it and
// reset its title.
TEST_F(CustomMenuBarTest, MenuClosedByTheToolkitReturnsTheBarToHoverMode)
{
    clickAt(centreOf(0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu, kWindowPatienceMs));
    fileMenu.close();
    EXPECT_FALSE(fileMenu.isVisible());
    EXPECT_FALSE(title(0)->isOpen());
    moveTo(centreOf(1));
    EXPECT_TRUE(title(1)->isHovered());
    EXPECT_FALSE(editMenu.isVisible());
}

// Sets the states directly and compares three grabs of one title, so the result does not depend on
// where the pointer is.
TEST_F(CustomMenuBarTest, OpenTitleIsFilledAndHoveredTitleLooksRaised)
{
    qsCustomMenuBarItem* item = title(1);
    const QPalette palette = item->palette();
    const int w = item->width();
    const int h = item->height();

    const QImage plain = item->grab().toImage();
    item->setHovered(true);
    const QImage hovered = item->grab().toImage();
    item->setHovered(false);
    item->setOpen(true);
    const QImage open = item->grab().toImage();
    item->setOpen(false);

    EXPECT_NE(plain.pixel(0, 0), palette.color(QPalette::Dark).rgb());
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, h - 1)}) {
        EXPECT_EQ(hovered.pixel(corner), palette.color(QPalette::Dark).rgb());
        EXPECT_EQ(open.pixel(corner), palette.color(QPalette::Dark).rgb());
    }
    // One pixel in from the dark outline runs a light one; together they make the raised look.
    EXPECT_EQ(hovered.pixel(1, 1), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(hovered.pixel(w - 2, h - 2), palette.color(QPalette::Light).rgb());
    // Two pixels in is the title's inside: hovering leaves it as in the plain state, while opening
    // fills it with the light colour.
    EXPECT_EQ(hovered.pixel(2, 2), plain.pixel(2, 2));
    EXPECT_EQ(open.pixel(2, 2), palette.color(QPalette::Light).rgb());
}

} // namespace
