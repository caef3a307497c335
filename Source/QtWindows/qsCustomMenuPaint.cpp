// Drawing a self-drawn menu: each cell becomes one menu item of the
// application style, then the menu gets its outline.
#include "qsCustomMenu.h"

#include "qsInterfaceColors.h"
#include "qsMenuAction.h"
#include "qsStringConversion.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

// Disabled entries keep the enabled state (so the style draws them in the
// usual layout) and show their texts in the scheme's Light colour instead.
// The style reads the button or window text for items that are not
// selected, so those roles turn Light as well.
QPalette disabledEntryPalette(const QPalette& base)
{
    QPalette palette = base;
    QColor light = interfaceQColor(InterfaceColor::Light);
    light.setAlpha(255);
    const QPalette::ColorRole roles[] = {QPalette::Text, QPalette::HighlightedText, QPalette::ButtonText,
                                         QPalette::WindowText};
    for (const QPalette::ColorRole role : roles)
        palette.setBrush(role, light);
    return palette;
}

QString entryText(const QAction* action)
{
    const qsMenuAction* menuAction = qobject_cast<const qsMenuAction*>(action);
    const QString shortcut = menuAction ? qStringFromString(menuAction->shortcutText()) : QString();
    return action->text() + QLatin1Char('\t') + shortcut;
}

} // namespace

QStyleOptionMenuItem qsCustomMenu::cellOption(int cellIndex)
{
    const Cell& cell = cells[cellIndex];
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.font = font();
    option.palette = palette();
    option.rect = cell.rect;
    option.state = QStyle::State_Enabled;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.checked = false;
    option.menuHasCheckableItems = false;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.maxIconWidth = 0;
    option.tabWidth = shortcutColumnWidth;

    if (QAction* action = cell.action) {
        if (action->isCheckable())
            option.checkType = QStyleOptionMenuItem::NonExclusive;
        if (!action->isEnabled())
            option.palette = disabledEntryPalette(option.palette);
        if (cell.kind == CellKind::Text) {
            option.menuHasCheckableItems = true;
            option.text = entryText(action);
            if (qsMenuAction* menuAction = qobject_cast<qsMenuAction*>(action))
                menuAction->updateChecked();
            option.checked = action->isChecked();
        } else if (cell.kind == CellKind::Option) {
            option.text = QStringLiteral("opt");
            option.menuItemType = QStyleOptionMenuItem::EmptyArea;
        }
    } else if (cell.kind == CellKind::SubMenu) {
        option.menuHasCheckableItems = true;
        if (cell.subMenu) {
            option.text = qStringFromString(cell.subMenu->name());
            if (!cell.subMenu->isEnabled())
                option.palette = disabledEntryPalette(option.palette);
        }
        option.menuItemType = QStyleOptionMenuItem::SubMenu;
    } else if (cell.kind == CellKind::Separator) {
        option.state = QStyle::State_None;
        option.menuItemType = QStyleOptionMenuItem::Separator;
    }
    if (cellIndex == highlighted)
        option.state |= QStyle::State_Selected;
    return option;
}

void qsCustomMenu::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (int i = 0; i < cells.count; ++i) {
        const QStyleOptionMenuItem option = cellOption(i);
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    event->accept();
}
