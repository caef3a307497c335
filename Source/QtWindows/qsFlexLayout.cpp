// Placement of the palettes' flow layout.
#include "qsFlexLayout.h"

#include <QWidget>

#include <algorithm>

qsFlexLayout::qsFlexLayout(QWidget* parent, int margin, int spacing)
    : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

qsFlexLayout::~qsFlexLayout()
{
    qDeleteAll(items);
}

void qsFlexLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

int qsFlexLayout::count() const
{
    return items.size();
}

QLayoutItem* qsFlexLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how QLayout's callers find the end of
    // the items.
    return items.value(index);
}

QLayoutItem* qsFlexLayout::takeAt(int index)
{
    // QList::takeAt() needs a valid index, while a layout must answer a bad one with null.
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

Qt::Orientations qsFlexLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

QSize qsFlexLayout::sizeHint() const
{
    return QSize(10000, 10000);
}

void qsFlexLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    placeItems(rect);
}

void qsFlexLayout::placeItems(const QRect& rect)
{
    const int gap = spacing();
    int x = rect.x();
    int y = rect.y();
    // Zero also means that the line has no item yet, which the wrap test below relies on.
    int lineHeight = 0;
    for (QLayoutItem* item : items) {
        // With an area from x 0 to 99 and a gap of 4, items 48 wide land at 0 and 52, the second
        // ending exactly on 99; the third would start at 104 and wraps.
        const QSize size = item->sizeHint();
        // An item whose last column is the area's last one still fits; the
        // first item of a line stays there however wide it is.
        if (x + size.width() - 1 > rect.right() && lineHeight > 0) {
            x = rect.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    // The last line adds no gap below it, and without items the height is 0.
    if (QWidget* owner = parentWidget())
        owner->setMinimumHeight(y + lineHeight - rect.y());
}
