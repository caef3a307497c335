#include "ShownWhole.h"

#include "ModalScript.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString describe(const QRect& area)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
}

} // namespace

testing::AssertionResult shownWhole(const ModalScript& box)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!screen.contains(box.shownFrame()))
        return testing::AssertionFailure() << "the box " << describe(box.shownFrame()).toStdString()
                                           << " passes the screen's edge " << describe(screen).toStdString();
    for (const ShownLabel& label : box.shownLabels()) {
        if (!box.shownFrame().contains(label.area))
            return testing::AssertionFailure()
                << "the text " << describe(label.area).toStdString() << " passes the box's edge";
        if (label.needed.width() > label.area.width() || label.needed.height() > label.area.height())
            return testing::AssertionFailure() << "\"" << label.text.toStdString() << "\" needs "
                                               << label.needed.width() << "x" << label.needed.height()
                                               << " pixels and shows in " << describe(label.area).toStdString();
    }
    return testing::AssertionSuccess();
}
