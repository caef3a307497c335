// The application style's base, metrics, hints, sizes and title-bar pixmaps.
#include "qsVantoStyle.h"

#include "qsStyleImages.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleFactory>
#include <QWidget>

#include <cstdio>

namespace {

// QStyleFactory::create answers null for a style it cannot find, which selects the fallback. The
// proxy style constructed with the result takes ownership of it.
QStyle* plastiqueOrFallback()
{
    if (QStyle* plastique = QStyleFactory::create(QStringLiteral("Plastique")))
        return plastique;
    std::fprintf(stderr, "Vanto: the Plastique style plugin is missing; using Fusion instead.\n");
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

} // namespace

qsVantoStyle::qsVantoStyle()
    : QProxyStyle(plastiqueOrFallback())
{
}

// Qt 5 marks the default spacing and margin metrics obsolete; they are still
// answered for any code that asks for them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

int qsVantoStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The cases answer fixed pixel counts without asking the base style; any other metric reaches
    // it through the default branch.
    switch (metric) {
    case PM_ScrollBarExtent:
        return 14;
    case PM_DockWidgetSeparatorExtent:
    case PM_DockWidgetHandleExtent:
        return 4;
    case PM_MenuBarPanelWidth:
        return 1;
    case PM_DefaultLayoutSpacing:
        return 1;
    case PM_DialogButtonsButtonHeight:
        return 17;
    case PM_DefaultTopLevelMargin:
        return 0;
    case PM_DockWidgetTitleMargin:
        // A floating dock is a window of its own and gets a margin of 3; a docked one, or a call
        // without a widget, gets 1.
        return widget && widget->isWindow() ? 3 : 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Ends the suppression begun by the push above, so uses of obsolete names further down are
// reported again.
QT_WARNING_POP

int qsVantoStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    // The delay is in milliseconds.
    if (hint == SH_Menu_SubMenuPopupDelay)
        return 96;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize qsVantoStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                     const QWidget* widget) const
{
    // The base style measures first and the result is then trimmed, so a menu item it makes 22
    // high ends up 21 high, with its width unchanged.
    QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    if (type == CT_MenuItem)
        size.rheight() -= 1;
    return size;
}

namespace {

// Shared by standardPixmap and standardIcon, so both replace the same buttons; a button added here
// gets the Box image unless standardPixmap picks another.
bool isTitleBarButton(QStyle::StandardPixmap pixmap)
{
    return pixmap == QStyle::SP_TitleBarCloseButton || pixmap == QStyle::SP_TitleBarNormalButton
           || pixmap == QStyle::SP_TitleBarUnshadeButton;
}

} // namespace

QPixmap qsVantoStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    if (!isTitleBarButton(pixmap))
        return QProxyStyle::standardPixmap(pixmap, option, widget);
    return styleImagePixmap(pixmap == SP_TitleBarCloseButton ? StyleImage::Cross : StyleImage::Box);
}

QIcon qsVantoStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (!isTitleBarButton(icon))
        return QProxyStyle::standardIcon(icon, option, widget);
    // Built from this class's own standardPixmap, so the icon and the pixmap of a button show the
    // same image.
    return QIcon(standardPixmap(icon, option, widget));
}
