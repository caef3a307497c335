/*
 * Checks the layout, pointer and key handling, placement and drawing of qsCustomMenu. Layout tests
 * read the size right after entries are added, without showing the menu. Interaction tests show
 * it, then send mouse events through its window handle, and read the highlighted cell or the
 * signals caught by a QSignalSpy. Drawing tests grab the shown menu into an image and compare the
 * same area of two rows. The sums rest on rows 20 pixels high and separators of one pixel.
 */
#include "qsCustomMenu.h"
#include "WindowPatience.h"
#include "qsInterfaceColors.h"
#include "qsMenuAction.h"
#include "qsStringConversion.h"
#include "qsVantoStyle.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const int kMenuId = 100124;
const int kOpenScene = 96;
const int kSaveScene = 97;
const int kSelectAll = 14;
const int kEditorsOptionsMenu = 100132;

// The measure the menus lay their text column out by.
int measured(const QWidget& menu, const QString& text)
{
    // The 9999 square is large enough that the rectangle itself does not limit the measured width.
    return menu.style()->itemTextRect(menu.fontMetrics(), QRect(0, 0, 9999, 9999), Qt::AlignLeft, true, text).width();
}

// Takes the y of a row's top edge, not its index: the second of two adjoining rows is
// rowCentre(20), which gives (30, 30).
QPoint rowCentre(int top)
{
    return QPoint(30, top + 10);
}

// ASSERT_TRUE returns from this helper alone, so a menu that never appears marks the test as
// failed while the caller runs on.
void showAt(qsCustomMenu& menu, const QPoint& globalPoint)
{
    menu.popupAt(globalPoint);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, kWindowPatienceMs));
}

// Through the menu's window, so that the toolkit routes the event as it
// routes the pointer's: to the open popup on top.
void moveTo(QWidget& menu, const QPoint& point)
{
    QTest::mouseMove(menu.windowHandle(), point);
}

