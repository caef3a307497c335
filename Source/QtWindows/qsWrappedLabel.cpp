// Laying out and drawing a text wrapped within a width.
#include "qsWrappedLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Lays the text out in lines of the width, one under the other; answers the
// widest line's width and the lines' height together.
QSizeF layOutLines(QTextLayout& layout, int width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QSizeF used(0, 0);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, used.height()));
        used.setHeight(used.height() + line.height());
        used.setWidth(std::max(used.width(), line.naturalTextWidth()));
    }
    layout.endLayout();
    return used;
}

// The layout breaks lines only at the Unicode line separator.
QString withLineSeparators(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

qsWrappedLabel::qsWrappedLabel(const QString& text, int lineWidth, QWidget* parent)
    : QLabel(text, parent)
    , lineWidth(lineWidth)
{
}

QSize qsWrappedLabel::sizeHint() const
{
    QTextLayout layout(withLineSeparators(text()), font());
    const QSizeF used = layOutLines(layout, lineWidth);
    return QSize(
        std::min(static_cast<int>(std::ceil(used.width())), lineWidth), static_cast<int>(std::ceil(used.height())));
}

QSize qsWrappedLabel::minimumSizeHint() const
{
    return sizeHint();
}

void qsWrappedLabel::paintEvent(QPaintEvent*)
{
    QTextLayout layout(withLineSeparators(text()), font());
    const QSizeF used = layOutLines(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, (height() - used.height()) / 2));
}
