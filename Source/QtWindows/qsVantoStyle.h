// The application style: the toolkit's Plastique style with a few tighter
// metrics, and dock titles, dock separators, frames, line-edit frames,
// scroll bars and dock title-bar buttons drawn in the colour scheme.
#pragma once

#include <QProxyStyle>

class qsVantoStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps Plastique from the style plugins; when that plugin is missing,
    // Fusion (the nearest built-in style) serves and stderr says so.
    qsVantoStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    // Qt 5 dock widgets ask for icons rather than pixmaps; the title-bar
    // buttons get icons of the same small images, which also keeps those
    // buttons 13 pixels wide.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