void clickAt(QWidget& menu, const QPoint& point)
{
    QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

TEST(CustomMenuTest, TextColumnComesFromActionTextsAndShortcutsOnly)
{
    qsCustomMenu menu(kMenuId, nullptr);
    qsMenuAction open(kOpenScene, &menu);
    qsMenuAction save(kSaveScene, &menu);
    menu.addAction(&open);
    menu.addAction(&save);
    // The text column is the longest entry text plus 50, but at least 100: a longest text of 40
    // gives 100, one of 80 gives 130.
    const int textColumn = std::max(100, std::max(measured(menu, open.text()), measured(menu, save.text())) + 50);
    EXPECT_EQ(menu.size(), QSize(textColumn, 40));

    save.setShortcutText("Ctrl+Shift+S");
    // The width is compared only after the entries are laid out again with the new shortcut.
    // Shortcuts have a column of their own, so the menu grows by the shortcut's full width
    // whichever entry has the longer text.
    menu.layoutEntries();
    EXPECT_EQ(menu.width(), textColumn + measured(menu, "Ctrl+Shift+S"));

    qsCustomMenu withSubMenu(kMenuId, nullptr);
    qsMenuAction shortEntry(kSaveScene, "Go", &withSubMenu);
    qsCustomMenu longNamed(kEditorsOptionsMenu, &withSubMenu);
    // Guards the check below: a name wider than 50 would push the column past its minimum of 100
    // if it were counted, so a width of exactly 100 proves that it is not.
    ASSERT_GT(measured(withSubMenu, qStringFromString(longNamed.name())), 50);
    withSubMenu.addAction(&shortEntry);
    withSubMenu.addSubMenu(&longNamed);
    EXPECT_EQ(withSubMenu.size(), QSize(100, 40)) << "a sub-menu's name never widens the menu";
}

TEST(CustomMenuTest, OneOptionActionAddsTheOptionColumnToEveryRow)
{
    qsCustomMenu menu(kMenuId, nullptr);
    qsMenuAction open(kOpenScene, &menu);
    qsMenuAction save(kSaveScene, &menu);
    QAction options("Options", &menu);
    menu.addAction(&open);
    menu.addSeparator();
    menu.addAction(&save);
    const int textColumn = menu.width();
    // Two rows and a separator: 20 + 1 + 20.
    EXPECT_EQ(menu.height(), 41);

    menu.addAction(new qsMenuAction(kSelectAll, &menu), &options);
    // The option widens the menu by 50 once, although two of the three rows have none; the third
    // row raises the height from 41 to 61.
    EXPECT_EQ(menu.size(), QSize(textColumn + 50, 61));
    // Separators are left out of the list: it holds open, save, the new action and then that
    // action's option, which is why the option has index 3.
    EXPECT_EQ(menu.actionList().count, 4);
    EXPECT_EQ(menu.actionList()[3], &options);

    // A sub-menu entry's option alone still opens the column, or the option
    // would be built but drawn outside the menu.
    qsCustomMenu onlySubMenu(kMenuId, nullptr);
    qsCustomMenu subMenu(kEditorsOptionsMenu, &onlySubMenu);
    QAction subMenuOptions("Options", &onlySubMenu);
    onlySubMenu.addAction(new qsMenuAction(kSelectAll, &onlySubMenu));
    // Taken before the sub-menu is added, so that the 50 pixels measured below can come only from
    // its option.
    const int plainWidth = onlySubMenu.width();
    onlySubMenu.addSubMenu(&subMenu, &subMenuOptions);
    EXPECT_EQ(onlySubMenu.size(), QSize(plainWidth + 50, 40));
}

TEST(CustomMenuTest, SeparatorsOnlyMenuIsAHundredWideAndOnePixelPerSeparator)
{
    qsCustomMenu menu(kMenuId, nullptr);
    for (int i = 0; i < 3; ++i)
        menu.addSeparator();
    // With no entry to measure, the minimum width of 100 still holds.
    EXPECT_EQ(menu.size(), QSize(100, 3));
}

TEST(CustomMenuTest, RemoveCommandDropsItsEntriesAndTheirActions)
{
    qsCustomMenu menu(kMenuId, nullptr);
    qsMenuAction open(kOpenScene, &menu);
    qsMenuAction recentA(200000, "recent a", &menu);
    qsMenuAction recentB(200000, "recent b", &menu);
    menu.addAction(&open);
    menu.addAction(&recentA);
    menu.addAction(&recentB);
    // Both recent entries share the command number, so one call has to remove the two of them;
    // open's row of 20 pixels is what remains.
    menu.removeCommand(200000);
    EXPECT_EQ(menu.height(), 20);
    ASSERT_EQ(menu.actionList().count, 1);
    EXPECT_EQ(menu.actionList()[0], &open);
}

TEST(CustomMenuTest, ShowingLetsTheOwnerRefreshEntriesBeforeTheLayout)
{
    qsCustomMenu menu(kMenuId, nullptr);
    qsMenuAction open(kOpenScene, &menu);
    qsMenuAction save(kSaveScene, &menu);
    menu.addAction(&open);
    const int bareWidth = menu.width();
    // The handler changes a shortcut and adds an entry while the menu is on its way to the screen.
    // The sizes checked after showing therefore prove that the layout is done after this signal.
    QObject::connect(&menu, &qsCustomMenu::aboutToShowSelf, [&](qsCustomMenu* shown) {
        open.setShortcutText("Ctrl+O");
        // Keeps save from being added a second time should the signal come more than once.
        if (shown->actionList().count == 1)
            shown->addAction(&save);
    });
    QSignalSpy closed(&menu, &qsCustomMenu::menuClosed);
    showAt(menu, QPoint(100, 100));
    EXPECT_EQ(menu.height(), 40);
    // A lower bound, because save's text may be longer than open's and widen the text column as
    // well.
    EXPECT_GE(menu.width(), bareWidth + measured(menu, "Ctrl+O"));
    menu.hide();
    EXPECT_GE(closed.count(), 1);
}

// Open's row covers y 0 to 19, so y 20 is the separator's single pixel and save's row starts at
// 21.
const QPoint kSeparatorPoint(30, 20);

// Shows a menu of open, a separator and save for each test, with the pointer resting on the
// separator and no entry highlighted.
class ShownMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hovered and triggered signals carry a QAction*, which QSignalSpy can record only if
        // the type is known to the meta-type system.
        qRegisterMetaType<QAction*>();
        menu.addAction(&open);
        menu.addSeparator();
        menu.addAction(&save);
        showAt(menu, QPoint(100, 100));
        // The toolkit drops a move to where the pointer already is, so each
        // test starts from the separator, where a move highlights nothing.
        moveTo(menu, kSeparatorPoint);
    }

    // Declared before the actions because their initialisers take its address; members are
    // destroyed in reverse order, so it also outlives them.
    qsCustomMenu menu {kMenuId, nullptr};
    qsMenuAction open {kOpenScene, &menu};
    qsMenuAction save {kSaveScene, &menu};
};

