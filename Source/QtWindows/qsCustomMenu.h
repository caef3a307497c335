// The program's own popup menus: every entry may carry a second action, the
// option action, in a column of its own; a key pressed over an entry asks
// for it to become the entry's shortcut; a menu is laid out afresh each time
// it shows, so it can be refilled while hidden.
#pragma once

#include "core/Array.h"
#include "core/String.h"

#include <QWidget>

class QAction;
class QStyleOptionMenuItem;
class qsCustomMenuBar;

class qsCustomMenu : public QWidget {
    Q_OBJECT

public:
    qsCustomMenu(int commandId, QWidget* parent);

    void addAction(QAction* action, QAction* optionAction = nullptr);
    void addSubMenu(qsCustomMenu* subMenu, QAction* optionAction = nullptr);
    void addSeparator();
    // Removes every entry whose action or option action carries the id.
    void removeCommand(int commandId);
    void layoutEntries();
    void popupAt(const QPoint& globalPoint);

    // Every action ever added, entry and option actions, in order.
    const Array<QAction*>& actionList() const { return actions; }
    const String& name() const { return menuName; }
    int commandId() const { return id; }

    void setParentMenu(qsCustomMenu* menu) { parentMenu = menu; }
    qsCustomMenu* parentMenuOf() const { return parentMenu; }
    void setMenuBar(qsCustomMenuBar* bar) { menuBar = bar; }
    // The highlighted cell of the layout, -1 for none.
    int highlightedCell() const { return highlighted; }

    // Pointer and press handling in menu coordinates; the mouse events call
    // these, and a parent menu or the bar is asked in turn for points
    // outside this menu.
    void trackPointer(const QPoint& point);
    void pressAt(const QPoint& point);
    void setHoverIndex(int cellIndex, bool closeOthers);
    void closeSubmenus(bool hideSelf);
    void closeChain(bool hideSelf);
    // Escape: closes this menu; a sub-menu leaves its parent open.
    void closeByKey();

    void setVisible(bool visible) override;

signals:
    void triggered(QAction* action);
    void hovered(QAction* action);
    void aboutToShowSelf(qsCustomMenu* menu);
    void assignShortcut(qsCustomMenu* menu, int commandId, int key, int modifiers);
    void menuClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void clearEntries();

private:
    enum class EntryKind { Action = 0, Separator = 2, SubMenu = 3 };
    enum class CellKind { Text = 0, Option = 1, Separator = 2, SubMenu = 3, EmptyOption = 4 };
    struct Entry {
        QAction* action = nullptr;
        QAction* optionAction = nullptr;
        qsCustomMenu* subMenu = nullptr;
        EntryKind kind = EntryKind::Action;
    };
    struct Cell {
        QAction* action = nullptr;
        QRect rect { 0, 0, 0, 0 };
        qsCustomMenu* subMenu = nullptr;
        CellKind kind = CellKind::Text;
    };

    void removeEntry(int index);
    void forgetUnshownAction(QAction* action);
    int textWidth(const QString& text) const;
    // Moves the menu back inside the right and bottom edges of its screen.
    void keepOnScreen();
    // The cell under the point that can be highlighted, -1 for none.
    int cellAt(const QPoint& point) const;
    // Whether the point lies on the bar that opened this menu's chain.
    bool isOnMenuBar(const QPoint& globalPoint) const;
    // The bar that opened this menu's chain; null for a context menu.
    qsCustomMenuBar* chainBar() const;
    QStyleOptionMenuItem cellOption(int cellIndex);

    Array<Entry> entries;
    Array<Cell> cells;
    int highlighted = -1;
    int shortcutColumnWidth = 0;
    Array<QAction*> actions;
    qsCustomMenu* parentMenu = nullptr;
    qsCustomMenuBar* menuBar = nullptr;
    String menuName;
    int id;
};

// A menu listing the model files of one folder, one entry per file with ids
// counted from a first id.
class qsCustomFilesMenu : public qsCustomMenu {
    Q_OBJECT

public:
    qsCustomFilesMenu(int commandId, const String& folder, int firstEntryId, QWidget* parent);

    void rescan();
    // The file of an entry; empty for an id past the last file.
    String entryPath(int entryId) const;

private:
    String folder;
    int firstId;
    Array<QAction*> fileActions;
};
