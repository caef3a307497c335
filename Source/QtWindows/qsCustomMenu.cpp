// The self-drawn popup menu: entries, layout into cells, showing, and the
// pointer and key handling that may hand a point on to the parent menu or
// the menu bar.
#include "qsCustomMenu.h"

#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qsShortcutKeys.h"
#include "qsStringConversion.h"
#include "scenecore/CommandCatalogue.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Rows of actions and sub-menus; the option column is this wide, and a text
// column never narrower than the minimum, whatever the texts.
const int kRowHeight = 20;
const int kOptionColumnWidth = 50;
const int kMinimumTextWidth = 100;

bool carriesCommand(const QAction* action, int commandId)
{
    const qsMenuAction* menuAction = qobject_cast<const qsMenuAction*>(action);
    return menuAction && menuAction->commandId() == commandId;
}

} // namespace

qsCustomMenu::qsCustomMenu(int commandId, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , menuName(commandMenuLabel(commandId))
    , id(commandId)
{
    setMouseTracking(true);
}

void qsCustomMenu::addAction(QAction* action, QAction* optionAction)
{
    entries.append(Entry {action, optionAction, nullptr, EntryKind::Action});
    if (action)
        actions.append(action);
    if (optionAction)
        actions.append(optionAction);
    layoutEntries();
}

void qsCustomMenu::addSubMenu(qsCustomMenu* subMenu, QAction* optionAction)
{
    entries.append(Entry {nullptr, optionAction, subMenu, EntryKind::SubMenu});
    layoutEntries();
    if (optionAction)
        actions.append(optionAction);
}

void qsCustomMenu::addSeparator()
{
    entries.append(Entry {nullptr, nullptr, nullptr, EntryKind::Separator});
    layoutEntries();
}

void qsCustomMenu::removeCommand(int commandId)
{
    for (int i = entries.count - 1; i >= 0; --i) {
        const Entry& entry = entries[i];
        if (carriesCommand(entry.action, commandId) || carriesCommand(entry.optionAction, commandId))
            removeEntry(i);
    }
    layoutEntries();
}

void qsCustomMenu::clearEntries()
{
    while (entries.count > 0)
        removeEntry(entries.count - 1);
    layoutEntries();
}

void qsCustomMenu::removeEntry(int index)
{
    const Entry removed = entries[index];
    entries.removeAt(index);
    // The list's walkers enable and check what is shown; an action that no
    // entry shows any more would only be walked in vain.
    forgetUnshownAction(removed.action);
    forgetUnshownAction(removed.optionAction);
}

void qsCustomMenu::forgetUnshownAction(QAction* action)
{
    if (!action)
        return;
    for (const Entry& entry : entries)
        if (entry.action == action || entry.optionAction == action)
            return;
    while (actions.removeFirst(action)) {
    }
}

int qsCustomMenu::textWidth(const QString& text) const
{
    return style()->itemTextRect(fontMetrics(), QRect(0, 0, 9999, 9999), Qt::AlignLeft, true, text).width();
}

void qsCustomMenu::layoutEntries()
{
    cells.clear();
    int textColumn = kMinimumTextWidth;
    int shortcutWidth = 0;
    bool hasOptions = false;
    for (const Entry& entry : entries) {
        // A sub-menu entry's option ("Recreate UVs Options") needs the
        // option column as much as an action entry's does.
        if (entry.optionAction)
            hasOptions = true;
        if (!entry.action || entry.kind != EntryKind::Action)
            continue;
        textColumn = std::max(textColumn, textWidth(entry.action->text()) + kOptionColumnWidth);
        if (const qsMenuAction* menuAction = qobject_cast<const qsMenuAction*>(entry.action)) {
            if (!menuAction->shortcutText().isEmpty())
                shortcutWidth = std::max(shortcutWidth, textWidth(qStringFromString(menuAction->shortcutText())));
        }
    }
    textColumn += shortcutWidth;
    shortcutColumnWidth = shortcutWidth;

    const int right = textColumn + kOptionColumnWidth - 1;
    int y = 0;
    for (const Entry& entry : entries) {
        if (entry.kind == EntryKind::Separator) {
            cells.append(Cell {nullptr, QRect(QPoint(0, y), QPoint(right, y)), nullptr, CellKind::Separator});
            y += 1;
            continue;
        }
        const QRect textRect(QPoint(0, y), QPoint(textColumn - 1, y + kRowHeight - 1));
        if (entry.kind == EntryKind::SubMenu)
            cells.append(Cell {nullptr, textRect, entry.subMenu, CellKind::SubMenu});
        else if (entry.action)
            cells.append(Cell {entry.action, textRect, nullptr, CellKind::Text});
        const CellKind optionKind = entry.optionAction ? CellKind::Option : CellKind::EmptyOption;
        cells.append(Cell {entry.optionAction, QRect(QPoint(textColumn, y), QPoint(right, textRect.bottom())), nullptr,
                           optionKind});
        y += kRowHeight;
    }
    setFixedSize(hasOptions ? textColumn + kOptionColumnWidth : textColumn, y);
}

void qsCustomMenu::popupAt(const QPoint& globalPoint)
{
    move(globalPoint);
    show();
}

void qsCustomMenu::setVisible(bool visible)
{
    if (visible) {
        emit aboutToShowSelf(this);
        highlighted = -1;
        layoutEntries();
    } else {
        emit menuClosed();
    }
    keepOnScreen();
    QWidget::setVisible(visible);
}

void qsCustomMenu::keepOnScreen()
{
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    if (x() + width() > area.right())
        move(area.right() - width(), y());
    if (y() + height() > area.bottom())
        move(x(), area.bottom() - height());
}

int qsCustomMenu::cellAt(const QPoint& point) const
{
    for (int i = 0; i < cells.count; ++i) {
        const Cell& cell = cells[i];
        if (cell.kind != CellKind::Separator && cell.kind != CellKind::EmptyOption && cell.rect.contains(point))
            return i;
    }
    return -1;
}

void qsCustomMenu::setHoverIndex(int cellIndex, bool closeOthers)
{
    // Separators, empty option cells and points off the menu give -1, which
    // keeps the last highlight.
    if (cellIndex == highlighted || cellIndex == -1)
        return;
    if (closeOthers) {
        for (const Cell& cell : cells)
            if (cell.subMenu && cell.subMenu->isVisible())
                cell.subMenu->hide();
    }
    highlighted = cellIndex;
    // A copy: the sub-menu's owner may refill menus while it shows.
    const Cell cell = cells[cellIndex];
    if (cell.subMenu) {
        // Beside the whole row: at the sub-menu cell's own edge it would
        // cover the row's option cell, which the pointer then never reaches.
        cell.subMenu->move(mapToGlobal(QPoint(width() - 1, cell.rect.top() - 1)));
        cell.subMenu->setParentMenu(this);
        cell.subMenu->setMenuBar(nullptr);
        cell.subMenu->show();
    } else if (cell.action) {
        emit hovered(cell.action);
    }
    update();
}

void qsCustomMenu::trackPointer(const QPoint& point)
{
    const int hoveredCell = cellAt(point);
    if (!rect().contains(point)) {
        const QPoint globalPoint = mapToGlobal(point);
        if (parentMenu)
            parentMenu->trackPointer(parentMenu->mapFromGlobal(globalPoint));
        else if (menuBar)
            menuBar->trackPointer(menuBar->mapFromGlobal(globalPoint));
    }
    setHoverIndex(hoveredCell, true);
}

void qsCustomMenu::pressAt(const QPoint& point)
{
    if (cells.isValidIndex(highlighted)) {
        const Cell& cell = cells[highlighted];
        if (cell.action && cell.rect.contains(point)) {
            QAction* action = cell.action;
            closeChain(true);
            emit triggered(action);
            return;
        }
    }
    if (parentMenu) {
        parentMenu->pressAt(parentMenu->mapFromGlobal(mapToGlobal(point)));
    } else if (menuBar) {
        qsCustomMenuBar* bar = menuBar;
        const QPoint onBar = bar->mapFromGlobal(mapToGlobal(point));
        const bool pressOnBar = bar->rect().contains(onBar);
        if (!pressOnBar)
            bar->setOpenItem(nullptr, false);
        hide();
        // The bar decides what a press on a title means (a second press on
        // the open title closes it); the toolkit does not pass it on.
        if (pressOnBar)
            bar->pressAt(onBar);
    }
    if (!menuBar)
        closeChain(true);
}

void qsCustomMenu::closeSubmenus(bool hideSelf)
{
    for (const Cell& cell : cells)
        if (cell.subMenu)
            cell.subMenu->closeSubmenus(true);
    if (hideSelf && isVisible())
        hide();
}

void qsCustomMenu::closeChain(bool hideSelf)
{
    if (parentMenu)
        parentMenu->closeChain(true);
    if (menuBar)
        menuBar->setOpenItem(nullptr, false);
    if (hideSelf)
        hide();
}

void qsCustomMenu::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    trackPointer(event->pos());
}

