// The self-drawn menu bar and its titles.
#include "qsCustomMenuBar.h"

#include "qsCustomMenu.h"
#include "qsStringConversion.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The menu a title makes for itself when it is given none.
const int kEmptyTitleMenuId = 100144;

} // namespace

// The bar keeps one row of titles and two pieces of state, openItem and menusOpen, which are
// written only in setOpenItem. addMenu casts layout() back to the QHBoxLayout made here, so the
// layout type must not change without it.
qsCustomMenuBar::qsCustomMenuBar(QWidget* parent)
    : QWidget(parent)
{
    QHBoxLayout* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(5);
    row->addSpacing(2);
    // Without tracking, move events arrive only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
}

void qsCustomMenuBar::addMenu(qsCustomMenu* menu)
{
    if (!menu)
        return;
    // The title is built without a parent; addWidget makes it a child of the bar, so its
    // geometry() is in bar coordinates, as titleAt needs.
    qsCustomMenuBarItem* title = new qsCustomMenuBarItem(menu, this);
    static_cast<QHBoxLayout*>(layout())->addWidget(title, 0);
    items.append(title);
}

// Clears all titles first and then marks the new one, so at most one is open or hovered. A null
// title leaves none marked.
void qsCustomMenuBar::setOpenItem(qsCustomMenuBarItem* title, bool menusOpenNow)
{
    // Pointer moves end up here again and again; without this test each one would hide and reshow
    // the open menu.
    if (title == openItem && menusOpenNow == menusOpen)
        return;
    for (qsCustomMenuBarItem* item : items) {
        item->setOpen(false);
        item->setHovered(false);
        if (title) {
            item->menu()->closeSubmenus(true);
            if (item->menu()->isVisible())
                item->menu()->hide();
        }
    }
    for (qsCustomMenuBarItem* item : items)
        item->syncMenu();
    if (title) {
        // The menu is told its bar before syncMenu can show it.
        title->menu()->setMenuBar(this);
        if (menusOpenNow)
            title->setOpen(true);
        else
            title->setHovered(true);
        title->syncMenu();
    }
    openItem = title;
    menusOpen = menusOpenNow;
    update();
}

qsCustomMenuBarItem* qsCustomMenuBar::titleAt(const QPoint& point) const
{
    qsCustomMenuBarItem* found = nullptr;
    for (qsCustomMenuBarItem* item : items)
        if (item->geometry().contains(point))
            found = item;
    return found;
}

// Between titles the highlight goes but menusOpen is kept, so the next title reached opens at
// once. A point off the bar changes nothing.
void qsCustomMenuBar::trackPointer(const QPoint& point)
{
    if (qsCustomMenuBarItem* title = titleAt(point))
        setOpenItem(title, menusOpen);
    else if (rect().contains(point))
        setOpenItem(nullptr, menusOpen);
}

// Each press flips menusOpen: the first on a title opens its menu, a second closes it and leaves
// the title highlighted.
void qsCustomMenuBar::pressAt(const QPoint& point)
{
    setOpenItem(titleAt(point), !menusOpen);
}

void qsCustomMenuBar::openNeighbour(int step)
{
    const int open = items.indexOf(openItem);
    if (open < 0)
        return;
    // The double remainder keeps negative steps in range: with 4 titles, title 0 open and step -1,
    // -1 % 4 is -1, plus 4 is 3, the last title.
    setOpenItem(items[((open + step) % items.count + items.count) % items.count], true);
}

void qsCustomMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    trackPointer(event->pos());
}

void qsCustomMenuBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    pressAt(event->pos());
}

void qsCustomMenuBar::focusOutEvent(QFocusEvent* event)
{
    event->accept();
    setOpenItem(nullptr, false);
}

qsCustomMenuBarItem::qsCustomMenuBarItem(qsCustomMenu* menu, qsCustomMenuBar* bar)
    : QWidget(nullptr)
    , titleMenu(menu ? menu : new qsCustomMenu(kEmptyTitleMenuId, this))
{
    Q_UNUSED(bar);
    QHBoxLayout* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->addSpacing(3);
    label = new QLabel(qStringFromString(titleMenu->name()), this);
    // The label covers most of the title, so it needs tracking too for moves over the text to be
    // reported.
    label->setMouseTracking(true);
    row->addWidget(label);
    row->addSpacing(3);
    setMouseTracking(true);
    titleMenu->hide();
}

void qsCustomMenuBarItem::syncMenu()
{
    if (open && !titleMenu->isVisible()) {
        // Placed before it is shown: a title at screen point (200, 100) and 24 high puts its menu
        // at (200, 124).
        titleMenu->move(mapToGlobal(QPoint(0, 0)) + QPoint(0, height()));
        titleMenu->show();
    } else if (!open && titleMenu->isVisible()) {
        titleMenu->hide();
    }
}

void qsCustomMenuBarItem::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (!open && !hovered)
        return;
    QPainter painter(this);
    // A one pixel pen draws at x + width, so the outline is one less each way to stay inside the
    // widget.
    const QRect outline(0, 0, width() - 1, height() - 1);
    if (open)
        painter.fillRect(rect(), palette().brush(QPalette::Light));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(outline);
    if (!open) {
        // A raised look for the title under the pointer.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(outline.adjusted(1, 1, -1, -1));
    }
}