// Cells: open's text and empty option cell, the separator, save's text.
const int kOpenCell = 0;
// An option cell is counted even for a row that has no option: open takes cells 0 and 1, the
// separator 2, save 3.
const int kSaveCell = 3;
const int kSaveTop = 21;

TEST_F(ShownMenuTest, SeparatorKeepsTheLastHighlight)
{
    QSignalSpy hovered(&menu, &qsCustomMenu::hovered);
    moveTo(menu, rowCentre(0));
    EXPECT_EQ(menu.highlightedCell(), kOpenCell);
    moveTo(menu, kSeparatorPoint);
    EXPECT_EQ(menu.highlightedCell(), kOpenCell);
    moveTo(menu, rowCentre(kSaveTop));
    EXPECT_EQ(menu.highlightedCell(), kSaveCell);
    // Two signals for three moves: crossing the separator neither clears the highlight nor reports
    // a hover.
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_EQ(hovered[0][0].value<QAction*>(), &open);
    EXPECT_EQ(hovered[1][0].value<QAction*>(), &save);
}

TEST_F(ShownMenuTest, KeysOverAnEntryAskToBindOrUnbindIt)
{
    QSignalSpy requests(&menu, &qsCustomMenu::assignShortcut);
    // The pointer still rests on the separator from SetUp, so there is no entry for the key to be
    // bound to.
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(requests.count(), 0) << "no entry highlighted";

    moveTo(menu, rowCentre(kSaveTop));
    QTest::keyClick(&menu, Qt::Key_Return);
    QTest::keyClick(&menu, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // Down would step through the entries of an ordinary menu; here it is a key to bind like the
    // others.
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Delete);
    EXPECT_TRUE(menu.isVisible()) << "only Escape closes a menu";
    EXPECT_EQ(menu.highlightedCell(), kSaveCell) << "no binding key moves the highlight";

    // One row per key press above, in order. Delete asks for unbinding, which is sent as -1 for
    // both key and modifiers.
    const struct {
        int key;
        int modifiers;
    } expected[] = {
        {Qt::Key_Return, 0},
        {Qt::Key_F, int(Qt::ControlModifier | Qt::ShiftModifier)},
        {Qt::Key_Down, 0},
        {-1, -1},
    };
    ASSERT_EQ(requests.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i][0].value<qsCustomMenu*>(), &menu);
        EXPECT_EQ(requests[i][1].toInt(), kSaveScene);
        EXPECT_EQ(requests[i][2].toInt(), expected[i].key) << "request " << i;
        EXPECT_EQ(requests[i][3].toInt(), expected[i].modifiers) << "request " << i;
    }
}

TEST_F(ShownMenuTest, PressOnTheHighlightedEntryHidesThenTriggers)
{
    QSignalSpy triggered(&menu, &qsCustomMenu::triggered);
    bool hiddenWhenTriggered = false;
    // Visibility is sampled inside the signal, since after the click the menu is hidden whichever
    // of the two steps came first.
    QObject::connect(&menu, &qsCustomMenu::triggered, [&] { hiddenWhenTriggered = !menu.isVisible(); });
    moveTo(menu, rowCentre(kSaveTop));
    clickAt(menu, rowCentre(kSaveTop));
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered[0][0].value<QAction*>(), &save);
    EXPECT_TRUE(hiddenWhenTriggered);
}

