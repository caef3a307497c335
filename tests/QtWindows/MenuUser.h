// Reads the main window's menus row by row and drives them with the pointer
// as a user does: a press on a bar title, moves down to an entry (opening
// the sub-menu on the way), a click.
#pragma once

#include "scenecore/CommandIds.h"

#include <QPoint>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class qsCustomMenu;
class qtApplicationWindow;

struct MenuRow {
    enum Kind { Entry, SubMenu, Separator };
    Kind kind = Separator;
    int top = 0;
    // The entry's command, or the sub-menu's id; -1 for a separator.
    int id = -1;
    int optionId = -1;
    qsCustomMenu* subMenu = nullptr;
};

// Where a user finds an entry: the bar menu, the sub-menu row within it
// (when the entry lies in a sub-menu) and the entry's row.
struct MenuPath {
    qsCustomMenu* barMenu = nullptr;
    MenuRow subMenuRow;
    qsCustomMenu* subMenu = nullptr;
    MenuRow entryRow;
};

class MenuUser {
public:
    explicit MenuUser(qtApplicationWindow& window)
        : window(window)
    {
    }

    // The rows of a closed menu, read by hovering each row in turn while it
    // is shown on its own; the menu is closed again afterwards.
    std::vector<MenuRow> rows(qsCustomMenu& menu);
    // The rows as "95 96/197 | >100145": entries by command (and option
    // command), sub-menus by ">" and their id, separators by "|".
    static std::string describe(const std::vector<MenuRow>& rows);

    qsCustomMenu& barMenu(Command id);
    // A press on the bar title; answers the menu it opened.
    qsCustomMenu& openTitle(Command id);
    // A menu-bar road to the command, left to right across the bar, entries
    // before sub-menus; no bar menu when none leads there.
    MenuPath find(Command command);
    // The road to the entry or sub-menu whose option action is the command.
    MenuPath findOption(Command option);
    // Opens the road's menus with the pointer and leaves it over the entry.
    bool hoverEntry(const MenuPath& path);
    // Hovers, then clicks the entry; succeeds once the menu ran the command.
    // A click is made only while the entry stays highlighted on the menu on
    // top; where the window system moved the highlight or closed the menu
    // first, the menus are closed without a pointer event and the user
    // tries again. Fails, saying why, when no menu holds the command, the
    // pointer never rests on it, or the click ran anything else.
    testing::AssertionResult choose(Command command);
    // As choose, for the option action at the right of the entry.
    testing::AssertionResult chooseOption(Command option);

    void moveTo(qsCustomMenu& menu, const QPoint& point);
    void clickAt(qsCustomMenu& menu, const QPoint& point);
    static QPoint textCell(const MenuRow& row) { return QPoint(30, row.top + 10); }
    static QPoint optionCell(const qsCustomMenu& menu, const MenuRow& row);
    void closeAll();

private:
    // The first row, bar menus left to right and their entries before
    // their sub-menus, whose command (or option command) is the id.
    MenuPath findRow(int id, bool option);
    // Clicks the text or the option cell of the road's entry, as choose.
    testing::AssertionResult clickEntry(const MenuPath& path, int command, bool option);

    qtApplicationWindow& window;
};
