#include "MenuUser.h"

#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qtApplicationWindow.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <sstream>

namespace {

// A press that arrived as the second of a double click closed the menu
// again; longer than a loaded machine takes to show it, short enough to
// click once more soon.
constexpr int kOpenPatienceMs = 5000;
// A click is made only over the entry asked for, so an attempt fails only
// where the window system moved the pointer or closed the menu in between.
constexpr int kChoiceAttempts = 3;

int commandOf(const QAction* action)
{
    const qsMenuAction* entry = qobject_cast<const qsMenuAction*>(action);
    return entry ? entry->commandId() : -2;
}

int commandOf(const QVariant& action)
{
    return commandOf(action.value<QAction*>());
}

qsCustomMenu* openSubMenuOf(const qtApplicationWindow& window, const qsCustomMenu& menu)
{
    for (qsCustomMenu* candidate : window.menus())
        if (candidate->isVisible() && candidate->parentMenuOf() == &menu)
            return candidate;
    return nullptr;
}

// The cell a hover over the command's entry highlighted, while the menu
// keeps it highlighted on top of the popups: a press there now runs the
// entry. A move or a close the window system delivers late takes the
// highlight away, and the press would land beside the entry instead.
class EntryHover {
public:
    EntryHover(qsCustomMenu& menu, int command)
        : menu(menu)
    {
        watch = QObject::connect(&menu, &qsCustomMenu::hovered, [this, command](QAction* action) {
            cell = commandOf(action) == command ? this->menu.highlightedCell() : -1;
        });
    }
    ~EntryHover() { QObject::disconnect(watch); }
    EntryHover(const EntryHover&) = delete;
    EntryHover& operator=(const EntryHover&) = delete;

    bool holds() const
    {
        return cell >= 0 && menu.isVisible() && QApplication::activePopupWidget() == &menu
            && menu.highlightedCell() == cell;
    }

private:
    qsCustomMenu& menu;
    QMetaObject::Connection watch;
    int cell = -1;
};

// The command a menu of the window runs while it watches; -1 for none.
class CommandRun {
public:
    explicit CommandRun(const qtApplicationWindow& window)
    {
        for (qsCustomMenu* menu : window.menus())
            watches.push_back(QObject::connect(
                menu, &qsCustomMenu::triggered, [this](QAction* action) { command = commandOf(action); }));
    }
    ~CommandRun()
    {
        for (const QMetaObject::Connection& watch : watches)
            QObject::disconnect(watch);
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    int command = -1;

private:
    std::vector<QMetaObject::Connection> watches;
};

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

testing::AssertionResult MenuUser::choose(Command command)
{
    return clickEntry(find(command), commandNumber(command), false);
}

testing::AssertionResult MenuUser::chooseOption(Command option)
{
    return clickEntry(findOption(option), commandNumber(option), true);
}

testing::AssertionResult MenuUser::clickEntry(const MenuPath& path, int command, bool option)
{
    if (!path.barMenu)
        return testing::AssertionFailure() << "no menu holds command " << command;
    qsCustomMenu& menu = path.subMenu ? *path.subMenu : *path.barMenu;
    for (int attempt = 0; attempt < kChoiceAttempts; ++attempt) {
        // A menu left open goes without a pointer event: a press beside its
        // entries would close it and reach the view beneath.
        closeAll();
        const EntryHover hover(menu, command);
        if (!hoverEntry(path))
            continue;
        // The option column lies where the menu's width, laid out as it
        // showed, puts it.
        const QPoint cell = option ? optionCell(menu, path.entryRow) : textCell(path.entryRow);
        moveTo(menu, cell);
        if (!hover.holds())
            continue;
        const CommandRun run(window);
        clickAt(menu, cell);
        if (run.command == command)
            return testing::AssertionSuccess();
        // Over its highlighted entry a menu runs that entry: anything else
        // is the menu's fault, not the pointer's.
        closeAll();
        return testing::AssertionFailure() << "a click on the entry of command " << command << " ran "
                                           << (run.command == -1 ? "nothing" : std::to_string(run.command));
    }
    closeAll();
    return testing::AssertionFailure() << "the pointer never rested on the entry of command " << command << " in "
                                       << kChoiceAttempts << " attempts";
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
