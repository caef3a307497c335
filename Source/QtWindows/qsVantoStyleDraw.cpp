// The application style's own drawing: dock titles and separators, frames,
// line-edit frames, tool-button panels and scroll-bar colours.
#include "qsVantoStyle.h"

#include "qsElideText.h"
#include "qsInterfaceColors.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

namespace {

// Dock title-bar buttons are 13 pixels wide; their panel stays undrawn so
// the small images sit on the title bar colour.
constexpr int kTitleButtonWidth = 13;

void drawDockResizeHandle(const QStyleOption& option, QPainter* painter)
{
    const QRect& r = option.rect;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Shadow));
    if (option.state & QStyle::State_Horizontal)
        painter->drawLine(r.left() + 40, r.bottom() - 2, r.right() - 40, r.bottom() - 2);
    else
        painter->drawLine(r.left() + 1, r.top() + 40, r.left() + 1, r.bottom() - 40);
    painter->restore();
}

// Fills the rectangle inside its one-pixel rim and answers the filled part.
QRect fillInside(QPainter* painter, const QRect& r, const QColor& fill)
{
    const QRect inner(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1));
    painter->fillRect(inner, fill);
    return inner;
}

// Corner pixels of their own colour round the look of a fill by one pixel.
void markCorners(QPainter* painter, const QRect& r, const QColor& color)
{
    painter->setPen(color);
    painter->drawPoint(r.topLeft());
    painter->drawPoint(r.topRight());
    painter->drawPoint(r.bottomLeft());
    painter->drawPoint(r.bottomRight());
}

// Frames are off unless a widget asks for one by its object name.
void drawBorderFrame(const QStyleOption& option, QPainter* painter, const QWidget* widget)
{
    if (!widget || widget->objectName() != QLatin1String("Draw Border"))
        return;
    painter->save();
    const QRect filled = fillInside(painter, option.rect, option.palette.color(QPalette::Midlight));
    markCorners(painter, filled, option.palette.color(QPalette::Window));
    painter->restore();
}

void drawLineEditFrame(const QStyleOption& option, QPainter* painter, const QWidget* widget)
{
    const QLineEdit* lineEdit = qobject_cast<const QLineEdit*>(widget);
    const bool readOnly = lineEdit && lineEdit->isReadOnly();
    const QRect& r = option.rect;
    const QColor shadow = option.palette.color(QPalette::Shadow);

    painter->save();
    const QRect filled = fillInside(painter, r, option.palette.color(readOnly ? QPalette::Dark : QPalette::Midlight));
    painter->setPen(shadow);
    painter->drawRoundedRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1), 10, 10, Qt::RelativeSize);
    markCorners(painter, filled, shadow);
    painter->restore();
}

// Plastique under Qt 5 draws a line edit's frame inside its panel instead of
// asking for the frame primitive; the panel is drawn frameless and the frame
// added here, so line edits keep the scheme's frame.
void drawLineEditPanel(const QStyleOption& option, QPainter* painter, const QWidget* widget, const QStyle& plastique)
{
    const QStyleOptionFrame* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    if (!frame || frame->lineWidth == 0) {
        plastique.drawPrimitive(QStyle::PE_PanelLineEdit, &option, painter, widget);
        return;
    }
    QStyleOptionFrame frameless(*frame);
    frameless.lineWidth = 0;
    plastique.drawPrimitive(QStyle::PE_PanelLineEdit, &frameless, painter, widget);
    drawLineEditFrame(option, painter, widget);
}

// Dock options of the first version already carry the title; the check is
// by type because qstyleoption_cast insists on the toolkit's current version.
const QStyleOptionDockWidget* dockWidgetOption(const QStyleOption* option)
{
    if (!option || option->type != QStyleOption::SO_DockWidget || option->version < 1)
        return nullptr;
    return static_cast<const QStyleOptionDockWidget*>(option);
}

void drawDockTitle(const QStyleOptionDockWidget& option, QPainter* painter)
{
    const QRect& r = option.rect;
    painter->save();
    const int titleWidth = option.fontMetrics.horizontalAdvance(option.title);
    // The right end leaves room for the title-bar buttons.
    const QRect textRect = QStyle::visualRect(option.direction, r,
                                              QRect(QPoint(r.left() + 4, r.top()), QPoint(r.right() - 28, r.bottom())));
    // Two overlapping fills clip the corners; the bottom row stays unpainted.
    const QColor titleBar = interfaceQColor(InterfaceColor::TitleBar);
    painter->fillRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 2)), titleBar);
    painter->fillRect(QRect(QPoint(r.left() + 2, r.top()), QPoint(r.right() - 2, r.bottom() - 1)), titleBar);
    const QString title = elideText(option.title, textRect, option.fontMetrics, titleWidth);
    painter->setPen(interfaceQColor(InterfaceColor::TitleText));
    painter->drawText(textRect, Qt::AlignCenter, title);
    painter->restore();
}

} // namespace

void qsVantoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorDockWidgetResizeHandle:
        drawDockResizeHandle(*option, painter);
        return;
    case PE_PanelButtonTool:
        if (option->rect.width() == kTitleButtonWidth)
            return;
        break;
    case PE_Frame:
        drawBorderFrame(*option, painter, widget);
        return;
    case PE_FrameLineEdit:
        drawLineEditFrame(*option, painter, widget);
        return;
    case PE_PanelLineEdit:
        drawLineEditPanel(*option, painter, widget, *baseStyle());
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void qsVantoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element != CE_DockWidgetTitle) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (const QStyleOptionDockWidget* dock = dockWidgetOption(option))
        drawDockTitle(*dock, painter);
}

void qsVantoStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QStyleOptionSlider* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Scroll bars sit a shade lighter than the window, whatever the palette's buttons.
    QStyleOptionSlider lighter(*slider);
    const QColor window = slider->palette.color(QPalette::Window);
    lighter.palette.setColor(QPalette::Button, window.lighter(120));
    lighter.palette.setColor(QPalette::Midlight, window);
    lighter.palette.setColor(QPalette::Base, window.lighter(120));
    QProxyStyle::drawComplexControl(control, &lighter, painter, widget);
}
