// The section header: its section's widgets, its state and its drawing.
#include "qsHideButton.h"

#include <QPainter>

// Draws a clickable header and shows or hides the widgets registered with addWidget(). A click
// reaches onButtonPressed(), which hands the opposite of the expanded flag to setExpanded(); that
// updates the widgets, stores the flag and schedules a repaint so the sign follows. The click and
// the drawing go by the flag, while isExpanded() asks the first widget.
qsHideButton::qsHideButton(QWidget* parent, const char* text)
    : QToolButton(parent)
    , caption(QString::fromUtf8(text))
{
    setMinimumWidth(headerHeight());
    setFixedHeight(headerHeight());
    connect(this, &QToolButton::clicked, this, &qsHideButton::onButtonPressed);
}

void qsHideButton::addWidget(QWidget* widget)
{
    sectionWidgets.appendUnique(widget);
}

void qsHideButton::setExpanded(bool expand)
{
    for (int i = 0; i < sectionWidgets.count; ++i)
        sectionWidgets.items[i]->setVisible(expand);
    expanded = expand;
    update();
}

bool qsHideButton::isExpanded() const
{
    return sectionWidgets.count == 0 || !sectionWidgets.items[0]->isHidden();
}

QSize qsHideButton::sizeHint() const
{
    return QSize(1000, headerHeight());
}

QSize qsHideButton::minimumSizeHint() const
{
    return QSize(headerHeight(), headerHeight());
}

void qsHideButton::onButtonPressed(bool)
{
    setExpanded(!expanded);
}

void qsHideButton::paintEvent(QPaintEvent*)
{
    // At margin 2 and height 11 the box is drawRect(1, 1, 7, 7) and the horizontal stroke runs
    // from (3, 5) to (7, 5).
    const int m = margin;
    const int h = height();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(m - 1, m - 1, m + 5, h - m - 2);
    painter.setPen(palette().color(QPalette::Light));
    // The vertical stroke turns the "-" of an expanded section into a "+".
    if (!expanded)
        painter.drawLine(m + 3, m + 1, m + 3, h - m - 2);
    painter.drawLine(m + 1, (h - 1) / 2, m + 5, (h - 1) / 2);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPoint(m + 10, h - 2), caption);
}