TEST_F(ShownMenuTest, PressOnASeparatorOrOutsideClosesWithoutTriggering)
{
    QSignalSpy triggered(&menu, &qsCustomMenu::triggered);
    // Highlights open first. The highlight survives the move to the separator, so the click must
    // go by the entry under the pointer and not by the highlighted one.
    moveTo(menu, rowCentre(0));
    clickAt(menu, kSeparatorPoint);
    EXPECT_FALSE(menu.isVisible());

    showAt(menu, QPoint(100, 100));
    EXPECT_EQ(menu.highlightedCell(), -1) << "showing clears the highlight";
    // Left of the menu and far below its 41 pixels of height; the open popup still receives the
    // press.
    clickAt(menu, QPoint(-40, 300));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(triggered.count(), 0);
}

TEST(CustomMenuTest, MenuNearTheRightOrBottomEdgeMovesBackOnScreen)
{
    // QRect::right() is left + width - 1, the last column on the screen. On a screen 1280 wide it
    // is 1279, so a menu 100 wide asked for at x 1269 is placed at 1179, while one asked for at
    // exactly 1179 stays there. The bottom edge works the same way with the height.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    qsCustomMenu menu(kMenuId, nullptr);
    qsMenuAction open(kOpenScene, &menu);
    menu.addAction(&open);
    menu.addAction(new qsMenuAction(kSaveScene, &menu));
    const QSize size = menu.size();

    const struct {
        QPoint asked;
        QPoint placed;
    } cases[] = {
        {QPoint(100, 100), QPoint(100, 100)},
        {QPoint(screen.right() - size.width(), 100), QPoint(screen.right() - size.width(), 100)},
        {QPoint(screen.right() - 10, 100), QPoint(screen.right() - size.width(), 100)},
        {QPoint(100, screen.bottom() - 5), QPoint(100, screen.bottom() - size.height())},
        {QPoint(screen.right() - 3, screen.bottom() - 3),
         QPoint(screen.right() - size.width(), screen.bottom() - size.height())},
    };
    for (const auto& c : cases) {
        showAt(menu, c.asked);
        EXPECT_EQ(menu.pos(), c.placed) << c.asked.x() << "," << c.asked.y();
        // Closes the popup so that the next case places it afresh.
        menu.hide();
    }
}

TEST(CustomMenuTest, SubMenuOpensBesideItsCellAndItsEntryClosesTheChain)
{
    qsCustomMenu menu(kMenuId, nullptr);
    qsCustomMenu subMenu(kMenuId, &menu);
    qsMenuAction open(kOpenScene, &menu);
    qsMenuAction save(kSaveScene, &subMenu);
    qRegisterMetaType<QAction*>();
    menu.addAction(&open);
    menu.addSubMenu(&subMenu);
    subMenu.addAction(&save);
    showAt(menu, QPoint(100, 100));

    // Hovering the second row is enough to open the sub-menu; no click is needed.
    moveTo(menu, rowCentre(20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&subMenu, kWindowPatienceMs));
    // The sub-menu overlaps its parent's last column and starts one pixel above the row's top at
    // 20, hence width - 1 and 19.
    EXPECT_EQ(subMenu.pos(), menu.mapToGlobal(QPoint(menu.width() - 1, 19)));
    EXPECT_EQ(subMenu.parentMenuOf(), &menu);

    // The open sub-menu receives the pointer and hands points outside it on.
    moveTo(subMenu, subMenu.mapFromGlobal(menu.mapToGlobal(rowCentre(0))));
    EXPECT_EQ(menu.highlightedCell(), 0);
    EXPECT_FALSE(subMenu.isVisible());
    moveTo(menu, rowCentre(20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&subMenu, kWindowPatienceMs));

    QSignalSpy triggered(&subMenu, &qsCustomMenu::triggered);
    // The entry has to be highlighted before the press, as a real pointer would do on its way.
    moveTo(subMenu, rowCentre(0));
    clickAt(subMenu, rowCentre(0));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(subMenu.isVisible());
    // Triggering an entry of the sub-menu closes the parent too, not just the menu that was
    // clicked.
    EXPECT_FALSE(menu.isVisible());
}

