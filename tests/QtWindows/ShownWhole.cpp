#include "ShownWhole.h"

#include "ModalScript.h"

#include <QApplication>
#include <QFontMetrics>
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
    const QRect text = box.shownTextArea();
    if (!box.shownFrame().contains(text))
        return testing::AssertionFailure() << "the text " << describe(text).toStdString() << " passes the box's edge";
    const QFontMetrics metrics(QApplication::font());
    const int lines = text.height() / metrics.height();
    if (lines * text.width() < metrics.horizontalAdvance(box.shownText()))
        return testing::AssertionFailure()
            << lines << " lines of " << text.width() << " pixels cannot hold the text of "
            << metrics.horizontalAdvance(box.shownText()) << " pixels";
    return testing::AssertionSuccess();
}