void qsCustomMenu::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The toolkit may replay a press that closes its last popup to the
    // widget beneath; a press on the bar is handed over by pressAt instead,
    // and must not arrive twice.
    setAttribute(Qt::WA_NoMouseReplay, isOnMenuBar(event->globalPos()));
    pressAt(event->pos());
}

qsCustomMenuBar* qsCustomMenu::chainBar() const
{
    const qsCustomMenu* root = this;
    while (root->parentMenu)
        root = root->parentMenu;
    return root->menuBar;
}

bool qsCustomMenu::isOnMenuBar(const QPoint& globalPoint) const
{
    const qsCustomMenuBar* bar = chainBar();
    return bar && bar->rect().contains(bar->mapFromGlobal(globalPoint));
}

void qsCustomMenu::closeByKey()
{
    if (parentMenu) {
        // Back on the parent, the entry of this menu opens it again when the
        // pointer next comes onto it.
        parentMenu->highlighted = -1;
        parentMenu->update();
        hide();
    } else {
        closeChain(true);
    }
}

void qsCustomMenu::keyPressEvent(QKeyEvent* event)
{
    // Escape, Left and Right move through the menus as in any desktop
    // program; any other key over an entry is a request to bind it, made
    // once however long the key is held.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        closeByKey();
        return;
    case Qt::Key_Left:
        if (parentMenu)
            closeByKey();
        else if (qsCustomMenuBar* bar = chainBar())
            bar->openNeighbour(-1);
        return;
    case Qt::Key_Right:
        if (qsCustomMenuBar* bar = chainBar())
            bar->openNeighbour(1);
        return;
    default:
        break;
    }
    if (event->isAutoRepeat() || !cells.isValidIndex(highlighted))
        return;
    const qsMenuAction* action = qobject_cast<const qsMenuAction*>(cells[highlighted].action);
    if (!action)
        return;
    if (event->key() == Qt::Key_Delete)
        emit assignShortcut(this, action->commandId(), -1, -1);
    else if (isAssignableShortcutKey(event->key()))
        emit assignShortcut(this, action->commandId(), event->key(), int(event->modifiers()));
}

void qsCustomMenu::closeEvent(QCloseEvent* event)
{
    if (parentMenu)
        parentMenu->closeChain(true);
    if (menuBar)
        menuBar->setOpenItem(nullptr, false);
    event->accept();
}