// Row backgrounds and text colours differ from scheme to scheme; what is
// compared is whether a part of one row differs from the same part of
// another row that lacks the feature.
bool areasDiffer(const QImage& image, const QRect& first, const QRect& second)
{
    // Walks by the first area's size, so the second must be as large and both must lie inside the
    // image.
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (image.pixel(first.topLeft() + QPoint(x, y)) != image.pixel(second.topLeft() + QPoint(x, y)))
                return true;
    return false;
}

bool isPlain(const QImage& image, const QRect& area)
{
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

TEST(CustomMenuTest, DrawsTheCheckMarkAndTheShortcutText)
{
    // setStyle does not take ownership, so the style is declared before the menu and destroyed
    // after it.
    qsVantoStyle style;
    qsCustomMenu menu(kMenuId, nullptr);
    menu.setStyle(&style);
    // The variable holds 1, which matches the first action's value and not the second's 2, so only
    // the first row gets a check mark. Both use the same command, which leaves the mark and the
    // shortcut as the differences between the rows.
    int shading = 1;
    qsMenuAction checked(kOpenScene, &menu, &shading, 1);
    qsMenuAction unchecked(kOpenScene, &menu, &shading, 2);
    checked.setShortcutText("Ctrl+Shift+O");
    menu.addAction(&checked);
    menu.addAction(&unchecked);
    showAt(menu, QPoint(100, 100));
    const QImage image = menu.grab().toImage();

    const int shortcutWidth = measured(menu, "Ctrl+Shift+O");
    // The shortcut ends near the right edge. Rows 3 to 16 keep clear of the row's borders, and a
    // shift of 20 down gives the same area in the second row.
    const QRect shortcutArea(menu.width() - shortcutWidth - 4, 3, shortcutWidth, 14);
    EXPECT_TRUE(areasDiffer(image, shortcutArea, shortcutArea.translated(0, 20)));
    EXPECT_TRUE(isPlain(image, shortcutArea.translated(0, 20)));

    // Columns 5 to 22, left of where the entry text is looked for in the next test.
    const QRect checkArea(5, 3, 18, 14);
    EXPECT_TRUE(areasDiffer(image, checkArea, checkArea.translated(0, 20)));
}

// Looks for an exact match, so blended pixels at the edges of letters do not count; one fully
// coloured pixel is enough.
bool holdsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(CustomMenuTest, DisabledEntryTextIsDrawnInTheLightColour)
{
    applyInterfaceColors({180, 180, 180}, {160, 160, 160}, {200, 200, 200}, {0, 0, 0}, {200, 120, 40}, {20, 20, 20},
                         {200, 200, 200});
    qsVantoStyle style;
    QPalette palette;
    setInterfacePalette(palette);
    qsCustomMenu menu(kMenuId, nullptr);
    menu.setStyle(&style);
    menu.setPalette(palette);
    // Both entries have the same command and thus the same text, so being enabled is all that
    // tells the rows apart.
    qsMenuAction enabled(kSaveScene, &menu);
    qsMenuAction disabled(kSaveScene, &menu);
    disabled.setEnabled(false);
    menu.addAction(&enabled);
    menu.addAction(&disabled);
    showAt(menu, QPoint(100, 100));
    const QImage image = menu.grab().toImage();

    const QColor light = interfaceQColor(InterfaceColor::Light);
    const QRect textArea(25, 3, measured(menu, enabled.text()), 14);
    // Without this check the next one could pass on a light background or border that every row
    // has.
    EXPECT_FALSE(holdsColour(image, textArea, light));
    EXPECT_TRUE(holdsColour(image, textArea.translated(0, 20), light));
}

} // namespace
