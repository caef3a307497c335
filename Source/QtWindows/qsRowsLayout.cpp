// Sizes and placement of the rows layout of the tool windows.
#include "qsRowsLayout.h"

#include <QWidget>

#include <algorithm>

namespace {

// Places widgets in rows, either as labels and controls meeting at a common split or as
// independent rows of equal cells. addToRow files a new item in items and in its row, and the
// items of a pair also in the two columns. measure works on a row or a column alike, and both the
// size hints and the placing build on it. items owns the layout items while rows and columns only
// point to them, so an item that is removed must leave all three.
constexpr int kSpacing = 1;

// When a row of several widgets is wider than the layout, its last widgets
// would otherwise reach past the right edge.
int widthInside(int width, int x, int spacing, int layoutWidth)
{
    // With x 80, width 30, spacing 1 and a layout of 100, the end would be 111, so the width
    // becomes 19. A widget starting beyond the edge gets width 0.
    if (x + width + spacing > layoutWidth)
        return std::max(0, layoutWidth - x - spacing);
    return width;
}

} // namespace

// Rows use the width sums and the largest heights, columns the largest widths.
qsRowsLayout::Extent qsRowsLayout::measure(const Line& line)
{
    Extent extent;
    for (QLayoutItem* item : line.items) {
        const QSize hint = item->sizeHint();
        const QSize least = item->minimumSize();
        extent.minimumWidthSum += least.width();
        extent.preferredWidthSum += hint.width();
        extent.largestMinimumWidth = std::max(extent.largestMinimumWidth, least.width());
        extent.largestPreferredWidth = std::max(extent.largestPreferredWidth, hint.width());
        extent.largestMinimumHeight = std::max(extent.largestMinimumHeight, least.height());
        extent.largestPreferredHeight = std::max(extent.largestPreferredHeight, hint.height());
    }
    return extent;
}

qsRowsLayout::qsRowsLayout(QWidget* parent, Mode mode)
    : QLayout(parent)
    , mode(mode)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
}

qsRowsLayout::~qsRowsLayout()
{
    // This deletes the layout items only; the widgets belong to their parent widget.
    for (QLayoutItem* item : items)
        delete item;
}

void qsRowsLayout::setMode(Mode newMode)
{
    mode = newMode;
    invalidate();
}

void qsRowsLayout::addToRow(QWidget* widget, int row)
{
    if (row < 0)
        return;
    // addWidget wraps the widget in an item and hands it to addItem, which appends it, so the new
    // item is the last one.
    addWidget(widget);
    QLayoutItem* item = items.last();
    // Skipped rows are filled with empty lines: row 3 in an empty layout creates rows 0 to 3.
    while (rows.count <= row)
        rows.append(Line());
    Line& target = rows[row];
    target.items.append(item);
    // The second item makes the row a pair, whose items join the label and control columns. A
    // single widget stays out of them, so a wide one does not push the split.
    if (target.items.count == 2) {
        columns.resize(2);
        columns[0].items.appendUnique(target.items[0]);
        columns[1].items.appendUnique(target.items[1]);
    }
    invalidate();
}

void qsRowsLayout::addRow(QWidget* widget)
{
    addToRow(widget, rows.count);
}

void qsRowsLayout::clear()
{
    // The items die here: a window that refills the layout adds its widgets
    // again, which makes new items for them.
    for (QLayoutItem* item : items)
        delete item;
    items.clear();
    rows.clear();
    columns.clear();
    invalidate();
}

void qsRowsLayout::showAllWidgets()
{
    for (QLayoutItem* item : items)
        if (QWidget* widget = item->widget())
            widget->show();
    invalidate();
}

void qsRowsLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

int qsRowsLayout::count() const
{
    return items.count;
}

QLayoutItem* qsRowsLayout::itemAt(int index) const
{
    return index >= 0 && index < items.count ? items[index] : nullptr;
}

QLayoutItem* qsRowsLayout::takeAt(int index)
{
    if (index < 0 || index >= items.count)
        return nullptr;
    QLayoutItem* item = items[index];
    items.removeAt(index);
    // The caller owns the item from here on, so pointers to it must not remain in rows or columns.
    // An emptied row stays, which keeps the numbers of the rows below.
    for (Line& row : rows)
        row.items.removeFirst(item);
    for (Line& column : columns)
        column.items.removeFirst(item);
    invalidate();
    return item;
}

QSize qsRowsLayout::sizeHint() const
{
    return sizes().preferred;
}

QSize qsRowsLayout::minimumSize() const
{
    // Independent rows ask for a fixed minimum, whatever their widgets need.
    return mode == IndependentRows ? QSize(100, 100) : sizes().minimum;
}

