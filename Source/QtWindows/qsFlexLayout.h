// The flow layout of the brush and material palettes: items left to right,
// wrapping to a new line at the right edge.
#pragma once

#include <QLayout>
#include <QList>

class qsFlexLayout : public QLayout {
    Q_OBJECT

public:
    // The margin is the toolkit layout's own; it does not move the items,
    // which start at the corner of the area the layout is given.
    qsFlexLayout(QWidget* parent, int margin, int spacing);
    // Deletes the layout items, not their widgets.
    ~qsFlexLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    // The caller owns the returned item.
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    // Asks for all the room there is; the height really used becomes the
    // parent widget's minimum height at each placement.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places every item at its preferred size; the parent widget's minimum
    // height becomes the height used, so a scroll area around a palette
    // scrolls vertically.
    void placeItems(const QRect& rect);

    QList<QLayoutItem*> items;
};
