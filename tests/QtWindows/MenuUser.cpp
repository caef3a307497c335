#include "MenuUser.h"

#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qtApplicationWindow.h"

#include <QSignalSpy>
#include <QTest>

#include <sstream>

namespace {

// A press that arrived as the second of a double click closed the menu
// again; longer than a loaded machine takes to show it, short enough to
// click once more soon.
constexpr int kOpenPatienceMs = 5000;

int commandOf(const QVariant& action)
{
    const qsMenuAction* entry = qobject_cast<qsMenuAction*>(action.value<QAction*>());
    return entry ? entry->commandId() : -2;
}

qsCustomMenu* openSubMenuOf(const qtApplicationWindow& window, const qsCustomMenu& menu)
{
    for (qsCustomMenu* candidate : window.menus())
        if (candidate->isVisible() && candidate->parentMenuOf() == &menu)
            return candidate;
    return nullptr;
}

} // namespace

std::vector<MenuRow> MenuUser::rows(qsCustomMenu& menu)
{
    qRegisterMetaType<QAction*>();
    // Showing resets the highlight, so the first row counts as a change.
    menu.popupAt(window.mapToGlobal(QPoint(40, 60)));
    std::vector<MenuRow> found;
    int last = menu.highlightedCell();
    for (int y = 0; y < menu.height();) {
        QSignalSpy hovered(&menu, &qsCustomMenu::hovered);
        menu.trackPointer(QPoint(30, y));
        MenuRow row;
        row.top = y;
        if (menu.highlightedCell() == last) {
            found.push_back(row);
            y += 1;
            continue;
        }
        last = menu.highlightedCell();
        if (!hovered.isEmpty()) {
            row.kind = MenuRow::Entry;
            row.id = commandOf(hovered.last().at(0));
        } else {
            row.kind = MenuRow::SubMenu;
            row.subMenu = openSubMenuOf(window, menu);
            row.id = row.subMenu ? row.subMenu->commandId() : -2;
        }
        hovered.clear();
        menu.trackPointer(QPoint(menu.width() - 10, y + 10));
        if (menu.highlightedCell() != last && !hovered.isEmpty()) {
            row.optionId = commandOf(hovered.last().at(0));
            last = menu.highlightedCell();
        }
        found.push_back(row);
        y += 20;
    }
    menu.closeSubmenus(true);
    return found;
}

std::string MenuUser::describe(const std::vector<MenuRow>& rows)
{
    std::ostringstream text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text << ' ';
        const MenuRow& row = rows[i];
        if (row.kind == MenuRow::Separator) {
            text << '|';
            continue;
        }
        if (row.kind == MenuRow::SubMenu)
            text << '>';
        text << row.id;
        if (row.optionId != -1)
            text << '/' << row.optionId;
    }
    return text.str();
}

qsCustomMenu& MenuUser::barMenu(Command id)
{
    for (qsCustomMenuBarItem* title : window.customMenuBar().titles())
        if (title->menu()->commandId() == commandNumber(id))
            return *title->menu();
    return *window.customMenuBar().titles()[0]->menu();
}

qsCustomMenu& MenuUser::openTitle(Command id)
{
    for (qsCustomMenuBarItem* title : window.customMenuBar().titles()) {
        if (title->menu()->commandId() != commandNumber(id))
            continue;
        const QPoint centre = window.mapFromGlobal(title->mapToGlobal(title->rect().center()));
        QTest::mouseMove(window.windowHandle(), centre);
        // Two clicks on one title in quick succession may arrive as a double
        // click, whose second press closes the menu again; a user then
        // clicks once more.
        for (int attempt = 0; attempt < 2 && !title->menu()->isVisible(); ++attempt) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
            static_cast<void>(QTest::qWaitFor([title] { return title->menu()->isVisible(); }, kOpenPatienceMs));
        }
        return *title->menu();
    }
    return barMenu(id);
}

MenuPath MenuUser::find(Command command)
{
    return findRow(commandNumber(command), false);
}

MenuPath MenuUser::findOption(Command option)
{
    return findRow(commandNumber(option), true);
}

MenuPath MenuUser::findRow(int id, bool option)
{
    auto matches = [id, option](const MenuRow& row) {
        if (option)
            return row.kind != MenuRow::Separator && row.optionId == id;
        return row.kind == MenuRow::Entry && row.id == id;
    };
    MenuPath path;
    for (qsCustomMenuBarItem* title : window.customMenuBar().titles()) {
        const std::vector<MenuRow> barRows = rows(*title->menu());
        for (const MenuRow& row : barRows)
            if (matches(row)) {
                path.barMenu = title->menu();
                path.entryRow = row;
                return path;
            }
        for (const MenuRow& row : barRows) {
            if (row.kind != MenuRow::SubMenu || !row.subMenu)
                continue;
            for (const MenuRow& inner : rows(*row.subMenu))
                if (matches(inner)) {
                    path.barMenu = title->menu();
                    path.subMenuRow = row;
                    path.subMenu = row.subMenu;
                    path.entryRow = inner;
                    return path;
                }
        }
    }
    return path;
}

bool MenuUser::hoverEntry(const MenuPath& path)
{
    if (!path.barMenu)
        return false;
    qsCustomMenu& bar = openTitle(static_cast<Command>(path.barMenu->commandId()));
    if (!bar.isVisible())
        return false;
    qsCustomMenu* target = &bar;
    if (path.subMenu) {
        moveTo(bar, textCell(path.subMenuRow));
        if (!QTest::qWaitForWindowExposed(path.subMenu, kWindowPatienceMs))
            return false;
        target = path.subMenu;
    }
    moveTo(*target, textCell(path.entryRow));
    return true;
}

bool MenuUser::choose(Command command)
{
    const MenuPath path = find(command);
    if (!path.barMenu)
        return false;
    // A click the menu took for a press beside its entries (the pointer's
    // move not yet seen there, as on a loaded machine) closes it and runs
    // nothing; a user then opens the menu and clicks again.
    constexpr int kAttempts = 3;
    qsCustomMenu& menu = path.subMenu ? *path.subMenu : *path.barMenu;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!hoverEntry(path))
            continue;
        bool ran = false;
        const QMetaObject::Connection watch
            = QObject::connect(&menu, &qsCustomMenu::triggered, [&ran] { ran = true; });
        clickAt(menu, textCell(path.entryRow));
        QObject::disconnect(watch);
        if (ran)
            return true;
    }
    return false;
}

bool MenuUser::chooseOption(Command option)
{
    const MenuPath path = findOption(option);
    if (!hoverEntry(path))
        return false;
    qsCustomMenu& menu = path.subMenu ? *path.subMenu : *path.barMenu;
    moveTo(menu, optionCell(menu, path.entryRow));
    clickAt(menu, optionCell(menu, path.entryRow));
    return true;
}

QPoint MenuUser::optionCell(const qsCustomMenu& menu, const MenuRow& row)
{
    return QPoint(menu.width() - 10, row.top + 10);
}

void MenuUser::moveTo(qsCustomMenu& menu, const QPoint& point)
{
    QTest::mouseMove(window.windowHandle(), window.mapFromGlobal(menu.mapToGlobal(point)));
}

void MenuUser::clickAt(qsCustomMenu& menu, const QPoint& point)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        window.mapFromGlobal(menu.mapToGlobal(point)));
}

void MenuUser::closeAll()
{
    window.customMenuBar().setOpenItem(nullptr, false);
    for (qsCustomMenu* menu : window.menus())
        if (menu->isVisible())
            menu->hide();
}