qsRowsLayout::Sizes qsRowsLayout::sizes() const
{
    const int s = spacing();
    Sizes total { QSize(0, 0), QSize(0, 0) };
    int widestRow = 0;
    for (const Line& row : rows) {
        widestRow = std::max(widestRow, row.items.count);
        const Extent extent = measure(row);
        total.minimum.rheight() += extent.largestMinimumHeight + s;
        total.preferred.rheight() += extent.largestPreferredHeight + s;
        if (mode == IndependentRows) {
            total.minimum.setWidth(std::max(total.minimum.width(), extent.minimumWidthSum));
            total.preferred.setWidth(std::max(total.preferred.width(), extent.preferredWidthSum));
        }
    }
    // In aligned columns only the label and control columns give width;
    // rows of one widget or of three and more are centred within it.
    if (mode == AlignedColumns) {
        for (const Line& column : columns) {
            const Extent extent = measure(column);
            total.minimum.rwidth() += extent.largestMinimumWidth;
            total.preferred.rwidth() += extent.largestPreferredWidth;
        }
    }
    // Added once for the widest row, not per row: a pair needs the gap, and three widgets at
    // spacing 1 need 2.
    int extra = 0;
    if (widestRow == 2)
        extra = gap;
    else if (widestRow >= 3)
        extra = (widestRow - 1) * s;
    total.minimum.rwidth() += extra;
    total.preferred.rwidth() += extra;
    return total;
}

void qsRowsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Besides having nothing to place, a layout without rows would make placeIndependentRows
    // divide by zero.
    if (items.count == 0 || rows.count == 0)
        return;
    if (mode == IndependentRows)
        placeIndependentRows(rect);
    else
        placeAlignedColumns(rect);
}

int qsRowsLayout::columnSplit(int width) const
{
    if (columns.count != 2)
        return width / 2;
    const int labelWidth = measure(columns[0]).largestPreferredWidth;
    // Half of the spare width goes left of the labels. Width 300 with labels of 60 and controls of
    // 100 leaves 140, so the split is at 130. At width 140 nothing is spare and the split stays at
    // 60.
    const int halfSlack = (width - labelWidth - measure(columns[1]).largestPreferredWidth) / 2;
    return labelWidth + std::max(0, halfSlack);
}

void qsRowsLayout::placeAlignedColumns(const QRect& rect)
{
    const int s = spacing();
    const int width = rect.width();
    const int split = columnSplit(width);
    int y = s;
    for (const Line& row : rows) {
        const int k = row.items.count;
        const Extent extent = measure(row);
        int x;
        // A label ends at the split whatever its width: with the split at 130, one of width 40
        // starts at 90. Other rows are placed about the middle, but never left of 0.
        if (k == 2)
            x = split - row.items[0]->sizeHint().width();
        else
            x = std::max(0, (width - extent.preferredWidthSum) / 2 - (k - 1) * s);
        const int rowHeight = extent.largestPreferredHeight;
        for (int i = 0; i < k; ++i) {
            const QSize hint = row.items[i]->sizeHint();
            const int w = widthInside(hint.width(), x, s, width);
            const int h = hint.height();
            // Widgets stand on the bottom of their row: in a row 24 high, one of height 16 starts
            // 8 lower.
            row.items[i]->setGeometry(QRect(rect.x() + x, rect.y() + y + rowHeight - h, w, h));
            x += w + s;
            // The label ends at the split and its control starts a gap later.
            if (k == 2 && i == 0)
                x += gap - s;
        }
        y += rowHeight + s;
    }
}

void qsRowsLayout::placeIndependentRows(const QRect& rect)
{
    const int s = spacing();
    const int m = contentsMargins().left();
    // Rows get equal heights, empty ones included. The division rounds down, so 101 pixels for
    // three rows without margin give 33 each and leave 2 at the bottom.
    const int rowHeight = (rect.height() - 2 * m) / rows.count;
    int y = m;
    for (const Line& row : rows) {
        const int k = row.items.count;
        // An empty row would divide by zero below, but it still takes its height.
        if (k > 0) {
            // Three widgets in a width of 200, with margin 0 and spacing 1, get (200 - 2) / 3 = 66
            // each.
            const int cellWidth = (rect.width() - 2 * m - (k - 1) * s) / k;
            int x = m;
            for (QLayoutItem* item : row.items) {
                item->setGeometry(QRect(rect.x() + x, rect.y() + y, cellWidth, rowHeight));
                x += cellWidth + s;
            }
        }
        y += rowHeight;
    }
}
