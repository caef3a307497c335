// Building and drawing the palette buttons of brushes and materials.
#include "qsImageToolButton.h"

#include "qsImagePicture.h"
#include "qsInterfaceColors.h"
#include "qsToolButtons.h"
#include "qsStringConversion.h"
#include "scene/Material.h"
#include "tools/Brush.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>

namespace {

// Shows a brush or a material as an icon with a name, and passes on clicks. The setters store a
// pointer and call updateDisplay(), which makes the picture, sets the name, lets decorate() paint
// the hot key and frame over the picture, and hands the result to the inner button. Clicks come
// back from that button through onMouseClick() and leave as signals. The bound objects are not
// owned and are read again at each update, so they must stay alive while bound.
constexpr int kIconSide = 44;
constexpr int kCurveSide = 88;
// 1 + 5% of the side on each edge of the curve plot.
constexpr int kCurveBorder = 5;

// Drawn at twice the icon's size and scaled down, for a smooth line.
QImage curveIcon(const ProfileCurve& curve)
{
    QImage plot(kCurveSide, kCurveSide, QImage::Format_RGB32);
    plot.fill(interfaceQColor(InterfaceColor::Midlight));
    QPainter painter(&plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(interfaceQColor(InterfaceColor::Text));
    QPoint previous;
    for (int i = 0; i < kCurveSide; ++i) {
        // The parameter runs backwards, from 1 at the left edge to 1/88 in the last column.
        const float t = 1 - static_cast<float>(i) / kCurveSide;
        const float v = curve.evaluate(t);
        // The plot takes 90% of the side plus the border: x goes from 5 to 83, and because rows
        // count downwards, value 0 lands on row 83 and value 1 on row 4.
        const QPoint point(static_cast<int>(0.9 * i + kCurveBorder),
            kCurveSide - static_cast<int>(kCurveSide * v * 0.9) - kCurveBorder);
        // The first column has no previous point yet, so it draws a line from the point to itself.
        painter.drawLine(i == 0 ? point : previous, point);
        previous = point;
    }
    painter.end();
    return plot.scaled(kIconSide, kIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The public constructors delegate here with null for the other object. The label and the button
// are made in the initialiser list because updateDisplay() needs both.
qsImageToolButton::qsImageToolButton(Brush* brush, Material* material, QWidget* parent)
    : QWidget(parent)
    , nameLabel(new QLabel(this))
    , iconButton(new qsToolButton(this))
    , shownBrush(brush)
    , shownMaterial(material)
{
    nameLabel->setAlignment(Qt::AlignHCenter);
    nameLabel->setMaximumWidth(48);
    nameLabel->setFont(QFont(QStringLiteral("Arial"), 7));
    iconButton->setFixedSize(48, 48);
    iconButton->setIconSize(QSize(kIconSide, kIconSide));
    updateDisplay();
    QGridLayout* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(iconButton, 0, 0, Qt::AlignCenter);
    grid->addWidget(nameLabel, 1, 0);
    connect(iconButton, &qsToolButton::mouseClicked, this, &qsImageToolButton::onMouseClick);
}

qsImageToolButton::qsImageToolButton(Brush* brush, QWidget* parent)
    : qsImageToolButton(brush, nullptr, parent)
{
}

qsImageToolButton::qsImageToolButton(Material* material, QWidget* parent)
    : qsImageToolButton(nullptr, material, parent)
{
}

void qsImageToolButton::setBrush(Brush* brush)
{
    shownBrush = brush;
    updateDisplay();
}

void qsImageToolButton::setMaterial(Material* material)
{
    shownMaterial = material;
    updateDisplay();
}

void qsImageToolButton::setSelected(bool isSelected)
{
    if (selected == isSelected)
        return;
    selected = isSelected;
    updateDisplay();
}

void qsImageToolButton::updateDisplay()
{
    QImage icon;
    if (shownBrush) {
        icon = shownBrush->hasImage() ? pictureOfImage(&shownBrush->previewImage(), kIconSide)
                                      : curveIcon(shownBrush->curve);
        nameLabel->setText(qStringFromString(shownBrush->name));
    } else if (shownMaterial) {
        icon = pictureOfImage(&shownMaterial->swatch(), kIconSide);
        nameLabel->setText(qStringFromString(shownMaterial->name));
    } else {
        // With nothing bound the old icon and name are cleared, and the early return keeps
        // decorate() from painting on a null image.
        iconButton->setIcon(QIcon());
        nameLabel->clear();
        return;
    }
    // Has to precede the conversion to a pixmap, which copies the picture; later painting would
    // not reach the button.
    decorate(icon);
    iconButton->setIcon(QIcon(QPixmap::fromImage(icon)));
    iconButton->show();
    setToolTip(nameLabel->text());
}

void qsImageToolButton::decorate(QImage& icon) const
{
    const int w = icon.width();
    const int h = icon.height();
    QPainter painter(&icon);
    painter.setPen(palette().color(QPalette::Text));
    if (shownBrush && shownBrush->shortcutKey != 0) {
        QFont font;
        font.setPointSize(8);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        // The position is the left end of the text's baseline, (34, 42) on a 44-pixel icon, which
        // leaves ten pixels of width for the key. The portable form does not vary with platform or
        // language.
        painter.drawText(QPoint(w - 10, h - 2), QKeySequence(shownBrush->shortcutKey).toString(QKeySequence::PortableText));
    }
    if (selected) {
        // The frame lies on the icon's outermost pixels, 0 and side - 1, so it covers the edge of
        // the picture and needs no extra room.
        painter.drawLine(0, 0, 0, h - 1);
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(0, h - 1, w - 1, h - 1);
    }
}

void qsImageToolButton::onMouseClick(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        emit buttonLeftClicked(this);
        break;
    case Qt::RightButton:
        emit buttonRightClicked(this);
        break;
    case Qt::MiddleButton:
        emit buttonMiddleClicked(this);
        break;
    default:
        break;
    }
    // Sent last, so the specific signal goes out first; buttons outside the three cases send only
    // this one. A receiver of the specific signal must not delete this widget directly, because
    // this emission still uses it.
    emit buttonWasPressed(this);
}
