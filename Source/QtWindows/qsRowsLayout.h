// The form layout of every tool window: widgets added to numbered rows,
// either lined up in a label column and a control column, or given the
// whole area cut into equal rows and cells.
#pragma once

#include "core/Array.h"

#include <QLayout>
#include <QSize>

class qsRowsLayout : public QLayout {
    Q_OBJECT

public:
    enum Mode {
        // Each widget keeps its preferred size; rows of a label and a control
        // share two columns and the rows stack from the top.
        AlignedColumns = 1,
        // The area is cut into equal rows and each row into equal cells, so
        // one scroll area or tree can take the whole window.
        IndependentRows = 2,
    };

    // Margin 0, spacing 1, no rows.
    qsRowsLayout(QWidget* parent, Mode mode);
    // Deletes the layout items, not their widgets.
    ~qsRowsLayout() override;

    void setMode(Mode mode);

    // Adds the widget to the given row, making the rows before it (empty
    // rows take no height but still their spacing). A negative row adds
    // nothing.
    void addToRow(QWidget* widget, int row);
    // Adds the widget alone in a new last row.
    void addRow(QWidget* widget);
    // Empties the layout so a window can refill it with another panel; the
    // widgets keep their parent and their visibility.
    void clear();
    void showAllWidgets();

    // An item added here belongs to no row and is never placed.
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    // The caller owns the returned item.
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // A row, or one of the two columns that rows of a label and a control
    // share.
    struct Line {
        Array<QLayoutItem*> items;
    };
    // Rows read the width sums and the largest heights, columns the largest
    // widths.
    struct Extent {
        int minimumWidthSum = 0;
        int preferredWidthSum = 0;
        int largestMinimumWidth = 0;
        int largestPreferredWidth = 0;
        int largestMinimumHeight = 0;
        int largestPreferredHeight = 0;
    };
    struct Sizes {
        QSize minimum;
        QSize preferred;
    };

    static Extent measure(const Line& line);
    // Measured afresh at every request, so a widget whose size hint changed
    // is never placed by a stale size.
    Sizes sizes() const;
    void placeAlignedColumns(const QRect& rect);
    void placeIndependentRows(const QRect& rect);
    // The right edge of the label column.
    int columnSplit(int width) const;

    Mode mode;
    // Between the two widgets of a two-widget row.
    int gap = 4;
    Array<QLayoutItem*> items;
    Array<Line> rows;
    // Empty until some row holds exactly two widgets, then two.
    Array<Line> columns;
};
