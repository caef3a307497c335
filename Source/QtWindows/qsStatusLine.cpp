// Drawing the status line's message, shortened to the line's width.
#include "qsStatusLine.h"

#include "qsElideText.h"

#include <QPainter>
#include <QStyleOption>

qsStatusLine::qsStatusLine(QWidget* parent)
    : QStatusBar(parent)
{
}

void qsStatusLine::paintEvent(QPaintEvent* event)
{
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    // The margins the toolkit leaves around its own message.
    const QRect area = rect().adjusted(6, 0, -12, 0);
    painter.setPen(palette().windowText().color());
    painter.drawText(
        area, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, elideText(message, area, fontMetrics()));
}
