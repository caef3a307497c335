// The colour swatch: painting it and choosing a colour for it.
#include "qsColorButton.h"

#include <QColorDialog>

namespace {

// Truncated, as the dialog's bytes come back; a colour outside 0..1 (or
// NaN) shows clamped instead of making an invalid colour.
int channelByte(float channel)
{
    if (!(channel > 0))
        return 0;
    if (channel >= 1)
        return 255;
    return static_cast<int>(channel * 255);
}

} // namespace

qsColorButton::qsColorButton(float* rgb, QWidget* parent)
    : QToolButton(parent)
    , boundRgb(rgb)
{
    updateColor();
    setMaximumHeight(15);
    setDown(false);
    connect(this, &QToolButton::clicked, this, &qsColorButton::onButtonPressed);
}

QColor qsColorButton::boundColor() const
{
    if (!boundRgb)
        return QColor(0, 0, 0);
    return QColor(channelByte(boundRgb[0]), channelByte(boundRgb[1]), channelByte(boundRgb[2]));
}

void qsColorButton::updateColor()
{
    QPalette swatch = palette();
    const QColor color = boundColor();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        swatch.setBrush(group, QPalette::Button, color);
        swatch.setBrush(group, QPalette::Window, color);
    }
    setPalette(swatch);
}

void qsColorButton::onButtonPressed(bool)
{
    if (!boundRgb)
        return;
    const QColor chosen = QColorDialog::getColor(boundColor(), nullptr);
    if (!chosen.isValid())
        return;
    constexpr double kPerByte = 0.00392156862745098;
    boundRgb[0] = static_cast<float>(chosen.red() * kPerByte);
    boundRgb[1] = static_cast<float>(chosen.green() * kPerByte);
    boundRgb[2] = static_cast<float>(chosen.blue() * kPerByte);
    updateColor();
    emit colorChosen();
}
