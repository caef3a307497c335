// The program's own menu bar: a row of titles, each opening its menu below
// it. A press on a title opens the menus; while they are open, moving onto
// another title switches to its menu.
#pragma once

#include "core/Array.h"

#include <QWidget>

class QLabel;
class qsCustomMenu;
class qsCustomMenuBarItem;

class qsCustomMenuBar : public QWidget {
    Q_OBJECT

public:
    explicit qsCustomMenuBar(QWidget* parent);

    void addMenu(qsCustomMenu* menu);
    // menusOpen false is hover mode: the title is only highlighted.
    void setOpenItem(qsCustomMenuBarItem* title, bool menusOpen);
    void trackPointer(const QPoint& point);
    void pressAt(const QPoint& point);
    // Opens the menu of the title that many places right of the open one
    // (left for a negative step), round the ends of the bar.
    void openNeighbour(int step);

    const Array<qsCustomMenuBarItem*>& titles() const { return items; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The last title whose rectangle holds the point, null for none.
    qsCustomMenuBarItem* titleAt(const QPoint& point) const;

    Array<qsCustomMenuBarItem*> items;
    qsCustomMenuBarItem* openItem = nullptr;
    bool menusOpen = false;
};

class qsCustomMenuBarItem : public QWidget {
    Q_OBJECT

public:
    qsCustomMenuBarItem(qsCustomMenu* menu, qsCustomMenuBar* bar);

    qsCustomMenu* menu() const { return titleMenu; }
    bool isOpen() const { return open; }
    bool isHovered() const { return hovered; }
    void setOpen(bool value) { open = value; }
    void setHovered(bool value) { hovered = value; }
    // Shows the menu below the title while open, hides it otherwise.
    void syncMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label = nullptr;
    qsCustomMenu* titleMenu = nullptr;
    bool open = false;
    bool hovered = false;
};
